// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

// The gradient's bands under the turn on the software renderer: however far
// the turn squeezes them, nothing behind shows between two bands.

#include "gradientbands.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <algorithm>
#include <memory>

class TestGradientBands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void noSeamsWhereTheTurnSqueezesThem_data()
    {
        QTest::addColumn<qreal>("angle");
        QTest::newRow("upright") << qreal(0);
        QTest::newRow("half over") << qreal(60);
        QTest::newRow("nearly edge-on") << qreal(82);
        QTest::newRow("its back, nearly edge-on") << qreal(98);
    }

    void noSeamsWhereTheTurnSqueezesThem()
    {
        QFETCH(qreal, angle);
        const QColor backdrop(0x2e, 0x33, 0x54), top(0xff, 0xf3, 0xd6), bottom(0xdc, 0xec, 0xf8);
        QQuickWindow window;
        window.setColor(backdrop);
        window.resize(300, 716);
        // Turned about its middle line as the page turns, in perspective.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(QString("import QtQuick\n"
                                  "Item { width: 300; height: 716\n"
                                  "  transform: Rotation { origin.x: 150; origin.y: 358\n"
                                  "    axis { x: 1; y: 0; z: 0 } angle: %1 } }")
                              .arg(angle)
                              .toUtf8(),
                          QUrl());
        std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(page, qPrintable(component.errorString()));
        page->setParentItem(window.contentItem());
        auto *bands = new TGradientBands(page.get());
        bands->setSize(QSizeF(300, 716));
        bands->setTopColor(top);
        bands->setBottomColor(bottom);
        bands->setBands(64);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shown = window.grabWindow().convertToFormat(QImage::Format_RGB32);

        // Down the middle column, inside the page's squeezed height: every
        // pixel as light as the lighter end's darker channel allows.
        const int x = shown.width() / 2;
        const int darkest = std::min({top.red(), top.green(), top.blue(), bottom.red(),
                                      bottom.green(), bottom.blue()}) -
                            6;
        int rows = 0, first = -1, last = -1;
        for (int y = 0; y < shown.height(); ++y)
            if (qRed(shown.pixel(x, y)) > 128) {
                if (first < 0) first = y;
                last = y;
            }
        QVERIFY2(first >= 0, "the page is not drawn");
        // Its first and last rows are its own smoothed edges.
        for (int y = first + 1; y < last; ++y) {
            const QRgb p = shown.pixel(x, y);
            ++rows;
            QVERIFY2(qRed(p) >= darkest && qGreen(p) >= darkest && qBlue(p) >= darkest,
                     qPrintable(QString("a seam at row %1 of %2-%3: %4,%5,%6")
                                    .arg(y)
                                    .arg(first)
                                    .arg(last)
                                    .arg(qRed(p))
                                    .arg(qGreen(p))
                                    .arg(qBlue(p))));
        }
        QVERIFY(rows > 20);
    }
};

QTEST_MAIN(TestGradientBands)
#include "tst_gradientbands.moc"
