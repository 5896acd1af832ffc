// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixture.h"

#include <QTest>

class TestLifecycle : public QObject
{
    Q_OBJECT

    // What the player sees of a game, and what its timers have left to run.
    static QStringList state(Game &game)
    {
        TfrmMain &f = game.form;
        QStringList out{f.lbTime->text(), f.lbLife->text(), f.lbStatus->text()};
        for (TEdit *e : {f.edRed, f.edGreen, f.edBlue})
            out << QString::number(e->opacity())
                << QString::number(e->x()) + QString::number(e->y()) << f.TargetLabel(e)->text();
        for (TTimer *t : {f.tmrTime, f.tmrRed, f.tmrGreen, f.tmrBlue})
            out << QString::number(t->tag()) << QString::number(t->interval());
        out << QString::number(game.clock.nextDue() - game.clock.now());
        return out;
    }

private slots:
    // A stall (the process stopped, then going on) jumps the monotonic clock
    // past deadlines that nothing served. Over a second late, the whole game
    // resumes from the first deadline it missed: the countdown, every box's
    // phase and what each has left, as though the stall had not been. Less
    // late, every tick due meanwhile runs at once and the game is where it
    // would have been.
    void aStallStopsTheWholeGameAlike_data()
    {
        QTest::addColumn<qint64>("at");
        QTest::addColumn<qint64>("stall");
        QTest::addColumn<bool>("stands");
        // Könnyű: red shown from 0.6 s to 10.6 s, then fading out; green
        // shown from 3.6 s; blue waiting until 6 s; the clock's ticks each second.
        QTest::newRow("two shown, one waiting, 8 s") << qint64(5050) << qint64(8000) << true;
        QTest::newRow("mid fade-out, 30 s") << qint64(10650) << qint64(30000) << true;
        QTest::newRow("the last second, 1 h") << qint64(59500) << qint64(3600000) << true;
        QTest::newRow("1.15 s past a tick") << qint64(5050) << qint64(2100) << true;
        QTest::newRow("0.85 s past a tick") << qint64(5050) << qint64(1800) << false;
    }

    void aStallStopsTheWholeGameAlike()
    {
        QFETCH(qint64, at);
        QFETCH(qint64, stall);
        QFETCH(bool, stands);
        // A player who types each shown box's word at every tick, but not
        // while the program stands still. The same seed makes the same game.
        const auto play = [&](bool stalled) {
            Game game(7);
            const auto typeAll = [&game] {
                for (TEdit *e : {game.form.edRed, game.form.edGreen, game.form.edBlue})
                    if (e->opacity() > 0) e->setText(game.form.TargetLabel(e)->text());
            };
            game.start();
            game.playUntilEnd(at, typeAll);
            game.at(at);
            const qint64 now = game.clock.now();
            const qint64 missed = game.clock.nextDue();
            const qint64 resumed = stands ? missed : now + stall;
            if (stalled) {
                [&] { QVERIFY(missed >= 0 && missed - now < stall); }();
                game.clock.jump(stall);
            } else {
                game.clock.advanceTo(resumed);
            }
            [&] { QCOMPARE(game.clock.now(), resumed); }();
            QList<QStringList> seen{state(game)};
            for (int i = 0; i < 70 && game.running(); ++i) {
                game.playUntilEnd(1000, typeAll);
                seen << state(game);
            }
            seen << QStringList{QString::number(game.form.FLife)};
            return seen;
        };
        const QList<QStringList> stalled = play(true);
        if (QTest::currentTestFailed()) return;
        const QList<QStringList> steady = play(false);
        QCOMPARE(stalled, steady);
        // The stall cost no life: the player typed every word.
        QCOMPARE(stalled.last(), QStringList{"5"});
    }

    void resetShowsPlaceholdersUntilTheStart()
    {
        Game game;
        TfrmMain &f = game.form;
        f.EndGame(true); // whatever the last game left behind
        f.FGameMatrix(2, 2) = true;
        f.ResetGameScreen();
        QCOMPARE(f.lbLife->text(), QString("?"));
        QCOMPARE(f.lbTime->text(), QString("00:00"));
        QCOMPARE(f.FGameMatrix.takenCount(), 0);
        QVERIFY(!f.lbStatus->visible());
        for (TLabel *l : {f.lbLifeText, f.lbTimeText, f.lbLife, f.lbTime})
            QVERIFY(l->visible());
        for (TEdit *e : {f.edRed, f.edGreen, f.edBlue})
            QCOMPARE(e->opacity(), 0.0f);
        for (TLabel *l : {f.lbRed, f.lbGreen, f.lbBlue})
            QCOMPARE(l->text(), QString());
    }

    void clockCountsDownToAWin_data()
    {
        QTest::addColumn<float>("dial");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("ticks");
        QTest::newRow("1 minute") << 0.0f << "01:00"
                                  << "00:59" << 60;
        QTest::newRow("2 minutes") << -90.0f << "02:00"
                                   << "01:59" << 120;
        QTest::newRow("3 minutes") << 180.0f << "03:00"
                                   << "02:59" << 180;
        QTest::newRow("4 minutes") << 90.0f << "04:00"
                                   << "03:59" << 240;
    }

    // The boxes are kept right so that only the clock can end the game.
    void clockCountsDownToAWin()
    {
        QFETCH(float, dial);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, ticks);
        Game game;
        TfrmMain &f = game.form;
        game.setLength(dial);
        game.start();
        QCOMPARE(f.lbTime->text(), first);
        QCOMPARE(f.lbLife->text(), QString("5"));
        f.FLife = 1000;
        game.at(1000);
        QCOMPARE(f.lbTime->text(), second);
        game.at(qint64(ticks - 1) * 1000);
        QCOMPARE(f.lbTime->text(), QString("00:01"));
        QVERIFY(game.running());
        QVERIFY(!f.lbStatus->visible());
        game.at(qint64(ticks) * 1000);
        QCOMPARE(f.lbTime->text(), QString("00:00"));
        QCOMPARE(f.lbStatus->text(), QString("Sikerült! :)"));
        QVERIFY(f.lbStatus->visible());
        for (TLabel *l : {f.lbLifeText, f.lbTimeText, f.lbLife, f.lbTime})
            QVERIFY(!l->visible());
        QVERIFY(!game.running());
        // Exact to the millisecond: the date part never moved.
        QCOMPARE(f.FStartTime, EncodeDateTime(2000, 1, 1, 0, 0, 0, 0));
    }

    void stopTimersFreezesEverything()
    {
        Game game;
        TfrmMain &f = game.form;
        game.start();
        game.at(7250);
        f.StopTimers();
        const QString time = f.lbTime->text();
        const float opacities[] = {f.edRed->opacity(), f.edGreen->opacity(), f.edBlue->opacity()};
        const double xs[] = {f.edRed->x(), f.edGreen->x(), f.edBlue->x()};
        QCOMPARE(time, QString("00:53"));
        game.clock.advance(120000);
        QCOMPARE(game.clock.nextDue(), -1);
        QCOMPARE(f.lbTime->text(), time);
        QCOMPARE(f.lbLife->text(), QString("5"));
        QVERIFY(!f.lbStatus->visible());
        const TEdit *edits[] = {f.edRed, f.edGreen, f.edBlue};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(edits[i]->opacity(), opacities[i]);
            QCOMPARE(edits[i]->x(), xs[i]);
        }
    }

    void newStartResetsWhateverTheLastGameLeft()
    {
        Game game;
        TfrmMain &f = game.form;
        game.start();
        game.playUntilEnd(60000); // lost, nobody typed
        QCOMPARE(f.lbStatus->text(), QString("Nem sikerült! :("));
        game.setDifficulty(180);
        game.start();
        QCOMPARE(f.FLife, 5);
        QCOMPARE(f.lbLife->text(), QString("5"));
        QCOMPARE(f.lbTime->text(), QString("01:00"));
        QCOMPARE(f.FGameMatrix.takenCount(), 3);
        QCOMPARE(f.FWordLength, 6);
        QVERIFY(game.running());
        QVERIFY(!f.lbStatus->visible());
    }

    // A player who arms each box as soon as it is fully shown and types its word.
    void perfectGameIsWonWithFiveLives_data()
    {
        QTest::addColumn<float>("difficulty");
        QTest::newRow("level 1") << 0.0f;
        QTest::newRow("level 2") << -90.0f;
        QTest::newRow("level 3") << 180.0f;
        QTest::newRow("level 4") << 90.0f;
    }

    void perfectGameIsWonWithFiveLives()
    {
        QFETCH(float, difficulty);
        Game game;
        TfrmMain &f = game.form;
        game.setDifficulty(difficulty);
        game.start();
        int typed = 0;
        game.playUntilEnd(61000, [&] {
            for (TEdit *e : {f.edRed, f.edGreen, f.edBlue}) {
                const QString word = f.TargetLabel(e)->text();
                if (e->opacity() >= 1.0f && e->text() != word) {
                    typeInto(e, word);
                    QCOMPARE(e->tag(), 1);
                    ++typed;
                }
            }
        });
        QCOMPARE(game.inGame(), 60000);
        QCOMPARE(f.lbStatus->text(), QString("Sikerült! :)"));
        QCOMPARE(f.FLife, 5);
        QVERIFY(typed >= 9);
    }

    void allWrongGameIsLostAtTheSixthMismatch()
    {
        Game game;
        TfrmMain &f = game.form;
        game.setDifficulty(90);
        game.start();
        int mismatches = 0;
        int lastLife = f.FLife;
        game.playUntilEnd(61000, [&] {
            for (TEdit *e : {f.edRed, f.edGreen, f.edBlue})
                if (e->opacity() >= 1.0f && e->text().isEmpty()) typeInto(e, "zzz");
            if (f.FLife != lastLife) {
                ++mismatches;
                lastLife = f.FLife;
            }
        });
        QCOMPARE(mismatches, 5);
        QCOMPARE(f.FLife, 0);
        QCOMPARE(f.lbStatus->text(), QString("Nem sikerült! :("));
        QVERIFY(game.inGame() < 60000);
        QVERIFY(!game.running());
    }
};

QTEST_GUILESS_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"
