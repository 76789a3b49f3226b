import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// Tuner, volume, time signature, subdivision and presets.
Row {
    id: bar
    required property HomePageState home
    required property bool trainer
    readonly property color iconGrey: Theme.textMuted
    // A drop-down panel is at most the window's width less 40.
    function panelWidth(preferred) {
        return Math.min(preferred, (bar.Window.window ? bar.Window.window.width : preferred + 40) - 40)
    }
    spacing: 22

    QuickItem {
        objectName: "tunerItem"
        tip: L10n.tr.tunerTitle ?? ""
        locked: bar.home.trainerRunning
        onTap: bar.home.openTuner()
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
        menu: volumePanel
        glyph: Component {
            HomeIcon {
                width: 24
                height: 24
                name: bar.home.sound.masterVolume <= 0.001 ? "speakerMuted" : "speaker"
                color: bar.iconGrey
            }
        }
        VolumePanel {
            id: volumePanel
            objectName: "volumePanel"
            sound: bar.home.sound
            width: bar.panelWidth(320)
            x: (volumeItem.width - width) / 2
            y: -height - 8
        }
    }
    QuickItem {
        id: meterItem
        objectName: "timeSignatureItem"
        tip: L10n.tr.timeSignatureLabel ?? ""
        locked: bar.home.trainerRunning
        menu: meterMenu
        glyph: Component {
            Text {
                text: bar.home.timeSignatureLabel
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
            items: bar.home.timeSignatureItems
            current: bar.home.timeSignature
            choicesEnabled: !bar.home.trainerRunning
            onChosen: index => bar.home.chooseTimeSignature(index)
        }
    }
    QuickItem {
        id: subItem
        objectName: "subdivisionItem"
        tip: L10n.tr.noteValueLabel ?? ""
        locked: bar.home.trainerRunning
        menu: subMenu
        glyph: Component {
            Text {
                text: bar.home.subdivisionSymbol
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
            items: bar.home.subdivisionItems
            current: bar.home.subdivision
            choicesEnabled: !bar.home.trainerRunning
            onChosen: index => bar.home.chooseSubdivision(index)
        }
    }
    QuickItem {
        id: presetsItem
        objectName: "presetsItem"
        tip: L10n.tr.presetsTitle ?? ""
        locked: bar.home.trainerRunning
        menu: presetsPanel
        glyph: Component {
            HomeIcon {
                width: 24
                height: 24
                name: "list"
                color: bar.iconGrey
            }
        }
        PresetsPanel {
            id: presetsPanel
            objectName: "presetsPanel"
            presets: bar.home.presets
            trainer: bar.trainer
            width: bar.panelWidth(300)
            x: Math.min(0, presetsItem.width - width)
            y: -height - 8
        }
    }
}
