#include "fixture.h"
#include "flipdriver.h"
#include "window.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {
// Places on the window, from the layout: panel origin plus control place.
constexpr QPoint kStartButton(432 + 57 + 92, 176 + 190 + 28);
constexpr QPoint kEndButton(16 + 22 + 52, 360 + 47 + 32);
constexpr QPoint kDifficultyDial(432 + 73 + 20, 176 + 40 + 24);
constexpr QRect kDifficultyLabel(432 + 126 - 6, 176 + 48 - 6, 129 + 12, 33 + 12);
constexpr QPoint kBoard(184, 80);
// The window's own background, #2d3458.
QColor windowColour()
{
    return {0x2d, 0x34, 0x58};
}

// The window with its layout over a form on a virtual clock.
struct WindowGame
{
    TVirtualClock clock;
    std::unique_ptr<TfrmMain> form = std::make_unique<TfrmMain>(clock);
    std::unique_ptr<QQmlApplicationEngine> engine = std::make_unique<QQmlApplicationEngine>();
    QList<QQmlError> warnings;
    QQuickWindow *window = nullptr;

    WindowGame()
    {
        QObject::connect(engine.get(), &QQmlEngine::warnings, engine.get(),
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

// The window's _MOTIF_WM_HINTS property, as X11 window managers read it.
QList<quint32> motifHints(QWindow *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return {};
    xcb_connection_t *c = x11->connection();
    static constexpr char name[] = "_MOTIF_WM_HINTS";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof(name) - 1, name), nullptr),
        &std::free);
    if (!atom) return {};
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, xcb_window_t(window->winId()), atom->atom,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 5),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32) return {};
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    return QList<quint32>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

double windowColourShare(const QImage &image)
{
    const auto same = [](QColor c) {
        return std::abs(c.red() - windowColour().red()) < 8 &&
               std::abs(c.green() - windowColour().green()) < 8 &&
               std::abs(c.blue() - windowColour().blue()) < 8;
    };
    return double(countPixels(image, image.rect(), same)) / double(image.width() * image.height());
}
} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowGame> game;
    TestAnimationDriver *driver = nullptr;

    // Flips in virtual animation time, one display frame at a time.
    void finishFlip()
    {
        for (int i = 0; i < 200 && game->form->FViewport; ++i)
            driver->run(16);
        QVERIFY(!game->form->FViewport);
    }

private slots:
    void init()
    {
        // Any warning at all, from QML or Qt, fails the test.
        QTest::failOnWarning(QRegularExpression(".*"));
        game = std::make_unique<WindowGame>();
        QVERIFY(game->window);
        driver = new TestAnimationDriver(this);
        driver->install();
    }

    void cleanup()
    {
        game.reset();
        driver->uninstall();
        delete driver;
    }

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

        // What a window manager reads: no resizing and no maximising offered.
        const QList<quint32> motif = motifHints(w);
        QCOMPARE(motif.size(), 5);
        QCOMPARE(motif[0] & 3u, 3u);         // functions and decorations given
        QCOMPARE(motif[1] & (2u | 16u), 0u); // no resize, no maximise function
        QVERIFY(motif[1] & 8u);              // minimise
        QCOMPARE(motif[2] & (4u | 64u), 0u); // no resize handles, no maximise button

        // Without a window manager another client may still resize the window:
        // the hints stay where they are.
        w->resize(400, 300);
        QTRY_COMPARE(w->width(), 400);
        QCOMPARE(w->minimumSize(), QSize(797, 716));
        QCOMPARE(w->maximumSize(), QSize(797, 716));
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

    void startFlipsIntoTheGame()
    {
        TfrmMain &f = *game->form;
        f.adLength->setValue(-90);
        QTest::mouseClick(game->window, Qt::LeftButton, {}, kStartButton);
        QVERIFY(f.FViewport);
        // Edge-on at 90 degrees (about 612 ms into the first turn) the window's
        // own background shows almost everywhere.
        driver->run(612);
        QVERIFY(std::abs(f.FContainer->rotationAngleX() - 90) < 3);
        QVERIFY(windowColourShare(game->window->grabWindow()) > 0.8);
        QVERIFY(!game->running());
        finishFlip();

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
        game->clock.advance(700); // red is fully shown
        QCOMPARE(f.edRed->opacity(), 1.0f);

        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->boxCentre(f.edRed));
        QVERIFY(f.edRed->focused());
        QCOMPARE(f.edRed->tag(), 1);
        QVERIFY(game->window->activeFocusItem()->inherits("QQuickTextInput"));
        const QString word = f.lbRed->text();
        typeText(game->window, word);
        QCOMPARE(f.edRed->text(), word);

        game->clock.advanceTo(11301); // red's check
        QCOMPARE(f.FLife, 5);
        QCOMPARE(f.edRed->tag(), 3);

        game->clock.advanceTo(3700); // green is showing
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->boxCentre(f.edGreen));
        QVERIFY(f.edGreen->focused());
        QCOMPARE(f.edGreen->tag(), 1);
        QCOMPARE(f.edRed->tag(), 0);
        typeText(game->window, "Nope");
        QCOMPARE(f.edGreen->text(), QString("Nope"));
        game->clock.advanceTo(14300); // green's check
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

    // A box that moves on keeps the focus, but Ctrl+Z finds nothing of the
    // round before, whether its text was left or erased by hand.
    void undoNeverBringsBackAnEarlierRound_data()
    {
        QTest::addColumn<bool>("erase");
        QTest::newRow("erased") << true;
        QTest::newRow("left") << false;
    }

    void undoNeverBringsBackAnEarlierRound()
    {
        QFETCH(bool, erase);
        TfrmMain &f = *game->form;
        QTest::mouseClick(game->window, Qt::LeftButton, {}, kStartButton);
        finishFlip();
        game->clock.advanceTo(700);
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->boxCentre(f.edRed));
        QQuickItem *box = game->window->activeFocusItem();
        QVERIFY(box->inherits("QQuickTextInput"));
        typeText(game->window, "abc");
        for (int i = 0; erase && i < 3; ++i)
            QTest::keyClick(game->window, Qt::Key_Backspace);
        QCOMPARE(f.edRed->text(), erase ? QString() : QString("abc"));

        game->clock.advanceTo(11301); // judged and moved on
        QCOMPARE(game->window->activeFocusItem(), box);
        QCOMPARE(f.edRed->text(), QString());
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(game->window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->property("text").toString(), QString());
        QCOMPARE(f.edRed->text(), QString());
        // Typing and undoing in the new round still works.
        typeText(game->window, "xy");
        QTest::keyClick(game->window, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f.edRed->text().size() < 2);
        QCOMPARE(box->property("text").toString(), f.edRed->text());
    }

    // A paste of any size: the box keeps what the control keeps.
    void hugePasteIsCut()
    {
        TfrmMain &f = *game->form;
        QTest::mouseClick(game->window, Qt::LeftButton, {}, kStartButton);
        finishFlip();
        game->clock.advanceTo(700);
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->boxCentre(f.edRed));
        QQuickItem *box = game->window->activeFocusItem();
        QInputMethodEvent paste;
        paste.setCommitString(f.lbRed->text() + QString(1 << 20, 'q'));
        QCoreApplication::sendEvent(box, &paste);
        QCOMPARE(box->property("text").toString().size(), TEdit::MaxLength);
        QCOMPARE(f.edRed->text(), box->property("text").toString());
        game->clock.advanceTo(11301);
        QCOMPARE(f.FLife, 4);
    }

    // The keys the player has for a focused button: START leaves the focus on
    // VÉGE, so they can only end the game shown, never start it afresh.
    void keysOnTheGameScreenNeverRestartIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
    }

    void keysOnTheGameScreenNeverRestartIt()
    {
        QFETCH(int, key);
        TfrmMain &f = *game->form;
        QTest::mouseClick(game->window, Qt::LeftButton, {}, kStartButton);
        finishFlip();
        QVERIFY(f.btnEnd->focused());
        QCOMPARE(game->window->activeFocusItem()->property("text").toString(), QString("VÉGE"));
        game->clock.advanceTo(11301); // red judged empty
        QCOMPARE(f.FLife, 4);
        const QString time = f.lbTime->text();

        QTest::keyClick(game->window, Qt::Key(key));
        if (f.FViewport) {
            // Only VÉGE may have run: everything stopped before the turn.
            QVERIFY(!game->running());
            finishFlip();
            QCOMPARE(f.tcMain->activeTab(), f.tiMenu);
        } else {
            QVERIFY(game->running());
            QCOMPARE(f.tcMain->activeTab(), f.tiGame);
        }
        QCOMPARE(f.FLife, 4);
        QCOMPARE(f.lbLife->text(), QString("4"));
        QCOMPARE(f.lbTime->text(), time);
        QCOMPARE(f.FGameMatrix.takenCount(), 3);
        if (key == Qt::Key_Space) QCOMPARE(f.tcMain->activeTab(), f.tiMenu);
    }

    // After VÉGE the focus is on START: Space starts the next game, and
    // nothing reaches VÉGE on the hidden game screen.
    void spaceOnTheMenuNeverReachesTheGameScreen()
    {
        TfrmMain &f = *game->form;
        QTest::mouseClick(game->window, Qt::LeftButton, {}, kStartButton);
        finishFlip();
        QTest::mouseClick(game->window, Qt::LeftButton, {}, kEndButton);
        finishFlip();
        QCOMPARE(f.tcMain->activeTab(), f.tiMenu);
        QVERIFY(f.btnStart->focused());
        QCOMPARE(game->window->activeFocusItem()->property("text").toString(), QString("START"));
        QTest::mouseClick(game->window, Qt::LeftButton, {}, kEndButton); // where VÉGE was
        QVERIFY(!f.FViewport);

        QTest::keyClick(game->window, Qt::Key_Space);
        QVERIFY(f.FViewport);
        finishFlip();
        QCOMPARE(f.tcMain->activeTab(), f.tiGame);
        QVERIFY(game->running());
        QCOMPARE(f.lbLife->text(), QString("5"));
        // Tab walks only the shown screen: never onto START or a dial.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(game->window, Qt::Key_Tab);
            QVERIFY(f.btnEnd->focused());
        }
    }

    void closingMidFlipExitsCleanly()
    {
        QTest::mouseClick(game->window, Qt::LeftButton, {}, kStartButton);
        driver->run(700);
        QPointer<TViewport3D> viewport = game->form->FViewport;
        QPointer<TLayer3D> layer = game->form->FContainer;
        QVERIFY(viewport && layer);
        game->window->close();
        game->engine.reset();
        game->form.reset();
        QVERIFY(viewport.isNull());
        QVERIFY(layer.isNull());
        driver->run(2000);
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
