// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixture.h"
#include "flipdriver.h"

#include <QPointer>
#include <QTest>

#include <cmath>

namespace {
// The two easings of the turn, written out from their equations.
double inOutQuad(double t, double b, double c, double d)
{
    t /= d / 2;
    if (t < 1) return b + c / 2 * t * t;
    t -= 1;
    return b - c / 2 * (t * (t - 2) - 1);
}

double inOutBack(double t, double b, double c, double d)
{
    const double s = 1.70158 * 1.525;
    double u = t / (d / 2);
    if (u < 1) return b + c / 2 * (u * u * ((s + 1) * u - s));
    u -= 2;
    return b + c / 2 * (u * u * ((s + 1) * u + s) + 2);
}

// The angle the turn should show `t` ms after the press.
double expectedAngle(qint64 t)
{
    if (t <= 1500) return inOutQuad(double(t), 0, 270, 1500);
    return inOutBack(double(std::min<qint64>(t, 2000) - 1500), 270, 90, 500);
}

// The form's display: frames that bring the flip up to the clock.
FrameDriver framesOf(Game &game)
{
    return FrameDriver(game.clock, [&game] { game.form.FlipFrame(); });
}
} // namespace

class TestFlip : public QObject
{
    Q_OBJECT

private slots:
    // A press is reported before its click: one made while the content turns
    // clicks nothing when let go after the turn; the next press does.
    void aPressDuringTheTurnIsNotCarriedOver_data()
    {
        QTest::addColumn<qint64>("pressedAt"); // ms after START
        QTest::newRow("just after the switch") << qint64(1600);
        QTest::newRow("in the overshoot") << qint64(1900);
    }

    void aPressDuringTheTurnIsNotCarriedOver()
    {
        QFETCH(qint64, pressedAt);
        Game game;
        TfrmMain &f = game.form;
        FrameDriver frames = framesOf(game);
        f.btnStart->Click();
        frames.run(pressedAt);
        QVERIFY(f.FViewport && f.btnEnd->reachable());
        QVERIFY(!f.btnEnd->Press());
        frames.run(2100 - pressedAt);
        QVERIFY(!f.FViewport && game.running());
        f.btnEnd->Click();
        QVERIFY(!f.FViewport);
        QVERIFY(game.running());

        QVERIFY(f.btnEnd->Press());
        f.btnEnd->Click();
        QVERIFY(f.FViewport);
        QVERIFY(!game.running());
    }

    void startTurnsIntoTheGameAndStartsIt()
    {
        Game game;
        TfrmMain &f = game.form;
        FrameDriver frames = framesOf(game);
        game.setLength(-90);
        f.btnStart->Click();
        QVERIFY(f.FViewport && f.FContainer);
        QCOMPARE(f.viewport()->color(), 0u);
        QCOMPARE(f.FContainer->projection(), TLayer3D::Projection::Screen);
        QCOMPARE(f.layMain->host(), f.FContainer);
        QCOMPARE(f.FContainer->rotationAngleX(), 0.0);

        // First turn: 0 -> 270 over 1.5 s from the press, in-out quadratic.
        for (qint64 t = 16; t < 1500; t += 16) {
            frames.run(16);
            const double angle = f.FContainer->rotationAngleX();
            QVERIFY2(std::abs(angle - inOutQuad(double(t), 0, 270, 1500)) < 1e-6,
                     qPrintable(QString("%1 ms: %2").arg(t).arg(angle)));
            QCOMPARE(f.tcMain->activeTab(), f.tiMenu);
            QVERIFY(!game.running());
        }
        frames.run(16);
        // t = 1504: the switch happened at 270, and the second turn began.
        QCOMPARE(f.tcMain->activeTab(), f.tiGame);
        QCOMPARE(f.lbLife->text(), QString("?"));
        QCOMPARE(f.lbTime->text(), QString("00:00"));
        QVERIFY(!game.running());

        // Second turn: 270 -> 360 over 0.5 s, in-out back, overshooting 360.
        double highest = 0;
        while (f.FContainer) {
            const double angle = f.FContainer->rotationAngleX();
            highest = std::max(highest, angle);
            QVERIFY(!game.running());
            frames.run(16);
        }
        QVERIFY2(highest > 360.5, qPrintable(QString::number(highest)));
        QVERIFY(std::abs(highest - (360 + 90 * 0.1)) < 1.5); // about a tenth of the turn

        QCOMPARE(f.FViewport, nullptr);
        QCOMPARE(f.layMain->host(), &f);
        QVERIFY(game.running());
        QCOMPARE(f.lbLife->text(), QString("5"));
        QCOMPARE(f.lbTime->text(), QString("02:00"));
        QVERIFY(!f.lbStatus->visible());
        QCOMPARE(f.tmrRed->tag(), 0);
        game.clock.advanceTo(2001); // the first box starts only after the flip
        QCOMPARE(f.tmrRed->tag(), 1);
    }

    void secondTurnFollowsInOutBack()
    {
        Game game;
        TfrmMain &f = game.form;
        FrameDriver frames = framesOf(game);
        f.btnStart->Click();
        frames.run(1500);
        QCOMPARE(f.tcMain->activeTab(), f.tiGame);
        QCOMPARE(f.FContainer->rotationAngleX(), 270.0);
        for (qint64 t = 1; t < 500; ++t) {
            frames.run(1, 1);
            QVERIFY2(std::abs(f.FContainer->rotationAngleX() - inOutBack(double(t), 270, 90, 500)) <
                         1e-6,
                     qPrintable(QString::number(t)));
        }
    }

    // However far apart the frames come, each shows the angle of its own
    // moment, the screens switch 1500 ms after the press and the game starts
    // at 2000 ms: a slow frame does not stretch the turn.
    void turnKeepsToTheClockAtAnyFrameRate_data()
    {
        QTest::addColumn<qint64>("frameMs");
        QTest::addColumn<bool>("isStart");
        QTest::newRow("60 Hz, START") << qint64(16) << true;
        QTest::newRow("5 Hz, START") << qint64(200) << true;
        QTest::newRow("5 Hz, VÉGE") << qint64(200) << false;
        QTest::newRow("uneven, START") << qint64(333) << true;
        QTest::newRow("no frame in the turn, START") << qint64(2500) << true;
    }

    void turnKeepsToTheClockAtAnyFrameRate()
    {
        QFETCH(qint64, frameMs);
        QFETCH(bool, isStart);
        Game game;
        TfrmMain &f = game.form;
        FrameDriver frames = framesOf(game);
        if (!isStart) {
            f.btnStart->Click();
            frames.run(2000);
            QVERIFY(game.running());
            game.clock.advance(3333); // mid-game, off the turn's own grid
        }
        qint64 switchedAt = -1;
        qint64 startedAt = -1;
        QObject::connect(f.tcMain, &TTabControl::activeTabChanged, &f,
                         [&] { switchedAt = game.clock.now(); });
        QObject::connect(f.tmrTime, &TTimer::enabledChanged, &f, [&] {
            if (f.tmrTime->enabled()) startedAt = game.clock.now();
        });

        const qint64 pressed = game.clock.now();
        (isStart ? f.btnStart : f.btnEnd)->Click();
        while (f.FContainer) {
            frames.run(frameMs, frameMs);
            if (!f.FContainer) break;
            const qint64 t = game.clock.now() - pressed;
            QVERIFY2(std::abs(f.FContainer->rotationAngleX() - expectedAngle(t)) < 1e-6,
                     qPrintable(QString("%1 ms: %2").arg(t).arg(f.FContainer->rotationAngleX())));
            QCOMPARE(f.tcMain->activeTab() == f.tiGame, (t >= 1500) == isStart);
        }
        QCOMPARE(switchedAt - pressed, qint64(1500));
        QCOMPARE(startedAt, isStart ? pressed + 2000 : qint64(-1));
        QCOMPARE(f.tcMain->activeTab(), isStart ? f.tiGame : f.tiMenu);
        QCOMPARE(f.layMain->host(), &f);
        QCOMPARE(game.running(), isStart);
    }

    // Where frames are drawn on the UI thread, nothing is served while one is
    // drawn: a frame begun just before the switch or the game's start would
    // hold it up. The window's pace leaves such a frame out, so both come on
    // time whatever a frame costs, and frames go on being drawn up to them.
    // Where a frame is drawn as soon as it is asked for, only a frame that
    // would really overrun is left out, and the switch's own frame follows
    // at once: no gap is longer than the pace's by more than a frame's cost.
    void slowFramesDoNotHoldUpTheTurn_data()
    {
        QTest::addColumn<qint64>("costMs");
        QTest::addColumn<bool>("drawnWhenAsked");
        QTest::newRow("quick frames") << qint64(5) << false;
        QTest::newRow("frames over an interval") << qint64(21) << false;
        QTest::newRow("frames over two intervals") << qint64(40) << false;
        QTest::newRow("quick frames drawn when asked") << qint64(5) << true;
        QTest::newRow("frames over an interval drawn when asked") << qint64(21) << true;
    }

    void slowFramesDoNotHoldUpTheTurn()
    {
        QFETCH(qint64, costMs);
        QFETCH(bool, drawnWhenAsked);
        constexpr qint64 kPace = 16;
        Game game;
        game.clock.setPassesWhileBusy(true);
        TfrmMain &f = game.form;
        bool drawing = false;
        QStringList heldUp;
        qint64 switchedAt = -1;
        QObject::connect(f.tcMain, &TTabControl::activeTabChanged, &f, [&] {
            if (drawing) heldUp << "the switch";
            switchedAt = game.clock.now();
        });
        QObject::connect(f.tmrTime, &TTimer::enabledChanged, &f, [&] {
            if (drawing && f.tmrTime->enabled()) heldUp << "the game's start";
        });

        const qint64 pressed = game.clock.now();
        f.btnStart->Click();
        qint64 lastFrame = pressed, longestGap = 0;
        int drawn = 0;
        // The pace's ticks fall on its grid; one missed while a frame is drawn is skipped.
        for (qint64 tick = pressed + kPace; f.FContainer; tick += kPace) {
            if (tick < game.clock.now()) continue;
            game.clock.advanceTo(tick);
            // The screen that comes in asks for a frame of its own.
            if (drawnWhenAsked && switchedAt >= 0) {
                longestGap = std::max(longestGap, switchedAt - lastFrame);
                lastFrame = switchedAt;
                switchedAt = -1;
            }
            if (!f.FContainer || game.clock.frameWouldHoldUp(costMs, drawnWhenAsked ? 0 : kPace))
                continue;
            f.FlipFrame();
            longestGap = std::max(longestGap, game.clock.now() - lastFrame);
            lastFrame = game.clock.now();
            ++drawn;
            // The UI thread draws it: the clock moves on with nothing served.
            drawing = true;
            game.clock.jump(costMs);
            drawing = false;
        }
        QVERIFY2(heldUp.isEmpty(), qPrintable(heldUp.join(", ") + " held up by a frame"));
        QVERIFY(game.running());
        // No more than the frames that would have held a quarter's end up are left out.
        const qint64 step = std::max(costMs, kPace);
        // Drawn when asked, frames come on the pace's grid, one left out
        // only by what would overrun.
        const qint64 onGrid = (costMs + kPace - 1) / kPace * kPace;
        QVERIFY2(longestGap <= (drawnWhenAsked ? onGrid + costMs : 2 * step + kPace),
                 qPrintable(QString("a gap of %1 ms").arg(longestGap)));
        QVERIFY(drawn >= 2000 / (step + kPace));
    }

    void endFreezesAtOnceAndTurnsBackToTheMenu()
    {
        Game game;
        TfrmMain &f = game.form;
        FrameDriver frames = framesOf(game);
        f.btnStart->Click();
        frames.run(2100);
        QVERIFY(game.running());
        game.clock.advance(5400);
        const QString time = f.lbTime->text();
        const float opacity = f.edRed->opacity();

        f.btnEnd->Click();
        QVERIFY(!game.running()); // before the content starts to turn
        QVERIFY(f.FContainer);
        frames.run(1504);
        QCOMPARE(f.tcMain->activeTab(), f.tiMenu);
        frames.run(600);
        QCOMPARE(f.FViewport, nullptr);
        QCOMPARE(f.FContainer, nullptr);
        QCOMPARE(f.layMain->host(), &f);
        game.clock.advance(60000);
        QVERIFY(!game.running());
        QCOMPARE(f.lbTime->text(), time);
        QCOMPARE(f.edRed->opacity(), opacity);
    }

    void endAfterAGameHasEndedGoesBackToTheMenu()
    {
        Game game;
        TfrmMain &f = game.form;
        FrameDriver frames = framesOf(game);
        f.btnStart->Click();
        frames.run(2100);
        game.playUntilEnd(60000);
        QVERIFY(f.lbStatus->visible());
        f.btnEnd->Click();
        frames.run(2100);
        QCOMPARE(f.tcMain->activeTab(), f.tiMenu);
        QCOMPARE(f.FViewport, nullptr);
    }

    void pressDuringAFlipDoesNothing()
    {
        Game game;
        TfrmMain &f = game.form;
        FrameDriver frames = framesOf(game);
        f.btnStart->Click();
        frames.run(700);
        QPointer<TLayer3D> layer = f.FContainer;
        const double angle = layer->rotationAngleX();
        f.btnEnd->Click();
        f.btnStart->Click();
        QCOMPARE(f.FContainer, layer.data());
        QCOMPARE(layer->rotationAngleX(), angle);
        frames.run(1299);
        QVERIFY(!game.running()); // the press did not restart the turn's time either
        frames.run(1);
        QVERIFY(game.running()); // the START flip went through and started the game
        QCOMPARE(f.FContainer, nullptr);
        QVERIFY(layer.isNull());
    }

    void closingMidFlipFreesThe3DObjects()
    {
        QPointer<TViewport3D> viewport;
        QPointer<TLayer3D> layer;
        {
            Game game;
            FrameDriver frames = framesOf(game);
            game.form.btnStart->Click();
            frames.run(800);
            viewport = game.form.FViewport;
            layer = game.form.FContainer;
            QVERIFY(viewport && layer);
        }
        QVERIFY(viewport.isNull());
        QVERIFY(layer.isNull());
    }
};

QTEST_GUILESS_MAIN(TestFlip)
#include "tst_flip.moc"
