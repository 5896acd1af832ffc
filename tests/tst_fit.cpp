// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

// The window fits the screen it opens on. The factor's arithmetic runs
// anywhere; the window itself is checked on screens of their own under a
// window manager (tests/fit-screen.sh gives TAMBLIK_FIT_SCREEN), where a short
// game is played by clicks where the scaled layout shows the controls.

#include "windowfixture.h"

#include "fit.h"
#include "halo.h"

#include <QPointer>
#include <QQuickItem>
#include <QScreen>

#include <cmath>
#include <functional>

namespace {
constexpr QSize kContent(797, 716);

void forEachItem(QQuickItem *item, const std::function<void(QQuickItem *)> &f)
{
    f(item);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        forEachItem(child, f);
}
} // namespace

class TestFit : public QObject
{
    Q_OBJECT

private slots:
    void factorKeepsTheFrameOnTheArea_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("size");
        const QMargins frame(1, 28, 1, 1);
        QTest::newRow("roomy") << QRect(0, 0, 1920, 1080) << frame << kContent;
        QTest::newRow("just enough") << QRect(0, 0, 799, 745) << frame << kContent;
        QTest::newRow("no frame, just enough") << QRect(0, 0, 797, 716) << QMargins() << kContent;
        // 1366 x 768 with a 40 pixel panel: the height decides.
        QTest::newRow("laptop with panel") << QRect(0, 0, 1366, 728) << frame << QSize(778, 699);
        // 2560 x 1440 at 2 and 1920 x 1080 at 1.5: 1280 x 720 device independent pixels.
        QTest::newRow("HiDPI") << QRect(0, 0, 1280, 720) << frame << QSize(769, 691);
        QTest::newRow("narrow") << QRect(100, 0, 600, 1000) << frame << QSize(598, 537);
        QTest::newRow("far too small") << QRect(0, 0, 100, 100) << frame << QSize(199, 179);
    }

    void factorKeepsTheFrameOnTheArea()
    {
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(QSize, size);
        const qreal s = TWindowFit::ScaleFor(kContent, available, frame);
        QCOMPARE(TWindowFit::SizeAt(kContent, s), size);
        QVERIFY(s <= 1);
        if (s > 0.25) {
            // Fits, frame and all, and keeps the content's shape within a pixel.
            QVERIFY(size.width() + frame.left() + frame.right() <= available.width());
            QVERIFY(size.height() + frame.top() + frame.bottom() <= available.height());
            QVERIFY(std::abs(size.width() * kContent.height() - size.height() * kContent.width()) <=
                    std::max(kContent.width(), kContent.height()));
        }
    }

    // The window owns its fit: its scale is found through the window, and the
    // fit goes with it. Changes are told through the application's relay.
    void fitBelongsToItsWindow()
    {
        auto window = std::make_unique<QQuickWindow>();
        QCOMPARE(TWindowFit::of(window.get()), nullptr);
        QCOMPARE(TWindowFit::scaleOf(window.get()), 1.0);
        QObject *relay = TWindowFit::notifier();
        QCOMPARE(relay->parent(), QCoreApplication::instance());
        QCOMPARE(TWindowFit::notifier(), relay);
        QSignalSpy told(static_cast<TWindowFit *>(relay), &TWindowFit::windowScaleChanged);

        QPointer<TWindowFit> fit = new TWindowFit;
        fit->attach(window.get());
        QCOMPARE(fit->parent(), window.get());
        QCOMPARE(TWindowFit::of(window.get()), fit.data());
        const QRect available = window->screen()->availableGeometry();
        QCOMPARE(fit->scale(), TWindowFit::ScaleFor(kContent, available, TWindowFit::FrameGuess));
        QCOMPARE(TWindowFit::scaleOf(window.get()), fit->scale());
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.last().at(0).value<const QQuickWindow *>(), window.get());

        // Taken away from a window that stays, it leaves the window at 1.
        delete fit.data();
        QCOMPARE(TWindowFit::of(window.get()), nullptr);
        QCOMPARE(TWindowFit::scaleOf(window.get()), 1.0);
        QCOMPARE(told.count(), 2);

        fit = new TWindowFit;
        fit->attach(window.get());
        window.reset();
        QVERIFY(fit.isNull());
    }

    void windowFitsItsScreen()
    {
        const QByteArray screenSize = qgetenv("TAMBLIK_FIT_SCREEN");
        if (screenSize.isEmpty()) QSKIP("needs a screen of its own: see tests/fit-screen.sh");
        QTest::failOnWarning(QRegularExpression(".*"));
        WindowGame game;
        QVERIFY(game.window);
        QQuickWindow *w = game.window;
        const QRect available = w->screen()->availableGeometry();

        // Once the window manager has framed it, it is fitted to that frame.
        TRY_VERIFY(!w->frameMargins().isNull());
        const qreal s = TWindowFit::ScaleFor(kContent, available, w->frameMargins());
        TRY_COMPARE(TWindowFit::scaleOf(w), s);
        TRY_COMPARE(w->size(), TWindowFit::SizeAt(kContent, s));
        TRY_VERIFY2(available.contains(w->frameGeometry()),
                    qPrintable(QString("frame %1,%2 %3x%4 on %5x%6")
                                   .arg(w->frameGeometry().x())
                                   .arg(w->frameGeometry().y())
                                   .arg(w->frameGeometry().width())
                                   .arg(w->frameGeometry().height())
                                   .arg(available.width())
                                   .arg(available.height())));
        QCOMPARE(w->minimumSize(), w->size());
        QCOMPARE(w->maximumSize(), w->size());
        qInfo("screen %s at %s: available %dx%d, frame %d/%d/%d/%d, window %dx%d, factor %.4f",
              screenSize.constData(), qgetenv("QT_SCALE_FACTOR").constData(), available.width(),
              available.height(), w->frameMargins().left(), w->frameMargins().top(),
              w->frameMargins().right(), w->frameMargins().bottom(), w->width(), w->height(), s);

        // Each glow and picture shown is drawn at the size it is shown.
        const qreal ratio = w->effectiveDevicePixelRatio() * s;
        QList<THalo *> shown;
        forEachItem(w->contentItem(), [&](QQuickItem *item) {
            if (auto *halo = qobject_cast<THalo *>(item); halo && halo->isVisible()) shown << halo;
        });
        QVERIFY2(shown.size() >= 5, qPrintable(QString::number(shown.size())));
        for (THalo *halo : std::as_const(shown))
            TRY_COMPARE(halo->drawnPixelRatio(), ratio);

        // A short game by clicks at the scaled places.
        TfrmMain &f = *game.form;
        QTest::mouseClick(w, Qt::LeftButton, {}, game.centre("btnStart"));
        QVERIFY(f.FViewport);
        for (int i = 0; i < 30 && f.FViewport; ++i)
            game.frames.run(190, 190);
        QVERIFY(!f.FViewport);
        QVERIFY(game.running());
        const qint64 started = game.clock.now();
        game.clock.advanceTo(started + 700); // red is fully shown
        QTest::mouseClick(w, Qt::LeftButton, {}, game.boxCentre(f.edRed));
        QVERIFY(f.edRed->focused());
        const QString word = f.lbRed->text();
        for (QChar ch : word)
            QTest::keyClick(w, ch.toLatin1());
        QCOMPARE(f.edRed->text(), word);
        game.clock.advanceTo(started + 11301); // red's check
        QCOMPARE(f.edRed->tag(), 3);
        QCOMPARE(f.FLife, 5);
        QVERIFY(game.warnings.isEmpty());
        if (const QByteArray shot = qgetenv("TAMBLIK_FIT_SHOT"); !shot.isEmpty())
            w->grabWindow().save(QString::fromLocal8Bit(shot));
    }
};

QTEST_MAIN(TestFit)
#include "tst_fit.moc"
