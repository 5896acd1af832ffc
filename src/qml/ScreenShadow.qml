// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import GameUi

// The screens' drop shadow under one rounded rectangle: distance 5 at 45
// degrees, softness 0.3, black at opacity 0.6. Each element on a screen casts
// its own, drawn once, so nothing redraws a whole screen when a part changes.
// Each lies under an opaque panel or button.
TRectHalo {
    z: -1
    underOpaqueParent: true
    color: Qt.rgba(0, 0, 0, 0.6)
    blur: 6
    offsetX: 3.54
    offsetY: 3.54
}
