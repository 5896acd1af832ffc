// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick of the benchmark: an empty Qt Quick window of the game's size,
// which writes its buffer swaps to TAMBLIK_TRACE the way the game does.
#include <QByteArray>
#include <QGuiApplication>
#include <QQuickWindow>

#include <chrono>
#include <cstdio>

namespace {
std::FILE *g_trace = nullptr;

void trace(const char *what)
{
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    std::fprintf(g_trace, "%lld %s\n", static_cast<long long>(us), what);
    std::fflush(g_trace);
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.setTitle(QStringLiteral("bare"));
    window.resize(797, 716);
    window.setColor(QColor(0x2d, 0x34, 0x58));

    const QByteArray path = qgetenv("TAMBLIK_TRACE");
    if (!path.isEmpty()) g_trace = std::fopen(path.constData(), "w");
    if (g_trace) {
        trace("loaded");
        // Swaps come on the render thread; nothing else writes meanwhile.
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window, [] { trace("frame"); },
            Qt::DirectConnection);
    }
    window.show();
    const int code = QGuiApplication::exec();
    if (g_trace) std::fclose(g_trace);
    return code;
}
