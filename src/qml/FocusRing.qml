// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick

// The mark of the keyboard focus: a dark ring with a light inner line, drawn
// inside the control's own area so that it reads on any background.
Rectangle {
    id: ring
    required property Item control
    property real inset: 1

    anchors.fill: parent
    anchors.margins: inset
    z: 100
    visible: control.activeFocus
    color: "transparent"
    radius: 4
    border.width: 2
    border.color: "#6a1b9a"
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        anchors.margins: ring.border.width
        radius: Math.max(0, ring.radius - ring.border.width)
        color: "transparent"
        border.width: 1
        border.color: "#ffffff"
    }
}
