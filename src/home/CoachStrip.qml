// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Taktora

// The last hits against the click as lit marks on a row of dim LEDs (centre on the click, left
// early, right late), with the running mean, spread and tightness below.
ColumnLayout {
    id: strip
    required property CoachPart coach
    readonly property int ledCount: 21
    spacing: 6

    Item {
        id: track
        objectName: "coachTrack"
        Layout.fillWidth: true
        implicitHeight: 22

        Row {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: (width - strip.ledCount * 6) / (strip.ledCount - 1)
            Repeater {
                model: strip.ledCount
                Rectangle {
                    required property int index
                    width: 6
                    height: index === (strip.ledCount - 1) / 2 ? 16 : 8
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 3
                    color: index === (strip.ledCount - 1) / 2 ? Theme.primaryDeep : Theme.outlineVariant
                }
            }
        }
        Repeater {
            objectName: "coachMarks"
            model: strip.coach.marks
            Item {
                objectName: "coachMark"
                required property var modelData
                x: modelData.position * (track.width - width)
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                opacity: modelData.level
                // A soft halo behind a lit core, as the dial's LEDs glow.
                Rectangle {
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                    radius: 7
                    color: Theme.primaryDim
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 8
                    height: 8
                    radius: 4
                    color: Theme.primary
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Text {
            text: L10n.tr.coachEarly ?? ""
            font.pixelSize: 11
            color: Theme.textMuted
        }
        Item {
            Layout.fillWidth: true
        }
        Text {
            text: "\u00b150 ms"
            font.pixelSize: 11
            font.family: Theme.digitsFamily
            color: Theme.textMuted
        }
        Item {
            Layout.fillWidth: true
        }
        Text {
            text: L10n.tr.coachLate ?? ""
            font.pixelSize: 11
            color: Theme.textMuted
        }
    }
    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 20
        Figure {
            objectName: "coachMean"
            label: L10n.tr[strip.coach.meanKey] ?? ""
            value: strip.coach.meanText
        }
        Figure {
            objectName: "coachSpread"
            label: L10n.tr.coachSpread ?? ""
            value: strip.coach.spreadText
        }
        Figure {
            objectName: "coachTightness"
            label: L10n.tr.coachTightness ?? ""
            value: strip.coach.tightnessText
        }
    }

    component Figure: Column {
        id: figure
        property string label
        property string value
        spacing: 0
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            objectName: "value"
            text: figure.value
            font.pixelSize: 20
            font.family: Theme.digitsFamily
            color: Theme.primary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: figure.label
            font.pixelSize: 11
            color: Theme.textSecondary
        }
    }
}
