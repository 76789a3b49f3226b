import QtQuick
import QtQuick.Layouts
import Taktora

// The strip under the metronome and trainer tabs: practice time at the left, the quick bar
// centred in the rest and scaled down when narrow.
Rectangle {
    id: bar
    required property HomePageState home
    required property bool trainer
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
        tracker: bar.home.tracker
    }

    Item {
        id: room
        anchors { left: chip.right; right: parent.right; top: parent.top; bottom: parent.bottom }
        anchors.leftMargin: 8
        anchors.rightMargin: 8

        QuickBar {
            anchors.centerIn: parent
            home: bar.home
            trainer: bar.trainer
            scale: Math.min(1, room.width / implicitWidth)
        }
    }
}
