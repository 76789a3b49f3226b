// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// "Reset to defaults", at the drawer's end: it asks first.
Button {
    id: resetButton
    required property DrawerState options
    readonly property color errorColor: Theme.error
    Layout.fillWidth: true
    focusPolicy: Qt.TabFocus
    Accessible.name: L10n.tr.resetDefaults ?? ""
    Accessible.onPressAction: clicked()
    enabled: options.resetAllowed
    onClicked: options.askReset()
    background: Rectangle {
        radius: height / 2
        color: resetButton.down ? Theme.errorPressed : "transparent"
        border.width: 1
        border.color: resetButton.errorColor
        opacity: resetButton.enabled ? 1 : 0.38
    }
    contentItem: Row {
        spacing: 8
        opacity: resetButton.enabled ? 1 : 0.38
        ControlsIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            name: "restart"
            color: resetButton.errorColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.tr.resetDefaults ?? ""
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: resetButton.errorColor
        }
    }
    implicitHeight: 44
    FocusRing {
        controlRadius: resetButton.height / 2
    }
}
