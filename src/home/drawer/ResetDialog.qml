// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taktora

// Asked before every setting and the presets go back to their defaults; Esc or a click outside
// keeps them.
Dialog {
    id: dialog
    objectName: "resetDialog"
    required property DrawerState options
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
    visible: options.resetAsked
    // Titled only while asked: a title present while the dialog is built makes the header and
    // the wrapped body size each other in a loop.
    title: options.resetAsked ? L10n.tr.resetDefaults ?? "" : ""
    onClosed: options.answerReset(false)
    // The safe answer has the keyboard first.
    onOpened: cancelButton.forceActiveFocus(Qt.TabFocusReason)

    Label {
        width: dialog.availableWidth
        text: L10n.tr.resetConfirmBody ?? ""
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        Button {
            id: cancelButton
            objectName: "resetCancelButton"
            text: L10n.tr.resetConfirmCancel ?? ""
            flat: true
            Accessible.onPressAction: clicked()
            onClicked: dialog.options.answerReset(false)
            FocusRing {
                gap: 0
                controlRadius: 4
            }
        }
        Button {
            objectName: "resetConfirmButton"
            text: L10n.tr.resetConfirmReset ?? ""
            flat: true
            Material.foreground: Theme.error
            Accessible.onPressAction: clicked()
            onClicked: dialog.options.answerReset(true)
            FocusRing {
                gap: 0
                controlRadius: 4
            }
        }
    }
}
