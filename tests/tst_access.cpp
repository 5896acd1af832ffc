// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

// The window for players who do not see colour, play from the keyboard or
// listen to a screen reader: checked on the loaded window, through its keys,
// its pixels and Qt's accessibility interfaces.
#include "windowfixture.h"

#include "access.h"

#include <QAccessible>
#include <QGenericMatrix>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace {
// The colour a focused control's ring is drawn in, searched for in grabbed pixels within a
// distance of 40 by countNear.
constexpr QRgb kRing = 0xff6a1b9a;

// What a screen reader is told, from the window down.
QList<QAccessibleInterface *> exposed(QAccessibleInterface *node)
{
    // The walk is depth first, so each child is listed just before its own descendants. Null
    // children are skipped, and the node passed in is never part of the result, so the window
    // itself is left out.
    QList<QAccessibleInterface *> all;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface *child = node->child(i)) {
            all << child;
            all << exposed(child);
        }
    }
    return all;
}

// Returns the first node, in the order exposed gives, whose role and name match exactly, or
// nullptr when none does; the callers check for null before use.
QAccessibleInterface *findNode(QQuickWindow *window, QAccessible::Role role, const QString &name)
{
    const QList<QAccessibleInterface *> nodes =
        exposed(QAccessible::queryAccessibleInterface(window));
    for (QAccessibleInterface *node : nodes)
        if (node->role() == role && node->text(QAccessible::Name) == name) return node;
    return nullptr;
}

using Exposure = QSet<QPair<int, QString>>;

// Colour vision simulations (Machado, Oliveira and Fernandes 2009, full
// severity), applied to linear RGB.
using Matrix = QGenericMatrix<3, 3, double>;
// QGenericMatrix reads these nine values in row-major order, so m(r, c) below takes row r as one
// output channel. Some coefficients are negative, so a result can fall outside 0 to 1.
const double kDeuteranopia[] = {0.367322, 0.860646,  -0.227968, 0.280085, 0.672501,
                                0.047413, -0.011820, 0.042940,  0.968881};
const double kProtanopia[] = {0.152286, 1.052583,  -0.204868, 0.114503, 0.786281,
                              0.099216, -0.003882, -0.048116, 1.051998};

// Undoes the sRGB transfer curve so the matrix works on light rather than on encoded values; for
// example 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4, about 0.214.
double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Clamping comes first because the matrices can push a channel below zero: pure red under the
// deuteranopia matrix gives -0.011820 for blue, which becomes 0. A linear 0.214 goes back to about
// 0.5 and rounds to about 128.
int toSrgb(double c)
{
    c = std::clamp(c, 0.0, 1.0);
    const double s = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return int(std::lround(s * 255));
}

// Returns a new image and leaves the shot untouched. Each pixel is linearised, multiplied by the
// matrix and encoded back to 8-bit sRGB.
QImage simulate(const QImage &shot, const Matrix &m)
{
    // After conversion every scanline holds one QRgb per pixel, whatever the grab's format, which
    // is what the reinterpret_cast below relies on.
    QImage out = shot.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const double rgb[3] = {toLinear(qRed(line[x]) / 255.0),
                                   toLinear(qGreen(line[x]) / 255.0),
                                   toLinear(qBlue(line[x]) / 255.0)};
            int o[3];
            for (int r = 0; r < 3; ++r)
                o[r] = toSrgb(m(r, 0) * rgb[0] + m(r, 1) * rgb[1] + m(r, 2) * rgb[2]);
            line[x] = qRgb(o[0], o[1], o[2]);
        }
    }
    return out;
}

// Straight-line distance in 0 to 255 RGB, so it runs from 0 up to 255 * sqrt(3), about 441.7; the
// tests measure it against 40, 90 and 110.
double distance(QRgb a, QRgb b)
{
    return std::hypot(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
}

// The drawn shape around a point, whatever its colour: the pixels of the
// centre's colour reached from it, scaled from their bounding box to a small
// grid of coverage, so that a shape drawn a little larger still matches.
QImage shapeAt(const QImage &image, QPoint centre)
{
    // The fill keeps the pixels within 110 of this colour that can be reached by four-way steps
    // inside a 25 by 25 square centred on the point, 12 pixels on each side.
    const QRgb inside = image.pixel(centre);
    const QRect area(centre - QPoint(12, 12), QSize(25, 25));
    QSet<QPoint> seen{centre};
    QList<QPoint> todo{centre};
    // The bounding box starts as the centre pixel alone and grows with every pixel taken, so even
    // a single-pixel shape gives a 1 by 1 mask.
    QRect box(centre, QSize(1, 1));
    while (!todo.isEmpty()) {
        // Taking from the end makes this a stack, a depth-first fill; the set of pixels reached is
        // the same in any order.
        const QPoint p = todo.takeLast();
        box = box.united(QRect(p, QSize(1, 1)));
        for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + step;
            if (!area.contains(q) || seen.contains(q) || distance(image.pixel(q), inside) > 110)
                continue;
            seen.insert(q);
            todo.append(q);
        }
    }
    // Pixels reached become 255 and all others 0, placed relative to the bounding box's top left
    // corner.
    QImage mask(box.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    for (QPoint p : std::as_const(seen))
        mask.scanLine(p.y() - box.top())[p.x() - box.left()] = 255;
    // Stretching to 8 by 8 regardless of aspect maps a filled 10 by 10 square and a filled 20 by
    // 20 square to the same all-white grid.
    return mask.scaled(8, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The share of the grid where two shapes differ, 0 to 1.
double difference(const QImage &a, const QImage &b)
{
    // Both images are taken to be the same size, 8 by 8 Grayscale8 from shapeAt, so each byte of a
    // scanline is one pixel. Identical grids give 0, and an all-white grid against an all-black
    // one gives 1.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(a.scanLine(y)[x] - b.scanLine(y)[x]) / 255.0;
    return sum / double(a.width() * a.height());
}

// QRect's right and bottom are inclusive, so looping up to them counts exactly the rectangle's
// pixels, for example 81 * 81 for the box square used later.
int countNear(const QImage &image, const QRect &area, QColor colour, int tolerance)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += distance(image.pixel(x, y), colour.rgb()) <= tolerance ? 1 : 0;
    return n;
}

// A prefix match also catches the class names that QML gives its own types, which carry a suffix.
// The walk covers hidden items too; cues() filters them out.
void collectCues(QQuickItem *item, QList<QQuickItem *> &cues)
{
    if (QString::fromLatin1(item->metaObject()->className()).startsWith("ColourCue")) cues << item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectCues(child, cues);
}
} // namespace

// Each test gets a new WindowGame in init and drops it in cleanup, so no state passes from one
// test to the next; the helpers below all work on that fixture.
class TestAccess : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowGame> game;

    // Dereferenced without a check; init has already verified the fixture's window.
    TfrmMain &form() { return *game->form; }

    // Leaves the game screen fully shown: START is clicked, the fake clock runs two seconds, and
    // the flip must be over, with no viewport left and the game tab active.
    void startGame()
    {
        form().btnStart->Click();
        game->clock.advance(2000); // the turn keeps to the clock, drawn or not
        QVERIFY(!form().FViewport);
        QCOMPARE(form().tcMain->activeTab(), form().tiGame);
    }

    // Runs the game on until the box is fully shown.
    void showBox(const TEdit *box)
    {
        // At most 200 steps of 50 ms, ten seconds of fake time, stopping as soon as the box is
        // opaque; the exact comparison then fails the test if it never got there.
        for (int i = 0; i < 200 && box->opacity() < 1; ++i)
            game->clock.advance(50);
        QCOMPARE(box->opacity(), 1.0f);
    }

    // The cues on the shown screen: by colour, those beside the words and those on the boxes.
    std::pair<std::array<QQuickItem *, 3>, std::array<QQuickItem *, 3>> cues()
    {
        // Each visible cue is filed by its kind property, 0 to 2, into the boxes array when its
        // parent is a text input and into the words array otherwise. A later cue of the same kind
        // overwrites an earlier one, and a kind with no cue stays nullptr, which callers check. A
        // kind outside 0 to 2 makes at() throw.
        QList<QQuickItem *> all;
        collectCues(game->window->contentItem(), all);
        std::array<QQuickItem *, 3> words{}, boxes{};
        for (QQuickItem *cue : std::as_const(all)) {
            if (!cue->isVisible()) continue;
            const int kind = cue->property("kind").toInt();
            (cue->parentItem()->inherits("QQuickTextInput") ? boxes : words).at(std::size_t(kind)) =
                cue;
        }
        return {words, boxes};
    }

private slots:
    // Any warning at all, matched by the catch-all pattern, fails the running test.
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*"));
        game = std::make_unique<WindowGame>();
        QVERIFY(game->window);
    }

    void cleanup() { game.reset(); }

    // --- A cue beyond colour ---

    void shapesPairBoxesAndWordsWithoutColour_data()
    {
        // One row per colour vision simulation; the test body is the same for both.
        QTest::addColumn<Matrix>("vision");
        QTest::newRow("deuteranopia") << Matrix(kDeuteranopia);
        QTest::newRow("protanopia") << Matrix(kProtanopia);
    }

    void shapesPairBoxesAndWordsWithoutColour()
    {
        // For each colour in turn the box is faded in first, then the whole window is grabbed,
        // seen through the simulation, and the shapes at both cues' centres are traced.
        QFETCH(Matrix, vision);
        startGame();
        const auto [words, boxes] = cues();
        const std::array<TEdit *, 3> edits{form().edRed, form().edGreen, form().edBlue};
        std::array<QImage, 3> wordShape, boxShape;
        std::array<QRgb, 3> wordColour{};
        for (std::size_t k = 0; k < 3; ++k) {
            QVERIFY(words.at(k) && boxes.at(k));
            showBox(edits.at(k));
            // Grabbing again for each colour means the shapes are read from the window as it looks
            // once that colour's box is shown.
            const QImage seen = simulate(game->window->grabWindow(), vision);
            // The cue's own centre mapped into scene coordinates, which are the grabbed image's
            // pixel coordinates.
            const auto centre = [](QQuickItem *cue) {
                return cue->mapToScene(QPointF(cue->width() / 2, cue->height() / 2)).toPoint();
            };
            wordShape.at(k) = shapeAt(seen, centre(words.at(k)));
            boxShape.at(k) = shapeAt(seen, centre(boxes.at(k)));
            // The colour at the word cue's centre is kept, so that the check below can confirm the
            // simulation really makes red and green close.
            wordColour.at(k) = seen.pixel(centre(words.at(k)));
        }
        // Red and green look alike to this player: colour alone would not do.
        QVERIFY2(distance(wordColour[0], wordColour[1]) < 90,
                 qPrintable(QString::number(distance(wordColour[0], wordColour[1]))));
        // Each box's shape matches its own word's and clearly differs from the others.
        for (std::size_t k = 0; k < 3; ++k) {
            // A box must match its own word within 0.2 and differ from every other word by at
            // least 0.1 more than that; for example, with own at 0.05, each other word must score
            // above 0.15.
            const double own = difference(boxShape.at(k), wordShape.at(k));
            QVERIFY2(own < 0.2, qPrintable(QString::number(own)));
            for (std::size_t other = 0; other < 3; ++other) {
                if (other == k) continue;
                const double apart = difference(boxShape.at(k), wordShape.at(other));
                QVERIFY2(apart > own + 0.1,
                         qPrintable(QStringLiteral("box %1 against word %2: %3, own %4")
                                        .arg(k)
                                        .arg(other)
                                        .arg(apart)
                                        .arg(own)));
            }
        }
    }

    void cuesStayInTheirControlsBesideTheText()
    {
        // The cues are only checked on the game screen, where the words and boxes are shown.
        startGame();
        // The widest word the game can draw.
        for (TLabel *label : {form().lbRed, form().lbGreen, form().lbBlue})
            label->setText(QStringLiteral("wwwwwww"));
        const auto [words, boxes] = cues();
        for (QQuickItem *cue : words) {
            QVERIFY(cue);
            const QQuickItem *label = cue->parentItem();
            const QRectF place(cue->position(), cue->size());
            // The cue lies wholly within its label's own rectangle.
            QVERIFY(QRectF(0, 0, label->width(), label->height()).contains(place));
            // The text is taken to be centred horizontally, so its left edge is half the free
            // width: a label 200 wide with text 120 wide gives 40, and the cue's right edge may
            // then reach at most 41.
            const double wordLeft = (label->width() - label->property("contentWidth").toReal()) / 2;
            QVERIFY2(place.right() <= wordLeft + 1,
                     qPrintable(QStringLiteral("%1 %2").arg(place.right()).arg(wordLeft)));
        }
        for (QQuickItem *cue : boxes) {
            QVERIFY(cue);
            const QQuickItem *box = cue->parentItem();
            // Upright on the tilted box, and within it whatever the tilt.
            QCOMPARE(cue->rotation() + box->rotation(), 0.0);
            // Half the diagonal is the radius the cue sweeps at any angle around its centre; a 16
            // by 16 cue gives about 11.3. Keeping centre plus or minus this inside the box holds
            // whatever the tilt.
            const double reach = std::hypot(cue->width(), cue->height()) / 2;
            const QPointF centre = cue->position() + QPointF(cue->width(), cue->height()) / 2;
            QVERIFY(centre.x() - reach >= 0 && centre.y() - reach >= 0);
            QVERIFY(centre.y() + reach <= box->height());
            // On the right the cue must stay within the box's left padding, with 2 pixels of
            // slack, so it lies beside the typed text rather than over it.
            QVERIFY(centre.x() + reach <= box->property("leftPadding").toReal() + 2);
        }
    }

    // --- The keyboard ---

    void enterKeysPressTheFocusedButton_data()
    {
        // Keys and modifiers travel as ints; the keypad Enter row needs KeypadModifier, as a real
        // keypad key sends it.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }

    void enterKeysPressTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const auto k = Qt::Key(key);
        const auto m = Qt::KeyboardModifiers(modifiers);
        // The spy is set up before anything happens, so every click, including an unwanted one, is
        // counted.
        QSignalSpy clicks(form().btnStart, &TControl::clicked);
        form().btnStart->SetFocus();
        // The focused QML item itself must be the START button, not merely the form's idea of
        // focus.
        QQuickItem *button = game->window->activeFocusItem();
        QVERIFY(button);
        QCOMPARE(button->objectName(), QStringLiteral("btnStart"));

        // Pressing alone shows the button as held down and does not click.
        QTest::keyPress(game->window, k, m);
        QVERIFY(button->property("down").toBool());
        // A held key repeats as release and press pairs: none of them clicks.
        const QString text = k == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        for (int i = 0; i < 3; ++i) {
            for (QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
                QKeyEvent repeat(type, k, m, text, true);
                QCoreApplication::sendEvent(game->window, &repeat);
            }
        }
        // Neither the press nor the repeats clicked, and the flip to the game has not started.
        QCOMPARE(clicks.count(), 0);
        QVERIFY(!form().FViewport);
        // Only the final real release clicks, exactly once, and the button no longer shows as held
        // down.
        QTest::keyRelease(game->window, k, m);
        QCOMPARE(clicks.count(), 1);
        QVERIFY(!button->property("down").toBool());
        QVERIFY(form().FViewport); // the click's own work: the flip to the game has begun
    }

    void dialsTurnWithKeysAndWheel_data()
    {
        // The angles map to positions as the check at the end of the test reads them: 0 is 1, -90
        // is 2, 180 or -180 is 3 and 90 is 4. Key 0 marks a wheel row, and wheel 0 a key row.
        QTest::addColumn<bool>("length");
        QTest::addColumn<float>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("wheel");
        QTest::addColumn<float>("to");
        // Up and right go towards the harder level and the longer game; the
        // ends stop the keys and the wheel.
        QTest::newRow("Right") << false << 0.0f << int(Qt::Key_Right) << 0 << -90.0f;
        QTest::newRow("Up") << true << 0.0f << int(Qt::Key_Up) << 0 << -90.0f;
        QTest::newRow("Left at the start") << false << 0.0f << int(Qt::Key_Left) << 0 << 0.0f;
        QTest::newRow("Down") << true << -90.0f << int(Qt::Key_Down) << 0 << 0.0f;
        QTest::newRow("Page Up") << false << -90.0f << int(Qt::Key_PageUp) << 0 << 180.0f;
        QTest::newRow("Page Down") << true << 180.0f << int(Qt::Key_PageDown) << 0 << -90.0f;
        QTest::newRow("Up at the end") << false << 90.0f << int(Qt::Key_Up) << 0 << 90.0f;
        QTest::newRow("Home") << false << 180.0f << int(Qt::Key_Home) << 0 << 0.0f;
        QTest::newRow("End") << true << 0.0f << int(Qt::Key_End) << 0 << 90.0f;
        QTest::newRow("End from the other side")
            << false << -90.0f << int(Qt::Key_End) << 0 << 90.0f;
        QTest::newRow("wheel up") << true << 0.0f << 0 << 120 << -90.0f;
        QTest::newRow("wheel down") << false << 90.0f << 0 << -120 << 180.0f;
        QTest::newRow("wheel down at the start") << false << 0.0f << 0 << -120 << 0.0f;
    }

    void dialsTurnWithKeysAndWheel()
    {
        QFETCH(bool, length);
        QFETCH(float, from);
        QFETCH(int, key);
        QFETCH(int, wheel);
        QFETCH(float, to);
        // One test body drives either dial, picked by the length column.
        TArcDial *dial = length ? form().adLength : form().adDifficulty;
        // The dial's place in the window, from the fixture, used to aim the wheel at its centre.
        const QRect place = rectOf(game->window, length ? "adLength" : "adDifficulty");
        dial->setValue(from);
        dial->SetFocus();
        if (key) {
            QTest::keyClick(game->window, Qt::Key(key));
        } else {
            const QPointF at = place.center();
            // The delta goes in angleDelta's y; 120 is one standard wheel notch, with positive
            // meaning up.
            QWheelEvent turn(at, game->window->mapToGlobal(at), {}, QPoint(0, wheel), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(game->window, &turn);
        }
        // -180 and 180 are one position.
        QCOMPARE(std::abs(to) == 180 ? std::abs(dial->value()) : dial->value(), to);
        // The form heard of it, as from the mouse.
        QCOMPARE(length ? form().FGameLength : form().FDifficulty, to == 0     ? 1
                                                                   : to == -90 ? 2
                                                                   : to == 90  ? 4
                                                                               : 3);
    }

    void focusShowsARingInsideTheControl_data()
    {
        // The before control takes focus first, so the target starts without a ring.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("before"); // where the focus is first, so nothing is ringed
        QTest::newRow("START") << "btnStart"
                               << "adLength";
        QTest::newRow("difficulty dial") << "adDifficulty"
                                         << "btnStart";
        QTest::newRow("length dial") << "adLength"
                                     << "btnStart";
        QTest::newRow("VÉGE") << "btnEnd"
                              << "edBlue";
        QTest::newRow("word box") << "edBlue"
                                  << "btnEnd";
    }

    void focusShowsARingInsideTheControl()
    {
        QFETCH(QString, control);
        QFETCH(QString, before);
        TfrmMain &f = form();
        // Maps the row's names onto the form's controls, which lets one body serve every row.
        const QMap<QString, TControl *> controls{{"btnStart", f.btnStart},
                                                 {"adDifficulty", f.adDifficulty},
                                                 {"adLength", f.adLength},
                                                 {"btnEnd", f.btnEnd},
                                                 {"edBlue", f.edBlue}};
        // The end button and the word box are shown only on the game screen, and the box only once
        // it has faded in.
        if (control == "btnEnd" || control == "edBlue") {
            startGame();
            showBox(f.edBlue);
        }
        // A box takes the keyboard through a click only; the others through Tab or a click.
        const auto focus = [&](TControl *c) {
            if (c == f.edBlue)
                QTest::mouseClick(game->window, Qt::LeftButton, {}, game->boxCentre(f.edBlue));
            else
                c->SetFocus();
            QVERIFY(c->focused());
        };
        TControl *target = controls.value(control);
        // The word box is tilted, so its upright rectangle would miss corners; an 81 by 81 square
        // around its centre, 40 pixels each way, is searched instead.
        const QRect place = target == f.edBlue
                                ? QRect(game->boxCentre(f.edBlue) - QPoint(40, 40), QSize(81, 81))
                                : rectOf(game->window, control);
        focus(controls.value(before));
        // With focus elsewhere, not one pixel near the ring's colour may be in the area.
        QCOMPARE(countNear(game->window->grabWindow(), place, QColor(kRing), 40), 0);

        focus(target);
        const QImage shot = game->window->grabWindow();
        const int ring = countNear(shot, place, QColor(kRing), 40);
        // Focused, more than 40 such pixels must appear.
        QVERIFY2(ring > 40, qPrintable(QString::number(ring)));
        // Nothing of the ring outside the control's own box (for the upright controls).
        if (target != f.edBlue)
            QCOMPARE(countNear(shot, place.adjusted(-6, -6, 6, 6), QColor(kRing), 40), ring);
    }

    // --- Screen readers ---

    void exposesTheShownScreenOnly_data()
    {
        // One row per screen; each must expose its own contents and nothing from the other.
        QTest::addColumn<bool>("inGame");
        QTest::newRow("menu") << false;
        QTest::newRow("game") << true;
    }

    void exposesTheShownScreenOnly()
    {
        QFETCH(bool, inGame);
        TfrmMain &f = form();
        // A set of role and name pairs, so order is ignored and repeats collapse into one entry.
        Exposure expected;
        const auto text = [](const TLabel *l) { return l->text(); };
        if (inGame) {
            startGame();
            // The label texts are read from the form, and the literal values are what the game
            // screen shows right after it starts at the default length.
            expected = {{QAccessible::StaticText, text(f.lbTimeText)},
                        {QAccessible::StaticText, text(f.lbLifeText)},
                        {QAccessible::StaticText, "5"},
                        {QAccessible::StaticText, "01:00"},
                        {QAccessible::StaticText, text(f.lbRed)},
                        {QAccessible::StaticText, text(f.lbGreen)},
                        {QAccessible::StaticText, text(f.lbBlue)},
                        {QAccessible::EditableText, "piros"},
                        {QAccessible::EditableText, "zöld"},
                        {QAccessible::EditableText, "kék"},
                        {QAccessible::Button, "VÉGE"}};
        } else {
            expected = {{QAccessible::StaticText,
                         "Üdvözöllek! Ha készen állsz, akkor a START gombbal el is kezdheted a "
                         "játékot. Ne felejtsd el beállítani a megfelelő nehézséget és a játék "
                         "idejét!"},
                        {QAccessible::SpinBox, "Nehézség"},
                        {QAccessible::StaticText, "Könnyű"},
                        {QAccessible::SpinBox, "Játékidő"},
                        {QAccessible::StaticText, "1 perc"},
                        {QAccessible::Button, "START"}};
        }
        // Everything reachable from the window's interface is gathered and checked node by node.
        Exposure got;
        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(game->window);
        QVERIFY(root);
        const QList<QAccessibleInterface *> nodes = exposed(root);
        for (QAccessibleInterface *node : nodes) {
            auto *item = qobject_cast<QQuickItem *>(node->object());
            QVERIFY(item);
            // Every exposed node must wrap an item that is visible, which is how the hidden screen
            // is kept out.
            QVERIFY2(item->isVisible(), item->metaObject()->className());
            got.insert({node->role(), node->text(QAccessible::Name)});
            // Labels are read-only text: never a focus stop, their text readable.
            if (node->role() == QAccessible::StaticText) {
                const QString name = node->text(QAccessible::Name);
                QVERIFY2(!node->state().focusable, qPrintable(name));
                QVERIFY(node->state().readOnly);
                QAccessibleTextInterface *shown = node->textInterface();
                QVERIFY(shown);
                QCOMPARE(shown->text(0, shown->characterCount()), name);
                QVERIFY(!node->actionInterface() ||
                        node->actionInterface()->actionNames().isEmpty());
            }
            // The way back up leads to the window.
            QAccessibleInterface *up = node->parent();
            // Following parent() from any node must arrive at the window's interface rather than
            // run out at null.
            while (up && up != root)
                up = up->parent();
            QCOMPARE(up, root);
        }
        // The set must equal the expected one: nothing missing and nothing extra.
        QCOMPARE(got, expected);
    }

    void dialsAreSpinButtonsSaidByTheirLabel_data()
    {
        // The texts list is indexed by position minus one, so position 1 reads the first entry.
        QTest::addColumn<bool>("length");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("texts"); // by position, 1 to 4
        QTest::newRow("difficulty")
            << false << "Nehézség"
            << QStringList{"Könnyű", "Normál", "Kicsit nehéz", "Nagyon nehéz"};
        QTest::newRow("length") << true << "Játékidő"
                                << QStringList{"1 perc", "2 perc", "3 perc", "4 perc"};
    }

    void dialsAreSpinButtonsSaidByTheirLabel()
    {
        QFETCH(bool, length);
        QFETCH(QString, name);
        QFETCH(QStringList, texts);
        TArcDial *dial = length ? form().adLength : form().adDifficulty;
        // The dial is found as a spin box under its label's text, which shows the label names it.
        QAccessibleInterface *slider = findNode(game->window, QAccessible::SpinBox, name);
        QVERIFY(slider);
        QAccessibleValueInterface *value = slider->valueInterface();
        QAccessibleActionInterface *actions = slider->actionInterface();
        QAccessibleTextInterface *shown = slider->textInterface();
        QVERIFY(value && actions && shown);
        // A reader says a spin button by its text.
        const auto says = [&](int position) {
            QCOMPARE(slider->text(QAccessible::Value), texts.at(position - 1));
            QCOMPARE(shown->text(0, shown->characterCount()), texts.at(position - 1));
            QCOMPARE(value->currentValue().toInt(), position);
        };
        // A new fixture starts each dial at position 1, on a range of 1 to 4 with steps of 1.
        says(1);
        QCOMPARE(value->minimumValue().toInt(), 1);
        QCOMPARE(value->maximumValue().toInt(), 4);
        QCOMPARE(value->minimumStepSize().toInt(), 1);
        QVERIFY(slider->state().focusable);

        // Turned from the keyboard, the reader is told and hears the new text.
        dial->SetFocus();
        QVERIFY(slider->state().focused);
        // One Right key moves one position, from 1 to 2.
        QTest::keyClick(game->window, Qt::Key_Right);
        says(2);
        // Turned by the reader itself.
        actions->doAction(QAccessibleActionInterface::increaseAction());
        says(3);
        value->setCurrentValue(1);
        says(1);
        // At position 1 a decrease changes nothing, and at 4 an increase changes nothing.
        actions->doAction(QAccessibleActionInterface::decreaseAction());
        says(1); // the start stops it
        value->setCurrentValue(4);
        says(4);
        actions->doAction(QAccessibleActionInterface::increaseAction());
        says(4);
        // Position 4 is the dial's 90 degrees, as in the keyboard test's mapping.
        QCOMPARE(dial->value(), 90.0f);
    }

    void labelsTellTheirNewText()
    {
        startGame();
        // Both interfaces are fetched before anything changes, so the checks below prove that the
        // same nodes report new text rather than stale copies.
        QAccessibleInterface *time = findNode(game->window, QAccessible::StaticText, "01:00");
        QAccessibleInterface *word =
            findNode(game->window, QAccessible::StaticText, form().lbRed->text());
        QVERIFY(time && word);
        // One second on the fake clock takes the shown time from 01:00 to 00:59.
        game->clock.advance(1000);
        QCOMPARE(time->text(QAccessible::Name), QString("00:59"));
        form().NewWord(form().lbRed);
        QCOMPARE(word->text(QAccessible::Name), form().lbRed->text());
    }

    // While the content turns on the software renderer the labels show
    // pictures of their text and leave their own letters out (elsewhere they
    // keep them): a reader still reads them, the greeting on the way out and
    // the clock's caption on the way in.
    void labelsKeepTheirTextWhileTheContentTurns()
    {
        // What a label's own text holds mid-turn depends on the renderer, so the expectations
        // branch on it.
        const bool software =
            game->window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
        const QString greeting = "Üdvözöllek! Ha készen állsz, akkor a START gombbal el is "
                                 "kezdheted a játékot. Ne felejtsd el beállítani a megfelelő "
                                 "nehézséget és a játék idejét!";
        QAccessibleInterface *label = findNode(game->window, QAccessible::StaticText, greeting);
        QVERIFY(label);
        QVERIFY(label->textInterface());
        // Reads the item's text property directly, past the accessibility layer, to see whether
        // the letters were left out.
        const auto letters = [](QAccessibleInterface *node) {
            return static_cast<QQuickItem *>(node->object())->property("text").toString();
        };
        form().btnStart->Click();
        // Partway through the turn away from the menu the greeting is still read in full, whatever
        // the item holds.
        game->frames.run(400);
        QVERIFY(form().FViewport);
        QCOMPARE(letters(label), software ? QString() : greeting);
        QCOMPARE(label->text(QAccessible::Name), greeting);
        QCOMPARE(label->textInterface()->text(0, label->textInterface()->characterCount()),
                 greeting);

        // Later in the same turn the game tab is already active while the viewport is still up.
        game->frames.run(1300);
        QVERIFY(form().FViewport);
        QCOMPARE(form().tcMain->activeTab(), form().tiGame);
        const QString caption = form().lbTimeText->text();
        QAccessibleInterface *time = findNode(game->window, QAccessible::StaticText, caption);
        QVERIFY(time);
        QCOMPARE(letters(time), software ? QString() : caption);
        // Once the turn has finished the viewport is gone and the label holds its letters again on
        // every renderer.
        game->frames.run(400);
        QVERIFY(!form().FViewport);
        QCOMPARE(letters(time), caption);
        QCOMPARE(time->text(QAccessible::Name), caption);
    }

    // What a reader is told of a game on Könnyű, every word typed right (two
    // minutes) or none (one minute): the lines in the order they come, the
    // focus left alone.
    void playIsToldAsItGoes_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("won") << true;
        QTest::newRow("lost") << false;
    }
    void playIsToldAsItGoes()
    {
        QFETCH(bool, typed);
        TfrmMain &f = form();
        QStringList lines;
        QObject context;
        // Every line meant for a reader is appended to lines in the order it comes.
        WatchPlay(f, &context, [&lines](const QString &line) { lines << line; });
        // Angle -90 is position 2 of the length dial, so the won row plays two minutes.
        if (typed) f.adLength->setValue(-90);
        QCOMPARE(f.lbLength->text(), QString(typed ? "2 perc" : "1 perc"));
        startGame();
        const QString firstRed = f.lbRed->text();
        QStringList words;
        // Up to 1300 ticks of 100 ms, 130 seconds of fake time, which is enough for a two-minute
        // game; the loop stops as soon as the game ends.
        for (int i = 0; i < 1300 && game->running(); ++i) {
            for (TEdit *box : {f.edRed, f.edGreen, f.edBlue}) {
                const QString word = f.TargetLabel(box)->text();
                // Every target word ever shown is recorded, so each spoken word line can be
                // checked against them.
                if (!words.contains(word)) words << word;
                // In the won row each box gets its target word on every tick; in the lost row
                // nothing is typed.
                if (typed) box->setText(word);
            }
            game->clock.advance(100);
            // Nothing said to the reader may move the keyboard focus off the end button.
            QVERIFY(f.btnEnd->focused());
        }
        QVERIFY(!game->running());

        QVERIFY(!lines.isEmpty());
        QCOMPARE(lines.first(),
                 QString(typed ? "Ennyi idő van hátra: 02:00" : "Ennyi idő van hátra: 01:00"));
        QCOMPARE(lines.last(), QString(typed ? "Sikerült! :)" : "Nem sikerült! :("));
        static const QRegularExpression boxLine("^(piros|zöld|kék): ");
        static const QRegularExpression lostLine("^Hiba! ");
        static const QRegularExpression clockLine("^Ennyi idő");
        // The lines are sorted into box words, lost lives and clock times; anything else is kept
        // out of all three groups.
        const QStringList boxes = lines.filter(boxLine);
        QVERIFY(boxes.size() >= 3);
        // The first word line is the red box's first word, as it stood right after the start.
        QCOMPARE(boxes.first(), "piros: " + firstRed);
        for (const QString &line : boxes)
            QVERIFY2(words.contains(line.section(": ", 1)), qPrintable(line));
        const QStringList lost = lines.filter(lostLine);
        const QStringList clock = lines.filter(clockLine);
        if (typed) {
            QCOMPARE(lost, QStringList());
            QStringList lastTen{"Ennyi idő van hátra: 02:00", "Ennyi idő van hátra: 01:00"};
            // The won game hears the clock at 02:00, at 01:00 and at each of the last ten seconds;
            // the padding turns 5 into 05.
            for (int s = 10; s >= 1; --s)
                lastTen << QString("Ennyi idő van hátra: 00:%1").arg(s, 2, 10, QChar('0'));
            QCOMPARE(clock, lastTen);
        } else {
            QStringList lives;
            // The lost game hears five errors, counting 4 down to 0, and the clock only once, at
            // the start.
            for (int n = 4; n >= 0; --n)
                lives << QString("Hiba! Ennyit ronthatsz még: %1").arg(n);
            QCOMPARE(lost, lives);
            QCOMPARE(clock, QStringList{"Ennyi idő van hátra: 01:00"});
        }
        // The three groups plus the one final result line must make up every line, so nothing
        // unexpected was said.
        QCOMPARE(boxes.size() + lost.size() + clock.size() + 1, lines.size());
    }

    void readerPressArmsABoxAsAClickDoes()
    {
        TfrmMain &f = form();
        startGame();
        showBox(f.edGreen);
        // Both boxes are found by their accessible names as editable text.
        QAccessibleInterface *green = findNode(game->window, QAccessible::EditableText, "zöld");
        QAccessibleInterface *red = findNode(game->window, QAccessible::EditableText, "piros");
        QVERIFY(green);
        QVERIFY(red);
        QVERIFY(green->actionInterface());
        QVERIFY(green->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));

        // A reader's press must act as a click: the box takes focus, its tag becomes 1 (armed, in
        // the comment below's term) and the window's focus item is that same node's item.
        green->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(f.edGreen->focused());
        QCOMPARE(f.edGreen->tag(), 1);
        QCOMPARE(game->window->activeFocusItem(), green->object());
        // Keys typed afterwards land in the armed box.
        for (char c : {'a', 'b', 'c'})
            QTest::keyClick(game->window, c);
        QCOMPARE(f.edGreen->text(), QString("abc"));

        // Only a press arms: a reader moving the focus meets the guard as Tab does.
        red->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        QVERIFY(f.btnEnd->focused());
        QCOMPARE(f.edRed->tag(), 0);
        QCOMPARE(f.edGreen->tag(), 0);
    }
};

// Builds the application and runs every private slot of the class; the moc include follows because
// the class with Q_OBJECT lives in this source file.
QTEST_MAIN(TestAccess)
#include "tst_access.moc"
