// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// The round trip subtracted from each hit: the figure in use and where it came from, and the
// manual figure used until the clicks are heard.
ColumnLayout {
    id: latencyRow
    required property CoachPart coach
    Layout.fillWidth: true
    spacing: 0
    opacity: enabled ? 1 : 0.38
    RowLayout {
        Layout.fillWidth: true
        Text {
            Layout.fillWidth: true
            text: L10n.tr.coachLatencyLabel ?? ""
            elide: Text.ElideRight
            font.pixelSize: 15
            color: Theme.textOnSurface
        }
        Text {
            objectName: "coachLatencyValue"
            text: latencyRow.coach.latencyText + " \u00b7 " + (L10n.tr[latencyRow.coach.latencySourceKey] ?? "")
            font.pixelSize: 14
            font.family: Theme.digitsFamily
            color: latencyRow.coach.latencyHeard ? Theme.primary : Theme.outline
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 0
        Text {
            Layout.fillWidth: true
            text: L10n.tr.coachManualLabel ?? ""
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Theme.outline
        }
        StepButton {
            objectName: "coachLatencyDown"
            iconName: "minus"
            Accessible.name: L10n.tr.a11yLatencyLess ?? ""
            onClicked: latencyRow.coach.stepManualLatency(-1)
        }
        Text {
            objectName: "coachManualLatency"
            Layout.minimumWidth: 56
            horizontalAlignment: Text.AlignHCenter
            text: latencyRow.coach.manualLatencyText
            font.pixelSize: 14
            font.family: Theme.digitsFamily
            color: Theme.textOnSurface
        }
        StepButton {
            objectName: "coachLatencyUp"
            iconName: "plus"
            Accessible.name: L10n.tr.a11yLatencyMore ?? ""
            onClicked: latencyRow.coach.stepManualLatency(1)
        }
    }
}
