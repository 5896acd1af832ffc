// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import GameUi

// A speech bubble: a rounded body with a pointer 20 wide and 20 long on one
// edge, at an offset along it, over the screens' drop shadow. Children are
// placed in the whole panel.
Item {
    id: panel
    enum Edge { Bottom, Left }
    property int pointerEdge: CalloutPanel.Edge.Bottom
    property real pointerOffset: 0

    TCalloutShape {
        z: -1
        pointerEdge: panel.pointerEdge === CalloutPanel.Edge.Left ? TCalloutShape.Left : TCalloutShape.Bottom
        pointerOffset: panel.pointerOffset
        pointerWidth: 20
        pointerLength: 20
        radius: 14
        // As ScreenShadow.
        color: Qt.rgba(0, 0, 0, 0.6)
        blur: 6
        offsetX: 3.54
        offsetY: 3.54
    }
}
