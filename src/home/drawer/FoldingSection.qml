// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// One folding section of the options drawer: a header that folds and unfolds it (a click, or
// Enter or Space once Tab reached it) and the rows a section file puts inside.
ColumnLayout {
    id: section
    required property DrawerSection fold
    property string title
    default property alias rows: body.data
    objectName: fold.name + "Section"
    Layout.fillWidth: true
    spacing: 6

    Button {
        id: header
        objectName: "sectionHeader"
        Layout.fillWidth: true
        flat: true
        focusPolicy: Qt.TabFocus
        implicitHeight: 44
        leftPadding: 4
        rightPadding: 4
        // This Qt's accessibility has no expanded state: the state is the description.
        Accessible.role: Accessible.Button
        Accessible.name: section.title
        Accessible.description: section.fold.open ? L10n.tr.a11ySectionExpanded ?? ""
                                                   : L10n.tr.a11ySectionCollapsed ?? ""
        Accessible.onPressAction: header.clicked()
        onClicked: section.fold.toggle()
        Keys.onReturnPressed: section.fold.toggle()
        Keys.onEnterPressed: section.fold.toggle()
        background: Rectangle {
            radius: 8
            color: header.down ? Theme.surfaceContainerHigh : "transparent"
        }
        contentItem: RowLayout {
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: section.title
                elide: Text.ElideRight
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.textOnSurface
            }
            ControlsIcon {
                width: 20
                height: 20
                name: "chevron"
                rotation: section.fold.open ? 0 : -90
                color: section.fold.open ? Theme.primary : Theme.outline
            }
        }
        FocusRing {
            gap: 0
            controlRadius: 8
        }
    }

    ColumnLayout {
        id: body
        objectName: "sectionBody"
        visible: section.fold.open
        Layout.fillWidth: true
        Layout.bottomMargin: 8
        spacing: 10
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.outlineVariant
    }
}
