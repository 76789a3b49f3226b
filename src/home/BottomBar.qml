// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Taktora

// The strip under the metronome and trainer tabs: practice time at the left, the quick bar
// centred in the rest and scaled down when narrow.
Rectangle {
    id: bar
    required property Transport transport
    required property Meter meter
    required property TrainerView trainer
    required property PracticeTracker tracker
    required property SoundOptions sound
    required property PresetSlots presets
    // Under the trainer tab: the presets panel shows the trainer's presets.
    required property bool trainerForm
    // The strip's tab is the one shown.
    property bool current: true
    implicitHeight: 76
    color: Qt.darker(Theme.surface, 1.18)

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 1
        color: Theme.outlineVariant
    }

    PracticeTimeChip {
        id: chip
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        tracker: bar.tracker
        current: bar.current
    }

    // The stop timer's time left, at the right while it runs, with the timer icon. Its room is
    // kept while it is off, so nothing moves when it starts.
    Item {
        id: stopTimer
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: timerIcon.width + 5 + widest.width
        height: 24
        TextMetrics {
            id: widest
            font: stopTimerText.font
            text: "00:00"
        }
        Row {
            objectName: "stopTimer"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            visible: bar.transport.timerSecondsLeft >= 0
            HomeIcon {
                id: timerIcon
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: "timer"
                color: Theme.primary
            }
            Text {
                id: stopTimerText
                objectName: "stopTimerText"
                anchors.verticalCenter: parent.verticalCenter
                text: bar.transport.timerText
                font.family: Theme.digitsFamily
                font.pixelSize: 15
                color: Theme.primary
                Accessible.role: Accessible.StaticText
                Accessible.name: (L10n.tr.a11yTimeLeft ?? "") + " " + text
            }
        }
    }

    // The quick bar is centred on the whole strip, under the dial, with the same room kept on
    // both sides for the wider of the chip and the stop timer.
    Item {
        id: room
        readonly property real side: Math.max(chip.width, stopTimer.width) + 12 + 8
        anchors { top: parent.top; bottom: parent.bottom; horizontalCenter: parent.horizontalCenter }
        width: Math.max(0, bar.width - 2 * side)

        QuickBar {
            objectName: "quickBar"
            anchors.centerIn: parent
            transport: bar.transport
            meter: bar.meter
            trainer: bar.trainer
            sound: bar.sound
            presets: bar.presets
            trainerForm: bar.trainerForm
            scale: Math.min(1, room.width / implicitWidth)
        }
    }
}
