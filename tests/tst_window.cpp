// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input.h"
#include "platform.h"
#include "windowfixture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {
// The window's own background, #2d3458.
QColor windowColour()
{
    return {0x2d, 0x34, 0x58};
}

int countPixels(const QImage &image, const QRect &area, const std::function<bool(QColor)> &is)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += is(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// Whether a pixel is the glow colour laid over a light panel: a blend of white
// and the glow at some strength. The text's own antialiased edges are not.
bool tintedBy(QColor c, QColor glow)
{
    const double pixel[] = {c.redF(), c.greenF(), c.blueF()};
    const double tint[] = {glow.redF(), glow.greenF(), glow.blueF()};
    double num = 0, den = 0;
    for (int i = 0; i < 3; ++i) {
        num += (1 - pixel[i]) * (1 - tint[i]);
        den += (1 - tint[i]) * (1 - tint[i]);
    }
    const double strength = num / den;
    double residual = 0;
    for (int i = 0; i < 3; ++i)
        residual = std::max(residual, std::abs(pixel[i] - (1 - strength * (1 - tint[i]))));
    return strength > 0.25 && residual < 0.05;
}

bool greenish(QColor c)
{
    return tintedBy(c, QColor("green"));
}

bool reddish(QColor c)
{
    return tintedBy(c, QColor("red"));
}

// WCAG relative luminance and contrast ratio.
double luminance(QColor c)
{
    const auto lin = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a label's letters against what lies right around their
// strokes. The letter colour is the darkest pixel in the area. A letter pixel
// is a blend of that colour and a light background, channel by channel (so the
// coloured fringes of subpixel antialiasing count), at least half covered; a
// saturated glow is no such blend. What lies around the letters is every pixel
// two steps from a letter pixel (one step is the antialiased edge itself).
// Gives the lowest contrast found there, the worst tenth's (the contrast that
// nine in ten of those pixels reach) and the number of letter pixels.
struct LetterContrast
{
    double lowest;
    double worstTenth;
    int letters;
};

LetterContrast letterContrast(const QImage &image, const QRect &area)
{
    QColor ink = image.pixelColor(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (luminance(image.pixelColor(x, y)) < luminance(ink)) ink = image.pixelColor(x, y);
    const auto letter = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        const int pixel[] = {c.red(), c.green(), c.blue()};
        const int dark[] = {ink.red(), ink.green(), ink.blue()};
        double cover = 0;
        for (int i = 0; i < 3; ++i) {
            if (pixel[i] < dark[i] - 6) return false;
            cover = std::max(cover, double(255 - pixel[i]) / std::max(1, 255 - dark[i]));
        }
        return cover >= 0.5;
    };
    const auto steps = [&](int x, int y) {
        for (int d = 0; d <= 2; ++d)
            for (int dy = -d; dy <= d; ++dy)
                for (int dx = -d; dx <= d; ++dx)
                    if (std::max(std::abs(dx), std::abs(dy)) == d && letter(x + dx, y + dy))
                        return d;
        return 3;
    };
    QList<double> around;
    int letters = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int d = steps(x, y);
            if (d == 0) ++letters;
            if (d == 2) around << contrast(image.pixelColor(x, y), ink);
        }
    if (around.isEmpty()) return {21, 21, letters};
    std::sort(around.begin(), around.end());
    return {around.first(), around.at(around.size() / 10), letters};
}

double distance(QColor a, QColor b)
{
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

// The contrast of letters of a known colour, light or dark, against what lies
// two steps from their strokes: the worst tenth of those pixels (nine in ten
// reach it), the lowest, and the number of letter pixels.
LetterContrast inkContrast(const QImage &image, const QRect &area, QColor ink)
{
    const auto letter = [&](int x, int y) { return distance(image.pixelColor(x, y), ink) < 60; };
    QList<double> around;
    int letters = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            int d = 3;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (letter(x + dx, y + dy))
                        d = std::min(d, std::max(std::abs(dx), std::abs(dy)));
            if (d == 0) ++letters;
            if (d == 2) around << contrast(image.pixelColor(x, y), ink);
        }
    if (around.isEmpty()) return {21, 21, letters};
    std::sort(around.begin(), around.end());
    return {around.first(), around.at(around.size() / 10), letters};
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

// A key event as the platform delivers it: its own stamp, and marked as an
// automatic repeat or not.
void sendKey(QWindow *window, QEvent::Type type, Qt::Key key, const QString &text, bool repeat,
             quint64 stamp = 0)
{
    QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
    event.setTimestamp(stamp);
    QCoreApplication::sendEvent(window, &event);
}

// A mouse press or release through Qt's own input path, with its stamp.
void sendMouse(QWindow *window, QEvent::Type type, QPoint at, quint64 stamp)
{
    const bool press = type == QEvent::MouseButtonPress;
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), press ? Qt::LeftButton : Qt::NoButton,
                        Qt::LeftButton, type, Qt::NoModifier, int(stamp));
    qApp->processEvents();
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

    // Flips in virtual time, one display frame at a time. Tests that only
    // need the turn over take a 25 Hz display, each frame still drawn and
    // waited for (its frames miss the quarters' ends, where a frame would
    // find the angle already set and nothing to draw); the turn's own frames
    // at display rates are startFlipsIntoTheGame's.
    void finishFlip(qint64 frameMs = 40)
    {
        for (int i = 0; i < 200 && game->form->FViewport; ++i)
            game->frames.run(frameMs, frameMs);
        QVERIFY(!game->form->FViewport);
    }

private slots:
    // The X server asked as the program asks it at its start.
    void initTestCase()
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) AskForDetectableRepeats();
    }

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
        TRY_COMPARE(w->width(), 400);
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
        // The label's glow reaches 6 pixels around it.
        const QRect label = rectOf(game->window, "lbDifficulty").adjusted(-6, -6, 6, 6);
        QImage shot = game->window->grabWindow();
        QVERIFY(countPixels(shot, label, greenish) > 30);
        QCOMPARE(countPixels(shot, label, reddish), 0);
        QVERIFY(windowColourShare(shot) < 0.01); // the screen fills the window, no tab strip

        // Pressing above the knob's centre points it at 90 degrees.
        QTest::mouseClick(game->window, Qt::LeftButton, {},
                          game->centre("adDifficulty") - QPoint(0, 15));
        QCOMPARE(f.adDifficulty->value(), 90.0f);
        QCOMPARE(f.lbDifficulty->text(), QString("Nagyon nehéz"));
        QVERIFY(f.geDiff4->enabled() && !f.geDiff1->enabled());
        shot = game->window->grabWindow();
        QVERIFY(countPixels(shot, label, reddish) > 30);
        QCOMPARE(countPixels(shot, label, greenish), 0);

        // The pressed dial has the focus: the arrow keys turn it on, and the
        // hardest level stops them.
        QVERIFY(f.adDifficulty->focused());
        QTest::keyClick(game->window, Qt::Key_Right);
        QCOMPARE(f.adDifficulty->value(), 90.0f);
        QTest::keyClick(game->window, Qt::Key_Left);
        QCOMPARE(f.adDifficulty->value(), -180.0f);
        QCOMPARE(f.FDifficulty, 3);
        QTest::keyClick(game->window, Qt::Key_Home);
        QCOMPARE(f.lbDifficulty->text(), QString("Könnyű"));
        QTest::keyClick(game->window, Qt::Key_Right);
        QCOMPARE(f.lbDifficulty->text(), QString("Normál"));
        QCOMPARE(f.FDifficulty, 2);
    }

    // Every glow is a halo of its colour around the letters, and the letters
    // keep 4.5:1 against what lies right around their strokes.
    void glowsKeepLettersReadable_data()
    {
        QTest::addColumn<int>("dialGlow"); // which of the difficulty glows, or -1
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QColor>("glow");
        // The target labels on the game screen: Panel2 at (455, 8).
        QTest::newRow("lbRed") << -1 << QRect(455 + 11, 8 + 14, 99, 31) << QColor("red");
        QTest::newRow("lbGreen") << -1 << QRect(455 + 115, 8 + 14, 99, 31) << QColor("green");
        QTest::newRow("lbBlue") << -1 << QRect(455 + 219, 8 + 14, 99, 31) << QColor("blue");
        // The difficulty label, lit in each of its four colours.
        const QRect label(432 + 126, 176 + 48, 129, 33);
        QTest::newRow("green") << 0 << label << QColor("green");
        QTest::newRow("yellowgreen") << 1 << label << QColor("yellowgreen");
        QTest::newRow("orange") << 2 << label << QColor("orange");
        QTest::newRow("red") << 3 << label << QColor("red");
    }

    void glowsKeepLettersReadable()
    {
        QFETCH(int, dialGlow);
        QFETCH(QRect, area);
        QFETCH(QColor, glow);
        TfrmMain &f = *game->form;
        if (dialGlow < 0) {
            f.tcMain->setActiveTab(f.tiGame);
            for (TLabel *l : {f.lbRed, f.lbGreen, f.lbBlue})
                l->setText("bagoly");
        } else {
            const TGlowEffect *glows[] = {f.geDiff1, f.geDiff2, f.geDiff3, f.geDiff4};
            for (float v : {0.0f, -90.0f, -180.0f, 90.0f})
                if (f.adDifficulty->setValue(v); glows[dialGlow]->enabled()) break;
            QVERIFY(glows[dialGlow]->enabled());
        }
        const QImage shot = game->window->grabWindow();
        const auto tinted = [&](QColor c) { return tintedBy(c, glow); };
        QVERIFY(countPixels(shot, area.adjusted(-8, -8, 8, 8), tinted) > 30);
        QRect word = area;
        if (dialGlow < 0) {
            // Only the word and what lies around it: the colour's shape beside
            // it is no letter, and its own edge is not what the letters meet.
            QFont font("Comic Sans MS");
            font.setBold(true);
            font.setPixelSize(16);
            const int width = QFontMetrics(font).horizontalAdvance("bagoly");
            word = QRect(area.x() + (area.width() - width) / 2 - 3, area.y(), width + 6,
                         area.height());
        }
        const auto [lowest, worstTenth, letters] = letterContrast(shot, word);
        QVERIFY(letters > 20);
        QVERIFY2(lowest >= 4.5, qPrintable(QString("contrast %1 : 1").arg(lowest, 0, 'f', 2)));
    }

    void buttonLettersStandOutFromTheFill_data()
    {
        QTest::addColumn<bool>("end");
        QTest::addColumn<QString>("state");
        for (bool end : {false, true})
            for (const char *state : {"plain", "hovered", "pressed", "focused", "key held"})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2").arg(end ? "VÉGE" : "START", state)))
                    << end << QString::fromLatin1(state);
    }

    // The worst tenth of the pixels around the letters keeps 4.5 : 1 against
    // the letters, in every state a button is drawn in.
    void buttonLettersStandOutFromTheFill()
    {
        QFETCH(bool, end);
        QFETCH(QString, state);
        TfrmMain &f = *game->form;
        if (end) f.tcMain->setActiveTab(f.tiGame);
        TButton *button = end ? f.btnEnd : f.btnStart;
        const QPoint centre = game->centre(end ? "btnEnd" : "btnStart");
        // What the window shows before the pointer comes: hovering changes the
        // button and its glow, nothing else.
        const QImage unhovered = state == "hovered" ? game->window->grabWindow() : QImage();
        if (state == "hovered" || state == "pressed") QTest::mouseMove(game->window, centre);
        if (state == "pressed") QTest::mousePress(game->window, Qt::LeftButton, {}, centre);
        if (state == "focused" || state == "key held") button->SetFocus();
        if (state == "key held") QTest::keyPress(game->window, Qt::Key_Space);
        QQuickItem *item = itemNamed(game->window, nameOf(f, button));
        QVERIFY(item);
        // A screen just shown may take its first move before it is drawn:
        // the pointer moves on until the button knows it is under it.
        for (int i = 0; state == "hovered" && !item->property("hovered").toBool() && i < 40; ++i) {
            QTest::mouseMove(game->window, centre + QPoint(i % 2, 0));
            QTest::qWait(25);
        }
        if (state == "hovered") QVERIFY(item->property("hovered").toBool());
        TRY_COMPARE(item->property("down").toBool(), state == "pressed" || state == "key held");
        if (state == "focused" || state == "key held") QVERIFY(item->hasActiveFocus());
        const QImage shot = game->window->grabWindow();

        QFont font("Comic Sans MS");
        font.setBold(true);
        font.setPixelSize(30);
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(button->text());
        const QRect word(centre.x() - width / 2 - 4, centre.y() - metrics.height() / 2 - 2,
                         width + 8, metrics.height() + 4);
        auto *letterItem = item->property("contentItem").value<QQuickItem *>();
        QVERIFY(letterItem);
        const auto [lowest, worstTenth, letters] =
            inkContrast(shot, word, letterItem->property("color").value<QColor>());
        if (state == "pressed") QTest::mouseRelease(game->window, Qt::LeftButton, {}, centre);
        QVERIFY(letters > 100);
        if (state == "hovered") {
            // (The glow was once drawn by the window's corner in the software renderer.)
            const QRect around = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                                     .toAlignedRect()
                                     .adjusted(-24, -24, 24, 24);
            const qreal dpr = shot.devicePixelRatio();
            int changed = 0;
            QPoint first;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    if (around.contains(QPoint(int(x / dpr), int(y / dpr)))) continue;
                    const QRgb a = shot.pixel(x, y), b = unhovered.pixel(x, y);
                    if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                            std::abs(qBlue(a) - qBlue(b)) >
                        24) {
                        if (!changed++) first = QPoint(x, y);
                    }
                }
            QVERIFY2(changed == 0, qPrintable(QString("%1 pixels changed away from the button, "
                                                      "the first at %2,%3")
                                                  .arg(changed)
                                                  .arg(first.x())
                                                  .arg(first.y())));
        }
        QVERIFY2(worstTenth >= 4.5, qPrintable(QString("contrast %1 : 1 (lowest %2 : 1)")
                                                   .arg(worstTenth, 0, 'f', 2)
                                                   .arg(lowest, 0, 'f', 2)));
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
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->centre("btnStart"));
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
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->centre("btnStart"));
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
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->centre("btnStart"));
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

    // Coming back to a box: the click that arms it puts the caret on the
    // character boundary nearest the click, after the text when the click
    // falls past it, on boxes tilted as each level tilts them.
    void caretLandsWhereTheClickIs_data()
    {
        QTest::addColumn<float>("dial");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("viaOtherBox"); // else a second click on the same box
        QTest::addColumn<bool>("onTheText");   // else at the box's centre, past the text
        QTest::addColumn<QString>("expected");
        // Each level's word length and a tilt from its range.
        QTest::newRow("Könnyű -40° other box")
            << 0.0f << -40.0 << "abcd" << true << false << "abcd";
        QTest::newRow("Normál 60° same box")
            << -90.0f << 60.0 << "kerek" << false << false << "kerek";
        QTest::newRow("Kicsit nehéz 135° other box")
            << -180.0f << 135.0 << "fecske" << true << false << "fecske";
        QTest::newRow("Nagyon nehéz 225° same box")
            << 90.0f << 225.0 << "jegenye" << false << false << "jegenye";
        // A click right after the first letter puts the rest there.
        QTest::newRow("Normál 60° on the text")
            << -90.0f << 60.0 << "kerek" << true << true << "kreke";
        QTest::newRow("Nagyon nehéz 225° on the text")
            << 90.0f << 225.0 << "jegenye" << false << true << "jenyeeg";
    }

    void caretLandsWhereTheClickIs()
    {
        QFETCH(float, dial);
        QFETCH(double, angle);
        QFETCH(QString, word);
        QFETCH(bool, viaOtherBox);
        QFETCH(bool, onTheText);
        QFETCH(QString, expected);
        TfrmMain &f = *game->form;
        f.adDifficulty->setValue(dial);
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->centre("btnStart"));
        finishFlip(200);
        // All three boxes are in, red still fully shown.
        game->clock.advance(f.FBlueLogic.DelayTime + 700);
        QCOMPARE(f.edRed->opacity(), 1.0f);
        f.edRed->setRotationAngle(angle);
        f.lbRed->setText(word);

        const qsizetype half = word.size() / 2;
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->boxCentre(f.edRed));
        QQuickItem *box = game->window->activeFocusItem();
        QVERIFY(f.edRed->focused() && box->inherits("QQuickTextInput"));
        typeText(game->window, word.left(half));
        QCOMPARE(f.edRed->text(), word.left(half));

        QTest::mouseClick(game->window, Qt::LeftButton, {},
                          game->boxCentre(viaOtherBox ? f.edGreen : f.edRed));
        QVERIFY(f.edRed->focused() != viaOtherBox);
        QPoint back = game->boxCentre(f.edRed);
        if (onTheText) {
            // Just after the first letter, in the box's own coordinates.
            const QFontMetricsF metrics(box->property("font").value<QFont>());
            const QPointF local(box->property("leftPadding").toReal() +
                                    metrics.horizontalAdvance(word.left(1)),
                                box->height() / 2);
            back = box->mapToScene(local).toPoint();
        }
        QTest::mouseClick(game->window, Qt::LeftButton, {}, back);
        QVERIFY(f.edRed->focused());
        QCOMPARE(f.edRed->tag(), 1);
        typeText(game->window, word.mid(half));
        QCOMPARE(f.edRed->text(), expected);

        for (int i = 0; i < 40 && f.edRed->tag() != 3; ++i)
            game->clock.advance(500);
        QCOMPARE(f.edRed->tag(), 3); // judged
        QCOMPARE(f.FLife, expected == word ? 5 : 4);
    }

    void endFreezesTheGameAndFlipsBackToTheMenu()
    {
        TfrmMain &f = *game->form;
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->centre("btnStart"));
        finishFlip();
        game->clock.advance(4500);
        const QString time = f.lbTime->text();
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->centre("btnEnd"));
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
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->centre("btnStart"));
        finishFlip();
        const qint64 started = game->clock.now(); // the game's time starts here
        game->clock.advanceTo(started + 700);
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->boxCentre(f.edRed));
        QQuickItem *box = game->window->activeFocusItem();
        QVERIFY(box->inherits("QQuickTextInput"));
        typeText(game->window, "abc");
        for (int i = 0; erase && i < 3; ++i)
            QTest::keyClick(game->window, Qt::Key_Backspace);
        QCOMPARE(f.edRed->text(), erase ? QString() : QString("abc"));

        game->clock.advanceTo(started + 11301); // judged and moved on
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
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->centre("btnStart"));
        finishFlip();
        const qint64 started = game->clock.now(); // the game's time starts here
        game->clock.advanceTo(started + 700);
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->boxCentre(f.edRed));
        QQuickItem *box = game->window->activeFocusItem();
        QInputMethodEvent paste;
        paste.setCommitString(f.lbRed->text() + QString(1 << 20, 'q'));
        QCoreApplication::sendEvent(box, &paste);
        QCOMPARE(box->property("text").toString().size(), TEdit::MaxLength);
        QCOMPARE(f.edRed->text(), box->property("text").toString());
        game->clock.advanceTo(started + 11301);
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
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->centre("btnStart"));
        finishFlip();
        const qint64 started = game->clock.now(); // the game's time starts here
        QVERIFY(f.btnEnd->focused());
        QCOMPARE(game->window->activeFocusItem()->property("text").toString(), QString("VÉGE"));
        game->clock.advanceTo(started + 11301); // red judged empty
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

    // No key acts twice: a held key's repeats, as this display sends them,
    // press no button and type nothing.
    void repeatsNeitherPressNorType()
    {
        TfrmMain &f = *game->form;
        const TRepeatForm form = DisplayRepeatForm();
        const auto repeat = [&](Qt::Key key, const QString &text) {
            if (form == TRepeatForm::PressesAlone) {
                sendKey(game->window, QEvent::KeyPress, key, text, false);
            } else {
                sendKey(game->window, QEvent::KeyRelease, key, text, true);
                sendKey(game->window, QEvent::KeyPress, key, text, true);
            }
        };
        f.btnStart->SetFocus();
        QVERIFY(game->window->activeFocusItem());
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
            const QString text = key == Qt::Key_Space ? " " : "\r";
            sendKey(game->window, QEvent::KeyPress, key, text, false);
            for (int i = 0; i < 3; ++i)
                repeat(key, text);
            QVERIFY2(!f.FViewport, "a repeat pressed START");
            if (key == Qt::Key_Space) break;
            // Let go: one click.
            sendKey(game->window, QEvent::KeyRelease, key, text, false);
            QVERIFY(f.FViewport);
            finishFlip();
            f.btnEnd->SetFocus();
        }
        // Space held on VÉGE, let go only as the game goes on: the repeats ended nothing.
        QVERIFY(game->running());
        sendKey(game->window, QEvent::KeyRelease, Qt::Key_Space, " ", false);
        QVERIFY(f.FViewport);
        finishFlip();
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->centre("btnStart"));
        finishFlip();

        game->clock.advance(700); // red is fully shown
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->boxCentre(f.edRed));
        QVERIFY(f.edRed->focused());
        sendKey(game->window, QEvent::KeyPress, Qt::Key_A, "a", false);
        for (int i = 0; i < 5; ++i)
            repeat(Qt::Key_A, "a");
        sendKey(game->window, QEvent::KeyRelease, Qt::Key_A, "a", false);
        QCOMPARE(f.edRed->text(), QString("a"));
        // Plain presses type, each once.
        typeText(game->window, "aab");
        QCOMPARE(f.edRed->text(), QString("aaab"));
    }

    // Where the X server sends a held key's repeats as presses alone (it
    // grants detectable repeats, as Xvfb does), a release and a press in one
    // millisecond are a double letter from a fast typing tool, or passed on
    // together by a compositor: both type, also when Qt takes the pair for a
    // repeat by its one stamp.
    void aDoubleLetterInOneMillisecondTypesTwice_data()
    {
        QTest::addColumn<bool>("markedByQt");
        QTest::newRow("as sent") << false;
        QTest::newRow("marked by Qt") << true;
    }

    void aDoubleLetterInOneMillisecondTypesTwice()
    {
        QFETCH(bool, markedByQt);
        if (DisplayRepeatForm() != TRepeatForm::PressesAlone)
            QSKIP("this display does not repeat keys as presses alone");
        TfrmMain &f = *game->form;
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->centre("btnStart"));
        finishFlip();
        game->clock.advance(700); // red is fully shown
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->boxCentre(f.edRed));
        QVERIFY(f.edRed->focused());
        game->clock.stampEvents(true);
        const quint64 stamp = quint64(game->clock.now()) + 1000;
        sendKey(game->window, QEvent::KeyPress, Qt::Key_F, "f", false, stamp);
        sendKey(game->window, QEvent::KeyRelease, Qt::Key_F, "f", markedByQt, stamp + 1);
        sendKey(game->window, QEvent::KeyPress, Qt::Key_F, "f", markedByQt, stamp + 1);
        sendKey(game->window, QEvent::KeyRelease, Qt::Key_F, "f", false, stamp + 2);
        QCOMPARE(f.edRed->text(), QString("ff"));
    }

    // A press belongs to the screen it was made on, by its own stamp: made
    // before the turn ended but served after, it does nothing on the game
    // screen; made after, it acts. The display counts from its own zero.
    void aLatePressBelongsToTheScreenItWasMadeOn_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::addColumn<int>("madeAfterTheEnd");
        QTest::addColumn<bool>("acts");
        QTest::newRow("Space 20 ms before") << false << -20 << false;
        QTest::newRow("Space 1 ms before") << false << -1 << false;
        QTest::newRow("Space at the end") << false << 0 << true;
        QTest::newRow("click 150 ms before") << true << -150 << false;
        QTest::newRow("click 5 ms after") << true << 5 << true;
    }

    void aLatePressBelongsToTheScreenItWasMadeOn()
    {
        QFETCH(bool, mouse);
        QFETCH(int, madeAfterTheEnd);
        QFETCH(bool, acts);
        TfrmMain &f = *game->form;
        game->clock.stampEvents(true);
        game->clock.advance(12345);
        constexpr quint64 kDisplayZero = 4000000;
        const auto stamp = [&](qint64 t) { return kDisplayZero + quint64(t); };
        const qint64 pressed = game->clock.now();
        sendMouse(game->window, QEvent::MouseButtonPress, game->centre("btnStart"), stamp(pressed));
        sendMouse(game->window, QEvent::MouseButtonRelease, game->centre("btnStart"),
                  stamp(pressed + 80));
        QVERIFY(f.FViewport);
        finishFlip();
        const qint64 end = pressed + 2000;
        QCOMPARE(f.screenSince(), end);
        QVERIFY(f.btnEnd->focused());
        // Served 200 ms after the end, whenever made.
        game->clock.advanceTo(end + 200);
        const quint64 made = stamp(end + madeAfterTheEnd);
        if (mouse) {
            sendMouse(game->window, QEvent::MouseButtonPress, game->centre("btnEnd"), made);
            sendMouse(game->window, QEvent::MouseButtonRelease, game->centre("btnEnd"), made + 90);
        } else {
            sendKey(game->window, QEvent::KeyPress, Qt::Key_Space, " ", false, made);
            sendKey(game->window, QEvent::KeyRelease, Qt::Key_Space, " ", false, made + 90);
        }
        QCOMPARE(bool(f.FViewport), acts);
        QCOMPARE(game->running(), !acts);
        if (acts) return;
        // The player's next press, made now, is VÉGE's.
        game->clock.advanceTo(end + 400);
        sendKey(game->window, QEvent::KeyPress, Qt::Key_Space, " ", false, stamp(end + 400));
        sendKey(game->window, QEvent::KeyRelease, Qt::Key_Space, " ", false, stamp(end + 450));
        QVERIFY(f.FViewport);
    }

    // A drag on the difficulty dial held across START ends as the content
    // starts to turn: the game has the level shown when START was pressed.
    void aDragHeldAcrossStartKeepsTheLevelShown()
    {
        TfrmMain &f = *game->form;
        QTest::mousePress(game->window, Qt::LeftButton, {},
                          game->centre("adDifficulty") + QPoint(15, 0));
        QCOMPARE(f.lbDifficulty->text(), QString("Könnyű"));
        QTest::mouseMove(game->window, game->centre("adDifficulty") + QPoint(0, 15));
        QCOMPARE(f.lbDifficulty->text(), QString("Normál"));
        QTest::mouseMove(game->window, game->centre("adDifficulty") + QPoint(15, 0));
        QCOMPARE(f.lbDifficulty->text(), QString("Könnyű"));
        QTest::keyClick(game->window, Qt::Key_Tab);
        QTest::keyClick(game->window, Qt::Key_Tab);
        QVERIFY(f.btnStart->focused());
        QTest::keyClick(game->window, Qt::Key_Return);
        QVERIFY(f.FViewport);
        // Round the dial through the first quarter of the turn.
        for (const QPoint to : {QPoint(0, 15), QPoint(-15, 0), QPoint(0, -15), QPoint(0, 15)}) {
            game->frames.run(300, 16);
            QTest::mouseMove(game->window, game->centre("adDifficulty") + to);
        }
        QCOMPARE(f.lbDifficulty->text(), QString("Könnyű"));
        finishFlip();
        QCOMPARE(f.lbDifficulty->text(), QString("Könnyű"));
        QTest::mouseRelease(game->window, Qt::LeftButton, {},
                            game->centre("adDifficulty") + QPoint(0, 15));
        QCOMPARE(f.FDifficulty, 1);
        QCOMPARE(f.FWordLength, 4);
        for (TLabel *l : {f.lbRed, f.lbGreen, f.lbBlue})
            QCOMPARE(l->text().size(), 4);
    }

    // A press that lands while the content turns is not carried over: its
    // release after the turn presses nothing on the game just begun.
    void aPressDuringTheTurnIsNotCarriedOver_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("space") << "space";
        QTest::newRow("space held, repeating") << "repeat";
        QTest::newRow("mouse on VÉGE") << "mouse";
    }

    void aPressDuringTheTurnIsNotCarriedOver()
    {
        QFETCH(QString, how);
        TfrmMain &f = *game->form;
        // VÉGE's place once the turn is over: taken at rest, not mid-turn.
        const QPoint end = game->centre("btnEnd");
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->centre("btnStart"));
        game->frames.run(1900, 190);
        QVERIFY(f.FViewport);
        QVERIFY(f.btnEnd->focused()); // the game screen is in since 1.5 s
        const auto key = [&](QEvent::Type type, bool repeat) {
            QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, " ", repeat);
            QCoreApplication::sendEvent(game->window, &event);
        };
        if (how == "mouse")
            QTest::mousePress(game->window, Qt::LeftButton, {}, end);
        else
            key(QEvent::KeyPress, false);
        finishFlip(190);
        QVERIFY(game->running());
        if (how == "repeat") {
            // What a held key sends on X11: a release and a press, both repeats.
            for (int i = 0; i < 3; ++i) {
                key(QEvent::KeyRelease, true);
                key(QEvent::KeyPress, true);
            }
        }
        if (how == "mouse")
            QTest::mouseRelease(game->window, Qt::LeftButton, {}, end);
        else
            key(QEvent::KeyRelease, false);
        QVERIFY(!f.FViewport);
        QVERIFY(game->running());
        QCOMPARE(f.tcMain->activeTab(), f.tiGame);

        // The next press is the player's own, and VÉGE takes it.
        if (how == "mouse") {
            QTest::mouseClick(game->window, Qt::LeftButton, {}, end);
        } else {
            key(QEvent::KeyPress, false);
            key(QEvent::KeyRelease, false);
        }
        QVERIFY(f.FViewport);
        QVERIFY(!game->running());
    }

    // After VÉGE the focus is on START: Space starts the next game, and
    // nothing reaches VÉGE on the hidden game screen.
    void spaceOnTheMenuNeverReachesTheGameScreen()
    {
        TfrmMain &f = *game->form;
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->centre("btnStart"));
        finishFlip();
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->centre("btnEnd"));
        finishFlip();
        QCOMPARE(f.tcMain->activeTab(), f.tiMenu);
        QVERIFY(f.btnStart->focused());
        QCOMPARE(game->window->activeFocusItem()->property("text").toString(), QString("START"));
        QTest::mouseClick(game->window, Qt::LeftButton, {},
                          game->centre("btnEnd")); // where VÉGE was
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

    // The game screen drawn for the warm-up beneath the menu takes no click,
    // no key and no focus.
    void warmingUpKeepsTheGameScreenOutOfReach()
    {
        TfrmMain &f = *game->form;
        game->window->setProperty("warmingUp", true);
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->centre("btnEnd"));
        QVERIFY(!f.FViewport);
        QVERIFY(!f.btnEnd->focused());
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(game->window, Qt::Key_Tab);
            QVERIFY(!f.btnEnd->focused());
            QVERIFY(!f.edRed->focused() && !f.edGreen->focused() && !f.edBlue->focused());
        }
        game->window->setProperty("warmingUp", false);
    }

    // The debug memo is built only when shown, and then shows the form's text.
    void hiddenMemoIsNeverBuilt()
    {
        TfrmMain &f = *game->form;
        const auto memos = [&] {
            QList<QQuickItem *> found, todo{game->window->contentItem()};
            while (!todo.isEmpty()) {
                QQuickItem *item = todo.takeLast();
                if (item->inherits("QQuickTextEdit")) found << item;
                todo << item->childItems();
            }
            return found;
        };
        QVERIFY(!f.memDebug->visible());
        QVERIFY(memos().isEmpty());
        f.memDebug->setText("X");
        f.memDebug->setVisible(true);
        QCOMPARE(memos().size(), 1);
        QCOMPARE(memos().constFirst()->property("text").toString(), QString("X"));
        f.memDebug->setVisible(false);
        QVERIFY(memos().isEmpty());
    }

    void closingMidFlipExitsCleanly()
    {
        QTest::mouseClick(game->window, Qt::LeftButton, {}, game->centre("btnStart"));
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
