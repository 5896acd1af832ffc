// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick of the benchmark: a Qt Quick window of the game's size with
// one text item, on the renderer the game would choose, which writes its
// buffer swaps to TAMBLIK_TRACE the way the game does.
#include "renderer.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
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
    ChooseRendererForThisMachine();
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(
        "import QtQuick\n"
        "Window { title: \"bare\"; width: 797; height: 716; color: \"#2d3458\"\n"
        "    Text { anchors.centerIn: parent; text: \"Tamblik\"; color: \"white\" } }\n");
    if (engine.rootObjects().isEmpty()) return 1;
    auto &window = *qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());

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
