// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Taktora

// One choice of a few, shown as a rounded button; the chosen one is filled.
Button {
    id: chip
    property bool chosen
    flat: true
    focusPolicy: Qt.TabFocus
    implicitHeight: 36
    Accessible.name: text
    Accessible.onPressAction: clicked()
    contentItem: Text {
        text: chip.text
        font.pixelSize: 13
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: chip.chosen ? Theme.surface : Theme.textOnSurface
    }
    background: Rectangle {
        radius: height / 2
        color: chip.chosen ? Theme.primary : "transparent"
        border.width: 1
        border.color: chip.chosen ? Theme.primary : Theme.outlineVariant
    }
    FocusRing {
        controlRadius: chip.height / 2
    }
}
