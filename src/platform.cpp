// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform.h"

#include "input.h"

#include <QByteArray>
#include <QGlobalStatic>
#include <QGuiApplication>
#include <QList>
#include <QMutex>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QString>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <X11/XKBlib.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {
// What the Wayland compositor offers, looked at once before Qt connects: a
// compositor that draws the window's frame itself (server-side decoration)
// gives a native window its title bar and keeps it to its fixed size; one
// that does not (mutter, weston) leaves it without a title bar (Qt 6.4's own
// one offers a maximise that ends the connection), so there the game runs
// through XWayland and the desktop's X11 window manager frames it.
struct TCompositorLook
{
    bool looked = false;
    bool xdgDecoration = false;
    bool kdeDecoration = false;
    // KDE's protocol tells its default mode on binding: 2 is server-side.
    quint32 kdeMode = 0;
    bool serverSide() const { return xdgDecoration || (kdeDecoration && kdeMode == 2); }
};
TCompositorLook compositor;

// KDE's server-decoration manager, as far as it is used here: bound to hear
// its one event, never asked anything.
const wl_message kKdeManagerEvents[] = {{"default_mode", "u", nullptr}};
const wl_interface kKdeManagerInterface = {
    "org_kde_kwin_server_decoration_manager", 1, 0, nullptr, 1, kKdeManagerEvents};

void OnKdeDefaultMode(void *data, wl_proxy * /*manager*/, uint32_t mode)
{
    static_cast<TCompositorLook *>(data)->kdeMode = mode;
}
using TKdeModeHandler = void (*)(void *, wl_proxy *, uint32_t);
const TKdeModeHandler kKdeManagerListener[] = {OnKdeDefaultMode};

struct TRegistryScan
{
    TCompositorLook *look;
    wl_proxy *kdeManager = nullptr;
};

void OnGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface,
              uint32_t /*version*/)
{
    auto *scan = static_cast<TRegistryScan *>(data);
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) scan->look->xdgDecoration = true;
    if (std::strcmp(interface, kKdeManagerInterface.name) == 0 && !scan->kdeManager) {
        scan->look->kdeDecoration = true;
        scan->kdeManager =
            static_cast<wl_proxy *>(wl_registry_bind(registry, name, &kKdeManagerInterface, 1));
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): libwayland's listener type
        wl_proxy_add_listener(
            scan->kdeManager,
            reinterpret_cast<void (**)(void)>(const_cast<TKdeModeHandler *>(kKdeManagerListener)),
            scan->look);
    }
}
void OnGlobalRemove(void *, wl_registry *, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// One round trip for the globals, and a second only where KDE's manager was
// bound, for its default mode. A few milliseconds; nothing if no compositor answers.
void LookAtCompositor()
{
    compositor.looked = true;
    wl_display *display = wl_display_connect(nullptr);
    if (!display) return;
    TRegistryScan scan{&compositor};
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &scan);
    wl_display_roundtrip(display);
    if (scan.kdeManager) {
        wl_display_roundtrip(display);
        wl_proxy_destroy(scan.kdeManager);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
}

void ChooseDisplayPlatform()
{
    const bool wayland =
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    if (wayland) LookAtCompositor();
    // A platform the player asked for is kept, Wayland included.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    // Without XWayland there is only Wayland: Qt chooses it by itself.
    if (!wayland || qEnvironmentVariableIsEmpty("DISPLAY")) return;
    // Natively where the compositor frames the window, through XWayland
    // where it does not; the other one if that cannot start.
    qputenv("QT_QPA_PLATFORM", compositor.serverSide() ? "wayland;xcb" : "xcb;wayland");
}

struct HeldMessage
{
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

struct HeldMessages
{
    QMutex lock;
    QList<HeldMessage> list;
};
Q_GLOBAL_STATIC(HeldMessages, held)
QtMessageHandler passOn = nullptr;

QByteArray SetOrUnset(const char *name)
{
    const QByteArray value = qgetenv(name);
    return QByteArray(name) + (value.isEmpty() ? QByteArray(" unset") : "=" + value);
}

// Qt gives up on a platform it cannot start with a fatal message, a hint to
// reinstall and an abort. Whatever the reason (no display at all, an X server
// that is not there, an unknown platform, no compositor), the player needs a
// display: one line says so, with the variables that chose it.
[[noreturn]] void NoDisplay()
{
    const QByteArray line =
        "tamblik: needs a graphical display (X11 or Wayland) and could not open one (" +
        SetOrUnset("DISPLAY") + ", " + SetOrUnset("WAYLAND_DISPLAY") + ", " +
        SetOrUnset("QT_QPA_PLATFORM") + ")\n";
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    // Nothing has started that needs ending, and Qt's half-made platform must
    // not run its exit handlers.
    std::_Exit(1);
}

void HoldDuringStart(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) NoDisplay();
    const QMutexLocker lock(&held->lock);
    held->list.append({type, context.file, context.function, context.category, context.line, text});
}

// Once running, Qt ends the program with exit() when the connection to the
// display breaks, from whichever thread notices first; with the render thread
// inside the graphics driver that crashes on the way out. Qt's first message
// about it ends the program at once instead, in one line.
void WatchDisplay(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String("The X11 connection broke")) ||
        text.startsWith(QLatin1String("The Wayland connection"))) {
        // Qt's Wayland event thread and the UI thread can both notice at once:
        // the first says it and ends the program, a later one waits for that.
        static std::atomic_flag told = ATOMIC_FLAG_INIT;
        if (told.test_and_set()) {
            for (;;)
                ::pause();
        }
        std::fputs(
            qPrintable(QLatin1String("tamblik: lost the graphical display: ") + text + u'\n'),
            stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (passOn) {
        passOn(type, context, text);
    } else {
        std::fputs(qPrintable(qFormatLogMessage(type, context, text) + u'\n'), stderr);
    }
}

// Qt's X11 platform draws a frame 5 ms after it is asked for (its
// QT_QPA_UPDATE_IDLE_TIME), to gather what changes meanwhile into one frame.
// Where the window draws on the UI thread (the software renderer) that wait
// comes on top of every frame of the turn, which its pace already asks for at
// the display's rate: at 2x the turn showed one frame in eight fewer for it.
// Asked for, a frame is drawn at the next turn of the event loop; a value the
// user set stays theirs. (Wayland draws on the compositor's frame callbacks
// and never waits so.)
void DrawFramesWhenAsked()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
}

int signalPipe[2] = {-1, -1};

void OnTermination(int)
{
    const char byte = 1;
    // Only async-signal-safe calls here; the event loop does the rest. A full
    // pipe already holds a quit.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}
} // namespace

void PrepareDisplayStart()
{
    ChooseDisplayPlatform();
    DrawFramesWhenAsked();
    passOn = qInstallMessageHandler(HoldDuringStart);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        return;
    }
    struct sigaction action = {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool FramesDrawnWhenAsked()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           qEnvironmentVariableIsSet("QT_QPA_UPDATE_IDLE_TIME") &&
           qEnvironmentVariableIntValue("QT_QPA_UPDATE_IDLE_TIME") == 0;
}

void AskForDetectableRepeats()
{
    // An X server repeats a held key as a release and a press, and Qt tells
    // such a release from the player's own only when the press has already
    // reached it: on a busy machine a held key let go again and again, and a
    // button acted at its first repeat. Asked for detectable repeats, the
    // server sends the presses alone, which the window tells by the key being
    // down still (see input.cpp).
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers for X11 too, with no display.
    if (Display *display = x11 ? x11->display() : nullptr) {
        Bool supported = False;
        XkbSetDetectableAutoRepeat(display, True, &supported);
    }
}

TRepeatForm DisplayRepeatForm()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return TRepeatForm::Marked;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display) return TRepeatForm::Marked;
    Bool supported = False;
    return XkbGetDetectableAutoRepeat(display, &supported) ? TRepeatForm::PressesAlone
                                                           : TRepeatForm::Pairs;
}

void FinishDisplayStart()
{
    qInstallMessageHandler(WatchDisplay);
    {
        const QMutexLocker lock(&held->lock);
        for (const HeldMessage &m : std::as_const(held->list)) {
            WatchDisplay(m.type,
                         QMessageLogContext(m.file.constData(), m.line, m.function.constData(),
                                            m.category.constData()),
                         m.text);
        }
        held->list.clear();
    }
    // Qt 6.4's own Wayland title bar offers a maximise button whatever the
    // window's flags, and a click on it asks the compositor for the state; Qt
    // then keeps the fixed size, and a compositor that checks (weston) ends the
    // connection. The request cannot be withdrawn in time, so on Wayland the
    // window goes without that title bar: compositors that draw their own
    // (KDE, sway) still frame it. QT_WAYLAND_DISABLE_WINDOWDECORATION=0 from the
    // player brings it back. Qt reads the variable when the window is made.
    if (QGuiApplication::platformName() == QLatin1String("wayland") &&
        !qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION")) {
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    }
    if (QGuiApplication::platformName() == QLatin1String("xcb")) AskForDetectableRepeats();
    if (signalPipe[0] < 0) return;
    // A signal that came during the start waits in the pipe and ends the
    // program as soon as the event loop runs. The application owns the
    // notifier, as its parent, which the analyzer cannot see in Qt's headers.
    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qGuiApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qGuiApp, [] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        // Closes the window and leaves the event loop with status 0.
        QGuiApplication::quit();
    });
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

bool CompositorMaySizeWindow()
{
    if (QGuiApplication::platformName() != QLatin1String("wayland")) return false;
    // The program itself looks before the application object; a test's window may not have.
    if (!compositor.looked) LookAtCompositor();
    return !compositor.serverSide();
}

void KeepNormalState(QQuickWindow *window)
{
    // X11 window managers grant full screen to a fixed-size window on request
    // (openbox does, from a pager or a key): the window would then sit at the
    // screen's corner without its frame.
    static constexpr Qt::WindowStates kSized = Qt::WindowMaximized | Qt::WindowFullScreen;
    const auto takeBack = [window] {
        const Qt::WindowStates states = window->windowStates();
        if (states & kSized) window->setWindowStates(states & ~kSized);
    };
    const bool wayland = QGuiApplication::platformName() == QLatin1String("wayland");
    QObject::connect(window, &QWindow::windowStateChanged, window, [window, takeBack, wayland] {
        if (!(window->windowStates() & kSized)) return;
        // On Wayland, asked back before the frame that answers the new state
        // is committed, KWin 5.27 forgets where the window stood and puts it
        // at the screen's corner: ask once that frame is out.
        if (wayland)
            QObject::connect(window, &QQuickWindow::frameSwapped, window, takeBack,
                             Qt::SingleShotConnection);
        else
            takeBack();
    });
}
