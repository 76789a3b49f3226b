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
    }

    // The stop timer's time left, at the right while it runs.
    Text {
        id: stopTimer
        objectName: "stopTimerText"
        visible: bar.transport.timerSecondsLeft >= 0
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: bar.transport.timerText
        font.family: Theme.digitsFamily
        font.pixelSize: 15
        color: Theme.primary
        Accessible.role: Accessible.StaticText
        Accessible.name: (L10n.tr.a11yTimeLeft ?? "") + " " + text
    }

    Item {
        id: room
        anchors { left: chip.right; right: stopTimer.visible ? stopTimer.left : parent.right; top: parent.top; bottom: parent.bottom }
        anchors.leftMargin: 8
        anchors.rightMargin: 8

        QuickBar {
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
