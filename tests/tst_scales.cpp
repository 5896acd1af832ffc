// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's pictures at the screen's pixel ratio this run is given
// (QT_SCALE_FACTOR), on the renderer it is given: the menu and the game
// screen brought down to 1x look as the 1x run drew them, and the turn shows
// the screen it should, whole, at every moment.
//
// The 1x run of a renderer keeps its pictures in TAMBLIK_SCALES_DIR; the runs
// at other ratios compare with them.

#include "windowfixture.h"

#include "fit.h"

#include <QDir>
#include <QPainter>
#include <QQuickItem>
#include <QSGRendererInterface>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
constexpr QSize kContent(797, 716);
constexpr int kBlock = 16;
// How far a block's average may lie from the 1x picture's. Right pictures
// stay within about 13 levels (text hinting, the glows' rounding at another
// ratio); a box's glow left out moves its blocks by 20 to 40.
constexpr double kLevels = 20;
// What shows behind the page while it turns.
const QColor kBehind(0x2d, 0x34, 0x58);

// The average colour of each block of a picture of the content's size.
struct Blocks
{
    int columns = 0, rows = 0;
    std::vector<std::array<double, 3>> mean;

    explicit Blocks(const QImage &image)
        : columns(image.width() / kBlock), rows(image.height() / kBlock),
          mean(size_t(columns) * size_t(rows))
    {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int by = 0; by < rows; ++by)
            for (int bx = 0; bx < columns; ++bx) {
                std::array<double, 3> sum{};
                for (int y = by * kBlock; y < (by + 1) * kBlock; ++y) {
                    const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
                    for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x) {
                        sum[0] += qRed(line[x]);
                        sum[1] += qGreen(line[x]);
                        sum[2] += qBlue(line[x]);
                    }
                }
                for (double &s : sum)
                    s /= kBlock * kBlock;
                mean[size_t(by) * size_t(columns) + size_t(bx)] = sum;
            }
    }

    double difference(const Blocks &other, size_t i) const
    {
        double most = 0;
        for (int c = 0; c < 3; ++c)
            most = std::max(most, std::abs(mean[i][size_t(c)] - other.mean[i][size_t(c)]));
        return most;
    }
};

// A picture at a pixel ratio brought down to the content's size at 1x.
QImage atOneX(const QImage &image)
{
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    rgb.setDevicePixelRatio(1);
    return rgb.size() == kContent
               ? rgb
               : rgb.scaled(kContent, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The blocks that differ by more than `levels` in a channel's average, with
// the largest difference.
struct Differences
{
    int count = 0;
    double largest = 0;
    QString where;
};

Differences compare(const QImage &a, const QImage &b, double levels,
                    const std::function<bool(int, int)> &counts = {})
{
    const Blocks x(a), y(b);
    Differences d;
    for (int by = 0; by < x.rows; ++by)
        for (int bx = 0; bx < x.columns; ++bx) {
            if (counts && !counts(bx, by)) continue;
            const double diff = x.difference(y, size_t(by) * size_t(x.columns) + size_t(bx));
            if (diff > d.largest) {
                d.largest = diff;
                d.where = QString("block (%1, %2) at (%3, %4)")
                              .arg(bx)
                              .arg(by)
                              .arg(bx * kBlock)
                              .arg(by * kBlock);
            }
            if (diff > levels) ++d.count;
        }
    return d;
}

// How Qt Quick turns the content by an angle about its horizontal middle, in
// perspective, in the window's logical pixels.
QTransform turned(qreal angle)
{
    const qreal cx = kContent.width() / 2.0, cy = kContent.height() / 2.0;
    return QTransform::fromTranslate(-cx, -cy) * QTransform().rotate(angle, Qt::XAxis) *
           QTransform::fromTranslate(cx, cy);
}

// A still picture of a screen turned by an angle, on what shows behind it,
// at the picture's own pixel ratio; `page` is the page's own area, in white
// on black but for the areas left out, turned alike.
QImage turnedStill(const QImage &still, qreal dpr, qreal angle, const QList<QRectF> &leftOut,
                   QImage *page)
{
    const QTransform t =
        QTransform::fromScale(1 / dpr, 1 / dpr) * turned(angle) * QTransform::fromScale(dpr, dpr);
    QImage out(still.size(), QImage::Format_RGB32);
    out.fill(kBehind);
    QImage plain = still;
    plain.setDevicePixelRatio(1);
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(t);
        p.drawImage(0, 0, plain);
    }
    *page = QImage(still.size(), QImage::Format_RGB32);
    page->fill(Qt::black);
    QPainter p(page);
    p.setTransform(t);
    p.fillRect(QRect(QPoint(0, 0), still.size()), Qt::white);
    for (const QRectF &area : leftOut)
        p.fillRect(QRectF(area.topLeft() * dpr, area.size() * dpr), Qt::black);
    return out;
}

// Whether each block of a picture lies wholly on the page.
std::function<bool(int, int)> onThePage(const QImage &page)
{
    const Blocks blocks(atOneX(page));
    return [blocks](int bx, int by) {
        return blocks.mean[size_t(by) * size_t(blocks.columns) + size_t(bx)][0] > 254.5;
    };
}

int blackBlocks(const QImage &image)
{
    const Blocks blocks(atOneX(image));
    return int(std::count_if(blocks.mean.begin(), blocks.mean.end(),
                             [](const auto &m) { return m[0] < 12 && m[1] < 12 && m[2] < 12; }));
}

bool softwareRenderer(const QQuickWindow *window)
{
    return window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

QString rendererName(const QQuickWindow *window)
{
    return softwareRenderer(window) ? QStringLiteral("software") : QStringLiteral("opengl");
}
} // namespace

class TestScales : public QObject
{
    Q_OBJECT

    std::optional<WindowGame> game;

    // Where the item showing a control lies on the window, a little grown
    // for its glow and rim.
    QRectF areaOf(const QObject *control) const
    {
        if (!game) return {};
        QList<QQuickItem *> items{game->window->contentItem()};
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeLast();
            if (item->property("control").value<QObject *>() == control)
                return item->mapRectToScene(item->boundingRect()).adjusted(-16, -16, 16, 16);
            items << item->childItems();
        }
        return {};
    }

    QImage grab() const
    {
        if (!game) return {};
        QImage shot = game->window->grabWindow();
        shot.setDevicePixelRatio(1);
        return shot;
    }

    // The picture of the 1x run, or, in that run, keeps this one for the others.
    QImage atOneXRun(const QString &name, const QImage &shot) const
    {
        const QString dir = qEnvironmentVariable("TAMBLIK_SCALES_DIR");
        if (dir.isEmpty() || !game) return {};
        const QString file = dir + '/' + rendererName(game->window) + '-' + name + ".png";
        if (qFuzzyCompare(game->window->effectiveDevicePixelRatio(), 1.0)) {
            QDir().mkpath(dir);
            shot.save(file);
            return {};
        }
        return QImage(file);
    }

private slots:
    void init()
    {
        game.emplace();
        if (!game->window) QFAIL("the window did not show");
        // Whole: the window is not drawn smaller to fit the screen.
        QCOMPARE(TWindowFit::scaleOf(game->window), 1.0);
        TRY_VERIFY(game->window->property("framesSwapped").toInt() >= 2);
    }

    void cleanup() { game.reset(); }

    // The menu and the game screen look, brought down to 1x, as at 1x; the
    // turn shows the menu up to the switch and the game screen after it,
    // the whole page in its place, and never anything black.
    void screensAndTurnLookAsAtOneX()
    {
        if (!game) QFAIL("no window");
        const qreal dpr = game->window->effectiveDevicePixelRatio();
        const QImage menu = grab();
        QCOMPARE(menu.size(), (QSizeF(kContent) * dpr).toSize());

        // The turn, frame by frame in virtual time: the moments (ms after the
        // press) of both quarters, edge-on ones left out.
        TfrmMain &f = *game->form;
        const qint64 pressed = game->clock.now();
        f.btnStartClick(f.btnStart);
        QVERIFY(f.FContainer);
        struct Frame
        {
            qint64 at;
            qreal angle;
            QImage shot;
        };
        std::vector<Frame> frames;
        for (const qint64 at : {400, 1105, 1720, 1790, 1880}) {
            game->frames.run(pressed + at - game->clock.now());
            QVERIFY(f.FContainer);
            frames.push_back({at, f.FContainer->rotationAngleX(), grab()});
        }
        game->frames.run(pressed + 2000 - game->clock.now());
        QVERIFY(!f.FContainer);
        QCOMPARE(f.tcMain->activeTab(), f.tiGame);
        // The game screen as the turn ends, and a moment into the game, its
        // first box showing.
        const QImage gameScreen = grab();
        game->clock.advance(1000);
        const QImage gameOn = grab();

        // What the turn shows before the game starts and the still does not:
        // the time and lives, and the words to type.
        QList<QRectF> unsettled;
        for (const QObject *control :
             {static_cast<QObject *>(f.lbTime), static_cast<QObject *>(f.lbLife),
              static_cast<QObject *>(f.lbRed), static_cast<QObject *>(f.lbGreen),
              static_cast<QObject *>(f.lbBlue)}) {
            unsettled << areaOf(control);
            QVERIFY(!unsettled.constLast().isEmpty());
        }
        for (const Frame &frame : frames) {
            const QString moment = QString("%1 ms (%2 degrees)").arg(frame.at).arg(frame.angle);
            // Kept for a look, when asked.
            if (qEnvironmentVariableIsSet("TAMBLIK_SCALES_KEEP"))
                frame.shot.save(QString("turn-%1.png").arg(frame.at));
            QVERIFY2(blackBlocks(frame.shot) == 0, qPrintable("black at " + moment));
            const bool before = frame.at < 1500;
            QImage page;
            // Compared at 1x: the frame brought down, and the still brought
            // down and turned.
            const QList<QRectF> leftOut = before ? QList<QRectF>() : unsettled;
            const QImage other =
                turnedStill(atOneX(before ? gameScreen : menu), 1, frame.angle, leftOut, &page);
            const QImage expected =
                turnedStill(atOneX(before ? menu : gameScreen), 1, frame.angle, leftOut, &page);
            const auto inside = onThePage(page);
            const QImage shown = atOneX(frame.shot);
            const Differences right = compare(shown, expected, kLevels, inside);
            const Differences wrong = compare(shown, other, kLevels, inside);
            QVERIFY2(right.count == 0,
                     qPrintable(QString("at %1, %2 blocks differ from the %3, by up to %4 at %5")
                                    .arg(moment)
                                    .arg(right.count)
                                    .arg(before ? "menu" : "game screen")
                                    .arg(right.largest)
                                    .arg(right.where)));
            // And the other screen would not have passed.
            QVERIFY(wrong.count > 10);
        }

        // The stills at this ratio against the 1x run's.
        for (const auto &[name, shot] :
             {std::pair{QStringLiteral("menu"), menu}, std::pair{QStringLiteral("game"), gameOn}}) {
            const QImage reference = atOneXRun(name, shot);
            if (reference.isNull()) continue;
            QCOMPARE(reference.size(), kContent);
            const Differences d = compare(atOneX(shot), reference, kLevels);
            QVERIFY2(d.count == 0, qPrintable(QString("%1: %2 blocks differ from 1x, by up to %3 "
                                                      "at %4")
                                                  .arg(name)
                                                  .arg(d.count)
                                                  .arg(d.largest)
                                                  .arg(d.where)));
        }
        QVERIFY2(game->warnings.isEmpty(), qPrintable(game->warnings.value(0).toString()));
    }
};

QTEST_MAIN(TestScales)
#include "tst_scales.moc"
