import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// The round start/stop button and the keyboard hint under it.
ColumnLayout {
    id: play
    required property HomePageState home
    spacing: 10

    Item {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 72
        implicitHeight: 72

        // The glow: a ring rendered small and stretched, stronger while playing.
        Rectangle {
            anchors.centerIn: parent
            width: 72 + (play.home.isPlaying ? 26 : 18)
            height: width
            radius: width / 2
            color: "transparent"
            border.width: play.home.isPlaying ? 12 : 8
            border.color: Theme.primary
            opacity: play.home.isPlaying ? 0.55 : 0.30
            layer.enabled: true
            layer.smooth: true
            layer.textureSize: Qt.size(24, 24)
        }

        RoundButton {
            id: button
            objectName: "playButton"
            anchors.fill: parent
            focusPolicy: Qt.NoFocus
            flat: true
            onClicked: play.home._togglePlay()
            background: Rectangle {
                radius: width / 2
                color: button.down ? Qt.rgba(0.243, 0.906, 0.949, 0.12) : Theme.surfaceContainerHigh
                border.width: 2
                border.color: Qt.rgba(0.243, 0.906, 0.949, play.home.isPlaying ? 1.0 : 0.8)
            }
            contentItem: Item {
                HomeIcon {
                    anchors.centerIn: parent
                    width: 34
                    height: 34
                    name: play.home.isPlaying ? "stop" : "play"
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
        color: "#8A93A0"
    }
}
