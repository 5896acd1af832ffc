// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renderer.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {
// Variables by which a user picks the renderer or the OpenGL driver
// themselves: Qt Quick's backend and its graphics API, Mesa's software
// rasteriser or driver, and Qt's OpenGL integration of the window system.
constexpr std::array kUserChoices = {
    "QT_QUICK_BACKEND",
    "QMLSCENE_DEVICE",
    "QSG_RHI_BACKEND",
    "QSG_RHI_PREFER_SOFTWARE_RENDERER",
    "LIBGL_ALWAYS_SOFTWARE",
    "GALLIUM_DRIVER",
    "MESA_LOADER_DRIVER_OVERRIDE",
    "QT_XCB_GL_INTEGRATION",
    "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION",
};

// Lists each entry in /dev/dri whose name starts with "renderD", as a full path in readdir's
// order. A missing or unreadable directory gives an empty list, which ChooseRenderer takes to mean
// there is no GPU.
QStringList renderNodesInDevDri()
{
    QStringList nodes;
    DIR *dir = opendir("/dev/dri");
    if (!dir) return nodes;
    while (const dirent *entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith("renderD"))
            nodes << QStringLiteral("/dev/dri/") + QString::fromLatin1(name);
    }
    closedir(dir);
    return nodes;
}

// A node counts only if it opens for both reading and writing. The descriptor is closed at once,
// so nothing is held open.
bool opensForReadAndWrite(const QString &path)
{
    const int fd = open(path.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    close(fd);
    return true;
}
} // namespace

TRenderer ChooseRenderer(const std::function<QByteArray(const char *)> &env,
                         const std::function<QStringList()> &renderNodes,
                         const std::function<bool(const QString &)> &opens)
{
    // Any user variable with a value decides before the nodes are looked at; one set to an empty
    // string counts as unset.
    for (const char *name : kUserChoices)
        if (!env(name).isEmpty()) return TRenderer::QtDefault;
    // EGL full screen draws with OpenGL or not at all.
    if (env("QT_QPA_PLATFORM").startsWith("eglfs")) return TRenderer::QtDefault;
    const QStringList nodes = renderNodes();
    // One node that opens is enough for Qt's default; an empty list makes any_of false and gives
    // Software.
    return std::any_of(nodes.begin(), nodes.end(), opens) ? TRenderer::QtDefault
                                                          : TRenderer::Software;
}

TRenderer ChooseRendererForThisMachine()
{
    const TRenderer choice = ChooseRenderer([](const char *name) { return qgetenv(name); },
                                            renderNodesInDevDri, opensForReadAndWrite);
    // Qt Quick applies the graphics API only to windows made after it is set, so this must come
    // before any window.
    if (choice == TRenderer::Software) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return choice;
}

bool RendererDrawsAtDepth(int depth)
{
    return depth >= 16;
}

bool CheckScreenDepth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen the start goes on. Only a screen reporting fewer than 16 bits, 8 for
    // example, stops it.
    if (!screen || RendererDrawsAtDepth(screen->depth())) return true;
    const QByteArray line =
        "tamblik: cannot draw on this display: its colour depth is " +
        QByteArray::number(screen->depth()) +
        " bits a pixel, and the game needs 16 or more (DISPLAY=" + qgetenv("DISPLAY") + ")\n";
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    return false;
}
