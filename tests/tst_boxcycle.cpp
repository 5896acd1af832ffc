// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixture.h"

#include <QSignalSpy>
#include <QTest>

class TestBoxCycle : public QObject
{
    Q_OBJECT

private slots:
    void boxesWaitTheirDelayThenFadeIn()
    {
        Game game;
        game.start();
        TfrmMain &f = game.form;
        // Red starts at 1 ms, green at 3000 ms and blue at 6000 ms after the start.
        const QList<std::pair<TTimer *, qint64>> starts{
            {f.tmrRed, 1}, {f.tmrGreen, 3000}, {f.tmrBlue, 6000}};
        for (auto [timer, at] : starts) {
            // Checking one millisecond early and then on time pins the switch from Waiting to
            // FadingIn to the exact moment.
            game.at(at - 1);
            QCOMPARE(timer->tag(), int(Waiting));
            game.at(at);
            QCOMPARE(timer->tag(), int(FadingIn));
            QCOMPARE(timer->interval(), 100);
        }
    }

    // Level 1, red box: 100 ms steps of 0.2 on a single-precision opacity.
    void fadeInShowFadeOutTickByTick()
    {
        Game game;
        game.start();
        TfrmMain &f = game.form;
        const QString word = f.lbRed->text();
        // Gives the opacity and timer phase expected just after the clock reaches the given time.
        struct Tick
        {
            qint64 at;
            float opacity;
            int phase;
        };
        // The opacity rises by 0.2 per 100 ms tick up to 501 ms and then stays Shown from 601 ms
        // to 10600 ms. Fading out starts at 10601 ms, exactly 10000 ms after the box became fully
        // shown.
        const QList<Tick> ticks{
            {1, 0.0f, FadingIn},      {101, 0.2f, FadingIn},    {201, 0.4f, FadingIn},
            {301, 0.6f, FadingIn},    {401, 0.8f, FadingIn},    {501, 1.0f, FadingIn},
            {601, 1.0f, Shown},       {10600, 1.0f, Shown},     {10601, 1.0f, FadingOut},
            {10701, 0.8f, FadingOut}, {10801, 0.6f, FadingOut}, {10901, 0.4f, FadingOut},
            {11001, 0.2f, FadingOut},
        };
        for (const Tick &t : ticks) {
            game.at(t.at);
            // Adding 1 to both sides lets qFuzzyCompare handle an expected value of 0, which it
            // cannot compare on its own.
            QVERIFY2(qFuzzyCompare(1.0f + f.edRed->opacity(), 1.0f + t.opacity),
                     qPrintable(QString("%1 ms: %2").arg(t.at).arg(f.edRed->opacity())));
            QCOMPARE(f.tmrRed->tag(), t.phase);
        }
        // Five steps of 0.2 in single precision leave a crumb above 0, so the
        // fade-out takes a sixth step, and the check comes on the tick after.
        game.at(11101);
        QVERIFY(f.edRed->opacity() > 0.0f && f.edRed->opacity() < 1e-6f);
        game.at(11201);
        QCOMPARE(f.edRed->opacity(), 0.0f);
        QCOMPARE(f.tmrRed->tag(), int(FadingOut));
        QCOMPARE(f.lbRed->text(), word);

        // The opacity reached 0 at 11201 ms, but the check waits for the next 100 ms tick.
        game.at(11300);
        QCOMPARE(f.FLife, 5);
        game.at(11301); // the check: nothing was typed
        QCOMPARE(f.FLife, 4);
        QCOMPARE(f.lbLife->text(), QString("4"));
        // The check has set the box's own tag, while its timer's tag moves on to the next phase.
        QCOMPARE(f.edRed->tag(), 3);
        QCOMPARE(f.tmrRed->tag(), int(FadingIn));
        QVERIFY(f.tmrRed->enabled());
        // A fresh draw may give the same word again, so a 4-letter word also passes.
        QVERIFY(f.lbRed->text() != word || f.lbRed->text().size() == 4);
        // From the check it goes straight on to fading in, no second wait.
        game.at(11401);
        QVERIFY(qFuzzyCompare(f.edRed->opacity(), 0.2f));
    }

    // What the box holds when it has fully faded is what counts.
    void checkReadsTheTextAtTheLastTick_data()
    {
        QTest::addColumn<QString>("early");
        QTest::addColumn<QString>("late");
        QTest::addColumn<int>("lives");
        // "=" stands for the word, followed by whatever comes after the sign. "^" is the word with
        // its first letter in capitals, and it still costs a life, so the check is case-sensitive.
        QTest::newRow("right word") << "="
                                    << "=" << 5;
        QTest::newRow("mended while fading out") << "wrong"
                                                 << "=" << 5;
        QTest::newRow("spoilt while fading out") << "="
                                                 << "=x" << 4;
        QTest::newRow("capital first letter") << "^"
                                              << "^" << 4;
        QTest::newRow("empty box") << ""
                                   << "" << 4;
    }

    void checkReadsTheTextAtTheLastTick()
    {
        QFETCH(QString, early);
        QFETCH(QString, late);
        QFETCH(int, lives);
        Game game;
        game.start();
        TfrmMain &f = game.form;
        // Captures the word as it stood at the start, before any check could replace it.
        auto spell = [word = f.lbRed->text()](QString how) {
            if (how.startsWith('=')) return word + how.mid(1);
            if (how == "^") return word.left(1).toUpper() + word.mid(1);
            return how;
        };
        game.at(5000); // shown
        typeInto(f.edRed, spell(early));
        // At 11250 ms the box has faded to 0 but has not been checked yet, because the check comes
        // at 11301 ms.
        game.at(11250); // faded to 0, check still to come
        f.edRed->setText(spell(late));
        game.at(11301);
        QCOMPARE(f.FLife, lives);
    }

    void fiveMistakesAreForgivenTheSixthLoses()
    {
        Game game;
        game.start();
        TfrmMain &f = game.form;
        QSignalSpy lives(f.lbLife, &TLabel::textChanged);
        // Nobody types: every check is a mismatch.
        game.playUntilEnd(60000);
        QCOMPARE(lives.count(), 5); // 4, 3, 2, 1, 0
        QCOMPARE(f.FLife, 0);
        // Red, green, blue, red, green forgiven; blue's second check loses.
        QCOMPARE(game.inGame(), 28600);
        QCOMPARE(f.lbStatus->text(), QString("Nem sikerült! :("));
        QVERIFY(f.lbStatus->visible());
        for (TLabel *l : {f.lbLifeText, f.lbTimeText, f.lbLife, f.lbTime})
            QVERIFY(!l->visible());
        QVERIFY(!game.running());
        const QString time = f.lbTime->text();
        // Ten more seconds on the clock must not change the shown time.
        game.clock.advance(10000);
        QCOMPARE(f.lbTime->text(), time); // the clock stopped where it stood
    }

    void withNoLivesLeftARightWordStillStopsItsBox()
    {
        Game game;
        game.start();
        TfrmMain &f = game.form;
        // With no lives left, even a correct word stops the box for good instead of placing it
        // again.
        f.FLife = 0;
        const QString word = f.lbRed->text();
        game.at(5000);
        typeInto(f.edRed, word);
        game.at(11301);
        QVERIFY(!f.tmrRed->enabled());
        QCOMPARE(f.edRed->opacity(), 0.0f);
        QCOMPARE(f.edRed->text(), word); // not placed anew
        QCOMPARE(f.lbLife->text(), QString("0"));
        // Only red stops; the game timer and the other boxes carry on.
        QVERIFY(f.tmrTime->enabled()); // the game goes on with the others
        QVERIFY(!f.lbStatus->visible());
        game.clock.advance(1000);
        QVERIFY(!f.tmrRed->enabled());
    }

    void lastLifeLostThenAnotherMismatchEndsTheGame()
    {
        Game game;
        game.start();
        TfrmMain &f = game.form;
        f.FLife = 1;
        // Red's empty check takes the last life, and at 0 lives the box stops instead of starting
        // a new cycle.
        game.at(11301); // red, empty: 1 -> 0, and red stops
        QCOMPARE(f.FLife, 0);
        QCOMPARE(f.lbLife->text(), QString("0"));
        QVERIFY(!f.tmrRed->enabled());
        QVERIFY(f.tmrGreen->enabled());
        game.playUntilEnd(60000); // green's mismatch loses
        // Green's first check, at 3000 + 11300 = 14300, is the next mismatch, and it ends the
        // game.
        QCOMPARE(game.inGame(), 14300);
        QCOMPARE(f.lbStatus->text(), QString("Nem sikerült! :("));
        QCOMPARE(f.lbTime->text(), QString("00:46"));
    }

    void tickFromAnotherSenderChangesNothing()
    {
        Game game;
        game.start();
        TfrmMain &f = game.form;
        const float opacity = f.edRed->opacity();
        const int tags[] = {f.tmrRed->tag(), f.tmrGreen->tag(), f.tmrBlue->tag()};
        // A tick from any sender other than tmrRed must be ignored, whether it comes from another
        // timer, from null or from the form itself.
        f.tmrRedTimer(f.tmrTime);
        f.tmrRedTimer(nullptr);
        f.tmrRedTimer(&f);
        QCOMPARE(f.edRed->opacity(), opacity);
        QCOMPARE(f.tmrRed->tag(), tags[0]);
        QCOMPARE(f.tmrGreen->tag(), tags[1]);
        QCOMPARE(f.tmrBlue->tag(), tags[2]);
    }

    void checkOfAStrangerOnlyShowsLives()
    {
        Game game;
        game.start();
        TfrmMain &f = game.form;
        TFocus focus;
        TEdit stranger(focus, 80, 22, nullptr);
        stranger.setText("anything");
        f.lbLife->setText("?");
        // Checking a box that belongs to none of the colours costs no life and leaves the box's
        // tag alone. It only rewrites the lives label from FLife, so the "?" is replaced.
        f.CheckWord(&stranger);
        QCOMPARE(f.FLife, 5);
        QCOMPARE(stranger.tag(), 0);
        QCOMPARE(f.lbLife->text(), QString("5"));
    }

    void startPreparesEachBoxWithItsTimerOff()
    {
        Game game;
        TfrmMain &f = game.form;
        f.FDifficulty = 4;
        f.ApplyDifficulty();
        f.edBlue->setOpacity(0.7);
        f.edBlue->setRotationAngle(33);
        f.tmrBlue->setTag(3);
        // With the true flag, the box is prepared from scratch: opacity 0, a new angle, a new
        // word, and its timer switched off in the Waiting phase.
        f.UpdateEdit(f.edBlue, f.FBlueLogic, true);
        QCOMPARE(f.edBlue->opacity(), 0.0f);
        QVERIFY(f.edBlue->rotationAngle() >= 180 && f.edBlue->rotationAngle() < 270);
        QVERIFY(!f.tmrBlue->enabled());
        QCOMPARE(f.tmrBlue->interval(), 2000);
        QCOMPARE(f.tmrBlue->tag(), int(Waiting));
        QCOMPARE(f.lbBlue->text().size(), 7);
    }
};

QTEST_GUILESS_MAIN(TestBoxCycle)
#include "tst_boxcycle.moc"
