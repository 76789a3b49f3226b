// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Taktora

// One square quick-bar button: opens its pop-up (or closes it when open), or runs onTap.
AbstractButton {
    id: item
    property string tip
    property bool locked: false
    // The tile's own pop-up, made the first time it opens (the first frame does not need it);
    // a pop-up shared with others is given as `menu` instead.
    property Component panel: null
    property Popup menu: panelLoader.item as Popup
    property Component glyph
    signal tap

    implicitWidth: 52
    implicitHeight: 52
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    Accessible.role: menu || panel ? Accessible.ButtonMenu : Accessible.Button
    Accessible.name: tip
    Accessible.onPressAction: clicked()

    onClicked: {
        if (locked)
            return
        panelMade.needed = panel !== null
        if (menu)
            menu.opened ? menu.close() : menu.open()
        else
            tap()
    }

    MadeOnDemand {
        id: panelMade
    }
    Loader {
        id: panelLoader
        active: panelMade.made
        sourceComponent: item.panel
    }

    // A press on this button must not close its own pop-up, or the click would reopen it.
    Binding {
        target: item.menu
        property: "closePolicy"
        value: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        when: item.menu !== null
    }

    background: Rectangle {
        radius: 14
        color: item.down ? Theme.pressedFilm : Theme.surfaceContainerLow
        border.width: 1.5
        border.color: Theme.outlineVariant
    }
    contentItem: Item {
        Loader {
            anchors.centerIn: parent
            sourceComponent: item.glyph
            opacity: item.locked ? 0.35 : 1.0
        }
        HomeIcon {
            visible: item.locked
            anchors { top: parent.top; right: parent.right; topMargin: -4; rightMargin: -4 }
            width: 13
            height: 13
            name: "lock"
            color: Theme.textMuted
        }
    }

    // The tip gives way to what the tile opens, and stays away until the pointer leaves.
    property bool tipDismissed: false
    onPressed: tipDismissed = true
    onHoveredChanged: tipDismissed = false
    ToolTip.text: tip
    ToolTip.visible: hovered && tip.length > 0 && !tipDismissed && !(menu && menu.visible)
    ToolTip.delay: 600
    FocusRing {
        controlRadius: 14
    }
}
