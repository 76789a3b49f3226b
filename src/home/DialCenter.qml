// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Taktora

// The tempo read-out in the middle of the dial; amber and blinking during the count-in.
ColumnLayout {
    id: center
    objectName: "dialCenter"
    required property Transport transport
    required property real dialSize
    readonly property color tint: transport.countingIn ? Theme.countIn : Theme.primary
    spacing: 0

    HomeIcon {
        Layout.alignment: Qt.AlignHCenter
        width: 18
        height: 18
        name: "up"
        color: Theme.primaryDim
    }

    Item {
        id: readout
        objectName: "bpmReadout"
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: digits.implicitWidth
        implicitHeight: digits.implicitHeight
        opacity: center.transport.countingIn && !center.transport.countInBlinkOn ? 0.15 : 1.0
        Behavior on opacity {
            NumberAnimation {
                duration: 50
            }
        }

        Text {
            id: digits
            anchors.centerIn: parent
            objectName: "dialTempo"
            text: center.transport.bpm
            font.family: Theme.digitsFamily
            font.pixelSize: center.dialSize >= 300 ? 56 : 44
            font.bold: true
            color: center.tint
            TextGlow {
                z: -1
                target: digits
                glowOpacity: 0.75
                blur: 18
            }
        }
    }

    Text {
        Layout.alignment: Qt.AlignHCenter
        text: "BPM"
        font.pixelSize: 12
        font.letterSpacing: 3
        color: Theme.textMuted
    }

    HomeIcon {
        Layout.alignment: Qt.AlignHCenter
        width: 18
        height: 18
        name: "down"
        color: Theme.primaryDim
    }
}
