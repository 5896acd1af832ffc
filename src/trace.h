// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QQuickWindow;
class TfrmMain;

// With TAMBLIK_TRACE=file set, the program writes the moments of what it draws
// and what its clock does to that one file, for measuring it from outside:
// every buffer swap, the flip's start, switch and end, the game's start and
// every timer tick. It only listens; nothing it does changes the game.
void TraceIfAsked(QQuickWindow *window, TfrmMain &form);
