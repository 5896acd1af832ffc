// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <functional>

// Which of Qt Quick's renderers the program runs on.
enum class TRenderer : std::uint8_t
{
    QtDefault, // Qt's own choice: OpenGL through the graphics driver, or what the user set
    Software,  // Qt Quick's software renderer: QPainter into the window, no OpenGL
};

// Chooses the renderer: whatever the user set in the environment stays
// theirs; otherwise the software renderer when no GPU render node opens,
// since OpenGL would then be Mesa drawing on the CPU, slower to start, heavier
// and busier than the software renderer. `env` gives a variable's value (empty
// when unset), `renderNodes` the render nodes' paths and `opens` whether one
// opens for reading and writing; the nodes are looked at only when the
// environment leaves the choice open.
TRenderer ChooseRenderer(const std::function<QByteArray(const char *)> &env,
                         const std::function<QStringList()> &renderNodes,
                         const std::function<bool(const QString &)> &opens);

// The choice on this machine, from the process environment and /dev/dri,
// applied to the windows still to come. Called before the application object
// exists: it reads a few variables and opens a device file at most, and
// creates no graphics context.
TRenderer ChooseRendererForThisMachine();

// Whether Qt Quick's renderers can draw on a screen of this colour depth:
// both need 16 bits a pixel or more (on an 8-bit visual the software
// renderer's QPainter has no engine and OpenGL finds no configuration).
bool RendererDrawsAtDepth(int depth);

// Says in one line on stderr that the screen cannot be drawn on, and returns
// false, when its depth is too low; true otherwise. After the application
// object exists, before any window is made.
bool CheckScreenDepth();
