pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import GameRules

// A label in the game's bold rounded font, with an optional soft glow. Given a
// control, it shows that control's text and visibility.
Text {
    id: label
    property TLabel control: null
    property bool glowOn: false
    property color glowColor: "black"
    property real glowOpacity: 0.9

    text: control ? control.text : ""
    visible: control ? control.visible : true
    font.family: "Comic Sans MS"
    font.bold: true
    color: "#26263a"
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering

    layer.enabled: glowOn && visible
    layer.effect: Glow {
        radius: 8
        samples: 17
        spread: 0.4
        color: Qt.rgba(label.glowColor.r, label.glowColor.g, label.glowColor.b, label.glowOpacity)
        transparentBorder: true
    }
}
