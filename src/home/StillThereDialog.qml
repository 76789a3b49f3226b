// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taktora

// Asked after an hour without activity; any close but its button counts as away.
Dialog {
    id: dialog
    objectName: "stillThereDialog"
    required property PracticeTracker tracker
    parent: Overlay.overlay
    // The overlay sits outside the screen's items, so the theme is given here.
    Material.theme: Material.Dark
    Material.accent: Theme.primary
    Material.background: Theme.surfaceContainerHigh
    Material.foreground: Theme.textOnSurface
    Overlay.modal: Rectangle {
        color: Theme.scrim
    }
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 460) - 40)
    modal: true
    closePolicy: Popup.NoAutoClose
    visible: tracker.askingStillThere
    // Titled only while asked: a title present while the dialog is built makes the header and
    // the wrapped body size each other in a loop.
    title: tracker.askingStillThere ? L10n.tr.idleTitle ?? "" : ""
    onClosed: tracker.answerStillThere(false)

    Label {
        width: dialog.availableWidth
        text: L10n.tr.idleBody ?? ""
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        Button {
            objectName: "stillHereButton"
            text: L10n.tr.idleStay ?? ""
            flat: true
            onClicked: dialog.tracker.answerStillThere(true)
        }
    }
}
