// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick

// A rounded rectangle with a border, drawn in pieces: each corner is the
// corner of a small rounded rectangle, and the rest plain rectangles laid
// over them. Qt Quick's software renderer draws a rounded or bordered
// rectangle under a turn through a picture of its whole size, made anew each
// frame (the board's is 5.8 MB at 2x); plain rectangles it fills, and the
// corners' pictures are small. The pieces are made only while `inPieces`
// (the software turn); otherwise it is one Rectangle, which looks the same.
// Children are placed in the whole panel, over it.
Item {
    id: panel
    property real radius: 0
    property color color: "white"
    property color borderColor: "black"
    property real borderWidth: 1
    property bool inPieces: false

    Rectangle {
        anchors.fill: parent
        visible: !panel.inPieces
        radius: panel.radius
        color: panel.color
        border.color: panel.borderColor
        border.width: panel.borderWidth
    }

    // One set of pieces while they are asked for, none otherwise.
    Repeater {
        model: panel.inPieces ? 1 : 0
        Item {
            width: panel.width
            height: panel.height
            // The corners, each the corner of a rounded rectangle twice the radius
            // wide; the rest of each is covered by what follows.
            Rectangle {
                x: 0
                y: 0
                width: 2 * panel.radius
                height: width
                radius: panel.radius
                color: panel.color
                border.color: panel.borderColor
                border.width: panel.borderWidth
            }
            Rectangle {
                x: panel.width - width
                y: 0
                width: 2 * panel.radius
                height: width
                radius: panel.radius
                color: panel.color
                border.color: panel.borderColor
                border.width: panel.borderWidth
            }
            Rectangle {
                x: 0
                y: panel.height - height
                width: 2 * panel.radius
                height: width
                radius: panel.radius
                color: panel.color
                border.color: panel.borderColor
                border.width: panel.borderWidth
            }
            Rectangle {
                x: panel.width - width
                y: panel.height - height
                width: 2 * panel.radius
                height: width
                radius: panel.radius
                color: panel.color
                border.color: panel.borderColor
                border.width: panel.borderWidth
            }
            // The inside: a band across between the corners, and above and
            // below it a strip between them, each reaching a unit into the
            // band, so that no seam shows where they meet and little is
            // filled twice; all under the border's straight sides.
            Rectangle {
                y: panel.radius
                width: panel.width
                height: panel.height - 2 * panel.radius
                color: panel.color
            }
            Rectangle {
                x: panel.radius
                width: panel.width - 2 * panel.radius
                height: panel.radius + 1
                color: panel.color
            }
            Rectangle {
                x: panel.radius
                y: panel.height - height
                width: panel.width - 2 * panel.radius
                height: panel.radius + 1
                color: panel.color
            }
            Rectangle {
                x: panel.radius
                width: panel.width - 2 * panel.radius
                height: panel.borderWidth
                color: panel.borderColor
            }
            Rectangle {
                x: panel.radius
                y: panel.height - height
                width: panel.width - 2 * panel.radius
                height: panel.borderWidth
                color: panel.borderColor
            }
            Rectangle {
                y: panel.radius
                width: panel.borderWidth
                height: panel.height - 2 * panel.radius
                color: panel.borderColor
            }
            Rectangle {
                x: panel.width - width
                y: panel.radius
                width: panel.borderWidth
                height: panel.height - 2 * panel.radius
                color: panel.borderColor
            }
        }
    }
}
