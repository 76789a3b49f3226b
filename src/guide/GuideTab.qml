// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Taktora

// The guide tab: a scrolling column of cards, at most 560 px wide, centred, 24 px margins.
Flickable {
    id: flick
    objectName: "guideTab"
    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    GuideModel { id: guide }

    Column {
        id: column
        y: 24
        width: Math.min(560, flick.width - 48)
        x: (flick.width - width) / 2
        spacing: 0

        Text {
            width: parent.width
            text: guide.title
            color: Theme.textOnSurface
            font.pixelSize: 24
            font.bold: true
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 4 }
        Text {
            width: parent.width
            text: guide.intro
            color: Theme.outline
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 16 }

        Repeater {
            model: guide.cards
            delegate: Column {
                id: cardColumn
                required property var modelData
                width: column.width
                GuideCard {
                    width: parent.width
                    iconPath: cardColumn.modelData.icon
                    title: cardColumn.modelData.title
                    lines: cardColumn.modelData.lines
                }
                Item { width: 1; height: 16 }
            }
        }
        Item { width: 1; height: 8 }
    }
}
