// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window.h"

#include "access.h"
#include "clock.h"
#include "fit.h"
#include "gamefont.h"
#include "input.h"
#include "platform.h"
#include "trace.h"
#include "uMain.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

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
    // Where the window draws on the UI thread (the software renderer's loop),
    // a frame holds up every tick due while it is drawn: one begun just
    // before a quarter of the turn ends would make the switch or the game's
    // start late by a frame. Such a frame is left out; the quarter's end, on
    // time, draws the next. `cost` is how long frames take there, in
    // milliseconds: the last, or a little less than the slowest of the last
    // few, as frames vary on a busy machine; -1 where frames are drawn on a
    // thread of their own.
    auto cost = std::make_shared<std::atomic<qint64>>(-1);
    auto begun = std::make_shared<QElapsedTimer>();
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [window, begun] {
            if (QThread::currentThread() == window->thread()) begun->start();
        },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window, begun, cost] {
            if (QThread::currentThread() != window->thread() || !begun->isValid()) return;
            const qint64 before = cost->load();
            cost->store(std::max(begun->elapsed(), before - before / 4));
        },
        Qt::DirectConnection);
    // A frame asked for begins at once where the platform draws it when asked;
    // elsewhere it may wait up to an interval for the display.
    const bool atOnce = FramesDrawnWhenAsked();
    QObject::connect(pace, &QTimer::timeout, &form, [pace, cost, atOnce, &form] {
        const qint64 took = cost->load();
        // With a margin for a frame slower than those before.
        if (took >= 0 &&
            form.clock().frameWouldHoldUp(took + took / 4, atOnce ? 0 : pace->interval()))
            return;
        form.FlipFrame();
    });
    QObject::connect(&form, &TfrmMain::containerChanged, pace, [window, pace, &form] {
        if (!form.container()) {
            pace->stop();
            return;
        }
        const qreal rate = window->screen() ? window->screen()->refreshRate() : 60;
        pace->start(int(1000 / std::max<qreal>(rate, 1)));
    });
}

// The Motif window manager hints, as window managers read them.
struct MotifWmHints
{
    quint32 flags;
    quint32 functions;
    quint32 decorations;
    qint32 inputMode;
    quint32 status;
};
constexpr quint32 kHintsFunctions = 1;
constexpr quint32 kHintsDecorations = 2;
constexpr quint32 kFuncMove = 4;
constexpr quint32 kFuncMinimize = 8;
constexpr quint32 kFuncClose = 32;
constexpr quint32 kDecorBorder = 2;
constexpr quint32 kDecorTitle = 8;
constexpr quint32 kDecorMenu = 16;
constexpr quint32 kDecorMinimize = 32;

// Qt's X11 backend always offers resizing in the Motif hints, whatever the
// window flags; a fixed-size window asks for moving, minimising and closing only.
void AskForFixedFrame(QWindow *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers for X11 too, with no connection.
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    static constexpr char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof(name) - 1, name), nullptr);
    if (!atom) return;
    const MotifWmHints hints{kHintsFunctions | kHintsDecorations,
                             kFuncMove | kFuncMinimize | kFuncClose,
                             kDecorBorder | kDecorTitle | kDecorMenu | kDecorMinimize, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), atom->atom, atom->atom, 32,
                        sizeof(hints) / 4, &hints);
    xcb_flush(connection);
    std::free(atom); // xcb replies are malloc()ed
}
} // namespace

QQuickWindow *LoadMainWindow(QQmlApplicationEngine &engine, TfrmMain &form)
{
    InstallAccessibility();
    InstallGameFontFallbacks();
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // The modules' resources lie under Qt's own place for them, already on
    // the import path (the build sets Qt's policy QTP0001 so).
    const QString modules = QStringLiteral("qrc:/qt/qml/");
#else
    const QString modules = QStringLiteral("qrc:/");
    engine.addImportPath(modules);
#endif
    auto fit = std::make_unique<TWindowFit>();
    engine.setInitialProperties({{QStringLiteral("form"), QVariant::fromValue(&form)},
                                 {QStringLiteral("fit"), QVariant::fromValue(fit.get())},
                                 {QStringLiteral("sizedByCompositor"), CompositorMaySizeWindow()}});
    engine.load(QUrl(modules + QStringLiteral("GameUi/qml/uMain.qml")));
    const QList<QObject *> roots = engine.rootObjects();
    auto *window = roots.size() == 1 ? qobject_cast<QQuickWindow *>(roots.constFirst()) : nullptr;
    if (window) {
        // The window owns it from now on.
        fit.release()->attach(window);
        AskForFixedFrame(window);
        new TInputGuard(window, form, DisplayRepeatForm());
        driveFlipFrames(window, form);
        AnnounceScreens(window, form);
        AnnouncePlay(window, form);
        TraceIfAsked(window, form);
    }
    return window;
}
