// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import GameRules

// Keeps a view item's keyboard focus and its control's focus one and the same:
// the control decides, the item follows, and what the player does is reported.
QtObject {
    id: link
    required property Item item
    required property TControl control

    property Connections fromView: Connections {
        target: link.item
        function onActiveFocusChanged() {
            if (link.item.activeFocus)
                link.control.SetFocus()
            else
                link.control.KillFocus()
        }
    }
    property Connections fromControl: Connections {
        target: link.control
        function onFocusedChanged() {
            if (link.control.focused && !link.item.activeFocus)
                link.item.forceActiveFocus()
        }
    }
}
