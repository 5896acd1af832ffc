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
    // The dial's setting positions, counted clockwise from 0 degrees, from 1.
    readonly property int steps: Math.max(1, Math.round(360 / control.frequency))
    readonly property int position: ((Math.round(-control.value / control.frequency) % steps) + steps) % steps + 1
    function turnTo(target: int) { control.turn(position - Math.max(1, Math.min(steps, target))) }
    // The next setting is clockwise.
    function increase() { control.turn(-1) }
    function decrease() { control.turn(1) }

    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.ignored: !visible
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
        // A drag that began while the content turned does not turn the dial.
        property bool taken: false
        function turnTo(mouse) {
            const dx = mouse.x - knob.x - knob.width / 2
            const dy = knob.y + knob.height / 2 - mouse.y
            if (dx * dx + dy * dy > 4)
                dial.control.value = Math.atan2(dy, dx) * 180 / Math.PI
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
    // A page is one position: the dial has only a handful.
    Keys.onPressed: (event) => {
        event.accepted = true
        if (event.key === Qt.Key_PageDown)
            increase()
        else if (event.key === Qt.Key_PageUp)
            decrease()
        else if (event.key === Qt.Key_Home)
            turnTo(1)
        else if (event.key === Qt.Key_End)
            turnTo(steps)
        else
            event.accepted = false
    }
}
