#include "fixture.h"
#include "flipdriver.h"

#include <QEasingCurve>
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
} // namespace

class TestFlip : public QObject
{
    Q_OBJECT

    TestAnimationDriver *driver = nullptr;

private slots:
    void init()
    {
        driver = new TestAnimationDriver(this);
        driver->install();
    }

    void cleanup()
    {
        driver->uninstall();
        delete driver;
    }

    void startTurnsIntoTheGameAndStartsIt()
    {
        Game game;
        TfrmMain &f = game.form;
        game.setLength(-90);
        f.btnStart->Click();
        QVERIFY(f.FViewport && f.FContainer);
        QCOMPARE(f.viewport()->color(), 0u);
        QCOMPARE(f.FContainer->projection(), TLayer3D::Projection::Screen);
        QCOMPARE(f.layMain->host(), f.FContainer);

        // First turn: 0 -> 270 over 1.5 s, in-out quadratic. Time runs from the
        // press; the frame on which the turn joins the animation timer shows 0.
        driver->run(16);
        QCOMPARE(f.FContainer->rotationAngleX(), 0.0);
        for (qint64 t = 32; t < 1500; t += 16) {
            driver->run(16);
            const double angle = f.FContainer->rotationAngleX();
            QVERIFY2(std::abs(angle - inOutQuad(double(t), 0, 270, 1500)) < 1e-6,
                     qPrintable(QString("%1 ms: %2").arg(t).arg(angle)));
            QCOMPARE(f.tcMain->activeTab(), f.tiMenu);
            QVERIFY(!game.running());
        }
        driver->run(16);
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
            driver->run(16);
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
        game.clock.advance(1); // the first box starts only after the flip
        QCOMPARE(f.tmrRed->tag(), 1);
    }

    void secondTurnFollowsInOutBack()
    {
        Game game;
        TfrmMain &f = game.form;
        f.btnStart->Click();
        driver->run(1504);
        QCOMPARE(f.tcMain->activeTab(), f.tiGame);
        // The second turn started at 1504 with 270 already reached.
        for (qint64 t = 0; t < 496; t += 16) {
            QVERIFY2(std::abs(f.FContainer->rotationAngleX() - inOutBack(double(t), 270, 90, 500)) <
                         1e-6,
                     qPrintable(QString::number(t)));
            driver->run(16);
        }
    }

    void endFreezesAtOnceAndTurnsBackToTheMenu()
    {
        Game game;
        TfrmMain &f = game.form;
        f.btnStart->Click();
        driver->run(2100);
        QVERIFY(game.running());
        game.clock.advance(5400);
        const QString time = f.lbTime->text();
        const float opacity = f.edRed->opacity();

        f.btnEnd->Click();
        QVERIFY(!game.running()); // before the content starts to turn
        QVERIFY(f.FContainer);
        game.clock.advance(60000);
        QCOMPARE(f.lbTime->text(), time);
        QCOMPARE(f.edRed->opacity(), opacity);

        driver->run(1504);
        QCOMPARE(f.tcMain->activeTab(), f.tiMenu);
        driver->run(600);
        QCOMPARE(f.FViewport, nullptr);
        QCOMPARE(f.FContainer, nullptr);
        QCOMPARE(f.layMain->host(), &f);
        QVERIFY(!game.running());
        QCOMPARE(f.lbTime->text(), time);
    }

    void endAfterAGameHasEndedGoesBackToTheMenu()
    {
        Game game;
        TfrmMain &f = game.form;
        f.btnStart->Click();
        driver->run(2100);
        game.playUntilEnd(60000);
        QVERIFY(f.lbStatus->visible());
        f.btnEnd->Click();
        driver->run(2100);
        QCOMPARE(f.tcMain->activeTab(), f.tiMenu);
        QCOMPARE(f.FViewport, nullptr);
    }

    void pressDuringAFlipDoesNothing()
    {
        Game game;
        TfrmMain &f = game.form;
        f.btnStart->Click();
        driver->run(700);
        QPointer<TLayer3D> layer = f.FContainer;
        const double angle = layer->rotationAngleX();
        f.btnEnd->Click();
        f.btnStart->Click();
        QCOMPARE(f.FContainer, layer.data());
        QCOMPARE(layer->rotationAngleX(), angle);
        driver->run(1400);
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
            game.form.btnStart->Click();
            driver->run(800);
            viewport = game.form.FViewport;
            layer = game.form.FContainer;
            QVERIFY(viewport && layer);
        }
        QVERIFY(viewport.isNull());
        QVERIFY(layer.isNull());
        driver->run(2000); // nothing is left to animate
    }
};

QTEST_GUILESS_MAIN(TestFlip)
#include "tst_flip.moc"
