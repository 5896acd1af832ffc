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
    onPressed: control.Press()
    onClicked: control.Click()
    Accessible.name: text
    Accessible.ignored: !visible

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

    contentItem: Text {
        text: button.text
        font: button.font
        color: "#ffffff"
        style: Text.Raised
        styleColor: "#7a2a12"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 16
        border.width: button.activeFocus ? 3 : 2
        border.color: button.activeFocus ? "#26263a" : "#7a2a12"
        gradient: Gradient {
            GradientStop { position: 0; color: button.down ? "#e0602f" : "#ffb04a" }
            GradientStop { position: 1; color: button.down ? "#c43c18" : "#f06a2a" }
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
