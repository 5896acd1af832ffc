// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick

// The label beside a setting dial: of its four glows, the one the form has
// switched on colours it (green, yellow-green, orange, red).
GameLabel {
    // The four glows, in the order of their colours.
    required property var glows
    readonly property int lit: glows.findIndex(g => g.enabled)

    font.pixelSize: 15
    glowOn: lit >= 0
    glowColor: ["green", "yellowgreen", "orange", "red"][Math.max(lit, 0)]
    glowOpacity: lit === 0 ? 1 : 0.9
}
