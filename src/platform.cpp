#include "platform.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QMutex>
#include <QSocketNotifier>
#include <QString>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/socket.h>
#include <unistd.h>

namespace {
void ChooseDisplayPlatform()
{
    // A platform the player asked for is kept, Wayland included (the window
    // then takes back the maximised state Qt's title bar asks for).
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

QMutex heldLock;
QList<HeldMessage> held;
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
    const QMutexLocker lock(&heldLock);
    held.append({type, context.file, context.function, context.category, context.line, text});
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
    qInstallMessageHandler(passOn);
    {
        const QMutexLocker lock(&heldLock);
        for (const HeldMessage &m : std::as_const(held)) {
            const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                             m.category.constData());
            if (passOn) {
                passOn(m.type, context, m.text);
            } else {
                std::fputs(qPrintable(qFormatLogMessage(m.type, context, m.text) + u'\n'), stderr);
            }
        }
        held.clear();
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

void KeepNormalState(QWindow *window)
{
    // Qt 6.4's Wayland title bar draws a maximise button whatever the window's
    // flags and asks for the state on a click. A compositor that grants it
    // ends the connection when the window then keeps its size. Taken back at
    // once, the request and its withdrawal leave together and the window is
    // never configured maximised; on X11 it undoes a window manager that
    // maximises a fixed-size window anyway.
    static constexpr Qt::WindowStates kSized = Qt::WindowMaximized | Qt::WindowFullScreen;
    QObject::connect(window, &QWindow::windowStateChanged, window, [window] {
        const Qt::WindowStates states = window->windowStates();
        if (states & kSized) window->setWindowStates(states & ~kSized);
    });
}
