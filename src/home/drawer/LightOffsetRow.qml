// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// The lights against the heard clicks: a slider in 10 ms steps with - and + for single steps.
ColumnLayout {
    id: offsetRow
    required property SoundOptions sound
    Layout.fillWidth: true
    spacing: 0
    RowLayout {
        Layout.fillWidth: true
        Text {
            Layout.fillWidth: true
            text: L10n.tr.lightOffsetLabel ?? ""
            elide: Text.ElideRight
            font.pixelSize: 15
            color: Theme.textOnSurface
        }
        Text {
            objectName: "lightOffsetValue"
            text: offsetRow.sound.lightOffsetText
            font.pixelSize: 14
            color: offsetRow.sound.lightOffsetMs !== 0 ? Theme.primary : Theme.outline
        }
    }
    Text {
        objectName: "lightOffsetSubtitle"
        Layout.fillWidth: true
        Layout.topMargin: 2
        text: L10n.tr.lightOffsetSubtitle ?? ""
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Theme.outline
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 0
        StepButton {
            objectName: "lightOffsetDown"
            iconName: "minus"
            Accessible.name: L10n.tr.a11yLightEarlier ?? ""
            onClicked: offsetRow.sound.stepLightOffset(-1)
        }
        Slider {
            id: offsetSlider
            objectName: "lightOffsetSlider"
            Layout.fillWidth: true
            Accessible.name: L10n.tr.lightOffsetLabel ?? ""
            Accessible.description: L10n.tr.lightOffsetSubtitle ?? ""
            from: -offsetRow.sound.lightOffsetMax
            to: offsetRow.sound.lightOffsetMax
            stepSize: offsetRow.sound.lightOffsetStep
            snapMode: Slider.SnapAlways
            value: offsetRow.sound.lightOffsetMs
            focusPolicy: Qt.TabFocus
            // The fill runs from zero to the handle, either way, past a mark at zero.
            background: Item {
                x: offsetSlider.leftPadding + offsetSlider.handle.width / 2
                y: offsetSlider.topPadding + offsetSlider.availableHeight / 2 - height / 2
                implicitWidth: 200
                implicitHeight: 4
                width: offsetSlider.availableWidth - offsetSlider.handle.width
                height: implicitHeight
                Rectangle {
                    anchors.fill: parent
                    radius: 2
                    color: Theme.sliderInactive
                }
                Rectangle {
                    x: Math.min(offsetSlider.visualPosition, 0.5) * parent.width
                    width: Math.abs(offsetSlider.visualPosition - 0.5) * parent.width
                    height: parent.height
                    radius: 2
                    color: Theme.primary
                }
                Rectangle {
                    x: parent.width / 2 - 1
                    y: -4
                    width: 2
                    height: parent.height + 8
                    radius: 1
                    color: Theme.outline
                }
            }
            onMoved: offsetRow.sound.setLightOffset(Math.round(value))
            // A drag breaks the binding; the state's value is shown again on release.
            onPressedChanged: {
                if (pressed)
                    return
                offsetRow.sound.flushSave()
                value = Qt.binding(() => offsetRow.sound.lightOffsetMs)
            }
        }
        StepButton {
            objectName: "lightOffsetUp"
            iconName: "plus"
            Accessible.name: L10n.tr.a11yLightLater ?? ""
            onClicked: offsetRow.sound.stepLightOffset(1)
        }
    }
}

// The round trip subtracted from each hit: the figure in use and where it came from, and the
// manual figure used until the clicks are heard.
