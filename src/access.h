// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

class QObject;
class QString;

// Makes the window's setting dials heard as sliders whose value is their
// label's text. Installed once, before the layout is loaded.
void InstallAccessibility();

class QQuickWindow;
class TfrmMain;
// Tells a reader, each time the window shows the other screen, that the
// controls now in its tree show.
void AnnounceScreens(QQuickWindow *window, TfrmMain &form);
// Tells a reader what the player must learn as the game goes: a box's word
// once it has faded in, a lost life, the time at each full minute and in the
// last ten seconds, the result. Nothing is said while no reader listens.
void AnnouncePlay(QQuickWindow *window, TfrmMain &form);

// What AnnouncePlay tells, as lines given to SAY as they happen, for as long
// as CONTEXT lives.
void WatchPlay(TfrmMain &form, QObject *context, const std::function<void(const QString &)> &say);
