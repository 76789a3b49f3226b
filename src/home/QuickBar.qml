// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// Tuner, volume, time signature, subdivision and presets.
Row {
    id: bar
    required property Transport transport
    required property Meter meter
    // The tuner, meter and presets are locked while it runs.
    required property TrainerView trainer
    required property SoundOptions sound
    required property PresetSlots presets
    required property bool trainerForm
    readonly property color iconGrey: Theme.textMuted
    // A drop-down panel is at most the window's width less 40.
    function panelWidth(preferred) {
        return Math.min(preferred, (bar.Window.window ? bar.Window.window.width : preferred + 40) - 40)
    }
    spacing: 22

    QuickItem {
        objectName: "tunerItem"
        tip: L10n.tr.tunerTitle ?? ""
        locked: bar.trainer.running
        onTap: bar.transport.openTuner()
        glyph: Component {
            HeadstockIconPainter {
                objectName: "tunerIcon"
                width: 24
                height: 24
            }
        }
    }
    QuickItem {
        id: volumeItem
        objectName: "volumeItem"
        tip: L10n.tr.volumeTitle ?? ""
        glyph: Component {
            HomeIcon {
                width: 24
                height: 24
                name: bar.sound.masterVolume <= 0.001 ? "speakerMuted" : "speaker"
                color: bar.iconGrey
            }
        }
        panel: Component {
            VolumePanel {
                objectName: "volumePanel"
                parent: volumeItem
                sound: bar.sound
                width: bar.panelWidth(320)
                x: (volumeItem.width - width) / 2
                y: -height - 8
            }
        }
    }
    QuickItem {
        id: meterItem
        objectName: "timeSignatureItem"
        tip: L10n.tr.timeSignatureLabel ?? ""
        locked: bar.trainer.running
        menu: meterMenu
        glyph: Component {
            Text {
                text: bar.meter.timeSignatureLabel
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: bar.iconGrey
            }
        }
        ChoiceMenu {
            id: meterMenu
            objectName: "timeSignatureMenu"
            width: bar.panelWidth(320)
            panelHeight: 380
            x: (meterItem.width - width) / 2
            y: -height - 8
            items: bar.meter.timeSignatureItems
            current: bar.meter.timeSignature
            choicesEnabled: !bar.trainer.running
            onChosen: index => bar.meter.chooseTimeSignature(index)
        }
    }
    QuickItem {
        id: subItem
        objectName: "subdivisionItem"
        tip: L10n.tr.noteValueLabel ?? ""
        locked: bar.trainer.running
        menu: subMenu
        glyph: Component {
            Text {
                text: bar.meter.subdivisionSymbol
                font.pixelSize: 24
                color: bar.iconGrey
            }
        }
        ChoiceMenu {
            id: subMenu
            objectName: "subdivisionMenu"
            width: bar.panelWidth(320)
            x: (subItem.width - width) / 2
            y: -height - 8
            items: bar.meter.subdivisionItems
            current: bar.meter.subdivision
            choicesEnabled: !bar.trainer.running
            onChosen: index => bar.meter.chooseSubdivision(index)
        }
    }
    QuickItem {
        id: presetsItem
        objectName: "presetsItem"
        tip: L10n.tr.presetsTitle ?? ""
        locked: bar.trainer.running
        glyph: Component {
            HomeIcon {
                width: 24
                height: 24
                name: "list"
                color: bar.iconGrey
            }
        }
        panel: Component {
            PresetsPanel {
                objectName: "presetsPanel"
                parent: presetsItem
                presets: bar.presets
                trainer: bar.trainerForm
                width: bar.panelWidth(300)
                x: Math.min(0, presetsItem.width - width)
                y: -height - 8
            }
        }
    }
}
