// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// The trainer tab without a run: duration, range button, smoothness, plan summary, start button.
ColumnLayout {
    id: root
    required property TrainerView trainer
    signal rangeRequested

    spacing: 0

    // The labels' column is as wide as the widest label, so every label keeps its size; a label
    // wider than a third of the row wraps instead.
    readonly property real labelWidth: Math.min(width / 3, Math.max(84, durationMetrics.advanceWidth + 10,
                                                                    smoothnessMetrics.advanceWidth + 10,
                                                                    spreadMetrics.advanceWidth + 10))
    TextMetrics {
        id: durationMetrics
        font.pixelSize: 13
        text: L10n.tr.durationLabel ?? ""
    }
    TextMetrics {
        id: smoothnessMetrics
        font.pixelSize: 13
        text: L10n.tr.smoothnessLabel ?? ""
    }
    TextMetrics {
        id: spreadMetrics
        font.pixelSize: 13
        text: L10n.tr.trainerTightSpread ?? ""
    }

    component LabeledRow: RowLayout {
        id: row
        property string label
        property string valueText
        default property alias slider: sliderBox.data
        Layout.fillWidth: true
        spacing: 0
        Text {
            Layout.preferredWidth: root.labelWidth
            Layout.alignment: Qt.AlignVCenter
            text: row.label
            color: Theme.textOnSurface
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
        Item {
            id: sliderBox
            Layout.fillWidth: true
            Layout.preferredHeight: 40
        }
        Text {
            Layout.preferredWidth: 88
            horizontalAlignment: Text.AlignRight
            objectName: "settingValue"
            text: row.valueText
            font.family: Theme.digitsFamily
            color: Theme.textOnSurface
            font.pixelSize: 13
        }
    }

    LabeledRow {
        label: L10n.tr.durationLabel ?? ""
        valueText: root.trainer.minutesText
        TrackSlider {
            objectName: "durationSlider"
            anchors.fill: parent
            from: 1
            to: 30
            stepSize: 1
            snapMode: Slider.SnapAlways
            value: root.trainer.practiceMinutes
            focusPolicy: Qt.TabFocus
            Accessible.name: L10n.tr.durationLabel ?? ""
            onMoved: root.trainer.setPracticeMinutes(value)
            // A drag breaks the binding; the state's value is shown again on release.
            onPressedChanged: {
                if (pressed)
                    return
                root.trainer.flushSave()
                value = Qt.binding(() => root.trainer.practiceMinutes)
            }
        }
    }

    Item { Layout.preferredHeight: 8 }

    // The range button and its caption.
    Rectangle {
        objectName: "rangeButton"
        activeFocusOnTab: !root.trainer.running
        Accessible.role: Accessible.Button
        Accessible.name: L10n.tr.a11yTempoRange ?? ""
        Accessible.description: rangeText.text
        Accessible.onPressAction: root.rangeRequested()
        Keys.onReturnPressed: root.rangeRequested()
        Keys.onEnterPressed: root.rangeRequested()
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 240
        Layout.preferredHeight: 76
        radius: 14
        color: rangeArea.pressed ? Theme.surfaceContainerHighest : Theme.surfaceContainerHigh
        border.width: 1.5
        border.color: Theme.outlineVariant
        Column {
            anchors.centerIn: parent
            spacing: 2
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                id: rangeText
                objectName: "rangeText"
                text: root.trainer.rangeStart + " - " + root.trainer.rangeEnd
                font.family: Theme.digitsFamily
                color: Theme.primary
                font.pixelSize: 30
                font.bold: true
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "BPM"
                color: Theme.outline
                font.pixelSize: 10
                font.letterSpacing: 2
            }
        }
        MouseArea {
            id: rangeArea
            anchors.fill: parent
            enabled: !root.trainer.running
            onClicked: root.rangeRequested()
        }
        FocusRing {
            shown: parent.activeFocus
            controlRadius: 14
        }
    }
    Text {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 6
        text: (L10n.tr.practiceStartLabel ?? "") + " → " + (L10n.tr.practiceEndLabel ?? "")
        color: Theme.outline
        font.pixelSize: 12
    }

    Item { Layout.preferredHeight: 8 }

    LabeledRow {
        label: L10n.tr.smoothnessLabel ?? ""
        valueText: root.trainer.smoothnessText
        TrackSlider {
            objectName: "smoothnessSlider"
            anchors.fill: parent
            from: 0
            to: 1
            value: root.trainer.smoothness
            focusPolicy: Qt.TabFocus
            Accessible.name: L10n.tr.smoothnessLabel ?? ""
            onMoved: root.trainer.setSmoothness(value)
            onPressedChanged: {
                if (pressed)
                    return
                root.trainer.flushSave()
                value = Qt.binding(() => root.trainer.smoothness)
            }
        }
    }

    Item { Layout.preferredHeight: 4 }

    Text {
        objectName: "planSummary"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: root.trainer.planSummary
        color: Theme.outline
        font.pixelSize: 12
    }

    Item { Layout.preferredHeight: 8 }

    // Advance only when tight: the switch, and the spread a stage must stay under.
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            Layout.fillWidth: true
            text: L10n.tr.trainerAdvanceWhenTight ?? ""
            wrapMode: Text.Wrap
            color: Theme.textOnSurface
            font.pixelSize: 13
        }
        Switch {
            objectName: "tightSwitch"
            focusPolicy: Qt.TabFocus
            Accessible.name: L10n.tr.trainerAdvanceWhenTight ?? ""
            Accessible.onPressAction: clicked()
            // The state decides; the switch only shows it.
            checkable: false
            checked: root.trainer.advanceWhenTight
            onClicked: root.trainer.setAdvanceWhenTight(!root.trainer.advanceWhenTight)
            FocusRing {
                gap: -4
                controlRadius: 14
            }
        }
    }
    LabeledRow {
        visible: root.trainer.advanceWhenTight
        label: L10n.tr.trainerTightSpread ?? ""
        valueText: root.trainer.tightSpreadText
        TrackSlider {
            objectName: "tightSpreadSlider"
            anchors.fill: parent
            from: 5
            to: 50
            stepSize: 1
            snapMode: Slider.SnapAlways
            value: root.trainer.tightSpreadMs
            focusPolicy: Qt.TabFocus
            Accessible.name: L10n.tr.trainerTightSpread ?? ""
            onMoved: root.trainer.setTightSpreadMs(value)
            onPressedChanged: {
                if (pressed)
                    return
                root.trainer.flushSave()
                value = Qt.binding(() => root.trainer.tightSpreadMs)
            }
        }
    }
    Text {
        objectName: "tightNote"
        visible: text !== ""
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: root.trainer.tightNote
        color: Theme.countIn
        font.pixelSize: 12
    }

    Item { Layout.preferredHeight: 18 }

    LedActionButton {
        objectName: "startTraining"
        Layout.alignment: Qt.AlignHCenter
        icon: "play"
        label: L10n.tr.startPractice ?? ""
        onActivated: root.trainer.start()
    }
}
