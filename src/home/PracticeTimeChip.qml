import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// Today's session time. The statistics panel and the bounce come with practice tracking.
Rectangle {
    id: chip
    objectName: "practiceTimeChip"
    required property HomePageState home
    implicitWidth: row.implicitWidth + 20
    implicitHeight: 34
    radius: 10
    color: Theme.surfaceContainerHigh
    border.width: 1
    border.color: Theme.outlineVariant

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6
        HomeIcon {
            width: 18
            height: 18
            name: "timer"
            color: Qt.rgba(0.243, 0.906, 0.949, 0.85)
        }
        Text {
            objectName: "sessionTime"
            text: chip.home.sessionTime
            font.pixelSize: 14
            color: Theme.textOnSurface
        }
    }

    HoverHandler {
        id: hover
    }
    ToolTip.text: L10n.tr.statsTitle ?? ""
    ToolTip.visible: hover.hovered && ToolTip.text.length > 0
    ToolTip.delay: 600
}
