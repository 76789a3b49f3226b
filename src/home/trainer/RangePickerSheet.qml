// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// The modal sheet that edits the trainer's tempo range: two number fields and two wheels that
// follow each other. Every change is stored at once.
Popup {
    id: sheet
    required property TrainerView trainer

    modal: true
    dim: true
    focus: true
    parent: Overlay.overlay
    width: parent ? parent.width : 640
    y: parent ? parent.height - height : 0
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // The dark style dims with a light veil; the program's pop-ups darken what they cover.
    Overlay.modal: Rectangle {
        color: Theme.scrim
    }
    onAboutToShow: picker.open()
    onAboutToHide: picker.accept()

    enter: Transition { NumberAnimation { property: "y"; from: sheet.parent ? sheet.parent.height : 0; duration: 200; easing.type: Easing.OutCubic } }

    background: Rectangle {
        color: Theme.surfaceContainerLow
        radius: 18
        // A tap outside the fields takes their focus, which commits them.
        MouseArea {
            anchors.fill: parent
            onPressed: sheet.contentItem.forceActiveFocus()
        }
    }

    RangePicker {
        id: picker
        trainer: sheet.trainer
    }

    component TempoField: TextField {
        id: field
        property bool startField
        Layout.preferredWidth: 78
        horizontalAlignment: Text.AlignHCenter
        maximumLength: 3
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,3}/ }
        inputMethodHints: Qt.ImhDigitsOnly
        color: Theme.primary
        font.pixelSize: 18
    }

    component TempoWheel: Tumbler {
        id: wheel
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.preferredHeight: 220
        model: 381
        visibleItemCount: 5
        wrap: false
        // The style's list glides to an item set from outside (a typed value) at a fixed speed,
        // for seconds across the range; bounded, it settles in a moment.
        Component.onCompleted: {
            for (let i = 0; i < contentItem.children.length; ++i) {
                if (contentItem.children[i].highlightMoveDuration !== undefined)
                    contentItem.children[i].highlightMoveDuration = 200
            }
        }
        delegate: Text {
            required property int index
            text: index + 20
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Theme.primary
            opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2)
            font.pixelSize: 22
        }
        // Thin lines above and below the selected row.
        Repeater {
            model: 2
            Rectangle {
                required property int index
                x: wheel.width * 0.2
                width: wheel.width * 0.6
                height: 1
                color: Theme.outlineVariant
                y: wheel.height / 2 + (index === 0 ? -1 : 1) * wheel.height / wheel.visibleItemCount / 2
            }
        }
    }

    contentItem: ColumnLayout {
        spacing: 10

        // Each label and field stands over its own wheel.
        GridLayout {
            Layout.fillWidth: true
            columns: 3
            columnSpacing: 8
            rowSpacing: 10

            Text {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                horizontalAlignment: Text.AlignHCenter
                text: L10n.tr.practiceStartLabel ?? ""
                color: Theme.outline
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            Item {
                Layout.preferredWidth: arrow.implicitWidth
            }
            Text {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                horizontalAlignment: Text.AlignHCenter
                text: L10n.tr.practiceEndLabel ?? ""
                color: Theme.outline
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }

            TempoField {
                id: startField
                objectName: "startField"
                Accessible.name: L10n.tr.practiceStartLabel ?? ""
                Layout.alignment: Qt.AlignHCenter
                text: picker.startText
                onTextEdited: picker.startText = text
                onAccepted: picker.commitText(true)
                onActiveFocusChanged: picker.startFocused = activeFocus
            }
            Item {
                Layout.preferredWidth: arrow.implicitWidth
            }
            TempoField {
                id: endField
                objectName: "endField"
                Accessible.name: L10n.tr.practiceEndLabel ?? ""
                Layout.alignment: Qt.AlignHCenter
                text: picker.endText
                onTextEdited: picker.endText = text
                onAccepted: picker.commitText(false)
                onActiveFocusChanged: picker.endFocused = activeFocus
            }

            TempoWheel {
                objectName: "startWheel"
                Accessible.name: L10n.tr.practiceStartLabel ?? ""
                currentIndex: picker.startIndex
                onCurrentIndexChanged: picker.onStartWheel(currentIndex)
            }
            Text {
                id: arrow
                text: "→"
                color: Theme.outline
                font.pixelSize: 20
            }
            TempoWheel {
                objectName: "endWheel"
                Accessible.name: L10n.tr.practiceEndLabel ?? ""
                currentIndex: picker.endIndex
                onCurrentIndexChanged: picker.onEndWheel(currentIndex)
            }
        }

        ThemeButton {
            objectName: "okButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 160
            text: L10n.tr.rangeOk ?? ""
            filled: true
            onClicked: sheet.close()
        }
    }
}
