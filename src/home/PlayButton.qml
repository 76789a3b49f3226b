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

        // The glow: fades out from the rim over the blur radius; stronger while playing.
        Canvas {
            id: glow
            readonly property real blur: play.home.isPlaying ? 26 : 18
            readonly property real strength: play.home.isPlaying ? 0.55 : 0.30
            anchors.centerIn: parent
            width: 72 + 2 * 30
            height: width
            onBlurChanged: requestPaint()
            onPaint: {
                const c = getContext("2d")
                c.reset()
                const r = 36, mid = width / 2
                const g = c.createRadialGradient(mid, mid, r - 2, mid, mid, r + blur)
                g.addColorStop(0, Qt.rgba(0.243, 0.906, 0.949, strength))
                g.addColorStop(0.35, Qt.rgba(0.243, 0.906, 0.949, strength * 0.35))
                g.addColorStop(1, Qt.rgba(0.243, 0.906, 0.949, 0))
                c.fillStyle = g
                c.fillRect(0, 0, width, height)
            }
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
