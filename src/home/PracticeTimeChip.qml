// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// Today's session time at the left of the bottom bar. It hops at every half hour of the session
// and opens the statistics panel.
Rectangle {
    id: chip
    objectName: "practiceTimeChip"
    required property PracticeTracker tracker
    // On the tab shown: only that tab's chip opens the panel (the other tab's would show at
    // the window's edge).
    property bool current: true
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: L10n.tr.statsTitle ?? ""
    Accessible.description: chip.tracker.sessionTime
    Accessible.onPressAction: chip.tracker.toggleStatsPanel()
    Keys.onReturnPressed: chip.tracker.toggleStatsPanel()
    Keys.onEnterPressed: chip.tracker.toggleStatsPanel()
    implicitWidth: row.implicitWidth + 20
    implicitHeight: 34
    radius: 10
    color: Theme.surfaceContainerHigh
    border.width: 1
    border.color: Theme.outlineVariant
    transform: Scale {
        origin.x: 0
        origin.y: chip.height
        xScale: chip.tracker.chipScale
        yScale: chip.tracker.chipScale
    }

    FrameAnimation {
        running: chip.tracker.chipBouncing
        onTriggered: chip.tracker.onBounceFrame()
    }

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6
        HomeIcon {
            width: 18
            height: 18
            name: "timer"
            color: Theme.primaryRing
            transform: Translate { y: -chip.tracker.chipIconLift }
        }
        Text {
            objectName: "sessionTime"
            text: chip.tracker.sessionTime
            font.family: Theme.digitsFamily
            font.pixelSize: 14
            color: Theme.textOnSurface
            transform: Translate { y: -chip.tracker.chipTextLift }
        }
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: chip.tracker.toggleStatsPanel()
    }
    FocusRing {
        shown: chip.activeFocus
        controlRadius: chip.radius
    }
    ToolTip.text: L10n.tr.statsTitle ?? ""
    ToolTip.visible: hover.hovered && ToolTip.text.length > 0 && !chip.tracker.statsPanelOpen
    ToolTip.delay: 600

    // The drop-down is made the first time it opens.
    MadeOnDemand {
        id: panelMade
        needed: chip.tracker.statsPanelOpen && chip.current
    }
    Loader {
        active: panelMade.made
        sourceComponent: PracticeStatsPanel {
            parent: chip
            tracker: chip.tracker
            shown: chip.current
        }
    }
}
