// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import GameRules
import GameUi

// A big rounded button that glows while the mouse is over it.
Button {
    id: button
    required property TButton control

    text: control.text
    font.family: "Comic Sans MS"
    font.bold: true
    font.pixelSize: 30
    hoverEnabled: true
    // Its text drawn from a picture of itself while the content turns on the
    // software renderer (see TTextPicture).
    property bool asPicture: false
    onPressed: control.Press()
    onClicked: control.Click()
    Accessible.name: text
    // Out of a reader's tree while its screen is hidden or only warming up.
    Accessible.ignored: !visible || !enabled

    FocusLink { item: button; control: button.control }
    FocusRing { control: button; inset: 3; radius: 13 }

    // Return, keypad Enter and Space press the button alike: down while the
    // key is held, one click when it is let go, nothing from its repeats (the
    // style's own Space handling would click again on every repeat).
    property bool keyHeld: false
    down: pressed || keyHeld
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

    // Dark brown letters on a light orange, pressed or not: both fills keep
    // the letters at 4.5 : 1 or more.
    readonly property color textColor: "#3b1606"
    readonly property color raisedColor: "#fff1dc"
    contentItem: Text {
        text: button.text
        font: button.font
        color: button.asPicture ? "transparent" : button.textColor
        style: Text.Raised
        styleColor: button.asPicture ? "transparent" : button.raisedColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter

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
    background: Rectangle {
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
}
