// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Taktora

// What the clicks sound like: a timbre per voice, and the count-in.
FoldingSection {
    id: section
    required property SoundOptions sound
    title: L10n.tr.drawerSectionSounds ?? ""

    TimbreSelector {
        objectName: "accentSound"
        label: L10n.tr.accentBeat ?? ""
        choices: section.sound.timbreItems
        current: section.sound.soundAccent
        onChosen: index => section.sound.setTimbre(0, index)
    }
    TimbreSelector {
        objectName: "normalSound"
        label: L10n.tr.normalBeat ?? ""
        choices: section.sound.timbreItems
        current: section.sound.soundNormal
        onChosen: index => section.sound.setTimbre(1, index)
    }
    TimbreSelector {
        objectName: "subSound"
        label: L10n.tr.noteValueLabel ?? ""
        choices: section.sound.timbreItems
        current: section.sound.soundSub
        onChosen: index => section.sound.setTimbre(2, index)
    }
    SwitchRow {
        objectName: "countInSwitch"
        title: L10n.tr.countInTitle ?? ""
        subtitle: L10n.tr.countInSubtitle ?? ""
        checked: section.sound.countInEnabled
        onToggled: on => section.sound.setCountInEnabled(on)
    }
}
