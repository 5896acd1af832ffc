// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import GameRules
import GameUi

// A tilted word box on the board. It takes the keyboard only when armed by a
// click; its glow fades with it. A plain text input with a background of its
// own: all a box needs, without Qt Quick Controls' types and styles.
TextInput {
    id: box
    required property TEdit control
    required property color glowColor
    // The shape of the box's colour, left of its text.
    required property int cue
    // What a reader hears the box wants.
    required property string wants

    x: control.x
    y: control.y
    width: control.width
    height: control.height
    rotation: control.rotationAngle
    opacity: control.opacity
    visible: control.visible

    text: control.text
    onTextEdited: control.text = text
    maximumLength: control.maxLength
    // A box placed anew starts with no undo history. Only a change of text
    // drops TextInput's history (assigning the text it already has keeps it),
    // so the text is changed once and bound again.
    Connections {
        target: box.control
        function onUndoCleared() {
            box.text = box.control.text + "\u0001"
            box.text = Qt.binding(() => box.control.text)
        }
    }
    font.family: GameFont.family
    font.bold: true
    font.pixelSize: 13
    color: "#1d1d2e"
    leftPadding: 17
    rightPadding: 4
    topPadding: 0
    bottomPadding: 0
    // From the left, after the shape: what is typed grows to the right, so a
    // click on the empty part of the box puts the caret after it, where the
    // player goes on typing.
    horizontalAlignment: TextInput.AlignLeft
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: false
    // A press alone does not arm the box: the click does, through the control.
    // The handler only watches (a passive grab), so the press still reaches
    // the input, which puts the caret where it falls.
    activeFocusOnPress: false
    TapHandler {
        onPressedChanged: {
            if (pressed)
                box.control.Press()
            else
                box.control.Click()
        }
    }

    // Tab never stops on a box (the focus guard would send it straight on to
    // VÉGE, and a reader would hear it bounce): a box is reached by a click.
    activeFocusOnTab: false
    Accessible.role: Accessible.EditableText
    // The box says whose word it wants.
    Accessible.description: wants
    // A screen reader's press is the player's click.
    Accessible.onPressAction: control.Click()
    // Out of a reader's tree while its screen is hidden or only warming up.
    Accessible.ignored: !visible || !enabled

    FocusLink { item: box; control: box.control }
    FocusRing { control: box; inset: 0; radius: 5 }
    // Kept upright, so that the shape looks the same as beside the word.
    ColourCue { kind: box.cue; size: 12; rotation: -box.rotation }

    // Under the text, as a field's background is.
    Rectangle {
        z: -1
        anchors.fill: parent
        radius: 5
        color: "#ffffff"
        border.width: box.activeFocus ? 2 : 1
        border.color: box.activeFocus ? Qt.darker(box.glowColor, 1.3) : "#8a8fb0"

        // Drawn once; the box's opacity fades it.
        TRectHalo {
            z: -1
            radius: 5
            color: Qt.rgba(box.glowColor.r, box.glowColor.g, box.glowColor.b, 0.9)
            blur: 8
            spread: 0.4
        }
    }
}
