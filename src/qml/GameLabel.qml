// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import GameRules
import GameUi

// A label in the game's bold rounded font, with an optional soft glow. Given a
// control, it shows that control's text and visibility.
Text {
    id: label
    property TLabel control: null
    property bool glowOn: false
    property color glowColor: "black"
    property real glowOpacity: 0.9
    property color textColor: "#26263a"
    // Drawn from a picture of itself instead of letter by letter, while the
    // content turns on the software renderer (see TTextPicture).
    property bool asPicture: false

    // What it says: its control's text, or one the layout gives it.
    property string caption: control ? control.text : ""
    // Its own letters are left out while the picture shows them: the
    // software renderer fills even transparent letters glyph by glyph under
    // the turn.
    text: asPicture ? "" : caption
    visible: control ? control.visible : true
    font.family: GameFont.family
    font.bold: true
    color: textColor
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
    // Heard as read-only text, never a focus stop (see access.cpp).
    readonly property bool staticText: true
    Accessible.role: Accessible.StaticText
    Accessible.name: caption
    // Out of a reader's tree while its screen is hidden or only warming up.
    Accessible.ignored: !visible || !enabled

    // A halo around the letters, not a blot behind them: a light rim right
    // around the strokes keeps the dark letters readable on every glow colour.
    TTextHalo {
        z: -1
        visible: label.glowOn
        text: label.caption
        font: label.font
        horizontalAlignment: label.horizontalAlignment
        verticalAlignment: label.verticalAlignment
        wrap: label.wrapMode !== Text.NoWrap
        color: Qt.rgba(label.glowColor.r, label.glowColor.g, label.glowColor.b, label.glowOpacity)
        blur: 7
        spread: 0.4
        rimWidth: 2.5
        rimColor: "#ffffff"
    }
    TTextPicture {
        visible: label.asPicture
        text: label.caption
        font: label.font
        horizontalAlignment: label.horizontalAlignment
        verticalAlignment: label.verticalAlignment
        wrap: label.wrapMode !== Text.NoWrap
        textColor: label.textColor
    }
}
