// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Shapes
import Taktora

// One guide card: icon and title, then bulleted lines.
Rectangle {
    id: card
    property string iconPath
    property string title
    property var lines: []

    radius: 12
    color: Theme.cardFill
    implicitHeight: body.implicitHeight + 32

    Column {
        id: body
        x: 16
        y: 16
        width: card.width - 32

        Row {
            spacing: 8
            Shape {
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                ShapePath {
                    scale: Qt.size(20 / 24, 20 / 24)
                    fillColor: Theme.primary
                    strokeColor: "transparent"
                    fillRule: ShapePath.OddEvenFill
                    PathSvg { path: card.iconPath }
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: body.width - 28
                text: card.title
                color: Theme.textOnSurface
                font.pixelSize: 15
                font.bold: true
                wrapMode: Text.Wrap
            }
        }
        Item { width: 1; height: 10 }
        Repeater {
            model: card.lines
            delegate: Item {
                id: line
                required property var modelData
                width: body.width
                height: lineText.implicitHeight + 6
                Rectangle {
                    y: 6
                    width: 5
                    height: 5
                    radius: 2.5
                    color: Theme.outline
                }
                Text {
                    id: lineText
                    x: 13
                    width: parent.width - 13
                    text: line.modelData.text
                    textFormat: line.modelData.rich ? Text.StyledText : Text.PlainText
                    color: Theme.textOnSurface
                    font.pixelSize: 13
                    lineHeight: 1.45
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
