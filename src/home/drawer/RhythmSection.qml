// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Taktora

// How the beats of a bar are grouped and accented.
FoldingSection {
    id: section
    required property PracticeTools tools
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
}
