#include "fixture.h"
#include "flipdriver.h"
#include "window.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
// Places on the window, from the layout: panel origin plus control place.
constexpr QPoint kStartButton(432 + 57 + 92, 176 + 190 + 28);
constexpr QPoint kEndButton(16 + 22 + 52, 360 + 47 + 32);
constexpr QPoint kDifficultyDial(432 + 73 + 20, 176 + 40 + 24);
constexpr QRect kDifficultyLabel(432 + 126 - 6, 176 + 48 - 6, 129 + 12, 33 + 12);
constexpr QPoint kBoard(184, 80);
const QColor kWindowColour("#2d3458");

// The window with its layout over a form on a virtual clock.
struct WindowGame
{
    TVirtualClock clock;
    std::unique_ptr<TfrmMain> form = std::make_unique<TfrmMain>(clock);
    std::unique_ptr<QQmlApplicationEngine> engine = std::make_unique<QQmlApplicationEngine>();
    QList<QQmlError> warnings;
    QQuickWindow *window = nullptr;
    // The window's own frames, each after the clock has moved on to its moment.
    FrameDriver frames{clock, [this] { awaitFrame(); }};

    WindowGame()
    {
        QObject::connect(engine.get(), &QQmlEngine::warnings,
                         [this](const QList<QQmlError> &w) { warnings << w; });
        window = LoadMainWindow(*engine, *form);
        form->FormCreate(form.get());
        RandSeed(5);
        if (!window) return;
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) window = nullptr;
    }

    QPoint boxCentre(const TEdit *e) const
    {
        // A box turns about its own centre, so the centre stays where it is.
        return kBoard + QPoint(int(e->x() + e->width() / 2), int(e->y() + e->height() / 2));
    }

    bool running() const { return timersRunning(*form); }

    // While a flip runs the window keeps to the clock by itself: wait until it
    // has brought the angle up to the new time, and for the frame that shows it.
    void awaitFrame()
    {
        if (!form || !form->container()) return;
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        qsizetype swapsBeforeTurn = -1;
        const QObject listening; // ends the connection however this returns
        QObject::connect(form->container(), &TLayer3D::rotationAngleXChanged, &listening, [&] {
            if (swapsBeforeTurn < 0) swapsBeforeTurn = swapped.count();
        });
        QTRY_VERIFY2_WITH_TIMEOUT(swapsBeforeTurn >= 0 && swapped.count() > swapsBeforeTurn,
                                  "the turn was not drawn at the clock's new time", 5000);
    }
};

int countPixels(const QImage &image, const QRect &area, const std::function<bool(QColor)> &is)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += is(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

bool greenish(QColor c)
{
    return c.green() > c.red() + 40 && c.green() > c.blue() + 40;
}

bool reddish(QColor c)
{
    return c.red() > c.green() + 60 && c.red() > c.blue() + 60;
}

void typeText(QWindow *window, const QString &text)
{
    for (QChar ch : text)
        QTest::keyClick(window, ch.toLatin1());
}

double windowColourShare(const QImage &image)
{
    const auto same = [](QColor c) {
        return std::abs(c.red() - kWindowColour.red()) < 8 &&
               std::abs(c.green() - kWindowColour.green()) < 8 &&
               std::abs(c.blue() - kWindowColour.blue()) < 8;
    };
    return double(countPixels(image, image.rect(), same)) / double(image.width() * image.height());
}
} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowGame> game;

    // Flips in virtual time, one display frame at a time.
    void finishFlip(qint64 frameMs = 16)
    {
        for (int i = 0; i < 200 && game->form->FViewport; ++i)
            game->frames.run(frameMs, frameMs);
        QVERIFY(!game->form->FViewport);
    }

private slots:
    void init()
    {
        // Any warning at all, from QML or Qt, fails the test.
        QTest::failOnWarning(QRegularExpression(".*"));
        game = std::make_unique<WindowGame>();
        QVERIFY(game->window);
    }

    void cleanup() { game.reset(); }

    void loadsAsOneFixedWindow()
    {
        QQuickWindow *w = game->window;
        QVERIFY2(game->warnings.isEmpty(), qPrintable(game->warnings.value(0).toString()));
        QCOMPARE(w->title(), QString("Quorvel - Tamblik!"));
        QCOMPARE(w->size(), QSize(797, 716));
        QCOMPARE(w->minimumSize(), QSize(797, 716));
        QCOMPARE(w->maximumSize(), QSize(797, 716));
        QVERIFY(!(w->flags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w->flags() & Qt::WindowMinimizeButtonHint);
    }

    void firstScreenIsTheMenuAndTheDialTurnsTheGlow()
    {
        TfrmMain &f = *game->form;
        QCOMPARE(f.tcMain->activeTab(), f.tiMenu);
        QCOMPARE(f.tcMain->tabPosition(), TTabControl::TabPosition::None);
        QCOMPARE(f.lbDifficulty->text(), QString("Könnyű"));
        QCOMPARE(f.lbLength->text(), QString("1 perc"));
        QImage shot = game->window->grabWindow();
        QVERIFY(countPixels(shot, kDifficultyLabel, greenish) > 30);
        QCOMPARE(countPixels(shot, kDifficultyLabel, reddish), 0);
        QVERIFY(windowColourShare(shot) < 0.01); // the screen fills the window, no tab strip

        // Pressing above the knob's centre points it at 90 degrees.
        QTest::mouseClick(game->window, Qt::LeftButton, {}, kDifficultyDial - QPoint(0, 15));
        QCOMPARE(f.adDifficulty->value(), 90.0f);
        QCOMPARE(f.lbDifficulty->text(), QString("Nagyon nehéz"));
        QVERIFY(f.geDiff4->enabled() && !f.geDiff1->enabled());
        shot = game->window->grabWindow();
        QVERIFY(countPixels(shot, kDifficultyLabel, reddish) > 30);
        QCOMPARE(countPixels(shot, kDifficultyLabel, greenish), 0);

        // The pressed dial has the focus: the arrow keys turn it on.
        QVERIFY(f.adDifficulty->focused());
        QTest::keyClick(game->window, Qt::Key_Right);
        QCOMPARE(f.adDifficulty->value(), 0.0f);
        QTest::keyClick(game->window, Qt::Key_Right);
        QCOMPARE(f.lbDifficulty->text(), QString("Normál"));
        QTest::keyClick(game->window, Qt::Key_Right);
        QCOMPARE(f.adDifficulty->value(), -180.0f);
        QCOMPARE(f.FDifficulty, 3);
        QTest::keyClick(game->window, Qt::Key_Left);
        QCOMPARE(f.FDifficulty, 2);
    }

    void startFlipsIntoTheGame_data()
    {
        QTest::addColumn<qint64>("frameMs");
        QTest::newRow("60 Hz") << qint64(16);
        QTest::newRow("5 Hz") << qint64(200);
    }

    // The window's frames show the turn at the clock's time; slow ones do not
    // stretch it, and the game starts 2 s after the press.
    void startFlipsIntoTheGame()
    {
        QFETCH(qint64, frameMs);
        TfrmMain &f = *game->form;
        f.adLength->setValue(-90);
        qint64 startedAt = -1;
        QObject::connect(f.tmrTime, &TTimer::enabledChanged, &f, [&] {
            if (f.tmrTime->enabled()) startedAt = game->clock.now();
        });
        const qint64 pressed = game->clock.now();
        QTest::mouseClick(game->window, Qt::LeftButton, {}, kStartButton);
        QVERIFY(f.FViewport);
        // Edge-on at 90 degrees (about 612 ms into the first turn) the window's
        // own background shows almost everywhere.
        game->frames.run(612, frameMs);
        QVERIFY(std::abs(f.FContainer->rotationAngleX() - 90) < 3);
        QVERIFY(windowColourShare(game->window->grabWindow()) > 0.8);
        QVERIFY(!game->running());
        finishFlip(frameMs);
        QCOMPARE(startedAt - pressed, qint64(2000));

        QCOMPARE(f.tcMain->activeTab(), f.tiGame);
        QCOMPARE(f.layMain->host(), &f);
        QVERIFY(windowColourShare(game->window->grabWindow()) < 0.01);
        QVERIFY(!f.lbStatus->visible());
        QCOMPARE(f.lbLife->text(), QString("5"));
        QCOMPARE(f.lbTime->text(), QString("02:00"));
        QVERIFY(game->running());
        QVERIFY2(game->warnings.isEmpty(), qPrintable(game->warnings.value(0).toString()));
    }

    void tabNeverLandsInAWordBox()
    {
        TfrmMain &f = *game->form;
        QTest::mouseClick(game->window, Qt::LeftButton, {}, kStartButton);
        finishFlip();
        game->clock.advance(7000); // all three boxes are out
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(game->window, Qt::Key_Tab);
            QVERIFY(f.btnEnd->focused());
            for (TEdit *e : {f.edRed, f.edGreen, f.edBlue}) {
                QVERIFY(!e->focused());
                QCOMPARE(e->tag(), 0);
            }
            QVERIFY(!game->window->activeFocusItem()->inherits("QQuickTextInput"));
        }
    }

    void clickArmsABoxAndTypingReachesTheCheck()
    {
        TfrmMain &f = *game->form;
        QTest::mouseClick(game->window, Qt::LeftButton, {}, kStartButton);
        finishFlip();
        const qint64 started = game->clock.now(); // the box timers' time starts here
        game->clock.advance(700);                 // red is fully shown
        QCOMPARE(f.edRed->opacity(), 1.0f);

        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->boxCentre(f.edRed));
        QVERIFY(f.edRed->focused());
        QCOMPARE(f.edRed->tag(), 1);
        QVERIFY(game->window->activeFocusItem()->inherits("QQuickTextInput"));
        const QString word = f.lbRed->text();
        typeText(game->window, word);
        QCOMPARE(f.edRed->text(), word);

        game->clock.advanceTo(started + 11301); // red's check
        QCOMPARE(f.FLife, 5);
        QCOMPARE(f.edRed->tag(), 3);

        game->clock.advanceTo(started + 3700); // green is showing
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->boxCentre(f.edGreen));
        QVERIFY(f.edGreen->focused());
        QCOMPARE(f.edGreen->tag(), 1);
        QCOMPARE(f.edRed->tag(), 0);
        typeText(game->window, "Nope");
        QCOMPARE(f.edGreen->text(), QString("Nope"));
        game->clock.advanceTo(started + 14300); // green's check
        QCOMPARE(f.FLife, 4);
    }

    void endFreezesTheGameAndFlipsBackToTheMenu()
    {
        TfrmMain &f = *game->form;
        QTest::mouseClick(game->window, Qt::LeftButton, {}, kStartButton);
        finishFlip();
        game->clock.advance(4500);
        const QString time = f.lbTime->text();
        QTest::mouseClick(game->window, Qt::LeftButton, {}, kEndButton);
        QVERIFY(!game->running());
        game->clock.advance(10000);
        QCOMPARE(f.lbTime->text(), time);
        finishFlip();
        QCOMPARE(f.tcMain->activeTab(), f.tiMenu);
        QCOMPARE(f.FContainer, nullptr);
        QCOMPARE(f.layMain->host(), &f);
        QVERIFY(windowColourShare(game->window->grabWindow()) < 0.01);
    }

    // The game screen drawn for the warm-up beneath the menu takes no click,
    // no key and no focus.
    void warmingUpKeepsTheGameScreenOutOfReach()
    {
        TfrmMain &f = *game->form;
        game->window->setProperty("warmingUp", true);
        QTest::mouseClick(game->window, Qt::LeftButton, {}, kEndButton);
        QVERIFY(!f.FViewport);
        QVERIFY(!f.btnEnd->focused());
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(game->window, Qt::Key_Tab);
            QVERIFY(!f.btnEnd->focused());
            QVERIFY(!f.edRed->focused() && !f.edGreen->focused() && !f.edBlue->focused());
        }
        game->window->setProperty("warmingUp", false);
    }

    void closingMidFlipExitsCleanly()
    {
        QTest::mouseClick(game->window, Qt::LeftButton, {}, kStartButton);
        game->frames.run(700);
        QPointer<TViewport3D> viewport = game->form->FViewport;
        QPointer<TLayer3D> layer = game->form->FContainer;
        QVERIFY(viewport && layer);
        game->window->close();
        game->engine.reset();
        game->form.reset();
        QVERIFY(viewport.isNull());
        QVERIFY(layer.isNull());
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
