// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// The drop-down under the practice-time chip: this session, today, week, month, daily average
// and streak, with the way to the statistics page.
Popup {
    id: panel
    focus: true
    objectName: "statsPanel"
    required property PracticeTracker tracker
    property bool shown: true
    readonly property Item window: Overlay.overlay
    width: Math.min(280, (window ? window.width : 320) - 40)
    padding: 14
    // Opens above the chip when the room below is short (the chip sits at the bottom).
    y: {
        const below = parent ? parent.mapToItem(window, 0, parent.height).y : 0
        return window && below + implicitHeight + 6 > window.height ? -implicitHeight - 6
                                                                      : parent.height + 6
    }
    visible: tracker.statsPanelOpen && shown
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    onClosed: if (shown) tracker.closeStatsPanel()

    background: Rectangle {
        radius: 12
        color: Theme.surfaceContainerHighest
        border.width: 1
        border.color: Theme.outlineVariant
    }

    contentItem: ColumnLayout {
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            HomeIcon {
                width: 18
                height: 18
                name: "timer"
                color: Theme.primary
            }
            Text {
                Layout.fillWidth: true
                text: L10n.tr.statsTitle ?? ""
                color: Theme.textOnSurface
                font.pixelSize: 15
                font.bold: true
                elide: Text.ElideRight
            }
            AbstractButton {
                id: details
                objectName: "statsDetails"
                focusPolicy: Qt.TabFocus
                Accessible.name: L10n.tr.statsDetail ?? ""
                Accessible.onPressAction: clicked()
                implicitWidth: detailsRow.implicitWidth + 16
                implicitHeight: 28
                onClicked: panel.tracker.openStatsDetails()
                background: Rectangle {
                    radius: 8
                    color: details.down ? Qt.darker(Theme.surfaceContainerHigh, 1.2)
                                        : details.hovered ? Theme.surfaceContainerLow
                                                          : Theme.surfaceContainerHigh
                    border.width: 1
                    border.color: Theme.outlineVariant
                }
                contentItem: Item {
                    RowLayout {
                        id: detailsRow
                        anchors.centerIn: parent
                        spacing: 4
                        ControlsIcon {
                            width: 14
                            height: 14
                            name: "barChart"
                            color: Theme.primary
                        }
                        Text {
                            text: L10n.tr.statsDetail ?? ""
                            color: Theme.primary
                            font.pixelSize: 12
                        }
                    }
                }
            }
        }

        Repeater {
            model: panel.tracker.statsRows
            delegate: RowLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 12
                Text {
                    Layout.fillWidth: true
                    text: modelData.label
                    color: modelData.emphasised ? Theme.textOnSurface : Theme.textSecondary
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
                Text {
                    text: modelData.value
                    font.family: Theme.digitsFamily
                    color: modelData.emphasised ? Theme.primary : Theme.textOnSurface
                    font.pixelSize: 13
                    font.bold: modelData.emphasised
                }
            }
        }

        Text {
            Layout.fillWidth: true
            Layout.topMargin: 2
            text: L10n.tr.statsHint ?? ""
            color: Theme.outline
            font.pixelSize: 11
            wrapMode: Text.Wrap
        }
    }
}
