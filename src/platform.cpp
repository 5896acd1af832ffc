// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform.h"

#include <QByteArray>
#include <QGlobalStatic>
#include <QGuiApplication>
#include <QList>
#include <QMutex>
#include <QSocketNotifier>
#include <QString>
#include <QWindow>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/socket.h>
#include <unistd.h>

namespace {
void ChooseDisplayPlatform()
{
    // A platform the player asked for is kept, Wayland included.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    const bool wayland =
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    // Without XWayland there is only Wayland: Qt chooses it by itself.
    if (!wayland || qEnvironmentVariableIsEmpty("DISPLAY")) return;
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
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
    if (signalPipe[0] < 0) return;
    // A signal that came during the start waits in the pipe and ends the
    // program as soon as the event loop runs.
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qGuiApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qGuiApp, [] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        // Closes the window and leaves the event loop with status 0.
        QGuiApplication::quit();
    });
}

bool CompositorMaySizeWindow()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

void KeepNormalState(QWindow *window)
{
    // X11 window managers grant full screen to a fixed-size window on request
    // (openbox does, from a pager or a key): the window would then sit at the
    // screen's corner without its frame.
    static constexpr Qt::WindowStates kSized = Qt::WindowMaximized | Qt::WindowFullScreen;
    QObject::connect(window, &QWindow::windowStateChanged, window, [window] {
        const Qt::WindowStates states = window->windowStates();
        if (states & kSized) window->setWindowStates(states & ~kSized);
    });
}
