// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

// The families the game's "Comic Sans MS" stands for, in the order tried:
// Comic Neue, then plain sans-serif faces, ending in the desktop's own.
QStringList GameFontFallbacks();

// Has "Comic Sans MS" fall back on GameFontFallbacks(). Without Comic Neue,
// fontconfig would take the family for a cursive one and pick a calligraphic
// script, in which the words are hard to read.
void InstallGameFontFallbacks();
