// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taktora

// The five preset slots of one kind: load by the slot's text, save over it, or empty it.
Popup {
    id: panel
    focus: true
    required property PresetSlots presets
    required property bool trainer
    readonly property var labels: trainer ? presets.trainerPresetLabels : presets.metroPresetLabels
    readonly property bool locked: presets.locked
    readonly property color errorColor: Theme.error

    Material.theme: Material.Dark
    Material.accent: Theme.primary
    padding: 14
    background: Rectangle {
        radius: 12
        color: Theme.surfaceContainerHigh
        border.width: 1
        border.color: Theme.outlineVariant
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            spacing: 8
            HomeIcon {
                width: 20
                height: 20
                name: "list"
                color: Theme.primary
            }
            Text {
                text: L10n.tr.presetsTitle ?? ""
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.textOnSurface
            }
        }
        Item {
            implicitHeight: 6
        }
        Repeater {
            model: 5
            RowLayout {
                id: row
                required property int index
                readonly property string label: panel.labels[index] ?? ""
                readonly property bool filled: label.length > 0
                objectName: "presetRow" + index
                Layout.fillWidth: true
                spacing: 2

                Text {
                    Layout.preferredWidth: 18
                    text: row.index + 1
                    font.pixelSize: 12
                    color: Theme.outline
                }
                Button {
                    objectName: "presetLoad"
                    Layout.fillWidth: true
                    flat: true
                    focusPolicy: Qt.TabFocus
                    Accessible.name: row.filled ? row.label : (L10n.tr.presetEmpty ?? "")
                    Accessible.onPressAction: clicked()
                    enabled: row.filled && !panel.locked
                    onClicked: panel.trainer ? panel.presets.loadTrainerPreset(row.index)
                                             : panel.presets.loadMetroPreset(row.index)
                    contentItem: Text {
                        objectName: "presetLabel"
                        text: row.filled ? row.label : (L10n.tr.presetEmpty ?? "")
                        font.family: Theme.digitsFamily
                        font.pixelSize: 13
                        font.weight: row.filled ? Font.DemiBold : Font.Normal
                        color: row.filled ? Theme.textOnSurface : Theme.outline
                        opacity: panel.locked ? 0.5 : 1
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        verticalAlignment: Text.AlignVCenter
                    }
                    FocusRing {
                        gap: -1
                        controlRadius: 6
                    }
                }
                SlotButton {
                    objectName: "presetSave"
                    iconName: row.filled ? "saveFilled" : "save"
                    tip: row.filled ? (L10n.tr.presetOverwrite ?? "") : (L10n.tr.presetSaveHere ?? "")
                    enabled: !panel.locked
                    onClicked: panel.trainer ? panel.presets.saveTrainerPreset(row.index)
                                             : panel.presets.saveMetroPreset(row.index)
                }
                SlotButton {
                    objectName: "presetDelete"
                    iconName: "delete"
                    tip: L10n.tr.presetDelete ?? ""
                    enabled: row.filled && !panel.locked
                    onClicked: panel.presets.deletePreset(panel.trainer, row.index)
                }
            }
        }
        Text {
            objectName: "presetsLockedNote"
            visible: panel.locked
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: L10n.tr.optionsLockedInPractice ?? ""
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: panel.errorColor
        }
        // For a few seconds after a slot was emptied or saved over.
        RowLayout {
            objectName: "presetUndoRow"
            visible: panel.presets.undoTextKey.length > 0
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 8
            Text {
                objectName: "presetUndoText"
                Layout.fillWidth: true
                text: L10n.tr[panel.presets.undoTextKey] ?? ""
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Theme.outline
            }
            Button {
                id: undoButton
                objectName: "presetUndo"
                flat: true
                focusPolicy: Qt.TabFocus
                text: L10n.tr.presetUndo ?? ""
                Accessible.name: text
                Accessible.onPressAction: clicked()
                enabled: !panel.locked
                onClicked: panel.presets.undo()
                FocusRing {
                    gap: -2
                    controlRadius: 6
                }
            }
        }
    }

    component SlotButton: ToolButton {
        id: button
        property string iconName
        property string tip
        focusPolicy: Qt.TabFocus
        Accessible.name: tip
        Accessible.onPressAction: clicked()
        implicitWidth: 32
        implicitHeight: 32
        contentItem: Item {
            ControlsIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                name: button.iconName
                color: Theme.textOnSurface
                opacity: button.enabled ? 0.85 : 0.3
            }
        }
        FocusRing {
            gap: 0
            controlRadius: button.width / 2
        }
        // Once pressed, the tip stays away until the pointer leaves: it would cover the rows.
        property bool tipDismissed: false
        onPressed: tipDismissed = true
        onHoveredChanged: tipDismissed = false
        ToolTip.text: tip
        ToolTip.visible: hovered && tip.length > 0 && !tipDismissed
        ToolTip.delay: 600
    }
}
