// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taktora

// The hourly congratulation; closing it changes nothing.
Dialog {
    id: dialog
    objectName: "congratsDialog"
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
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    visible: tracker.congratsOpen
    title: tracker.congratsTitle
    onClosed: tracker.closeCongrats()

    Label {
        width: dialog.availableWidth
        text: dialog.tracker.congratsBody
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        ThemeButton {
            objectName: "keepGoingButton"
            text: L10n.tr.congratsButton ?? ""
            filled: true
            onClicked: dialog.tracker.closeCongrats()
        }
    }
}
