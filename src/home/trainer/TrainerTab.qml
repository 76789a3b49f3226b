// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// The "Tempo Trainer" tab: the settings and start button, or the running view during a run,
// centred and scrolling when short; the bottom bar in its trainer form under it.
Item {
    id: tab
    objectName: "trainerTab"
    required property TrainerView trainer
    required property Transport transport
    required property Meter meter
    required property DialGlow glow
    // For the bottom bar.
    required property PracticeTracker tracker
    required property SoundOptions sound
    required property PresetSlots presets
    // The tab shown.
    property bool current: true

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: Math.max(height, content.implicitHeight + 24)
            boundsBehavior: Flickable.StopAtBounds
            interactive: content.implicitHeight + 24 > height

            Item {
                id: content
                width: Math.min(scroller.width - 32, 560)
                x: (scroller.width - width) / 2
                y: Math.max(12, (scroller.height - implicitHeight) / 2)
                implicitHeight: tab.trainer.running ? active.implicitHeight : settings.implicitHeight

                TrainerSettings {
                    id: settings
                    objectName: "trainerSettings"
                    width: parent.width
                    visible: !tab.trainer.running
                    trainer: tab.trainer
                    onRangeRequested: rangeSheet.open()
                }
                TrainerActiveView {
                    id: active
                    objectName: "trainerActiveView"
                    width: parent.width
                    visible: tab.trainer.running
                    trainer: tab.trainer
                    transport: tab.transport
                    meter: tab.meter
                    glow: tab.glow
                }
            }
        }

        BottomBar {
            Layout.fillWidth: true
            transport: tab.transport
            meter: tab.meter
            trainer: tab.trainer
            tracker: tab.tracker
            sound: tab.sound
            presets: tab.presets
            trainerForm: true
            current: tab.current
        }
    }

    RangePickerSheet {
        id: rangeSheet
        objectName: "rangePicker"
        trainer: tab.trainer
    }
}
