// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// The round start/stop button and the keyboard hint under it.
ColumnLayout {
    id: play
    required property Transport transport
    spacing: 10

    Item {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 72
        implicitHeight: 72

        // The glow: fades out from the rim over the blur radius; stronger while playing.
        RimGlow {
            anchors.centerIn: parent
            width: 72 + 2 * 30
            height: width
            diameter: 72
            blur: play.transport.playing ? 26 : 18
            strength: play.transport.playing ? 0.55 : 0.30
            color: Theme.primary
        }

        RoundButton {
            id: button
            objectName: "playButton"
            anchors.fill: parent
            focusPolicy: Qt.TabFocus
            Accessible.name: play.transport.playing ? (L10n.tr.a11yStop ?? "") : (L10n.tr.a11yPlay ?? "")
            Accessible.onPressAction: clicked()
            flat: true
            onClicked: play.transport.togglePlay()
            FocusRing {
                controlRadius: button.width / 2
            }
            background: Rectangle {
                radius: width / 2
                color: button.down ? Theme.primaryPressed : Theme.surfaceContainerHigh
                border.width: 2
                border.color: play.transport.playing ? Theme.primary : Theme.primaryRingRest
            }
            contentItem: Item {
                HomeIcon {
                    anchors.centerIn: parent
                    width: 34
                    height: 34
                    name: play.transport.playing ? "stop" : "play"
                    color: Theme.primary
                }
            }
        }
    }

    Text {
        objectName: "keyboardHint"
        Layout.alignment: Qt.AlignHCenter
        text: L10n.tr.keyboardHint ?? ""
        font.pixelSize: 12
        color: Theme.textMuted
    }
}
