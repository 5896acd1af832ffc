// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Makes the window's setting dials heard as sliders whose value is their
// label's text. Installed once, before the layout is loaded.
void InstallAccessibility();
