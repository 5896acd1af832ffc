pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import GameRules

// A rotary knob for a dial control. The pointer shows the control's angle
// (0 to the right, counter-clockwise positive); dragging, the arrow keys and
// the wheel turn it, and the control snaps it to its step.
Item {
    id: dial
    required property TArcDial control

    activeFocusOnTab: true
    Accessible.role: Accessible.Dial
    Accessible.name: "dial"

    FocusLink { item: dial; control: dial.control }

    Item {
        id: knob
        width: Math.min(dial.width, dial.height) - 6
        height: width
        anchors.centerIn: parent

        layer.enabled: true
        layer.effect: Glow {
            radius: 6
            samples: 13
            spread: 0.4
            color: Qt.rgba(0, 0, 0, 0.9 * (dial.activeFocus ? 1 : 0.6))
            transparentBorder: true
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
        function turnTo(mouse) {
            const dx = mouse.x - knob.x - knob.width / 2
            const dy = knob.y + knob.height / 2 - mouse.y
            if (dx * dx + dy * dy > 4)
                dial.control.value = Math.atan2(dy, dx) * 180 / Math.PI
        }
        onPressed: (mouse) => { dial.forceActiveFocus(); turnTo(mouse) }
        onPositionChanged: (mouse) => turnTo(mouse)
        onWheel: (wheel) => {
            if (dial.activeFocus)
                dial.control.turn(wheel.angleDelta.y > 0 ? 1 : -1)
            else
                wheel.accepted = false
        }
    }

    // Clockwise, the way the settings grow.
    Keys.onRightPressed: control.turn(-1)
    Keys.onDownPressed: control.turn(-1)
    Keys.onLeftPressed: control.turn(1)
    Keys.onUpPressed: control.turn(1)
}
