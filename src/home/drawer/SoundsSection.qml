// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import Taktora

// What the clicks sound like: a timbre or a sound file per voice, and the count-in.
FoldingSection {
    id: section
    required property SoundOptions sound
    title: L10n.tr.drawerSectionSounds ?? ""

    TimbreSelector {
        objectName: "accentSound"
        label: L10n.tr.accentBeat ?? ""
        choices: section.sound.accentChoices
        current: section.sound.soundAccent
        onChosen: index => section.sound.setTimbre(0, index)
    }
    TimbreSelector {
        objectName: "normalSound"
        label: L10n.tr.normalBeat ?? ""
        choices: section.sound.normalChoices
        current: section.sound.soundNormal
        onChosen: index => section.sound.setTimbre(1, index)
    }
    TimbreSelector {
        objectName: "subSound"
        label: L10n.tr.noteValueLabel ?? ""
        choices: section.sound.subChoices
        current: section.sound.soundSub
        onChosen: index => section.sound.setTimbre(2, index)
    }
    TimbreSelector {
        objectName: "polySound"
        label: L10n.tr.polyrhythmLabel ?? ""
        choices: section.sound.polyChoices
        current: section.sound.soundPoly
        onChosen: index => section.sound.setTimbre(3, index)
    }
    Text {
        objectName: "soundFileMessage"
        visible: text !== ""
        Layout.fillWidth: true
        text: section.sound.soundFileMessage
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Theme.error
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
    SwitchRow {
        objectName: "countInSwitch"
        title: L10n.tr.countInTitle ?? ""
        subtitle: L10n.tr.countInSubtitle ?? ""
        checked: section.sound.countInEnabled
        onToggled: on => section.sound.setCountInEnabled(on)
    }

    // The desktop's own dialog is asked first; this one shows where there is none.
    Connections {
        target: section.sound
        function onBuiltInSoundFileDialogRequested(voice) {
            soundFileDialog.voice = voice
            soundFileDialog.open()
        }
    }
    FileDialog {
        id: soundFileDialog
        objectName: "soundFileDialog"
        property int voice: 0
        title: section.sound.soundFileDialogTitle
        fileMode: FileDialog.OpenFile
        nameFilters: [section.sound.soundFileFilter]
        onAccepted: section.sound.useSoundFile(voice, selectedFile)
    }
}
