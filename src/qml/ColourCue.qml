// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import GameUi

// The shape that goes with a colour wherever it marks a word: a circle for
// red, a triangle for green, a square for blue, so that a box and its word
// pair up without telling the colours apart. Drawn only, never text; drawn at
// the size shown, also in a window made smaller to fit its screen.
Item {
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
    Accessible.ignored: true

    // Each shape has a light rim, keeping its edge clear of a glow of the same colour.
    TSvgPicture {
        source: ["qrc:/assets/cue-red.svg", "qrc:/assets/cue-green.svg", "qrc:/assets/cue-blue.svg"][cue.kind]
        color: "transparent"
        blur: 0
    }
}
