// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calloutshape.h"
#include "haloreference.h"
#include "recthalo.h"
#include "svgpicture.h"
#include "texthalo.h"

#include <QPainter>
#include <QQuickItem>
#include <QTest>

#include <functional>
#include <memory>

namespace {
// An item of a halo kind whose silhouette can be drawn at full size, as the
// first version drew it before the halo.
template <class Item> struct Probe : Item
{
    using Item::Item;

    QImage silhouette(qreal dpr, QImage *content) const
    {
        const QSizeF source = this->sourceSize();
        const qreal e = this->extent();
        QImage image(int(std::ceil((source.width() + 2 * e) * dpr)),
                     int(std::ceil((source.height() + 2 * e) * dpr)),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(dpr, dpr);
        p.translate(e, e);
        if (this->hasContent()) {
            this->paintContent(p, source);
            *content = image;
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            this->paintShape(p, source);
        }
        return image;
    }

    reference::Look look() const
    {
        return {this->color(),   this->blur(),     this->spread(),  this->offsetX(),
                this->offsetY(), this->rimWidth(), this->rimColor()};
    }
};

// The largest difference of any channel between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}
} // namespace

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
    // The halos the window shows, whole (a tile's stretches placed as the
    // window places them), at whole and fractional ratios: the quick drawing
    // looks as the full floating-point one, to a level or two of a channel.
    void looksAsTheFullDrawing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qreal>("dpr");
        for (const char *kind :
             {"board shadow", "glow", "round glow", "text glow with rim", "callout", "picture"})
            for (qreal dpr : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5})
                // (Named without addRow's format: GCC's -O3 takes the loop's
                // strings for a null %s argument and fails the Release build.)
                QTest::newRow(QByteArray(kind)
                                  .append(' ')
                                  .append(QByteArray::number(dpr))
                                  .append('x')
                                  .constData())
                    << QString(kind) << dpr;
    }

    void looksAsTheFullDrawing()
    {
        QFETCH(QString, kind);
        QFETCH(qreal, dpr);
        QQuickItem parent;
        std::function<QImage(QImage *)> silhouette;
        std::function<reference::Look()> look;
        THalo *halo = nullptr;
        const auto shadow = [](THalo *h) {
            h->setColor(QColor(0, 0, 0, 153));
            h->setBlur(6);
            h->setOffsetX(3.54);
            h->setOffsetY(3.54);
        };
        const auto probe = [&](auto *item) {
            halo = item;
            silhouette = [item, dpr](QImage *content) { return item->silhouette(dpr, content); };
            look = [item] { return item->look(); };
        };
        if (kind == "board shadow" || kind == "glow" || kind == "round glow") {
            auto *rect = new Probe<TRectHalo>(&parent);
            probe(rect);
            if (kind == "board shadow") {
                parent.setSize(QSizeF(600, 600));
                rect->setRadius(6);
                shadow(rect);
            } else {
                parent.setSize(kind == "glow" ? QSizeF(80, 22) : QSizeF(35, 35));
                rect->setRadius(kind == "glow" ? 5 : 17.5);
                rect->setColor(QColor(0, 0, 255, 230));
                rect->setBlur(8);
                rect->setSpread(0.4);
            }
        } else if (kind == "text glow with rim") {
            parent.setSize(QSizeF(129, 33));
            auto *text = new Probe<TTextHalo>(&parent);
            probe(text);
            QFont font("Comic Sans MS");
            font.setBold(true);
            font.setPixelSize(15);
            text->setFont(font);
            text->setText("Kicsit nehéz");
            text->setHorizontalAlignment(Qt::AlignHCenter);
            text->setVerticalAlignment(Qt::AlignVCenter);
            text->setColor(QColor(255, 165, 0, 230));
            text->setBlur(7);
            text->setSpread(0.4);
            text->setRimWidth(2.5);
            text->setRimColor(Qt::white);
        } else if (kind == "callout") {
            parent.setSize(QSizeF(281, 281));
            auto *callout = new Probe<TCalloutShape>(&parent);
            probe(callout);
            callout->setPointerEdge(TCalloutShape::Edge::Left);
            callout->setPointerOffset(150);
            shadow(callout);
        } else {
            parent.setSize(QSizeF(145, 201));
            auto *picture = new Probe<TSvgPicture>(&parent);
            probe(picture);
            picture->setSource(QUrl("qrc:/assets/mascot-game.svg"));
            shadow(picture);
        }
        QImage content;
        const QImage full = reference::halo(silhouette(&content), content, look(), dpr);
        const QImage quick = halo->render(dpr);
        QCOMPARE(quick.size(), full.size());
        // There is a halo to compare: the shape and more around it.
        int drawn = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                drawn += qAlpha(full.pixel(x, y)) > 0 ? 1 : 0;
        QVERIFY2(drawn > full.width() * full.height() / 4,
                 qPrintable(QString::number(drawn) + " of " +
                            QString::number(full.width() * full.height())));
        const int most = largestDifference(quick, full);
        QVERIFY2(most <= 2, qPrintable(QString("a channel differs by %1").arg(most)));
    }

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
