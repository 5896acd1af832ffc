#include "window.h"

#include "access.h"
#include "trace.h"
#include "uMain.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(GameRulesPlugin)
Q_IMPORT_QML_PLUGIN(GameUiPlugin)

namespace {
void driveFlipFrames(QQuickWindow *window, TfrmMain &form)
{
    // Each frame of a flip shows the angle of its own moment, and asks for the
    // next one while the flip lasts: a slow frame is skipped over, never stretched.
    QObject::connect(window, &QQuickWindow::afterAnimating, &form, [window, &form] {
        if (!form.container()) return;
        form.FlipFrame();
        window->update();
    });
    QObject::connect(&form, &TfrmMain::containerChanged, window, [window, &form] {
        if (form.container()) window->update();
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
