// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clock.h"
#include "controls.h"
#include "fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void timerFiresEveryIntervalWhileEnabled()
    {
        TVirtualClock clock;
        // On a virtual clock, a 100 ms timer fires when the time reaches each multiple of 100, and
        // the sender passed along is the timer itself.
        TTimer timer(clock, true, 100, nullptr);
        QSignalSpy spy(&timer, &TTimer::timeout);
        clock.advance(99);
        QCOMPARE(spy.count(), 0);
        clock.advance(1);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QObject *>(), &timer);
        clock.advance(900);
        QCOMPARE(spy.count(), 10);
        timer.setEnabled(false);
        clock.advance(1000);
        QCOMPARE(spy.count(), 10);
    }

    void zeroIntervalNeverFires()
    {
        TVirtualClock clock;
        TTimer timer(clock, true, 0, nullptr);
        QSignalSpy spy(&timer, &TTimer::timeout);
        clock.advance(100000);
        QCOMPARE(spy.count(), 0);
        // A clock with nothing due reports -1.
        QCOMPARE(clock.nextDue(), -1);
    }

    // Assignments at 60 ms into a 100 ms period: a new value restarts it,
    // the same value leaves it running.
    void assignmentRestartsOnlyOnChange_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<qint64>("firstTick");
        // The assignment comes at 60 ms. A new 50 ms interval restarts the period from there, so
        // the first tick is at 110. Switching off and on also restarts it, for a first tick at
        // 160. Assignments that change nothing keep the first tick at 100.
        QTest::newRow("same interval") << "interval 100" << qint64(100);
        QTest::newRow("new interval") << "interval 50" << qint64(110);
        QTest::newRow("same enabled") << "enabled" << qint64(100);
        QTest::newRow("off and on") << "toggle" << qint64(160);
    }

    void assignmentRestartsOnlyOnChange()
    {
        QFETCH(QString, what);
        QFETCH(qint64, firstTick);
        TVirtualClock clock;
        TTimer timer(clock, true, 100, nullptr);
        qint64 fired = -1;
        connect(&timer, &TTimer::timeout, this, [&] {
            // Only the first firing time is recorded.
            if (fired < 0) fired = clock.now();
        });
        clock.advance(60);
        if (what == "interval 100") timer.setInterval(100);
        if (what == "interval 50") timer.setInterval(50);
        if (what == "enabled") timer.setEnabled(true);
        if (what == "toggle") {
            timer.setEnabled(false);
            timer.setEnabled(true);
        }
        clock.advance(1000);
        QCOMPARE(fired, firstTick);
    }

    void dueTimersFireInOrderOneAtATime()
    {
        TVirtualClock clock;
        TTimer a(clock, true, 30, nullptr);
        TTimer b(clock, true, 20, nullptr);
        TTimer c(clock, true, 30, nullptr);
        QStringList order;
        int depth = 0;
        // Each timer's handler logs its name and the time. The depth counter fails the test if one
        // handler runs inside another.
        for (auto [timer, name] : {std::pair{&a, "a"}, {&b, "b"}, {&c, "c"}}) {
            connect(timer, &TTimer::timeout, timer,
                    [depth = &depth, order = &order, now = &clock, n = QString(name)] {
                        QCOMPARE(++*depth, 1);
                        *order << QStringLiteral("%1@%2").arg(n).arg(now->now());
                        --*depth;
                    });
        }
        clock.advance(60);
        // At 60 all three timers are due. a and c were rescheduled at 30 and b at 40, so a and c
        // fire first, with a ahead of c as at 30.
        QCOMPARE(order, QStringList({"b@20", "a@30", "c@30", "b@40", "a@60", "c@60", "b@60"}));
    }

    // A handler that changes its own interval sets the next period from now.
    void handlerRetimesItsOwnTimer()
    {
        TVirtualClock clock;
        TTimer timer(clock, true, 10, nullptr);
        QList<qint64> ticks;
        connect(&timer, &TTimer::timeout, this, [&] {
            ticks << clock.now();
            timer.setInterval(timer.interval() * 2);
        });
        clock.advance(100);
        // The interval doubles after each tick: at 10 it becomes 20, giving a tick at 30; then it
        // becomes 40, giving a tick at 70; then 80, which points past 100.
        QCOMPARE(ticks, QList<qint64>({10, 30, 70}));
    }

    // On real timers too, a handler may switch off the timer that called it,
    // as the end of a game does.
    void qtClockTimerStopsItselfFromItsHandler()
    {
        TQtClock clock;
        TTimer timer(clock, true, 2, nullptr);
        int fired = 0;
        connect(&timer, &TTimer::timeout, this, [&] {
            if (++fired == 3) timer.setEnabled(false);
        });
        QVERIFY(QTest::qWaitFor([&] { return fired == 3; }));
        // With a 2 ms interval, 20 ms would give several more ticks if the timer had kept running.
        QTest::qWait(20);
        QCOMPARE(fired, 3);
        timer.setEnabled(true); // and it can run again afterwards
        QVERIFY(QTest::qWaitFor([&] { return fired > 3; }));
    }

    void opacityIsSinglePrecisionWithinZeroAndOne_data()
    {
        QTest::addColumn<double>("assigned");
        QTest::addColumn<float>("stored");
        QTest::newRow("below 0") << -0.2 << 0.0f;
        QTest::newRow("above 1") << 1.2 << 1.0f;
        QTest::newRow("in range") << 0.2 << 0.2f;
        // Single precision can hold 3e-9, so a tiny assignment is not rounded down to 0.
        QTest::newRow("tiny stays above 0") << 3e-9 << 3e-9f;
    }

    void opacityIsSinglePrecisionWithinZeroAndOne()
    {
        QFETCH(double, assigned);
        QFETCH(float, stored);
        TFocus focus;
        TEdit edit(focus, 80, 22, nullptr);
        edit.setOpacity(assigned);
        QCOMPARE(edit.opacity(), stored);
    }

    void settersSignalOnlyOnChange()
    {
        TFocus focus;
        TEdit edit(focus, 80, 22, nullptr);
        QSignalSpy text(&edit, &TEdit::textChanged);
        QSignalSpy opacity(&edit, &TEdit::opacityChanged);
        edit.setText("abc");
        edit.setText("abc");
        edit.setOpacity(1.0); // already 1
        // A value of 1.5 is clamped to 1, which is the value already held, so no signal is
        // emitted.
        edit.setOpacity(1.5); // clamps to 1
        QCOMPARE(text.count(), 1);
        QCOMPARE(opacity.count(), 0);
    }

    void dialSnapsToItsStepAndGoesRound_data()
    {
        QTest::addColumn<float>("start");
        QTest::addColumn<int>("steps");
        QTest::addColumn<float>("expected");
        QTest::newRow("0 - 1") << 0.0f << -1 << -90.0f;
        QTest::newRow("-90 - 1") << -90.0f << -1 << -180.0f;
        // Positive steps add 90 and negative steps take 90 away. Going past ±180 wraps by 360, so
        // -180 - 90 = -270 becomes 90, and 180 + 90 = 270 becomes -90.
        QTest::newRow("-180 - 1") << -180.0f << -1 << 90.0f;
        QTest::newRow("180 + 1") << 180.0f << 1 << -90.0f;
        QTest::newRow("90 + 1") << 90.0f << 1 << 180.0f;
        QTest::newRow("0 + 4") << 0.0f << 4 << 0.0f;
    }

    void dialSnapsToItsStepAndGoesRound()
    {
        QFETCH(float, start);
        QFETCH(int, steps);
        QFETCH(float, expected);
        TFocus focus;
        TArcDial dial(focus, 90, nullptr);
        dial.setValue(start);
        dial.turn(steps);
        QCOMPARE(dial.value(), expected);
    }

    // A key's step: clockwise is the next setting, and the ends stop it.
    void dialStepsStopAtTheEnds_data()
    {
        QTest::addColumn<float>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<float>("expected");
        QTest::addColumn<int>("setting");
        // Settings 1 to 4 are 0, -90, ±180 and 90. A step up moves through that list in order.
        QTest::newRow("first, up one") << 0.0f << 1 << -90.0f << 2;
        QTest::newRow("second, up one") << -90.0f << 1 << -180.0f << 3;
        QTest::newRow("third from 180, up one") << 180.0f << 1 << 90.0f << 4;
        QTest::newRow("last, up one: stays") << 90.0f << 1 << 90.0f << 4;
        QTest::newRow("first, down one: stays") << 0.0f << -1 << 0.0f << 1;
        QTest::newRow("third, down one") << -180.0f << -1 << -90.0f << 2;
        QTest::newRow("first, to the end") << 0.0f << 4 << 90.0f << 4;
        QTest::newRow("last, to the start") << 90.0f << -4 << 0.0f << 1;
        // A count of INT_MAX or INT_MIN must still land on the last or the first setting.
        QTest::newRow("far past the end")
            << -90.0f << std::numeric_limits<int>::max() << 90.0f << 4;
        QTest::newRow("far past the start")
            << -90.0f << std::numeric_limits<int>::min() << 0.0f << 1;
    }

    void dialStepsStopAtTheEnds()
    {
        QFETCH(float, start);
        QFETCH(int, count);
        QFETCH(float, expected);
        QFETCH(int, setting);
        TFocus focus;
        TArcDial dial(focus, 90, nullptr);
        QCOMPARE(dial.settings(), 4);
        dial.setValue(start);
        QSignalSpy changed(&dial, &TArcDial::changed);
        dial.step(count);
        QCOMPARE(dial.value(), expected);
        QCOMPARE(dial.setting(), setting);
        // The changed signal comes once, and only when the value actually moved.
        QCOMPARE(changed.count(), start == expected ? 0 : 1);
    }

    void dialValueSnapsAndSignalsOnce()
    {
        TFocus focus;
        TArcDial dial(focus, 90, nullptr);
        QSignalSpy changed(&dial, &TArcDial::changed);
        // setValue snaps to the nearest multiple of 90. So 80 also gives 90 and sends no second
        // signal, and -170 gives -180.
        dial.setValue(100); // nearest step is 90
        QCOMPARE(dial.value(), 90.0f);
        dial.setValue(80);
        QCOMPARE(dial.value(), 90.0f);
        dial.setValue(-170);
        QCOMPARE(dial.value(), -180.0f);
        QCOMPARE(changed.count(), 2);
    }

    // OnEnter may move the focus on; the control it left gets its OnExit.
    void focusMovesWithExitThenEnter()
    {
        TFocus focus;
        TLabel a(focus, nullptr), b(focus, nullptr), c(focus, nullptr);
        QStringList events;
        auto log = [&](TControl *ctl, const char *name) {
            connect(ctl, &TControl::entered, ctl,
                    [log = &events, name] { *log << QString("enter ") + name; });
            connect(ctl, &TControl::exited, ctl,
                    [log = &events, name] { *log << QString("exit ") + name; });
        };
        log(&a, "a");
        log(&b, "b");
        log(&c, "c");
        // b's entered handler passes the focus straight on to c.
        connect(&b, &TControl::entered, &c, &TControl::SetFocus); // b sends it on to c
        a.SetFocus();
        b.SetFocus();
        // a's exit comes before b's enter, and b's exit comes before c's enter, even though c
        // takes the focus from inside b's enter.
        QCOMPARE(events, QStringList({"enter a", "exit a", "enter b", "exit b", "enter c"}));
        QVERIFY(c.focused());
        QVERIFY(!a.focused() && !b.focused());
        b.KillFocus(); // not b's to give away
        QVERIFY(c.focused());
        c.KillFocus();
        // Once c gives up the focus, no control holds it.
        QCOMPARE(focus.focused(), nullptr);
    }

    void editKeepsAtMostMaxLength_data()
    {
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two units
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("64 kept") << QString(64, 'a') << QString(64, 'a');
        QTest::newRow("65 cut") << QString(65, 'a') << QString(64, 'a');
        QTest::newRow("a megabyte cut") << QString(1 << 20, 'b') << QString(64, 'b');
        QTest::newRow("pairs kept whole")
            << QString(31, 'a') + emoji.repeated(20) << QString(31, 'a') + emoji.repeated(16);
        // NUL characters count toward the 64 like any other character.
        QTest::newRow("NULs count") << QString(70, QChar(0)) << QString(64, QChar(0));
    }

    void editKeepsAtMostMaxLength()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        TFocus focus;
        TEdit edit(focus, 80, 22, nullptr);
        QCOMPARE(edit.maxLength(), 64);
        edit.setText(text);
        QCOMPARE(edit.text(), kept);
        // Through the property, as the view writes it.
        edit.setText(QString());
        // Writing through the text property is cut to the same limit as setText.
        edit.setProperty("text", text);
        QCOMPARE(edit.text(), kept);
    }

    // A text the box cuts is still judged against the word as a mismatch.
    void cutTextIsStillAMismatch_data()
    {
        QTest::addColumn<QString>("tail");
        QTest::addColumn<int>("lives");
        QTest::newRow("the word") << QString() << 5;
        QTest::newRow("word and a long tail") << QString(100, 'x') << 4;
        QTest::newRow("word and a huge paste") << QString(1 << 20, QChar(0x5d0)) << 4;
    }

    void cutTextIsStillAMismatch()
    {
        QFETCH(QString, tail);
        QFETCH(int, lives);
        Game game;
        TfrmMain &f = game.form;
        game.start();
        game.at(700); // red fully shown
        const QString word = f.lbRed->text();
        typeInto(f.edRed, word + tail);
        // Cutting keeps the front of the text, so the word survives and only the tail is lost.
        QVERIFY(f.edRed->text().size() <= TEdit::MaxLength);
        QVERIFY(f.edRed->text().startsWith(word));
        game.at(11301); // red's check
        QCOMPARE(f.edRed->tag(), int(Judged));
        QCOMPARE(f.FLife, lives);
    }

    // Each placement, at the start as at every move, starts the box with an
    // empty text and no undo history.
    void everyPlacementClearsTheUndoHistory()
    {
        Game game;
        TfrmMain &f = game.form;
        QStringList cleared;
        for (TEdit *e : {f.edRed, f.edGreen, f.edBlue})
            connect(e, &TEdit::undoCleared, e, [log = &cleared, red = f.edRed, e] {
                *log << QString("%1:%2").arg(e == red ? "red" : "other", e->text());
            });
        // Text left over before the start must be cleared by the placement that start makes.
        f.edRed->setText("left over"); // from an earlier game
        game.start();
        // Each box signals once at the start, red first, and each one is already empty when it
        // signals.
        QCOMPARE(cleared, QStringList({"red:", "other:", "other:"}));
        game.at(700);
        typeInto(f.edRed, "typed");
        game.at(11301); // judged and moved on
        // Red's placement after its check adds a fourth signal, again with an empty box.
        QCOMPARE(cleared.size(), 4);
        QCOMPARE(cleared.last(), QString("red:"));
        QCOMPARE(f.edRed->text(), QString());
    }

    // Every press and focus request that can reach a control, tried on a
    // control of the screen that is not shown.
    void hiddenScreenTakesNoFocusAndNoPress_data()
    {
        QTest::addColumn<bool>("inGame");
        QTest::addColumn<QString>("control");
        // The menu screen holds VÉGE and the red box, and the game screen holds START and the
        // dial, so each control is tried while its own screen is hidden.
        QTest::newRow("menu: VÉGE") << false << "btnEnd";
        QTest::newRow("menu: word box") << false << "edRed";
        QTest::newRow("game: START") << true << "btnStart";
        QTest::newRow("game: dial") << true << "adDifficulty";
    }

    void hiddenScreenTakesNoFocusAndNoPress()
    {
        QFETCH(bool, inGame);
        QFETCH(QString, control);
        Game game;
        TfrmMain &f = game.form;
        if (inGame) {
            game.start();
            // In the game case, red's first check has already cost a life, and the three boxes are
            // on the board.
            game.at(11301); // red judged empty: one life gone
            QCOMPARE(f.FLife, 4);
        }
        // The control is looked up by its property name on the form.
        auto *ctl = f.property(qPrintable(control)).value<TControl *>();
        QVERIFY(ctl && !ctl->reachable());
        const TControl *hadFocus = f.focus.focused();
        const QString time = f.lbTime->text();
        const double redX = f.edRed->x();
        const int redTag = f.edRed->tag();

        QSignalSpy clicked(ctl, &TControl::clicked);
        ctl->SetFocus();
        ctl->Click();
        // A dial is also turned and stepped, because those change its value without a click.
        if (auto *dial = qobject_cast<TArcDial *>(ctl)) {
            dial->turn(1);
            dial->step(1);
        }
        if (!inGame) game.clock.advance(2500); // time for a flip, had one started

        QCOMPARE(clicked.count(), 0);
        QVERIFY(!ctl->focused());
        QCOMPARE(f.focus.focused(), hadFocus);
        // FViewport stays null, so no screen flip has started.
        QCOMPARE(f.FViewport, nullptr);
        QCOMPARE(f.edRed->tag(), redTag);
        QCOMPARE(f.FDifficulty, 1);
        QCOMPARE(f.lbDifficulty->text(), QString("Könnyű"));
        QCOMPARE(f.tcMain->activeTab(), inGame ? f.tiGame : f.tiMenu);
        QCOMPARE(game.running(), inGame);
        QCOMPARE(f.FLife, inGame ? 4 : 5);
        QCOMPARE(f.lbTime->text(), time);
        QCOMPARE(f.edRed->x(), redX);
        QCOMPARE(f.FGameMatrix.takenCount(), inGame ? 3 : 0);
    }

    // At the switch the keyboard goes to the button of the screen coming into
    // view; what had it on the screen going away loses it at once.
    void flipHandsTheFocusToTheShownScreen()
    {
        Game game;
        TfrmMain &f = game.form;
        f.adDifficulty->SetFocus();
        f.btnStart->Click();
        // The clock runs in 16 ms frames until the tab switches. Until then, the dial keeps the
        // keyboard focus.
        while (f.tcMain->activeTab() == f.tiMenu) {
            QVERIFY(f.adDifficulty->focused());
            game.clock.advance(16);
        }
        QVERIFY(f.btnEnd->focused());
        // Another 600 ms ends the flip, after which FViewport is cleared and the game is running.
        game.clock.advance(600);
        QVERIFY(!f.FViewport && game.running());

        f.edRed->Click(); // a box armed and focused when VÉGE comes
        QVERIFY(f.edRed->focused());
        f.btnEnd->Click();
        while (f.tcMain->activeTab() == f.tiGame)
            game.clock.advance(16);
        QVERIFY(f.btnStart->focused());
        // Pressing VÉGE also resets red's tag to 0.
        QCOMPARE(f.edRed->tag(), 0);
        game.clock.advance(600);
        QVERIFY(!f.FViewport && !game.running());

        // A tab switched by anything else also leaves no focus behind on it.
        f.tcMain->setActiveTab(f.tiGame);
        QCOMPARE(f.focus.focused(), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestControls)
#include "tst_controls.moc"
