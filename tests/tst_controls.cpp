#include "clock.h"
#include "controls.h"

#include <QSignalSpy>
#include <QTest>

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void timerFiresEveryIntervalWhileEnabled()
    {
        TVirtualClock clock;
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
        QCOMPARE(clock.nextDue(), -1);
    }

    // Assignments at 60 ms into a 100 ms period: a new value restarts it,
    // the same value leaves it running.
    void assignmentRestartsOnlyOnChange_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<qint64>("firstTick");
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
        for (auto [timer, name] : {std::pair{&a, "a"}, {&b, "b"}, {&c, "c"}}) {
            connect(timer, &TTimer::timeout, this, [&, n = QString(name)] {
                QCOMPARE(++depth, 1);
                order << QStringLiteral("%1@%2").arg(n).arg(clock.now());
                --depth;
            });
        }
        clock.advance(60);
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
        QTRY_COMPARE(fired, 3);
        QTest::qWait(20);
        QCOMPARE(fired, 3);
        timer.setEnabled(true); // and it can run again afterwards
        QTRY_VERIFY(fired > 3);
    }

    void opacityIsSinglePrecisionWithinZeroAndOne_data()
    {
        QTest::addColumn<double>("assigned");
        QTest::addColumn<float>("stored");
        QTest::newRow("below 0") << -0.2 << 0.0f;
        QTest::newRow("above 1") << 1.2 << 1.0f;
        QTest::newRow("in range") << 0.2 << 0.2f;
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

    void dialValueSnapsAndSignalsOnce()
    {
        TFocus focus;
        TArcDial dial(focus, 90, nullptr);
        QSignalSpy changed(&dial, &TArcDial::changed);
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
            connect(ctl, &TControl::entered, this,
                    [&events, name] { events << QString("enter ") + name; });
            connect(ctl, &TControl::exited, this,
                    [&events, name] { events << QString("exit ") + name; });
        };
        log(&a, "a");
        log(&b, "b");
        log(&c, "c");
        connect(&b, &TControl::entered, &c, &TControl::SetFocus); // b sends it on to c
        a.SetFocus();
        b.SetFocus();
        QCOMPARE(events, QStringList({"enter a", "exit a", "enter b", "exit b", "enter c"}));
        QVERIFY(c.focused());
        QVERIFY(!a.focused() && !b.focused());
        b.KillFocus(); // not b's to give away
        QVERIFY(c.focused());
        c.KillFocus();
        QCOMPARE(focus.focused(), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestControls)
#include "tst_controls.moc"
