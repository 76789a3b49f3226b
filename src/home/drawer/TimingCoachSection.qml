// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Taktora

// The timing coach: its switch, a missing microphone, the round trip it subtracts and its
// calibration.
FoldingSection {
    id: section
    required property CoachPart coach
    title: L10n.tr.coachTitle ?? ""

    SwitchRow {
        objectName: "coachSwitch"
        title: L10n.tr.coachTitle ?? ""
        subtitle: L10n.tr.coachSubtitle ?? ""
        checked: section.coach.enabled
        onToggled: on => section.coach.setEnabled(on)
    }
    Text {
        objectName: "coachNoInput"
        visible: section.coach.noInput
        Layout.fillWidth: true
        text: L10n.tr.coachNoInput ?? ""
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Theme.error
    }
    CoachLatencyRow {
        objectName: "coachLatencyRow"
        Layout.leftMargin: 16
        coach: section.coach
        enabled: section.coach.enabled
    }
    CoachMeasureRow {
        objectName: "coachMeasureRow"
        Layout.leftMargin: 16
        coach: section.coach
        enabled: section.coach.enabled
    }
}
