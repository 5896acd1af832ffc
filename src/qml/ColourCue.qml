// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick

// The shape that goes with a colour wherever it marks a word: a circle for
// red, a triangle for green, a square for blue, so that a box and its word
// pair up without telling the colours apart. Drawn only, never text.
Image {
    id: cue
    enum Kind { Red, Green, Blue }
    required property int kind
    // Placed just left of this label's centred word; without one, at the left edge.
    property Text beside: null
    property real size: 13

    width: size
    height: size
    x: beside ? Math.max(1, (beside.width - beside.contentWidth) / 2 - width - 5) : 3
    y: parent ? (parent.height - height) / 2 : 0
    // Each shape has a light rim, keeping its edge clear of a glow of the same colour.
    source: ["qrc:/assets/cue-red.svg", "qrc:/assets/cue-green.svg", "qrc:/assets/cue-blue.svg"][kind]
    sourceSize.width: Math.ceil(size * Screen.devicePixelRatio)
    sourceSize.height: Math.ceil(size * Screen.devicePixelRatio)
    smooth: true
    Accessible.ignored: true
}
