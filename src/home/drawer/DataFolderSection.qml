// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Taktora

// Where the practice and timing logs live: a folder a sync tool can carry to other computers.
FoldingSection {
    id: section
    required property DataFolder folder
    title: L10n.tr.dataFolderTitle ?? ""

    // The desktop's own dialog is asked first; this one shows where there is none.
    Connections {
        target: section.folder
        function onBuiltInDialogRequested() { folderDialog.open() }
    }
    FolderDialog {
        id: folderDialog
        objectName: "dataFolderDialog"
        title: L10n.tr.dataFolderTitle ?? ""
        acceptLabel: L10n.tr.dataFolderChoose ?? ""
        currentFolder: section.folder.folderUrl
        onAccepted: section.folder.chooseFrom(selectedFolder)
    }

    Text {
        Layout.fillWidth: true
        text: L10n.tr.dataFolderSubtitle ?? ""
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Theme.textSecondary
    }
    Text {
        objectName: "dataFolderPath"
        Layout.fillWidth: true
        text: section.folder.text
        wrapMode: Text.WrapAnywhere
        font.pixelSize: 13
        color: Theme.textOnSurface
    }
    Text {
        objectName: "dataFolderRefusal"
        visible: text !== ""
        Layout.fillWidth: true
        text: section.folder.refusal
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Theme.error
    }
    RowLayout {
        spacing: 8
        // The theme's outlined buttons, as elsewhere in the program.
        ThemeButton {
            objectName: "dataFolderChoose"
            enabled: !section.folder.moving
            text: L10n.tr.dataFolderChoose ?? ""
            onClicked: section.folder.choose()
        }
        ThemeButton {
            objectName: "dataFolderUseDefault"
            visible: !section.folder.isDefault
            enabled: !section.folder.moving
            text: L10n.tr.dataFolderUseDefault ?? ""
            onClicked: section.folder.useDefault()
        }
    }
}
