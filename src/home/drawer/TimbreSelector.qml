// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// The click sound of one voice, picked from a list.
ColumnLayout {
    id: selector
    property string label
    property int current
    property var choices
    signal chosen(int index)
    Layout.fillWidth: true
    spacing: 2
    Text {
        text: selector.label
        font.pixelSize: 12
        color: Theme.outline
    }
    ComboBox {
        objectName: "timbreCombo"
        Layout.fillWidth: true
        focusPolicy: Qt.TabFocus
        Accessible.name: selector.label
        model: selector.choices
        currentIndex: selector.current
        // Texts in a new language arrive as a new model, which resets the index.
        onModelChanged: currentIndex = Qt.binding(() => selector.current)
        onActivated: index => {
            selector.chosen(index)
            currentIndex = Qt.binding(() => selector.current)
        }
    }
}
