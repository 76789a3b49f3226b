// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Taktora

// How the beats of a bar are grouped and accented, the polyrhythm against them and the swing.
FoldingSection {
    id: section
    required property PracticeTools tools
    required property Meter meter
    title: L10n.tr.drawerSectionRhythm ?? ""

    Text {
        Layout.fillWidth: true
        text: L10n.tr.accentGroupsLabel ?? ""
        font.pixelSize: 15
        color: Theme.textOnSurface
    }
    Flow {
        objectName: "accentGroups"
        Layout.fillWidth: true
        spacing: 6
        ChoiceChip {
            objectName: "accentGroupDefault"
            text: L10n.tr.accentGroupsDefault ?? ""
            chosen: section.tools.defaultLevels
            onClicked: section.tools.resetLevels()
        }
        Repeater {
            model: section.tools.groupingItems
            ChoiceChip {
                required property int index
                required property string modelData
                objectName: "accentGroup" + index
                text: modelData
                chosen: section.tools.groupingIndex === index
                onClicked: section.tools.chooseGrouping(index)
            }
        }
    }
    CountRow {
        objectName: "polyrhythmRow"
        title: L10n.tr.polyrhythmLabel ?? ""
        valueText: section.meter.polyrhythmText
        onStepped: step => section.meter.stepPolyrhythm(step)
    }
    CountRow {
        objectName: "swingRow"
        title: L10n.tr.swingLabel ?? ""
        valueText: section.meter.swingText
        onStepped: step => section.meter.stepSwing(step)
    }
    Flow {
        objectName: "swingPresets"
        Layout.fillWidth: true
        spacing: 6
        ChoiceChip {
            objectName: "swingStraight"
            text: L10n.tr.swingStraight ?? ""
            chosen: section.meter.swingStraight
            onClicked: section.meter.chooseSwingPreset(-1)
        }
        Repeater {
            model: section.meter.swingPresetItems
            ChoiceChip {
                required property int index
                required property string modelData
                objectName: "swingPreset" + index
                text: modelData
                chosen: section.meter.swingPresetIndex === index
                onClicked: section.meter.chooseSwingPreset(index)
            }
        }
    }
    Text {
        objectName: "swingStaysStraight"
        Layout.fillWidth: true
        visible: !section.meter.swingApplies
        text: L10n.tr.swingStaysStraight ?? ""
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: Theme.outline
    }
}
