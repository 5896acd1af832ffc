#include "window.h"

#include "access.h"
#include "trace.h"
#include "uMain.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(GameRulesPlugin)
Q_IMPORT_QML_PLUGIN(GameUiPlugin)

namespace {
void driveFlipFrames(QQuickWindow *window, TfrmMain &form)
{
    // While a flip runs, its angle is brought up to the clock at the display's
    // rate, and each new angle draws a frame. A slow frame is skipped over,
    // never stretched. (Setting it in the frame itself would make every frame
    // ask for the next at once: a display without vertical sync would then
    // draw as fast as it could.)
    auto *pace = new QTimer(window);
    pace->setTimerType(Qt::PreciseTimer);
    QObject::connect(pace, &QTimer::timeout, &form, &TfrmMain::FlipFrame);
    QObject::connect(&form, &TfrmMain::containerChanged, pace, [window, pace, &form] {
        if (!form.container()) {
            pace->stop();
            return;
        }
        const qreal rate = window->screen() ? window->screen()->refreshRate() : 60;
        pace->start(int(1000 / std::max<qreal>(rate, 1)));
    });
}

// After the first frame of the menu, the window draws the game screen once, all
// but transparent and out of reach, so that the first turn finds the screen's
// items, textures, glyphs and effect shaders made: the menu's first frame waits
// for none of it, and the turn drops no frame for it.
void warmUpAfterFirstFrame(QQuickWindow *window)
{
    auto *swaps = new QObject(window);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, swaps,
        [window, swaps, n = 0]() mutable {
            ++n;
            if (n == 1) {
                window->setProperty("warmingUp", true);
            } else {
                window->setProperty("warmingUp", false);
                delete swaps;
            }
        },
        Qt::QueuedConnection);
}
} // namespace

QQuickWindow *LoadMainWindow(QQmlApplicationEngine &engine, TfrmMain &form)
{
    InstallAccessibility();
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("form"), QVariant::fromValue(&form)}});
    engine.load(QUrl(QStringLiteral("qrc:/GameUi/qml/uMain.qml")));
    const QList<QObject *> roots = engine.rootObjects();
    auto *window = roots.size() == 1 ? qobject_cast<QQuickWindow *>(roots.constFirst()) : nullptr;
    if (window) {
        driveFlipFrames(window, form);
        warmUpAfterFirstFrame(window);
        TraceIfAsked(window, form);
    }
    return window;
}
