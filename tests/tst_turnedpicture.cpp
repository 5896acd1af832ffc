// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

// A picture drawn row by row through the turn against the raster engine
// drawing its pieces through the same perspective: the pixels a player sees
// on the software renderer while the content turns.

#include "turnedpicture.h"

#include <QPainter>
#include <QTest>

#include <cmath>

namespace {
using Stretches = std::vector<TTurnedPicture::Stretch>;

// Where the tile is cut, and stretched over the cut.
constexpr int kCutX = 20, kCutY = 15;

// Clear round its edge, then a soft ramp of colour and opacity, opaque in the
// middle: the parts a halo's picture has. Its columns (rows) round the cut
// are alike, as a halo's are where it is cut, and all others differ.
QImage fixture()
{
    QImage image(61, 47, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    auto alike = [](int i, int cut) { return i >= cut - 1 && i <= cut + 3 ? cut : i; };
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 4; x < image.width() - 4; ++x) {
            const int edge =
                std::min({x - 4, y - 3, image.width() - 5 - x, image.height() - 4 - y});
            const int alpha = std::min(255, 40 + edge * 30);
            const int cx = alike(x, kCutX), cy = alike(y, kCutY);
            const QColor c((cx * 37) % 256, (cy * 53) % 256, ((cx + cy) * 11) % 256, alpha);
            image.setPixel(x, y, qPremultiply(c.rgba()));
        }
    return image;
}

// The picture's pixels one to one, at `dpr` pixels a unit.
Stretches whole(int length, qreal dpr)
{
    return {{0, length, 0, length / dpr}};
}

// A tile stretched over `cut` pixels after its pixel `at`, as a halo's is.
Stretches tile(int at, int cut, int length, qreal dpr)
{
    return {{0, at + 1, 0, (at + 1) / dpr},
            {at + 1, at + 2, (at + 1) / dpr, (at + 1 + cut) / dpr},
            {at + 2, length, (at + 1 + cut) / dpr, (length + cut) / dpr}};
}

// The content's turn about its middle's horizontal axis, in perspective, then
// the screen's pixel ratio; the picture lies at `offset` in the content.
QTransform turned(qreal angle, qreal dpr, QPointF offset)
{
    const QPointF middle(160, 120);
    QTransform turn;
    turn.translate(middle.x(), middle.y());
    turn.rotate(angle, Qt::XAxis);
    turn.translate(-middle.x(), -middle.y());
    return QTransform::fromTranslate(offset.x(), offset.y()) * turn *
           QTransform::fromScale(dpr, dpr);
}

// What is under the picture: not one colour, so that blending shows.
QImage backdrop(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(200 - y % 97, 120 + x % 83, 90));
    return image;
}

// As the software renderer's image nodes draw the picture, piece by piece.
QImage byRasterEngine(const TTurnedPicture &picture, const QTransform &m, const QRegion &clip,
                      qreal opacity, QImage target)
{
    QPainter p(&target);
    p.setClipRegion(clip);
    p.setTransform(m);
    p.setOpacity(opacity);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (size_t r = 0; r < picture.rows().size(); ++r)
        for (size_t c = 0; c < picture.columns().size(); ++c) {
            if (picture.middleHidden() && r == 1 && c == 1) continue;
            const auto &row = picture.rows()[r], &column = picture.columns()[c];
            p.drawImage(QRectF(column.placeFrom, row.placeFrom, column.placeTo - column.placeFrom,
                               row.placeTo - row.placeFrom),
                        picture.image(),
                        QRectF(column.from, row.from, column.to - column.from, row.to - row.from));
        }
    return target;
}

int channelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}
} // namespace

class TestTurnedPicture : public QObject
{
    Q_OBJECT

private slots:
    void drawsAsTheRasterEngine_data()
    {
        QTest::addColumn<qreal>("angle");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<bool>("stretched");
        QTest::addColumn<bool>("middleHidden");
        QTest::addColumn<qreal>("opacity");
        QTest::addColumn<bool>("clipped");
        QTest::addColumn<bool>("large");
        QTest::newRow("whole, a little turned")
            << 20.0 << 1.0 << false << false << 1.0 << false << false;
        QTest::newRow("whole, nearly edge-on")
            << 78.0 << 1.0 << false << false << 1.0 << false << false;
        QTest::newRow("whole, from behind")
            << 140.0 << 1.0 << false << false << 1.0 << false << false;
        QTest::newRow("stretched at 2x") << 35.0 << 2.0 << true << false << 1.0 << false << false;
        QTest::newRow("stretched round a hole at 2x")
            << 55.0 << 2.0 << true << true << 1.0 << false << false;
        QTest::newRow("stretched at 1.5x, fading")
            << 65.0 << 1.5 << true << false << 0.6 << false << false;
        QTest::newRow("stretched, from behind, at 1.25x")
            << 250.0 << 1.25 << true << true << 1.0 << false << false;
        QTest::newRow("large, shared among threads")
            << 45.0 << 2.0 << true << false << 1.0 << false << true;
        QTest::newRow("clipped to two parts")
            << 30.0 << 1.0 << true << false << 1.0 << true << false;
    }

    // The same pixels but for rounding, and at the picture's outline the odd
    // pixel whose centre lies on the edge within the engine's precision.
    void drawsAsTheRasterEngine()
    {
        QFETCH(qreal, angle);
        QFETCH(qreal, dpr);
        QFETCH(bool, stretched);
        QFETCH(bool, middleHidden);
        QFETCH(qreal, opacity);
        QFETCH(bool, clipped);
        QFETCH(bool, large);
        const QImage image = fixture();
        const int cutX = large ? 300 : 90, cutY = large ? 200 : 70;
        const TTurnedPicture picture(
            image, stretched ? tile(kCutX, cutX, image.width(), dpr) : whole(image.width(), dpr),
            stretched ? tile(kCutY, cutY, image.height(), dpr) : whole(image.height(), dpr),
            middleHidden);
        const QTransform m = turned(angle, dpr, QPointF(100, 60));
        const QSize size = (QSizeF(320, 240) * dpr).toSize();
        QRegion clip(0, 0, size.width(), size.height());
        if (clipped) clip = QRegion(0, 0, size.width(), 150) + QRegion(50, 150, 100, 90);
        const QImage under = backdrop(size);
        const QImage expected = byRasterEngine(picture, m, clip, opacity, under);
        QImage shown = under.copy();
        QVERIFY(picture.draw(shown, m, clip, opacity));

        int drawn = 0, outline = 0, largest = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb want = expected.pixel(x, y), got = shown.pixel(x, y);
                if (want != under.pixel(x, y)) ++drawn;
                const int d = channelDifference(want, got);
                if (d > 3) {
                    // Only where the engine drew nothing, or we did not.
                    QVERIFY2(want == under.pixel(x, y) || got == under.pixel(x, y),
                             qPrintable(QString("%1 levels off at %2,%3").arg(d).arg(x).arg(y)));
                    ++outline;
                } else {
                    largest = std::max(largest, d);
                }
            }
        // Enough was drawn to tell, and the outline's odd pixels are few.
        QVERIFY(drawn > 300);
        QVERIFY2(outline * 50 < drawn, qPrintable(QString("%1 of %2").arg(outline).arg(drawn)));
        qDebug("drawn %d, outline %d, largest %d", drawn, outline, largest);
    }

    // Transforms that tilt a row, and targets it cannot write, are left to the caller.
    void leavesOtherTransformsAlone()
    {
        const QImage image = fixture();
        const TTurnedPicture picture(image, whole(image.width(), 1), whole(image.height(), 1),
                                     false);
        QImage target = backdrop(QSize(320, 240));
        const QImage before = target.copy();
        QTransform tilted = turned(30, 1, QPointF(100, 60));
        tilted.rotate(8);
        QVERIFY(!picture.draw(target, tilted, QRegion(target.rect()), 1));
        QCOMPARE(target, before);
        QImage small = before.convertToFormat(QImage::Format_RGB16);
        QVERIFY(!picture.draw(small, turned(30, 1, QPointF(100, 60)), QRegion(small.rect()), 1));
        // A target shared with another image is not written behind its back.
        QImage shared = before;
        const QImage other = shared;
        QVERIFY(!picture.draw(shared, turned(30, 1, QPointF(100, 60)), QRegion(shared.rect()), 1));
        QCOMPARE(other, before);
    }
};

QTEST_MAIN(TestTurnedPicture)
#include "tst_turnedpicture.moc"
