// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QQmlApplicationEngine;
class QQuickWindow;
class TfrmMain;

// Loads the window's layout over the form and has the window draw the form's
// screen flips. The window is made but not yet shown, so that the form can set
// up the first screen before it is seen.
QQuickWindow *LoadMainWindow(QQmlApplicationEngine &engine, TfrmMain &form);
