// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "halopasses.h"
#include "haloreference.h"

#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kWidth = 71, kHeight = 53;

// A silhouette with straight, round and slanted edges and a hole, drawn
// antialiased, so that every pass meets partial coverage.
QImage silhouette()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(14.3, 12.6, 30.4, 22.2), 6.5, 6.5);
    p.drawEllipse(QPointF(52.5, 30.2), 9.7, 9.7);
    p.drawPolygon(QPolygonF({QPointF(20, 48), QPointF(40.5, 37.2), QPointF(44, 50)}));
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawEllipse(QPointF(29.4, 23.1), 4.2, 4.2);
    return image;
}

std::vector<float> asFloat(const HaloPass::Plane &plane)
{
    std::vector<float> out(plane.size());
    std::transform(plane.begin(), plane.end(), out.begin(),
                   [](std::uint16_t v) { return float(v) / HaloPass::kOne; });
    return out;
}

// The largest difference between two planes, in levels of an 8-bit channel.
double largestDifference(const std::vector<float> &a, const std::vector<float> &b)
{
    double most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        most = std::max(most, std::abs(double(a[i]) - double(b[i])) * 255);
    return most;
}
} // namespace

// Each pass on its own, against the same pass done in floating point.
class TestHaloPasses : public QObject
{
    Q_OBJECT

private slots:
    void passLooksAsTheFloatingPointOne_data()
    {
        QTest::addColumn<QString>("pass");
        QTest::addColumn<qreal>("amount");
        // Reaches and offsets of the window's halos at ratios 1 to 3, fractional ones among them.
        for (qreal reach : {6.0, 7.5, 8.75, 15.0, 21.0})
            QTest::addRow("blur %g", reach) << QString("blur") << reach;
        for (qreal offset : {3.54, 4.425, 5.31, 7.08, 8.85})
            QTest::addRow("shift %g", offset) << QString("shift") << offset;
        for (qreal radius : {2.5, 3.125, 3.75, 5.0, 7.5})
            QTest::addRow("dilate %g", radius) << QString("dilate") << radius;
    }

    void passLooksAsTheFloatingPointOne()
    {
        QFETCH(QString, pass);
        QFETCH(qreal, amount);
        const QImage image = silhouette();
        const HaloPass::Plane shape = HaloPass::coverage(image);
        QCOMPARE(shape.size(), size_t(kWidth * kHeight));
        std::vector<float> expected = asFloat(shape);
        HaloPass::Plane quick;
        if (pass == "blur") {
            quick = shape;
            HaloPass::blurInPlace(quick, kWidth, kHeight, amount);
            reference::blurInPlace(expected, kWidth, kHeight, amount);
        } else if (pass == "shift") {
            // Right and down, and left and up by a different fraction.
            quick = HaloPass::shifted(shape, kWidth, kHeight, amount, -amount * 0.7);
            expected = reference::shifted(expected, kWidth, kHeight, amount, -amount * 0.7);
        } else {
            quick = HaloPass::dilate(shape, kWidth, kHeight, amount);
            expected = reference::dilate(expected, kWidth, kHeight, amount);
        }
        QCOMPARE(quick.size(), expected.size());
        // The pass did something: the plane differs from the shape.
        QVERIFY(largestDifference(asFloat(shape), expected) > 20);
        const double most = largestDifference(asFloat(quick), expected);
        QVERIFY2(most <= 0.75, qPrintable(QString("differs by %1 levels").arg(most)));
    }

    // A wide blur with its move, worked out on the coarser grid: as the two
    // passes in floating point at full resolution.
    void softenedLooksAsTheFloatingPointOne_data()
    {
        QTest::addColumn<qreal>("reach");
        QTest::addColumn<qreal>("dx");
        QTest::addColumn<qreal>("dy");
        // The window's halos at ratios 1.25 to 3: blurs of 6 to 10, shadows moved by 3.54.
        QTest::newRow("glow 12") << 12.0 << 0.0 << 0.0;
        QTest::newRow("shadow 12") << 12.0 << 7.08 << 7.08;
        QTest::newRow("shadow 15 back") << 15.0 << -8.85 << 4.425;
        QTest::newRow("glow 20") << 20.0 << 0.0 << 0.0;
        QTest::newRow("shadow 18") << 18.0 << 10.62 << 10.62;
        QTest::newRow("glow 30") << 30.0 << 0.0 << 0.0;
    }

    void softenedLooksAsTheFloatingPointOne()
    {
        QFETCH(qreal, reach);
        QFETCH(qreal, dx);
        QFETCH(qreal, dy);
        QVERIFY(HaloPass::blursCoarsely(reach));
        // The silhouette drawn larger, as a halo at a high ratio sees its shape, with
        // room for the halo around it as a halo's picture has, the width and height odd.
        const int room = int(std::ceil(reach + std::max(std::abs(dx), std::abs(dy)))) + 2;
        QImage image(2 * (kWidth + room) + 1, 2 * (kHeight + room) + 1,
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(room, room, 2 * kWidth, 2 * kHeight), silhouette());
        }
        const int w = image.width(), h = image.height();
        const HaloPass::Plane shape = HaloPass::coverage(image);
        std::vector<float> expected = asFloat(shape);
        expected = reference::shifted(expected, w, h, dx, dy);
        reference::blurInPlace(expected, w, h, reach);
        const HaloPass::Plane quick = HaloPass::softened(shape, w, h, reach, dx, dy);
        QCOMPARE(quick.size(), expected.size());
        QVERIFY(largestDifference(asFloat(shape), expected) > 20);
        const double most = largestDifference(asFloat(quick), expected);
        QVERIFY2(most <= 0.75, qPrintable(QString("differs by %1 levels").arg(most)));
        // Coloured on the way back: the picture the two passes make.
        const QColor glow(0, 128, 0, 230);
        QCOMPARE(HaloPass::softenedColour(image, reach, dx, dy, glow, 0.4),
                 HaloPass::colour(quick, glow, 0.4, HaloPass::Plane(), Qt::white, w, h));
    }

    // The colouring: a halo's strength by its spread and colour, with a rim over it.
    void colourLooksAsTheFloatingPointOne_data()
    {
        QTest::addColumn<QColor>("rimColor");
        QTest::newRow("halo") << QColor(Qt::transparent);
        QTest::newRow("halo and rim") << QColor(Qt::white);
        // The halo shows through a rim that covers all of a pixel.
        QTest::newRow("halo and translucent rim") << QColor(255, 255, 255, 160);
    }

    void colourLooksAsTheFloatingPointOne()
    {
        QFETCH(QColor, rimColor);
        const bool withRim = rimColor.alpha() > 0;
        const QImage image = silhouette();
        const reference::Look look{QColor(255, 165, 0, 230), 7,       0.4, 0, 0,
                                   withRim ? 2.5 : 0,        rimColor};
        const HaloPass::Plane shape = HaloPass::coverage(image);
        const HaloPass::Plane core =
            withRim ? HaloPass::dilate(shape, kWidth, kHeight, look.rimWidth) : shape;
        HaloPass::Plane halo = core;
        HaloPass::blurInPlace(halo, kWidth, kHeight, look.blur);
        const QImage quick =
            HaloPass::colour(halo, look.color, look.spread, withRim ? core : HaloPass::Plane(),
                             look.rimColor, kWidth, kHeight);
        const QImage full = reference::halo(image, QImage(), look, 1);
        QCOMPARE(quick.size(), full.size());
        int most = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const QRgb a = quick.pixel(x, y), b = full.pixel(x, y);
                most = std::max({most, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                 std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        QVERIFY2(most <= 2, qPrintable(QString("a channel differs by %1").arg(most)));
        // The rim's white shows right by the shape, where a plain halo is orange.
        const QColor byTheShape = QColor::fromRgba(quick.pixel(46, 24));
        QCOMPARE(byTheShape.blue() > 120, withRim);
    }
};

QTEST_GUILESS_MAIN(TestHaloPasses)
#include "tst_halopasses.moc"
