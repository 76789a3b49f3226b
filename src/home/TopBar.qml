// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taktora

// The tabs and the window buttons.
RowLayout {
    id: bar
    required property CompactWindow compact
    property alias currentIndex: tabs.currentIndex
    signal optionsRequested
    spacing: 0
    height: 48

    TabBar {
        id: tabs
        objectName: "tabBar"
        Layout.fillWidth: true
        focusPolicy: Qt.NoFocus
        background: Rectangle {
            color: Theme.surface
            Rectangle {
                objectName: "tabDivider"
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.tabDivider
            }
        }

        Repeater {
            model: [L10n.tr.tabMetronome, L10n.tr.tabPractice, L10n.tr.tabHelp]
            TabButton {
                required property string modelData
                text: modelData
                focusPolicy: Qt.TabFocus
                font.capitalization: Font.MixedCase
                font.pixelSize: 15
                // A screen reader's press selects the tab, as a click does.
                Accessible.onPressAction: TabBar.tabBar.setCurrentIndex(TabBar.index)
                // Long names shrink to fit their tab.
                contentItem: Text {
                    text: parent.text
                    font: parent.font
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 9
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideNone
                    color: parent.checked ? Theme.primary : Theme.tabUnselected
                }
                FocusRing {
                    gap: -3
                    controlRadius: 6
                }
            }
        }
    }

    // The compact and pin buttons drive the window; the menu opens the options.
    WindowButton {
        objectName: "miniButton"
        iconName: "pip"
        onClicked: bar.compact.enterMini()
        tip: L10n.tr.tooltipMiniWindow ?? ""
    }
    WindowButton {
        objectName: "pinButton"
        iconName: "pin"
        tip: L10n.tr.tooltipAlwaysOnTop ?? ""
        on: bar.compact.alwaysOnTop
        onClicked: bar.compact.toggleAlwaysOnTop()
    }
    WindowButton {
        objectName: "menuButton"
        iconName: "menu"
        tip: L10n.tr.optionsTitle ?? ""
        onClicked: bar.optionsRequested()
    }

    component WindowButton: ToolButton {
        id: button
        property string iconName
        property string tip
        property bool on: false
        focusPolicy: Qt.TabFocus
        Accessible.name: tip
        Accessible.onPressAction: clicked()
        Layout.preferredWidth: 44
        Layout.preferredHeight: 44
        contentItem: Item {
            HomeIcon {
                anchors.centerIn: parent
                width: 22
                height: 22
                name: button.iconName
                filled: button.on
                color: button.on ? Theme.primary : Theme.textMuted
            }
        }
        // Once pressed, the tip stays away until the pointer leaves: it would cover what opens.
        property bool tipDismissed: false
        onPressed: tipDismissed = true
        onHoveredChanged: tipDismissed = false
        ToolTip.text: tip
        ToolTip.visible: hovered && tip.length > 0 && !tipDismissed
        ToolTip.delay: 600
        FocusRing {
            gap: -2
            controlRadius: button.width / 2
        }
    }
}
