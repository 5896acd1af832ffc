// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Makes the window's setting dials heard as sliders whose value is their
// label's text. Installed once, before the layout is loaded.
void InstallAccessibility();

class QQuickWindow;
class TfrmMain;
// Tells a reader, each time the window shows the other screen, that the
// controls now in its tree show.
void AnnounceScreens(QQuickWindow *window, TfrmMain &form);
