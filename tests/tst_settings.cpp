// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixture.h"

#include <QSignalSpy>
#include <QTest>

// Checks the form's settings without a window: the defaults of a fresh game, how each dial angle
// selects a row for difficulty and length, the timing profile each level applies, and what
// InitEditLogic writes. Each slot builds its own Game, so no state carries from one test to the
// next.
class TestSettings : public QObject
{
    Q_OBJECT

    static QList<bool> glows(const std::array<TGlowEffect *, 4> &g)
    {
        // The flags come back in the order given, so comparing with {true, false, false, false}
        // checks that exactly one glow is lit, and that it is the first.
        return {g[0]->enabled(), g[1]->enabled(), g[2]->enabled(), g[3]->enabled()};
    }

private slots:
    void freshWindowShowsTheDefaults()
    {
        // A new game starts on the menu tab with no tab strip, at the first row of both dials,
        // with 5 lives and word length 3.
        Game game;
        TfrmMain &f = game.form;
        QCOMPARE(f.tcMain->activeTab(), f.tiMenu);
        QCOMPARE(f.tcMain->tabPosition(), TTabControl::TabPosition::None);
        QCOMPARE(f.lbDifficulty->text(), QString("Könnyű"));
        QCOMPARE(f.lbLength->text(), QString("1 perc"));
        QCOMPARE(glows({f.geDiff1, f.geDiff2, f.geDiff3, f.geDiff4}),
                 QList<bool>({true, false, false, false}));
        QCOMPARE(glows({f.geLength1, f.geLength2, f.geLength3, f.geLength4}),
                 QList<bool>({true, false, false, false}));
        QCOMPARE(f.FDifficulty, 1);
        QCOMPARE(f.FGameLength, 1);
        QCOMPARE(f.FLife, 5);
        QCOMPARE(f.FWordLength, 3);
        // Each colour's logic is bound to its own timer from the start, before any difficulty is
        // applied.
        QCOMPARE(f.FRedLogic.Timer, f.tmrRed);
        QCOMPARE(f.FGreenLogic.Timer, f.tmrGreen);
        QCOMPARE(f.FBlueLogic.Timer, f.tmrBlue);
    }

    // Both dials share one mapping from angle to row, so a single setting column checks both. 0
    // gives row 1, -90 gives row 2, both 180 and -180 give row 3, and 90 gives row 4.
    void dialRows_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("setting");
        QTest::addColumn<QString>("difficultyText");
        QTest::addColumn<QString>("lengthText");
        QTest::newRow("0") << 0.0f << 1 << "Könnyű"
                           << "1 perc";
        QTest::newRow("-90") << -90.0f << 2 << "Normál"
                             << "2 perc";
        QTest::newRow("180") << 180.0f << 3 << "Kicsit nehéz"
                             << "3 perc";
        QTest::newRow("-180") << -180.0f << 3 << "Kicsit nehéz"
                              << "3 perc";
        QTest::newRow("90") << 90.0f << 4 << "Nagyon nehéz"
                            << "4 perc";
    }

    // Turning a dial goes through its change event, as the view's dial does.
    void dialRows()
    {
        QFETCH(float, value);
        QFETCH(int, setting);
        QFETCH(QString, difficultyText);
        QFETCH(QString, lengthText);
        Game game;
        TfrmMain &f = game.form;
        // Start from another row, so that every field really has to change.
        const float other = setting == 4 ? 0.0f : 90.0f;
        game.setDifficulty(other);
        game.setLength(other);

        game.setDifficulty(value);
        game.setLength(value);

        // Exactly one flag is true. For example, setting 3 gives {false, false, true, false}.
        QList<bool> expected{false, false, false, false};
        expected[setting - 1] = true;
        QCOMPARE(f.FDifficulty, setting);
        QCOMPARE(f.lbDifficulty->text(), difficultyText);
        QCOMPARE(glows({f.geDiff1, f.geDiff2, f.geDiff3, f.geDiff4}), expected);
        QCOMPARE(f.FGameLength, setting);
        QCOMPARE(f.lbLength->text(), lengthText);
        QCOMPARE(glows({f.geLength1, f.geLength2, f.geLength3, f.geLength4}), expected);
    }

    // With rows 4 and 2 chosen first, the dial values 45 and -30 match no row, and the fields keep
    // the row they had.
    void valueMatchingNoRowChangesNothing()
    {
        Game game;
        TfrmMain &f = game.form;
        game.setDifficulty(90);
        game.setLength(-90);
        // A dial without a step can stand between the rows.
        f.adDifficulty->setFrequency(0);
        f.adLength->setFrequency(0);
        // The spies start after the first two settings, so they count only what turning to 45 and
        // -30 emits. A count of zero shows that the label and the glow were not even set again to
        // the same value.
        QSignalSpy label(f.lbDifficulty, &TLabel::textChanged);
        QSignalSpy glow(f.geDiff4, &TGlowEffect::enabledChanged);
        game.setDifficulty(45);
        game.setLength(-30);
        // The dial really stands at 45, so it was not snapped back to a row.
        QCOMPARE(f.adDifficulty->value(), 45.0f);
        QCOMPARE(f.FDifficulty, 4);
        QCOMPARE(f.lbDifficulty->text(), QString("Nagyon nehéz"));
        QVERIFY(f.geDiff4->enabled());
        QCOMPARE(label.count(), 0);
        QCOMPARE(glow.count(), 0);
        QCOMPARE(f.FGameLength, 2);
        QCOMPARE(f.lbLength->text(), QString("2 perc"));
        QVERIFY(f.geLength2->enabled());
    }

    // Visible time falls by 2000 ms per level, from 10000 to 4000. The delays for red, green and
    // blue shrink at levels 3 and 4. The rotation range moves up by 90 degrees from level 2
    // onward. Word length is the level plus 3.
    void profiles_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("visible");
        QTest::addColumn<QList<int>>("delays");
        QTest::addColumn<int>("rotationMin");
        QTest::addColumn<int>("rotationMax");
        QTest::addColumn<int>("wordLength");
        QTest::newRow("1") << 1 << 10000 << QList<int>{1, 3000, 6000} << -45 << 45 << 4;
        QTest::newRow("2") << 2 << 8000 << QList<int>{1, 3000, 6000} << 0 << 90 << 5;
        QTest::newRow("3") << 3 << 6000 << QList<int>{1, 2000, 4000} << 90 << 180 << 6;
        QTest::newRow("4") << 4 << 4000 << QList<int>{1, 1000, 2000} << 180 << 270 << 7;
    }

    void profiles()
    {
        QFETCH(int, level);
        QFETCH(int, visible);
        QFETCH(QList<int>, delays);
        QFETCH(int, rotationMin);
        QFETCH(int, rotationMax);
        QFETCH(int, wordLength);
        Game game;
        TfrmMain &f = game.form;
        // The field is set directly, without the dial, so ApplyDifficulty works from FDifficulty
        // alone.
        f.FDifficulty = level;
        f.ApplyDifficulty();
        const TEditLogic *logics[] = {&f.FRedLogic, &f.FGreenLogic, &f.FBlueLogic};
        TTimer *timers[] = {f.tmrRed, f.tmrGreen, f.tmrBlue};
        // The fade times and steps are the same at every level. The index i matches red, green and
        // blue in both arrays and in the delays column.
        for (int i = 0; i < 3; ++i) {
            const TEditLogic &l = *logics[i];
            QCOMPARE(l.DelayTime, delays[i]);
            QCOMPARE(l.FadeInTime, 100);
            QCOMPARE(l.FadeInStep, 0.2);
            QCOMPARE(l.FadeOutTime, 100);
            QCOMPARE(l.FadeOutStep, 0.2);
            QCOMPARE(l.VisibleTime, visible);
            // Applying a profile leaves each logic on its own timer.
            QCOMPARE(l.Timer, timers[i]);
        }
        QCOMPARE(f.FRotationDeltaMin, rotationMin);
        QCOMPARE(f.FRotationDeltaMax, rotationMax);
        QCOMPARE(f.FWordLength, wordLength);
    }

    // Levels just outside 1 to 4 on both sides, and one negative level.
    void levelOutsideTheProfilesLeavesAllUntouched_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("0") << 0;
        QTest::newRow("5") << 5;
        QTest::newRow("-1") << -1;
    }

    void levelOutsideTheProfilesLeavesAllUntouched()
    {
        QFETCH(int, level);
        Game game;
        TfrmMain &f = game.form;
        // Level 3 is applied first so that the fields hold known values. The values checked below
        // (2000, 6000, 90, 180, 6) are level 3's row, which an out-of-range level must leave in
        // place.
        f.FDifficulty = 3;
        f.ApplyDifficulty();
        f.FDifficulty = level;
        f.ApplyDifficulty();
        QCOMPARE(f.FGreenLogic.DelayTime, 2000);
        QCOMPARE(f.FBlueLogic.VisibleTime, 6000);
        QCOMPARE(f.FRotationDeltaMin, 90);
        QCOMPARE(f.FRotationDeltaMax, 180);
        QCOMPARE(f.FWordLength, 6);
    }

    void initEditLogicKeepsTheTimer()
    {
        Game game;
        TEditLogic logic;
        logic.Timer = game.form.tmrGreen;
        // The arguments fill, in order: delay, fade-in time, fade-in step, fade-out time, fade-out
        // step and visible time. They are all different, so a swapped pair would show. The Timer
        // set beforehand is not among the arguments.
        TfrmMain::InitEditLogic(logic, 7, 8, 0.5, 9, 0.25, 10);
        QCOMPARE(logic.DelayTime, 7);
        QCOMPARE(logic.FadeInTime, 8);
        QCOMPARE(logic.FadeInStep, 0.5);
        QCOMPARE(logic.FadeOutTime, 9);
        QCOMPARE(logic.FadeOutStep, 0.25);
        QCOMPARE(logic.VisibleTime, 10);
        QCOMPARE(logic.Timer, game.form.tmrGreen);
    }
};

// Runs with a core application only, so every test here works without a GUI.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
