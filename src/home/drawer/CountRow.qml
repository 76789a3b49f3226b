// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Taktora

// A whole number set with − and + buttons.
RowLayout {
    id: countRow
    property string title
    property string valueText
    signal stepped(int step)
    Layout.fillWidth: true
    spacing: 4
    Text {
        Layout.fillWidth: true
        text: countRow.title
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: Theme.textOnSurface
    }
    StepButton {
        objectName: "down"
        iconName: "minus"
        Accessible.name: countRow.title + " −"
        onClicked: countRow.stepped(-1)
    }
    Text {
        objectName: "value"
        Layout.preferredWidth: 64
        horizontalAlignment: Text.AlignHCenter
        text: countRow.valueText
        font.pixelSize: 14
        color: Theme.primary
    }
    StepButton {
        objectName: "up"
        iconName: "plus"
        Accessible.name: countRow.title + " +"
        onClicked: countRow.stepped(1)
    }
}
