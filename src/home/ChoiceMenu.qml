// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// A drop-down list of choices with radio marks; the current one is cyan.
Popup {
    id: menu
    property var items: []
    property int current: -1
    property bool choicesEnabled: true
    property real panelHeight: -1
    signal chosen(int index)

    // The rows are made when the menu first starts to show: the first frame needs none.
    MadeOnDemand {
        id: rows
        needed: menu.visible
    }

    padding: 6
    focus: true
    height: panelHeight > 0 ? panelHeight : Math.min(list.contentHeight + 12, 480)
    background: Rectangle {
        radius: 12
        color: Theme.surfaceContainerHigh
        border.width: 1
        border.color: Theme.outlineVariant
    }

    contentItem: ListView {
        id: list
        objectName: "choiceList"
        clip: true
        model: rows.made ? menu.items : []
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        delegate: ItemDelegate {
            id: entry
            required property int index
            required property string modelData
            readonly property bool isCurrent: index === menu.current
            width: ListView.view.width
            implicitHeight: Math.max(42, label.implicitHeight + 16)
            focusPolicy: Qt.TabFocus
            enabled: menu.choicesEnabled
            Accessible.role: Accessible.RadioButton
            Accessible.name: modelData
            Accessible.onPressAction: clicked()
            Accessible.checkable: true
            Accessible.checked: isCurrent
            onClicked: {
                menu.chosen(index)
                menu.close()
            }
            contentItem: RowLayout {
                spacing: 10
                HomeIcon {
                    width: 20
                    height: 20
                    name: entry.isCurrent ? "radioOn" : "radioOff"
                    color: entry.isCurrent ? Theme.primary : Theme.outlineVariant
                }
                Text {
                    id: label
                    Layout.fillWidth: true
                    text: entry.modelData
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    color: entry.isCurrent ? Theme.primary : Theme.textOnSurface
                    opacity: entry.enabled ? 1 : 0.5
                }
            }
            FocusRing {
                gap: -2
                controlRadius: 6
            }
        }
    }
}
