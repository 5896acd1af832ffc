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
    onClicked: control.Click()

    FocusLink { item: button; control: button.control }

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
