// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Taktora

// The latency calibration: which way and when it was measured, the two ways to measure it,
// what to do while it runs, and why it failed.
ColumnLayout {
    id: measureRow
    required property CoachPart coach
    Layout.fillWidth: true
    spacing: 6
    opacity: enabled ? 1 : 0.38
    Text {
        Layout.fillWidth: true
        text: L10n.tr.coachMeasureTitle ?? ""
        font.pixelSize: 15
        color: Theme.textOnSurface
    }
    Text {
        objectName: "coachCalibration"
        Layout.fillWidth: true
        text: measureRow.coach.calibrationText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Theme.textSecondary
    }
    Text {
        Layout.fillWidth: true
        visible: !measureRow.coach.measuring
        text: L10n.tr.coachMeasureHint ?? ""
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Theme.outline
    }
    Text {
        objectName: "coachMeasureState"
        Layout.fillWidth: true
        visible: text !== ""
        text: L10n.tr[measureRow.coach.measureKey] ?? ""
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: measureRow.coach.measuring ? Theme.primary : Theme.error
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    RowLayout {
        spacing: 8
        ThemeButton {
            objectName: "coachMeasureSpeakers"
            visible: !measureRow.coach.measuring
            text: L10n.tr.coachMeasureSpeakers ?? ""
            Accessible.name: L10n.tr.a11yMeasureSpeakers ?? ""
            onClicked: measureRow.coach.measureLatency(false)
        }
        ThemeButton {
            objectName: "coachMeasureHeadphones"
            visible: !measureRow.coach.measuring
            text: L10n.tr.coachMeasureHeadphones ?? ""
            Accessible.name: L10n.tr.a11yMeasureHeadphones ?? ""
            onClicked: measureRow.coach.measureLatency(true)
        }
        ThemeButton {
            objectName: "coachMeasureCancel"
            visible: measureRow.coach.measuring
            text: L10n.tr.coachMeasureCancel ?? ""
            onClicked: measureRow.coach.cancelMeasuring()
        }
    }
}
