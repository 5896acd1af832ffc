// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

class QQuickWindow;
enum class TRepeatForm : std::uint8_t;

// What the program does with the desktop it runs on, apart from the game:
// which of Qt's platforms it asks for, what it says when there is no display,
// how it ends on a signal, and how its window keeps to its fixed size.

// Before the application object is made. On a Wayland desktop the game runs
// through XWayland unless QT_QPA_PLATFORM (or -platform) says otherwise: there
// the desktop's X11 window manager draws a frame that keeps to the fixed size.
// While Qt opens the display its messages are held back; if no platform can be
// started, the program says in one line that it needs a graphical display and
// exits with status 1 instead of Qt's abort. SIGTERM and SIGINT are caught from
// here on.
void PrepareDisplayStart();

// Once the application object is made: the held messages are passed on, and a
// display lost later ends the program in one line with status 1; on
// Wayland, Qt's own title bar, whose maximise button ends the connection, is
// left out; SIGTERM and SIGINT end the program through the event loop, as
// closing the window does (status 0), also when they came during the start.
void FinishDisplayStart();

// A maximised or full-screen state that a window manager gives the window is
// taken back at once (on Wayland, once the frame that answers it is out):
// the window keeps its fixed size and its place.
void KeepNormalState(QQuickWindow *window);

// On Wayland under a compositor that does not frame the window (weston,
// mutter), which may still impose maximised or full-screen state: the window
// must then take the size it is given.
bool CompositorMaySizeWindow();

// Whether a frame asked for is drawn at the next turn of the event loop (on
// X11: see the start), rather than when the display next asks for one (a
// Wayland compositor's frame callback).
bool FramesDrawnWhenAsked();

// Asks an X server to send a held key's repeats as presses alone (done at
// the start, on X11).
void AskForDetectableRepeats();

// How the display repeats a held key: on X11, as the server has granted
// detectable repeats or not; elsewhere, marked by the platform.
TRepeatForm DisplayRepeatForm();
