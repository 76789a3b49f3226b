// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Taktora

// One year of practice: the year selector, three summary tiles, the daily chart and the timing
// chart. Pushed above the main screen with a copy of the practice log; closing it stores nothing.
Page {
    id: page
    objectName: "statsPage"
    Accessible.name: L10n.tr.statsTitle ?? ""

    // The copy of the clock's practice-seconds map (wrapSecondsByDay).
    property var secondsByDay
    readonly property alias state: stats

    background: Rectangle { color: Theme.surface }

    StatsPageState {
        id: stats
        secondsByDay: page.secondsByDay
    }

    StackView.onRemoved: stats.close()

    component TimerIcon: Item {
        property color color: Theme.primary
        implicitWidth: 20
        implicitHeight: 20
        Rectangle {
            x: 7; y: 0; width: 6; height: 2; radius: 1
            color: parent.color
        }
        Rectangle {
            x: 2; y: 3; width: 16; height: 16; radius: 8
            color: "transparent"
            border.color: parent.color
            border.width: 2
        }
        Rectangle {
            x: 9; y: 6; width: 2; height: 6; radius: 1
            color: parent.color
        }
    }

    // A tray with an arrow into it: saving the history to a file.
    component ExportIcon: Item {
        property color color: Theme.primary
        implicitWidth: 16
        implicitHeight: 16
        Rectangle { x: 7; y: 1; width: 2; height: 9; color: parent.color }
        Rectangle { x: 3; y: 7; width: 6; height: 2; rotation: 45; antialiasing: true; color: parent.color }
        Rectangle { x: 7; y: 7; width: 6; height: 2; rotation: -45; antialiasing: true; color: parent.color }
        Rectangle { x: 1; y: 14; width: 14; height: 2; color: parent.color }
        Rectangle { x: 1; y: 10; width: 2; height: 5; color: parent.color }
        Rectangle { x: 13; y: 10; width: 2; height: 5; color: parent.color }
    }

    component StatTile: Rectangle {
        property alias label: labelText.text
        property alias value: valueText.text
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 72
        radius: 12
        color: Theme.surfaceContainerHigh
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 10
            spacing: 4
            Text {
                id: labelText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                color: Theme.textSecondary
                font.pixelSize: 12
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 7
                elide: Text.ElideNone
            }
            Text {
                id: valueText
                objectName: "tileValue"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                color: Theme.textOnSurface
                font.pixelSize: 24
                font.bold: true
            }
        }
    }

    // The desktop's own dialog is asked first; this one shows where there is none.
    Connections {
        target: stats
        function onBuiltInExportDialogRequested() { exportDialog.open() }
    }
    FileDialog {
        id: exportDialog
        objectName: "exportDialog"
        fileMode: FileDialog.SaveFile
        defaultSuffix: "csv"
        acceptLabel: L10n.tr.statsExport ?? ""
        nameFilters: ["CSV (*.csv)"]
        currentFolder: stats.exportFolder
        selectedFile: stats.exportFolder + "/" + stats.exportFileName
        onAccepted: stats.exportCsv(selectedFile)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        anchors.topMargin: 8
        width: Math.min(parent.width, 640)
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 640
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            ToolButton {
                objectName: "closeButton"
                text: "\u2039"
                Accessible.name: L10n.tr.a11yBack ?? ""
                Accessible.onPressAction: clicked()
                FocusRing {
                    gap: -2
                    controlRadius: 8
                }
                font.pixelSize: 32
                onClicked: page.StackView.view.pop()
            }
            TimerIcon {}
            Label {
                Layout.fillWidth: true
                text: L10n.tr.statsTitle + " \u00b7 " + L10n.tr.statsDetail
                color: Theme.textOnSurface
                font.pixelSize: 18
                font.bold: true
                elide: Text.ElideRight
            }
            Label {
                objectName: "exportStatus"
                visible: stats.exportState === StatsPageState.Done || stats.exportState === StatsPageState.Failed
                text: stats.exportState === StatsPageState.Done ? (L10n.tr.statsExportDone ?? "") : (L10n.tr.statsExportFailed ?? "")
                color: stats.exportState === StatsPageState.Done ? Theme.primary : Theme.amber
                font.pixelSize: 12
            }
            Button {
                objectName: "exportButton"
                flat: true
                Accessible.name: L10n.tr.statsExport ?? ""
                Accessible.onPressAction: clicked()
                FocusRing {
                    gap: -2
                    controlRadius: 8
                }
                enabled: stats.exportState !== StatsPageState.Exporting
                onClicked: stats.chooseExportFile()
                contentItem: RowLayout {
                    spacing: 6
                    ExportIcon { color: parent.parent.enabled ? Theme.primary : Theme.outline }
                    Label {
                        text: L10n.tr.statsExport ?? ""
                        color: Theme.textOnSurface
                        font.pixelSize: 13
                        visible: text.length > 0
                    }
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 16
            ToolButton {
                objectName: "olderButton"
                text: "\u2039"
                Accessible.name: L10n.tr.a11yPreviousYear ?? ""
                Accessible.onPressAction: clicked()
                FocusRing {
                    gap: -2
                    controlRadius: 8
                }
                font.pixelSize: 30
                enabled: stats.canShowOlder
                onClicked: stats.showOlder()
            }
            Label {
                objectName: "yearLabel"
                text: stats.yearText
                color: Theme.primary
                font.pixelSize: 34
                font.bold: true
            }
            ToolButton {
                objectName: "newerButton"
                text: "\u203a"
                Accessible.name: L10n.tr.a11yNextYear ?? ""
                Accessible.onPressAction: clicked()
                FocusRing {
                    gap: -2
                    controlRadius: 8
                }
                font.pixelSize: 30
                enabled: stats.canShowNewer
                onClicked: stats.showNewer()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 640
            Layout.alignment: Qt.AlignHCenter
            spacing: 10
            StatTile {
                objectName: "yearTotalTile"
                label: L10n.tr.statsYearTotal
                value: stats.yearTotalText
            }
            StatTile {
                objectName: "activeDaysTile"
                label: L10n.tr.statsActiveDays
                value: stats.activeDaysText
            }
            StatTile {
                objectName: "bestDayTile"
                label: L10n.tr.statsBestDay
                value: stats.bestDayText
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: 640
            Layout.alignment: Qt.AlignHCenter
            radius: 14
            color: Theme.surfaceContainerLow
            YearChartPainter {
                objectName: "yearChart"
                anchors.fill: parent
                anchors.margins: 10
                minutes: stats.dailyMinutes
                year: stats.year
            }
        }

        Rectangle {
            objectName: "timingBox"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: 640
            Layout.alignment: Qt.AlignHCenter
            radius: 14
            color: Theme.surfaceContainerLow
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 10
                spacing: 0
                // The title keeps its room; the hint after it gives way first.
                Item {
                    Layout.fillWidth: true
                    implicitHeight: timingTitle.implicitHeight
                    Label {
                        id: timingTitle
                        objectName: "timingTitle"
                        width: Math.min(implicitWidth, parent.width)
                        text: L10n.tr.statsTimingTitle ?? ""
                        color: Theme.textOnSurface
                        font.pixelSize: 13
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Label {
                        anchors.left: timingTitle.right
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        anchors.baseline: timingTitle.baseline
                        text: L10n.tr.statsTimingHint ?? ""
                        color: Theme.textMuted
                        font.pixelSize: 11
                        elide: Text.ElideRight
                    }
                }
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    TimingChartPainter {
                        objectName: "timingChart"
                        anchors.fill: parent
                        visible: stats.timing.status === TimingSpreadView.Shown
                        days: stats.timing.days
                        // One colour per tempo range, slowest first.
                        colors: [Theme.tertiary, Theme.primary, Theme.amber, Theme.error]
                        Accessible.role: Accessible.Chart
                        Accessible.name: L10n.tr.statsTimingTitle ?? ""
                    }
                    Label {
                        objectName: "timingEmptyHint"
                        anchors.fill: parent
                        visible: stats.timing.status === TimingSpreadView.Empty
                        text: L10n.tr.statsTimingEmpty ?? ""
                        color: Theme.textMuted
                        font.pixelSize: 12
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
    }
}
