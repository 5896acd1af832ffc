import QtQuick
import Qt5Compat.GraphicalEffects

// A label in the game's bold rounded font, with an optional soft glow.
Text {
    id: label
    property bool glowOn: false
    property color glowColor: "black"
    property real glowOpacity: 0.9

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
