// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Taktora

// Gap training, random muting and the stop timer.
FoldingSection {
    id: section
    required property PracticeTools tools
    title: L10n.tr.drawerSectionPracticeTools ?? ""

    Text {
        Layout.fillWidth: true
        text: L10n.tr.gapTrainingTitle ?? ""
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: Theme.textOnSurface
    }
    CountRow {
        objectName: "gapOnRow"
        title: L10n.tr.gapPlayBarsLabel ?? ""
        valueText: section.tools.gapOnText
        onStepped: step => section.tools.setGapOnBars(section.tools.gapOnBars + step)
    }
    CountRow {
        objectName: "gapOffRow"
        title: L10n.tr.gapMuteBarsLabel ?? ""
        valueText: section.tools.gapOffText
        onStepped: step => section.tools.setGapOffBars(section.tools.gapOffBars + step)
    }
    CountRow {
        objectName: "randomMuteRow"
        title: L10n.tr.randomMuteLabel ?? ""
        valueText: section.tools.randomMuteText
        onStepped: step => section.tools.setRandomMutePercent(
                       section.tools.randomMutePercent + 5 * step)
    }
    SwitchRow {
        objectName: "lightsOffSwitch"
        title: L10n.tr.lightsOffWhileMutedTitle ?? ""
        subtitle: L10n.tr.lightsOffWhileMutedSubtitle ?? ""
        checked: section.tools.lightsOffWhileMuted
        onToggled: on => section.tools.setLightsOffWhileMuted(on)
    }
    CountRow {
        objectName: "stopTimerRow"
        title: L10n.tr.sessionTimerLabel ?? ""
        valueText: section.tools.timerText
        onStepped: step => section.tools.stepPracticeTimer(step)
    }
}
