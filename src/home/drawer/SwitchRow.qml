// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// A switch with its title and a line saying what it does.
RowLayout {
    id: switchRow
    property string title
    property string subtitle
    property bool checked
    signal toggled(bool on)
    Layout.fillWidth: true
    spacing: 8
    opacity: enabled ? 1 : 0.38
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: switchRow.title
            wrapMode: Text.Wrap
            font.pixelSize: 15
            color: Theme.textOnSurface
        }
        Text {
            Layout.fillWidth: true
            text: switchRow.subtitle
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Theme.outline
        }
    }
    Switch {
        objectName: "switch"
        focusPolicy: Qt.TabFocus
        Accessible.name: switchRow.title
        Accessible.onPressAction: clicked()
        Accessible.description: switchRow.subtitle
        // The state decides; the switch only shows it.
        checkable: false
        checked: switchRow.checked
        onClicked: switchRow.toggled(!switchRow.checked)
        FocusRing {
            gap: -4
            controlRadius: 14
        }
    }
}
