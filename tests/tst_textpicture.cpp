// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

// A text's picture shows its letters where the Text item under it draws its
// own, on the software renderer, at the pixel ratio this run is given
// (QT_SCALE_FACTOR): the turn shows the labels from their pictures.

#include "textpicture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// The largest difference of a channel between the average of two pictures'
// blocks of 4 x 4 pixels: glyphs smoothed a little differently pass, letters
// a pixel out of place do not.
int largestBlockDifference(const QImage &a, const QImage &b)
{
    // In RGB32 each pixel reads as 0xffRRGGBB, so shifts of 16, 8 and 0 select red, green and
    // blue.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int most = 0;
    // Only whole 4 x 4 blocks are compared, so any trailing rows and columns are skipped. The loop
    // bounds come from the first image alone, so callers check that the sizes match.
    for (int by = 0; by + 4 <= x.height(); by += 4)
        for (int bx = 0; bx + 4 <= x.width(); bx += 4)
            for (int shift : {16, 8, 0}) {
                int sa = 0, sb = 0;
                for (int py = by; py < by + 4; ++py)
                    for (int px = bx; px < bx + 4; ++px) {
                        sa += int((x.pixel(px, py) >> shift) & 0xff);
                        sb += int((y.pixel(px, py) >> shift) & 0xff);
                    }
                // Each sum covers 16 pixels, so dividing by 16 gives the difference of the
                // averages. For example, blocks averaging 200 and 170 give 30, which is over the
                // limit of 24.
                most = std::max(most, std::abs(sa - sb) / 16);
            }
    return most;
}
} // namespace

// Compares a TTextPicture against a real Text item drawn with the same properties, across
// wrapping, all three horizontal alignments and the raised style.
class TestTextPicture : public QObject
{
    Q_OBJECT

private slots:
    // The software renderer is chosen before any window exists, so every grab below comes from it.
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void showsTheLettersOfItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment"); // horizontal
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("raised");
        QTest::newRow("a wrapped greeting, centred")
            << QString("Üdvözöllek! Ha készen állsz, akkor a START gombbal el is kezdheted a "
                       "játékot. Ne felejtsd el beállítani a megfelelő nehézséget!")
            << int(Qt::AlignHCenter) << true << 20 << false;
        QTest::newRow("a line on the left")
            << QString("Ennyi idő van hátra:") << int(Qt::AlignLeft) << false << 16 << false;
        QTest::newRow("a number on the right")
            << QString("00:59") << int(Qt::AlignRight) << false << 16 << false;
        QTest::newRow("a button's raised word")
            << QString("VÉGE") << int(Qt::AlignHCenter) << false << 30 << true;
    }

    void showsTheLettersOfItsText()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(bool, wrap);
        QFETCH(int, pixelSize);
        QFETCH(bool, raised);
        QQuickWindow window;
        window.resize(340, 200);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The Text is placed inside the background rectangle. Its text, alignment, wrap, size and
        // style are set later from the data row.
        component.setData("import QtQuick\n"
                          "Rectangle { width: 340; height: 200; color: '#fdfcf7'\n"
                          "  Text { x: 12; y: 14; width: 313; height: 169\n"
                          "    font.family: 'Comic Sans MS'; font.bold: true\n"
                          "    verticalAlignment: Text.AlignVCenter; renderType: Text.QtRendering\n"
                          "    color: '#26263a'; styleColor: '#fff1dc' } }",
                          QUrl());
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        // The Text is the root's only child.
        QQuickItem *label = root->childItems().constFirst();
        label->setProperty("text", text);
        label->setProperty("horizontalAlignment", alignment);
        label->setProperty("wrapMode", wrap ? 1 : 0); // Text.WordWrap, Text.NoWrap
        QFont font = label->property("font").value<QFont>();
        font.setPixelSize(pixelSize);
        label->setProperty("font", font);
        if (raised) label->setProperty("style", 2); // Text.Raised

        // As the layout gives it the label's own properties.
        auto *picture = new TTextPicture(label);
        picture->setText(text);
        picture->setFont(font);
        picture->setHorizontalAlignment(alignment);
        picture->setVerticalAlignment(Qt::AlignVCenter);
        picture->setWrap(wrap);
        picture->setTextColor(QColor(0x26, 0x26, 0x3a));
        if (raised) picture->setRaisedColor(QColor(0xff, 0xf1, 0xdc));
        // The picture is hidden first, so this grab shows only the label's own letters.
        picture->setVisible(false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage letters = window.grabWindow();

        // Making the label's colours transparent leaves the background unchanged. The second grab
        // then shows only the picture's letters in the same place.
        label->setProperty("color", QColor(Qt::transparent));
        label->setProperty("styleColor", QColor(Qt::transparent));
        picture->setVisible(true);
        const QImage fromPicture = window.grabWindow();
        QCOMPARE(fromPicture.size(), letters.size());
        const int difference = largestBlockDifference(letters, fromPicture);
        QVERIFY2(difference <= 24, qPrintable(QString("differs by %1").arg(difference)));

        // And the same letters a device pixel higher or lower would not have passed.
        const int w = letters.width(), h = letters.height() - 1;
        QVERIFY(largestBlockDifference(letters.copy(0, 0, w, h), fromPicture.copy(0, 1, w, h)) >
                24);
        QVERIFY(largestBlockDifference(letters.copy(0, 1, w, h), fromPicture.copy(0, 0, w, h)) >
                24);
    }
};

// Needs a full GUI application, because the test creates a QQuickWindow.
QTEST_MAIN(TestTextPicture)
#include "tst_textpicture.moc"
