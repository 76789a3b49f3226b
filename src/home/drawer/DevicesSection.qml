// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// The output and input devices, each list headed by the system's default.
FoldingSection {
    id: section
    required property SoundDevicesView devices
    // The drawer is open: the lists are asked for again every few seconds.
    property bool shown: false
    title: L10n.tr.devicesTitle ?? ""

    Binding {
        target: section.devices
        property: "watching"
        value: section.shown && section.fold.open
    }

    Label {
        text: L10n.tr.outputDeviceLabel ?? ""
        color: Theme.textOnSurface
        font.pixelSize: 13
    }
    ComboBox {
        objectName: "outputDeviceSelector"
        Layout.fillWidth: true
        focusPolicy: Qt.TabFocus
        Accessible.name: L10n.tr.outputDeviceLabel ?? ""
        model: section.devices.outputNames
        currentIndex: section.devices.outputIndex
        onActivated: index => {
            section.devices.chooseOutput(index)
            currentIndex = Qt.binding(() => section.devices.outputIndex)
        }
    }
    Text {
        objectName: "outputDeviceNotice"
        visible: text !== ""
        Layout.fillWidth: true
        text: section.devices.notice
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Theme.error
    }
    // The latency in use; a stop for the keyboard, so a screen reader reads it out.
    Label {
        objectName: "outputLatencyLine"
        visible: text !== ""
        Layout.fillWidth: true
        text: section.devices.latency
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Theme.textOnSurface
        activeFocusOnTab: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.focusable: true
        background: Rectangle {
            color: "transparent"
            border.width: parent.activeFocus ? 1 : 0
            border.color: Theme.primary
            radius: 4
        }
    }
    Label {
        text: L10n.tr.inputDeviceLabel ?? ""
        color: Theme.textOnSurface
        font.pixelSize: 13
    }
    ComboBox {
        objectName: "inputDeviceSelector"
        Layout.fillWidth: true
        focusPolicy: Qt.TabFocus
        Accessible.name: L10n.tr.inputDeviceLabel ?? ""
        model: section.devices.inputNames
        currentIndex: section.devices.inputIndex
        onActivated: index => {
            section.devices.chooseInput(index)
            currentIndex = Qt.binding(() => section.devices.inputIndex)
        }
    }
}
