// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Window
import GameRules
import GameUi

// The main window's layout. Every rule and all state are in the form; this
// file places the controls and binds them to it. The controls that tests and
// scripts reach carry their form names as objectName, so that these find
// them where the layout puts them (the trace tells their places).
Window {
    id: frmMain
    required property TfrmMain form
    // The window's size on its screen: 797 x 716, or smaller by one factor
    // where that does not fit. It also places the window.
    required property TWindowFit fit

    title: "Quorvel - Tamblik!"
    // A fixed size: the hints follow the fit only, so a resize from outside
    // cannot make them follow it.
    width: fit.width
    height: fit.height
    minimumWidth: fit.width
    maximumWidth: sizedByCompositor ? 16777215 : fit.width
    minimumHeight: fit.height
    maximumHeight: sizedByCompositor ? 16777215 : fit.height
    // A Wayland compositor that does not frame the window may impose
    // maximised or full-screen state, and then checks that the window takes
    // the size it gave (weston ends the connection otherwise). There the
    // window has no upper bound: the game stays at its size, centred on the
    // window's colour, until the state ends (see platform.cpp).
    property bool sizedByCompositor: false
    flags: Qt.Window | Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowSystemMenuHint
           | Qt.WindowMinimizeButtonHint | Qt.WindowCloseButtonHint
    // What shows behind the content while it turns.
    color: "#2d3458"

    readonly property string gameFont: GameFont.family
    // For one frame after the first, the hidden game screen is shown, wholly
    // transparent and out of reach, so that the first turn finds its items,
    // nodes and halo textures made: the menu's first frame waits for none of
    // it, and the turn drops no frame for it. At opacity 0 the renderer skips
    // painting it (at 0.01 the software one blended the whole screen over the
    // menu, a fifth of the start's cost at 2x), while its items still make
    // their nodes.
    property int framesSwapped: 0
    property bool warmingUp: framesSwapped === 1
    onFrameSwapped: if (framesSwapped < 2) framesSwapped++

    // The 3D viewport of a screen flip: shown only while one runs.
    Rectangle {
        id: flip
        anchors.fill: parent
        visible: frmMain.form.viewport !== null
        // qmllint disable
        // (qmllint knows no type for the unsigned ARGB number the viewport holds)
        readonly property int argb: frmMain.form.viewport ? frmMain.form.viewport.color : 0
        // qmllint enable
        color: Qt.rgba(((argb >>> 16) & 255) / 255, ((argb >>> 8) & 255) / 255,
                       (argb & 255) / 255, ((argb >>> 24) & 255) / 255)
    }

    Item {
        id: layMain
        width: 797
        height: 716
        // Centred where the compositor made the window larger than the game.
        x: Math.max(0, Math.round((frmMain.width - width * scale) / 2))
        y: Math.max(0, Math.round((frmMain.height - height * scale) / 2))
        // Drawn smaller when the window is: text, shapes and the drawn glows
        // are made at the size shown, and clicks follow the factor.
        scale: frmMain.fit.scale
        transformOrigin: Item.TopLeft
        // In the 3D layer the content turns about the horizontal axis through
        // the middle, in perspective. It turns where it stands in the item tree:
        // moving it elsewhere would drop the keyboard focus on the way.
        readonly property bool inLayer: frmMain.form.container !== null
                                        && frmMain.form.layMain.host === frmMain.form.container
        // Both renderers draw the items themselves turned, each frame, at the
        // size shown. (The software renderer's own layer, Qt 6.4's, kept the
        // picture it first showed whatever it drew later, so the turn showed
        // the old screen after the switch, and it drew nothing above 1x.)
        // (The turn comes after the scale: its axis is where the scaled middle is.)
        transform: Rotation {
            origin.x: layMain.width * layMain.scale / 2
            origin.y: layMain.height * layMain.scale / 2
            axis { x: 1; y: 0; z: 0 }
            angle: layMain.inLayer ? frmMain.form.container.rotationAngleX : 0
        }
        // The software renderer draws the turn item by item each frame, under
        // its perspective: text as outlines filled glyph by glyph (three
        // quarters of a turn's work at 2x), a gradient pixel by pixel. While
        // it turns there, texts are shown as pictures of themselves, drawn
        // once at the size shown, and the background's gradient as bands.
        readonly property bool softwareTurn: inLayer && GraphicsInfo.api === GraphicsInfo.Software

        // tcMain: the two screens, the strip hidden once the form is created.
        Item {
            id: tcMain
            anchors.fill: parent
            readonly property bool stripShown: frmMain.form.tcMain.tabPosition !== TTabControl.None

            Rectangle {
                id: background
                readonly property color topColor: "#bfe3ff"
                readonly property color bottomColor: "#fff3d6"
                anchors.fill: parent
                visible: !layMain.softwareTurn
                gradient: Gradient {
                    GradientStop { position: 0; color: background.topColor }
                    GradientStop { position: 1; color: background.bottomColor }
                }
            }
            // The same gradient in plain bands while the content turns there
            // (see softwareTurn).
            TGradientBands {
                anchors.fill: parent
                visible: layMain.softwareTurn
                topColor: background.topColor
                bottomColor: background.bottomColor
                // As many as the levels its red runs over, the most of its channels.
                bands: 64
            }

            // The strip exists only while it is shown (never, once the form
            // is created), so it costs nothing and animates nothing.
            Loader {
                id: tabStrip
                active: tcMain.stripShown
                width: parent.width
                // qmllint disable unqualified
                // (the root document cannot be a bound component, which is what
                // would let qmllint see frmMain from inside this one)
                sourceComponent: Row {
                    id: bar
                    readonly property int current: frmMain.form.tcMain.activeTab === frmMain.form.tiGame ? 1 : 0
                    Repeater {
                        model: [frmMain.form.tiMenu.text, frmMain.form.tiGame.text]
                        Rectangle {
                            required property int index
                            required property string modelData
                            width: tabStrip.width / 2
                            height: 40
                            color: index === bar.current ? "#ffffff" : "#e0e0e0"
                            Text {
                                anchors.centerIn: parent
                                text: parent.modelData
                                font.family: frmMain.gameFont; font.bold: true; font.pixelSize: 12
                                color: "#26263a"
                            }
                        }
                    }
                }
                // qmllint enable unqualified
            }

            // tiMenu
            ScreenPage {
                id: tiMenu
                y: tabStrip.active ? tabStrip.height : 0
                tabs: frmMain.form.tcMain
                tab: frmMain.form.tiMenu

                Item {
                    id: imgMain
                    x: 144; y: 256; width: 249; height: 313
                    // Fitted in, with the screens' shadow of the figure.
                    TSvgPicture {
                        source: "qrc:/assets/mascot-menu.svg"
                        color: Qt.rgba(0, 0, 0, 0.6)
                        blur: 6
                        offsetX: 3.54
                        offsetY: 3.54
                    }
                }

                CalloutPanel {
                    id: calloutPanel1
                    x: 56; y: 16; width: 353; height: 209
                    pointerEdge: CalloutPanel.Edge.Bottom
                    pointerOffset: 260

                    GameLabel {
                        asPicture: layMain.softwareTurn
                        id: label1
                        x: 24; y: 8; width: 313; height: 169
                        font.pixelSize: 20
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        caption: "Üdvözöllek! Ha készen állsz, akkor a START gombbal el is kezdheted a játékot. Ne felejtsd el beállítani a megfelelő nehézséget és a játék idejét!"
                    }
                }

                CalloutPanel {
                    id: calloutPanel2
                    x: 432; y: 176; width: 281; height: 281
                    pointerEdge: CalloutPanel.Edge.Left
                    pointerOffset: 150

                    ArcDial {
                        id: adDifficulty
                        objectName: "adDifficulty"
                        x: 73; y: 40; width: 41; height: 49
                        control: frmMain.form.adDifficulty
                        Accessible.name: "Nehézség"
                        valueText: frmMain.form.lbDifficulty.text
                    }
                    DialLabel {
                        asPicture: layMain.softwareTurn
                        id: lbDifficulty
                        objectName: "lbDifficulty"
                        x: 126; y: 48; width: 129; height: 33
                        control: frmMain.form.lbDifficulty
                        glows: [frmMain.form.geDiff1, frmMain.form.geDiff2, frmMain.form.geDiff3, frmMain.form.geDiff4]
                    }
                    ArcDial {
                        id: adLength
                        objectName: "adLength"
                        x: 73; y: 113; width: 41; height: 49
                        control: frmMain.form.adLength
                        Accessible.name: "Játékidő"
                        valueText: frmMain.form.lbLength.text
                    }
                    DialLabel {
                        asPicture: layMain.softwareTurn
                        id: lbLength
                        objectName: "lbLength"
                        x: 126; y: 121; width: 129; height: 33
                        control: frmMain.form.lbLength
                        glows: [frmMain.form.geLength1, frmMain.form.geLength2, frmMain.form.geLength3, frmMain.form.geLength4]
                    }
                    GameButton {
                        asPicture: layMain.softwareTurn
                        id: btnStart
                        objectName: "btnStart"
                        x: 57; y: 190; width: 185; height: 57
                        control: frmMain.form.btnStart
                    }
                }
            }

            // tiGame
            ScreenPage {
                id: tiGame
                y: tabStrip.active ? tabStrip.height : 0
                tabs: frmMain.form.tcMain
                tab: frmMain.form.tiGame
                // While warming up its items are made but not painted, and out of reach.
                readonly property bool shown: tabs.activeTab === tab
                visible: shown || frmMain.warmingUp
                opacity: shown ? 1 : 0
                enabled: shown

                Item {
                    id: image1
                    x: 16; y: 80; width: 145; height: 201
                    TSvgPicture {
                        source: "qrc:/assets/mascot-game.svg"
                        color: Qt.rgba(0, 0, 0, 0.6)
                        blur: 6
                        offsetX: 3.54
                        offsetY: 3.54
                    }
                }

                CalloutPanel {
                    id: calloutPanel3
                    x: 56; y: 8; width: 281; height: 77
                    pointerEdge: CalloutPanel.Edge.Bottom
                    pointerOffset: 20

                    GameLabel {
                        asPicture: layMain.softwareTurn
                        id: lbTimeText
                        x: 24; y: 1; width: 177; height: 32
                        font.pixelSize: 16
                        control: frmMain.form.lbTimeText
                    }
                    GameLabel {
                        asPicture: layMain.softwareTurn
                        id: lbLifeText
                        x: 24; y: 24; width: 185; height: 32
                        font.pixelSize: 16
                        control: frmMain.form.lbLifeText
                    }
                    GameLabel {
                        asPicture: layMain.softwareTurn
                        id: lbLife
                        x: 202; y: 25; width: 57; height: 32
                        font.pixelSize: 16
                        horizontalAlignment: Text.AlignRight
                        control: frmMain.form.lbLife
                    }
                    GameLabel {
                        asPicture: layMain.softwareTurn
                        id: lbTime
                        x: 202; y: 1; width: 57; height: 32
                        font.pixelSize: 16
                        horizontalAlignment: Text.AlignRight
                        control: frmMain.form.lbTime
                    }
                    GameLabel {
                        asPicture: layMain.softwareTurn
                        id: lbStatus
                        x: 8; y: 8; width: 265; height: 41
                        font.pixelSize: 20
                        horizontalAlignment: Text.AlignHCenter
                        control: frmMain.form.lbStatus
                    }
                }

                // pnlGame: the 6 x 6 board.
                RoundedPanel {
                    id: pnlGame
                    objectName: "pnlGame"
                    x: 184; y: 80; width: 600; height: 600
                    radius: 6
                    inPieces: layMain.softwareTurn
                    // The light cells' colour, under the tinted ones too: under a
                    // turn their edges are smoothed, and what lies under them
                    // shows faintly there.
                    color: "#fdfcf7"
                    borderColor: "#3a3f63"
                    borderWidth: 2

                    ScreenShadow { radius: pnlGame.radius }

                    Grid {
                        anchors.fill: parent
                        anchors.margins: 2
                        columns: 6
                        Repeater {
                            model: 36
                            Rectangle {
                                required property int index
                                width: 596 / 6
                                height: 596 / 6
                                // The light cells are the panel showing through
                                // (a transparent Rectangle draws nothing).
                                color: (index + Math.floor(index / 6)) % 2 ? "#f1f4fb" : "transparent"
                            }
                        }
                    }

                    WordBox {
                        id: edRed
                        objectName: "edRed"
                        control: frmMain.form.edRed
                        glowColor: "red"
                        cue: ColourCue.Kind.Red
                        Accessible.name: "piros"
                        wants: "ide a piros szót írd"
                    }
                    WordBox {
                        id: edGreen
                        objectName: "edGreen"
                        control: frmMain.form.edGreen
                        glowColor: "green"
                        cue: ColourCue.Kind.Green
                        Accessible.name: "zöld"
                        wants: "ide a zöld szót írd"
                    }
                    WordBox {
                        id: edBlue
                        objectName: "edBlue"
                        control: frmMain.form.edBlue
                        glowColor: "blue"
                        cue: ColourCue.Kind.Blue
                        Accessible.name: "kék"
                        wants: "ide a kék szót írd"
                    }
                }

                // Panel2: the words to type. Their glows are not drawn while
                // the screen warms up: the switch clears the words and the
                // game's start sets them, so a glow of the first text would
                // never be seen.
                RoundedPanel {
                    id: panel2
                    x: 455; y: 8; width: 329; height: 58
                    radius: 10
                    inPieces: layMain.softwareTurn
                    color: "#ffffff"
                    borderColor: "#3a3f63"
                    borderWidth: 2

                    ScreenShadow { radius: panel2.radius }

                    GameLabel {
                        asPicture: layMain.softwareTurn
                        id: lbRed
                        x: 11; y: 14; width: 99; height: 31
                        font.pixelSize: 16
                        horizontalAlignment: Text.AlignHCenter
                        control: frmMain.form.lbRed
                        Accessible.description: "piros szó"
                        glowOn: !frmMain.warmingUp
                        glowColor: "red"

                        ColourCue { kind: ColourCue.Kind.Red; beside: lbRed }
                    }
                    GameLabel {
                        asPicture: layMain.softwareTurn
                        id: lbGreen
                        x: 115; y: 14; width: 99; height: 31
                        font.pixelSize: 16
                        horizontalAlignment: Text.AlignHCenter
                        control: frmMain.form.lbGreen
                        Accessible.description: "zöld szó"
                        glowOn: !frmMain.warmingUp
                        glowColor: "green"

                        ColourCue { kind: ColourCue.Kind.Green; beside: lbGreen }
                    }
                    GameLabel {
                        asPicture: layMain.softwareTurn
                        id: lbBlue
                        x: 219; y: 14; width: 99; height: 31
                        font.pixelSize: 16
                        horizontalAlignment: Text.AlignHCenter
                        control: frmMain.form.lbBlue
                        Accessible.description: "kék szó"
                        glowOn: !frmMain.warmingUp
                        glowColor: "blue"

                        ColourCue { kind: ColourCue.Kind.Blue; beside: lbBlue }
                    }
                }

                // Panel3: the way out.
                RoundedPanel {
                    id: panel3
                    x: 16; y: 360; width: 145; height: 161
                    radius: 10
                    inPieces: layMain.softwareTurn
                    color: "#ffffff"
                    borderColor: "#3a3f63"
                    borderWidth: 2

                    ScreenShadow { radius: panel3.radius }

                    GameButton {
                        asPicture: layMain.softwareTurn
                        id: btnEnd
                        objectName: "btnEnd"
                        x: 22; y: 47; width: 105; height: 65
                        control: frmMain.form.btnEnd
                    }
                }

                // The debug memo exists only while it is shown: hidden, it
                // would cost the start its text layout.
                Loader {
                    id: memDebug
                    x: 16; y: 536; width: 153; height: 129
                    active: frmMain.form.memDebug.visible
                    // qmllint disable unqualified
                    // (as the tab strip's: the component cannot see frmMain for qmllint)
                    sourceComponent: Rectangle {
                        color: "#ffffff"
                        border.color: "#8a8fb0"
                        TextEdit {
                            anchors.fill: parent
                            anchors.margins: 6
                            readOnly: true
                            activeFocusOnTab: false
                            wrapMode: TextEdit.Wrap
                            clip: true
                            font.family: "Courier New"
                            text: frmMain.form.memDebug.text
                        }
                    }
                    // qmllint enable unqualified
                }
            }
        }
    }
}
