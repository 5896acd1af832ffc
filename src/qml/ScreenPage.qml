// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import GameRules

// One screen of the tab control: shown while its tab is the active one. A
// hidden screen is also disabled, so nothing on it keeps the keyboard focus or
// takes a key. The screen's drop shadow is cast by each element on it
// (ScreenShadow and the shadows of the callout panels and pictures), not by a
// layer over the page.
Item {
    required property TTabControl tabs
    required property TTabItem tab

    width: parent.width
    height: parent.height - y
    visible: tabs.activeTab === tab
    enabled: visible
}
