// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Taktora

// The round start/stop button of the trainer with its caption.
Column {
    id: root
    property string icon: "play" // "play" or "stop"
    property string label
    signal activated

    spacing: 8

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 68
        height: 68

        // The accent glow around the circle: 35 % opacity, spread 1, blur 20, dithered.
        RimGlow {
            objectName: "actionGlow"
            anchors.centerIn: parent
            width: 68 + 2 * (spread + blur)
            height: width
            diameter: 68
            spread: 1
            blur: 20
            strength: 0.35
            color: Theme.primary
        }

        RoundButton {
            id: button
            objectName: "ledActionButton"
            anchors.fill: parent
            focusPolicy: Qt.TabFocus
            Accessible.name: root.label
            Accessible.onPressAction: clicked()
            flat: true
            onClicked: root.activated()
            FocusRing {
                controlRadius: button.width / 2
            }
            background: Rectangle {
                radius: width / 2
                color: button.down ? Theme.primaryPressed : Theme.actionButtonFace
                border.width: 2.5
                border.color: Theme.primaryRing
            }
            contentItem: Item {
                HomeIcon {
                    objectName: "actionIcon"
                    anchors.centerIn: parent
                    width: 32
                    height: 32
                    name: root.icon
                    color: Theme.primary
                }
            }
        }
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.label
        font.pixelSize: 11
        color: Theme.outline
    }
}
