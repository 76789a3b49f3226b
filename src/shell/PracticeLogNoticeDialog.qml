// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taktora

// What happened to the practice log, said once: a damaged file set aside, or saving impossible.
Dialog {
    id: dialog
    objectName: "practiceLogNotice"
    parent: Overlay.overlay
    Material.theme: Material.Dark
    Material.accent: Theme.primary
    Material.background: Theme.surfaceContainerHigh
    Material.foreground: Theme.textOnSurface
    Overlay.modal: Rectangle {
        color: Theme.scrim
    }
    anchors.centerIn: parent
    width: Math.min(460, (parent ? parent.width : 500) - 40)
    modal: true
    closePolicy: Popup.CloseOnEscape
    visible: PracticeLogNotice.open
    // Titled only while open, as the still-there question: the header and the wrapped body
    // would otherwise size each other in a loop while the dialog is built.
    title: PracticeLogNotice.open ? PracticeLogNotice.title : ""
    onClosed: PracticeLogNotice.dismiss()

    Column {
        width: dialog.availableWidth
        spacing: 8

        Label {
            width: parent.width
            text: PracticeLogNotice.body
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "practiceLogNoticeFile"
            width: parent.width
            visible: text !== ""
            text: PracticeLogNotice.fileName
            font.family: "monospace"
            wrapMode: Text.WrapAnywhere
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "practiceLogNoticeOk"
            text: L10n.tr.logNoticeOk ?? ""
            flat: true
            onClicked: dialog.close()
        }
    }
}
