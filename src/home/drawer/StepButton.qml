// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Taktora

// A round − or + button that repeats while held.
RoundButton {
    id: stepButton
    property string iconName
    flat: true
    focusPolicy: Qt.TabFocus
    autoRepeat: true
    implicitWidth: 40
    implicitHeight: 40
    Accessible.onPressAction: clicked()
    contentItem: Item {
        ControlsIcon {
            anchors.centerIn: parent
            width: 18
            height: 18
            name: stepButton.iconName
            color: Theme.textOnSurface
        }
    }
    FocusRing {
        gap: -2
        controlRadius: stepButton.width / 2
    }
}
