// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taktora

// Master loudness and the four voices. Every release writes the value at once.
Popup {
    id: panel
    focus: true
    required property SoundOptions sound
    readonly property color errorColor: Theme.error

    Material.theme: Material.Dark
    Material.accent: Theme.primary
    padding: 16
    background: Rectangle {
        radius: 12
        color: Theme.surfaceContainerHigh
        border.width: 1
        border.color: Theme.outlineVariant
    }

    contentItem: ColumnLayout {
        spacing: 4

        RowLayout {
            spacing: 8
            HomeIcon {
                width: 20
                height: 20
                name: "speaker"
                color: Theme.primary
            }
            Text {
                text: L10n.tr.volumeTitle ?? ""
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.textOnSurface
            }
        }
        VolumeRow {
            objectName: "masterRow"
            label: L10n.tr.masterVolume ?? ""
            value: panel.sound.masterVolume
            valueText: panel.sound.masterVolumeText
            emphasize: true
            continuous: true
            onMoved: v => panel.sound.setMasterVolume(v)
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            implicitHeight: 1
            color: Theme.outlineVariant
        }
        Text {
            Layout.fillWidth: true
            text: L10n.tr.volumeTierHint ?? ""
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Theme.outline
        }
        VolumeRow {
            objectName: "accentRow"
            label: L10n.tr.accentBeat ?? ""
            value: panel.sound.volAccent
            valueText: panel.sound.volAccentText
            accent: true
            onMoved: v => panel.sound.setCategoryVolume(0, v)
        }
        VolumeRow {
            objectName: "normalRow"
            label: L10n.tr.normalBeat ?? ""
            value: panel.sound.volNormal
            valueText: panel.sound.volNormalText
            onMoved: v => panel.sound.setCategoryVolume(1, v)
        }
        VolumeRow {
            objectName: "subRow"
            label: L10n.tr.noteValueLabel ?? ""
            value: panel.sound.volSub
            valueText: panel.sound.volSubText
            onMoved: v => panel.sound.setCategoryVolume(2, v)
        }
        VolumeRow {
            objectName: "polyRow"
            label: L10n.tr.polyrhythmLabel ?? ""
            value: panel.sound.volPoly
            valueText: panel.sound.volPolyText
            onMoved: v => panel.sound.setCategoryVolume(3, v)
        }
    }

    component VolumeRow: ColumnLayout {
        id: row
        property string label
        property real value
        property string valueText
        property bool emphasize: false
        property bool accent: false
        property bool continuous: false
        readonly property bool muted: value <= 0.001
        signal moved(real v)
        Layout.fillWidth: true
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            Text {
                Layout.fillWidth: true
                text: row.label
                elide: Text.ElideRight
                font.pixelSize: 14
                font.bold: row.emphasize || row.accent
                color: row.accent ? Theme.primary : Theme.textOnSurface
            }
            Text {
                objectName: "volumeValue"
                text: row.valueText
                font.family: Theme.digitsFamily
                font.pixelSize: 12
                color: row.muted ? panel.errorColor : Theme.outline
            }
        }
        TrackSlider {
            objectName: "volumeSlider"
            Layout.fillWidth: true
            from: 0
            to: 1
            stepSize: row.continuous ? 0 : 0.1
            snapMode: row.continuous ? Slider.NoSnap : Slider.SnapAlways
            readonly property real shown: Math.max(0, Math.min(1, row.value))
            value: shown
            focusPolicy: Qt.TabFocus
            Accessible.name: row.label
            onMoved: row.moved(value)
            // A drag breaks the binding; the state's value is shown again on release.
            onPressedChanged: {
                if (pressed)
                    return
                panel.sound.flushSave()
                value = Qt.binding(() => shown)
            }
        }
    }
}
