// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import GameRules
import GameUi

// A rotary knob for a dial control. The pointer shows the control's angle
// (0 to the right, counter-clockwise positive); dragging, the arrow keys and
// the wheel turn it, and the control snaps it to its step.
Item {
    id: dial
    required property TArcDial control

    // What a screen reader says as the dial's value: its label's text.
    property string valueText
    // The dial's settings, counted clockwise from 0 degrees, from 1: the
    // higher, the harder or the longer.
    readonly property int steps: control.settings
    readonly property int position: control.setting
    function turnTo(target: int) { control.step(target - position) }
    // As on a slider, the keys and the wheel stop at the ends; only a drag
    // goes round.
    function increase() { control.step(1) }
    function decrease() { control.step(-1) }

    activeFocusOnTab: true
    // A spin button to a reader, which says it by its text (see access.cpp).
    Accessible.role: Accessible.SpinBox
    // Out of a reader's tree while its screen is hidden or only warming up.
    Accessible.ignored: !visible || !enabled
    Accessible.onIncreaseAction: increase()
    Accessible.onDecreaseAction: decrease()

    FocusLink { item: dial; control: dial.control }
    FocusRing { control: dial; inset: 0; radius: 8 }

    Item {
        id: knob
        width: Math.min(dial.width, dial.height) - 6
        height: width
        anchors.centerIn: parent

        TRectHalo {
            z: -1
            radius: knob.width / 2
            color: Qt.rgba(0, 0, 0, 0.9)
            blur: 6
            spread: 0.4
            // Focus brightens it through the item's opacity: no new drawing.
            opacity: dial.activeFocus ? 1 : 0.6
        }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            border.color: "#3a3f63"
            border.width: 2
            gradient: Gradient {
                GradientStop { position: 0; color: "#ffffff" }
                GradientStop { position: 1; color: "#c9d3f0" }
            }
        }
        Item {
            anchors.fill: parent
            rotation: -dial.control.value
            Behavior on rotation { RotationAnimation { duration: 120; direction: RotationAnimation.Shortest } }
            Rectangle {
                x: parent.width / 2
                y: parent.height / 2 - 2
                width: parent.width / 2 - 4
                height: 4
                radius: 2
                color: "#e0452b"
            }
            Rectangle {
                anchors.centerIn: parent
                width: 8; height: 8; radius: 4
                color: "#3a3f63"
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        // A drag that began while the content turned does not turn the dial,
        // and one that began before ends when it starts to turn.
        property bool taken: false
        function turnTo(mouse) {
            const dx = mouse.x - knob.x - knob.width / 2
            const dy = knob.y + knob.height / 2 - mouse.y
            if (dx * dx + dy * dy > 4)
                dial.control.drag(Math.atan2(dy, dx) * 180 / Math.PI)
        }
        onPressed: (mouse) => {
            taken = dial.control.Press()
            if (taken) {
                dial.forceActiveFocus()
                turnTo(mouse)
            }
        }
        onPositionChanged: (mouse) => { if (taken) turnTo(mouse) }
        onWheel: (wheel) => {
            if (dial.activeFocus && wheel.angleDelta.y > 0)
                dial.increase()
            else if (dial.activeFocus && wheel.angleDelta.y < 0)
                dial.decrease()
            else
                wheel.accepted = false
        }
    }

    // The slider's keys: up and right go towards the harder level and the
    // longer game, a page is one setting (the dial has only a handful).
    Keys.onPressed: (event) => {
        event.accepted = true
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Right || event.key === Qt.Key_PageUp)
            increase()
        else if (event.key === Qt.Key_Down || event.key === Qt.Key_Left
                 || event.key === Qt.Key_PageDown)
            decrease()
        else if (event.key === Qt.Key_Home)
            turnTo(1)
        else if (event.key === Qt.Key_End)
            turnTo(steps)
        else
            event.accepted = false
    }
}
