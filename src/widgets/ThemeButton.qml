// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Taktora

// The program's text button: `filled` is the main action (dark text on the accent), otherwise
// an outlined button in the accent colour; an optional line icon stands before the text.
Button {
    id: button
    property bool filled: false
    property string iconName
    focusPolicy: Qt.TabFocus
    implicitHeight: 40
    leftPadding: 18
    rightPadding: 18
    Accessible.name: text
    Accessible.onPressAction: clicked()

    background: Rectangle {
        radius: height / 2
        color: button.filled ? (button.down ? Qt.darker(Theme.primary, 1.15) : Theme.primary)
                             : (button.down ? Theme.primaryPressed : "transparent")
        border.width: button.filled ? 0 : 1.5
        border.color: Theme.primary
        opacity: button.enabled ? 1 : 0.4
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            HomeIcon {
                visible: button.iconName.length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: button.iconName
                color: label.color
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: button.filled ? Theme.textOnPrimary : Theme.primary
            }
        }
    }
    FocusRing {
        controlRadius: button.height / 2
    }
}
