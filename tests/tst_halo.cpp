// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "halo.h"

#include <QQuickItem>
#include <QTest>

#include <memory>

// The halo items' pictures, drawn without a window.
class TestHalo : public QObject
{
    Q_OBJECT

    static double alphaAt(const QImage &image, int x, int y)
    {
        return qAlpha(image.pixel(x, y)) / 255.0;
    }

    // The centre of the picture's alpha, in the picture's pixels (a pixel's centre is half
    // a pixel in).
    static QPointF alphaCentre(const QImage &image)
    {
        double sum = 0, sx = 0, sy = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const double a = alphaAt(image, x, y);
                sum += a;
                sx += a * (x + 0.5);
                sy += a * (y + 0.5);
            }
        return sum > 0 ? QPointF(sx / sum, sy / sum) : QPointF();
    }

private slots:
    // A shadow covers its parent grown by its reach, falls off to nothing
    // inside the picture (never cut at its edge), and lies towards its offset.
    void shadowFitsItsReachAndFollowsItsOffset_data()
    {
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }

    void shadowFitsItsReachAndFollowsItsOffset()
    {
        QFETCH(qreal, dpr);
        QQuickItem parent;
        parent.setSize(QSizeF(60, 30));
        auto *shadow = new TRectHalo(&parent);
        shadow->setRadius(5);
        shadow->setColor(QColor(0, 0, 0, 153));
        shadow->setBlur(6);
        shadow->setOffsetX(3.54);
        shadow->setOffsetY(3.54);

        const int e = shadow->extent();
        QVERIFY(e >= 6 + 4);
        QCOMPARE(shadow->position(), QPointF(-e, -e));
        QCOMPARE(shadow->size(), QSizeF(60 + 2 * e, 30 + 2 * e));

        const QImage image = shadow->render(dpr);
        QCOMPARE(image.size(), QSize(qRound((60 + 2 * e) * dpr), qRound((30 + 2 * e) * dpr)));
        double edge = 0;
        for (int x = 0; x < image.width(); ++x)
            edge = std::max({edge, alphaAt(image, x, 0), alphaAt(image, x, image.height() - 1)});
        for (int y = 0; y < image.height(); ++y)
            edge = std::max({edge, alphaAt(image, 0, y), alphaAt(image, image.width() - 1, y)});
        QCOMPARE(edge, 0.0);
        // Under the middle of the shape: the shadow's full opacity.
        QVERIFY(std::abs(alphaAt(image, image.width() / 2, image.height() / 2) - 0.6) < 0.01);

        const QPointF centre = alphaCentre(image) / dpr;
        QVERIFY(std::abs(centre.x() - (e + 30 + 3.54)) < 0.5);
        QVERIFY(std::abs(centre.y() - (e + 15 + 3.54)) < 0.5);

        // Growing the parent grows the halo with it.
        parent.setWidth(80);
        QCOMPARE(shadow->width(), 80.0 + 2 * e);
    }

    // A rim is solid right around the shape and the glow reaches past it.
    void rimLiesBetweenShapeAndGlow()
    {
        QQuickItem parent;
        parent.setSize(QSizeF(40, 40));
        auto *glow = new TRectHalo(&parent);
        glow->setColor(QColor(0, 0, 255, 230));
        glow->setBlur(8);
        glow->setSpread(0.4);
        glow->setRimWidth(3);
        glow->setRimColor(Qt::white);
        const QImage image = glow->render(1);
        const int e = glow->extent();
        const int y = e + 20;
        // Just outside the right edge: the rim, opaque white.
        const QColor rim = QColor::fromRgba(image.pixel(e + 40 + 1, y));
        QCOMPARE(rim.alpha(), 255);
        QVERIFY(rim.red() > 250 && rim.green() > 250 && rim.blue() > 250);
        // Past the rim: the glow's blue, fading out further on.
        const QColor near = QColor::fromRgba(image.pixel(e + 40 + 5, y));
        const QColor far = QColor::fromRgba(image.pixel(e + 40 + 9, y));
        QVERIFY(near.blue() > near.red() + 60);
        QVERIFY(near.alpha() > far.alpha());
    }
};

QTEST_MAIN(TestHalo)
#include "tst_halo.moc"
