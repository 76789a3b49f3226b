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

        // The accent glow around the circle.
        Rectangle {
            anchors.centerIn: parent
            width: 68 + 22
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 10
            border.color: Theme.primary
            opacity: 0.35
            layer.enabled: true
            layer.smooth: true
            layer.textureSize: Qt.size(20, 20)
        }

        RoundButton {
            id: button
            objectName: "ledActionButton"
            anchors.fill: parent
            focusPolicy: Qt.NoFocus
            flat: true
            onClicked: root.activated()
            background: Rectangle {
                radius: width / 2
                color: button.down ? Qt.rgba(0.243, 0.906, 0.949, 0.12) : "#15181D"
                border.width: 2.5
                border.color: Qt.rgba(0.243, 0.906, 0.949, 0.85)
            }
            contentItem: Item {
                Rectangle {
                    visible: root.icon === "stop"
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    radius: 3
                    color: Theme.primary
                }
                Canvas {
                    visible: root.icon === "play"
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: 2
                    width: 32
                    height: 32
                    onPaint: {
                        const ctx = getContext("2d");
                        ctx.reset();
                        ctx.fillStyle = Theme.primary;
                        ctx.beginPath();
                        ctx.moveTo(8, 5);
                        ctx.lineTo(26, 16);
                        ctx.lineTo(8, 27);
                        ctx.closePath();
                        ctx.fill();
                    }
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
