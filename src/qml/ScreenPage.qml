import QtQuick
import Qt5Compat.GraphicalEffects
import GameRules

// One screen of the tab control: shown while its tab is the active one, with
// the screen's drop shadow under everything on it. A hidden screen is also
// disabled, so nothing on it keeps the keyboard focus or takes a key.
Item {
    required property TTabControl tabs
    required property TTabItem tab

    width: parent.width
    height: parent.height - y
    visible: tabs.activeTab === tab
    enabled: visible

    layer.enabled: visible
    layer.effect: DropShadow {
        horizontalOffset: 3.5
        verticalOffset: 3.5
        radius: 6
        samples: 13
        color: Qt.rgba(0, 0, 0, 0.6)
        transparentBorder: true
    }
}
