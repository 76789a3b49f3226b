// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Taktora

// What the lights do: the beat flash and where the lights sit against the heard clicks.
FoldingSection {
    id: section
    required property SoundOptions sound
    title: L10n.tr.drawerSectionDisplay ?? ""

    SwitchRow {
        objectName: "lightsOnlySwitch"
        title: L10n.tr.lightsOnlyTitle ?? ""
        subtitle: L10n.tr.lightsOnlySubtitle ?? ""
        checked: section.sound.lightsOnly
        onToggled: on => section.sound.setLightsOnly(on)
    }
    SwitchRow {
        objectName: "flashSwitch"
        title: L10n.tr.flashTitle ?? ""
        subtitle: L10n.tr.flashSubtitle ?? ""
        checked: section.sound.flashEnabled
        onToggled: on => section.sound.setFlashEnabled(on)
    }
    SwitchRow {
        objectName: "flashAccentOnlySwitch"
        Layout.leftMargin: 16
        title: L10n.tr.flashAccentOnlyTitle ?? ""
        subtitle: L10n.tr.flashAccentOnlySubtitle ?? ""
        checked: section.sound.flashAccentOnly
        enabled: section.sound.flashEnabled
        onToggled: on => section.sound.setFlashAccentOnly(on)
    }
    LightOffsetRow {
        objectName: "lightOffsetRow"
        sound: section.sound
    }
}
