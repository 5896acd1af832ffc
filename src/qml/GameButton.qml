// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import GameRules
import GameUi

// A big rounded button that glows while the mouse is over it. Built on Qt
// Quick alone: the game needs a fill, a label, the pointer and three keys, and
// Qt Quick Controls would cost the start its types and styles for that.
Item {
    id: button
    required property TButton control

    property string text: control.text
    property font font
    font.family: GameFont.family
    font.bold: true
    font.pixelSize: 30

    readonly property bool hovered: mouse.containsMouse
    // Down while pressed on it (not while dragged off), or while a key is held.
    readonly property bool pressed: mouse.containsPress
    readonly property bool down: pressed || keyHeld
    readonly property alias contentItem: label
    // Its text drawn from a picture of itself while the content turns on the
    // software renderer (see TTextPicture).
    property bool asPicture: false
    signal clicked()
    onClicked: control.Click()

    // Reached by Tab, and focused by a press as any push button is.
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: text
    // A screen reader's press is the player's click.
    Accessible.onPressAction: if (enabled) clicked()
    // Out of a reader's tree while its screen is hidden or only warming up.
    Accessible.ignored: !visible || !enabled

    FocusLink { item: button; control: button.control }
    FocusRing { control: button; inset: 3; radius: 13 }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onPressed: {
            button.forceActiveFocus(Qt.MouseFocusReason)
            button.control.Press()
        }
        onClicked: button.clicked()
    }

    // Return, keypad Enter and Space press the button alike: down while the
    // key is held, one click when it is let go, nothing from its repeats.
    property bool keyHeld: false
    onActiveFocusChanged: if (!activeFocus) keyHeld = false
    function keyDown(event: KeyEvent) {
        if (!event.isAutoRepeat) {
            keyHeld = true
            control.Press()
        }
    }
    Keys.onReturnPressed: (event) => keyDown(event)
    Keys.onEnterPressed: (event) => keyDown(event)
    Keys.onSpacePressed: (event) => keyDown(event)
    Keys.onReleased: (event) => {
        event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                         || event.key === Qt.Key_Space
        if (event.accepted && !event.isAutoRepeat && keyHeld) {
            keyHeld = false
            clicked()
        }
    }

    // Under the label, as a control's background is.
    Rectangle {
        z: -1
        anchors.fill: parent
        radius: 16
        border.width: button.activeFocus ? 3 : 2
        border.color: button.activeFocus ? "#26263a" : "#9a4418"
        gradient: Gradient {
            GradientStop { position: 0; color: button.down ? "#ffb766" : "#ffd9a0" }
            GradientStop { position: 1; color: button.down ? "#f39440" : "#ffac5c" }
        }

        ScreenShadow {
            radius: 16
        }
        // The glow under the mouse, drawn once and only shown or hidden.
        TRectHalo {
            z: -1
            visible: button.hovered
            radius: 16
            color: Qt.rgba(0, 0, 0, 0.9)
            blur: 10
            spread: 0.4
        }
    }

    // Dark brown letters on a light orange, pressed or not: both fills keep
    // the letters at 4.5 : 1 or more. Placed inside the padding a push button
    // keeps round its label.
    readonly property color textColor: "#3b1606"
    readonly property color raisedColor: "#fff1dc"
    Text {
        id: label
        x: 8
        y: 6
        width: button.width - 16
        height: button.height - 12
        // Left out while the picture shows it (see GameLabel).
        text: button.asPicture ? "" : button.text
        font: button.font
        color: button.textColor
        style: Text.Raised
        styleColor: button.raisedColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true

        TTextPicture {
            visible: button.asPicture
            text: button.text
            font: button.font
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textColor: button.textColor
            raisedColor: button.raisedColor
        }
    }
}
