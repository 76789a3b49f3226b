// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// The compact window: today's time, the trainer's stage, play/stop, the tempo and the lamps.
// Dragging anywhere moves the window; a right-click, the menu key or the menu button opens its
// menu.
Rectangle {
    id: body
    objectName: "miniBody"
    required property CompactWindow compact
    required property Transport transport
    required property Meter meter
    required property PracticeTracker tracker
    // The stage caption and progress show while it runs.
    required property TrainerView trainer
    // The menu's "Coach" entry shows and flips the coach switch.
    required property CoachPart coach
    color: Theme.surface
    border.width: 1
    border.color: Theme.miniBorder

    DragHandler {
        target: null
        onActiveChanged: if (active) body.compact.startWindowDrag()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => miniMenu.popup(eventPoint.position.x, eventPoint.position.y)
    }
    Shortcut {
        sequences: ["Menu", "Shift+F10"]
        enabled: body.visible
        onActivated: miniMenu.popup(menuButton, 0, menuButton.height)
    }

    Menu {
        id: miniMenu
        objectName: "miniMenu"
        title: L10n.tr.compactMenuName ?? ""
        // The style's list, named for assistive technology (a Popup itself takes no Accessible).
        contentItem: ListView {
            implicitHeight: contentHeight
            model: miniMenu.contentModel
            interactive: false
            clip: true
            currentIndex: miniMenu.currentIndex
            Accessible.role: Accessible.PopupMenu
            Accessible.name: miniMenu.title
        }
        MenuItem {
            objectName: "miniMenuCoach"
            text: L10n.tr.coachTitle ?? ""
            checkable: true
            checked: body.coach.enabled
            onTriggered: body.coach.setEnabled(checked)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 6
        anchors.topMargin: 4
        anchors.bottomMargin: 10
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            HomeIcon {
                Layout.preferredWidth: 14
                Layout.preferredHeight: 14
                name: "timer"
                color: Theme.primaryDeep
            }
            // This session's time, as the main window's chip shows it.
            Text {
                objectName: "miniSessionTime"
                text: body.tracker.sessionTime
                font.family: Theme.digitsFamily
                color: Theme.textMuted
                font.pixelSize: 12
            }
            Text {
                objectName: "miniTrainerCaption"
                Layout.fillWidth: true
                Layout.preferredHeight: 20
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: body.compact.miniTrainerCaption
                font.family: Theme.digitsFamily
                visible: body.trainer.running
                color: body.compact.miniCaptionColor
                font.pixelSize: 12
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 7
            }
            Text {
                objectName: "miniNoSoundOutput"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: body.transport.soundOutputAvailable ? "" : L10n.tr.noSoundOutput
                visible: !body.trainer.running
                color: Theme.amber
                font.pixelSize: 12
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 7
            }
            // The stop timer's time left.
            Text {
                objectName: "miniStopTimer"
                visible: body.transport.timerSecondsLeft >= 0
                text: body.transport.timerText
                font.family: Theme.digitsFamily
                color: Theme.primary
                font.pixelSize: 12
                Accessible.role: Accessible.StaticText
                Accessible.name: (L10n.tr.a11yTimeLeft ?? "") + " " + text
            }
            ToolButton {
                id: menuButton
                objectName: "miniMenuButton"
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                focusPolicy: Qt.TabFocus
                Accessible.role: Accessible.ButtonMenu
                Accessible.name: L10n.tr.compactMenuName ?? ""
                Accessible.onPressAction: clicked()
                onClicked: miniMenu.popup(menuButton, 0, menuButton.height)
                contentItem: Item {
                    HomeIcon {
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        name: "menu"
                        color: Theme.textMuted
                    }
                }
                ToolTip.text: L10n.tr.compactMenuName ?? ""
                ToolTip.visible: hovered && !miniMenu.visible
                ToolTip.delay: 600
                FocusRing {
                    gap: -2
                    controlRadius: 18
                }
            }
            ToolButton {
                objectName: "miniRestoreButton"
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                focusPolicy: Qt.TabFocus
                Accessible.name: L10n.tr.tooltipExitMini ?? ""
                Accessible.onPressAction: clicked()
                onClicked: body.compact.exitMini()
                contentItem: Item {
                    HomeIcon {
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        name: "expand"
                        color: Theme.textMuted
                    }
                }
                ToolTip.text: L10n.tr.tooltipExitMini ?? ""
                ToolTip.visible: hovered
                ToolTip.delay: 600
                FocusRing {
                    gap: -2
                    controlRadius: 18
                }
            }
        }

        Item {
            objectName: "miniTempoRow"
            Layout.fillWidth: true
            Layout.fillHeight: true

            // Wheel over the row steps the tempo; presses pass on to the drag.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                onWheel: wheel => body.compact.onMiniWheel(wheel.angleDelta, wheel.pixelDelta, wheel.phase)
            }

            RowLayout {
                anchors.fill: parent
                spacing: 10

                MiniPlayButton {
                    compact: body.compact
                }
                Item {
                    Layout.preferredWidth: tempo.implicitWidth + 4 + bpmLabel.implicitWidth
                    Layout.preferredHeight: tempo.implicitHeight
                    Text {
                        id: tempo
                        objectName: "miniTempo"
                        text: body.compact.miniTempo
                        font.family: Theme.digitsFamily
                        color: body.compact.miniAccent
                        font.pixelSize: 34
                        font.bold: true
                        TextGlow {
                            z: -1
                            target: tempo
                            glowOpacity: 0.55
                            blur: 12
                        }
                    }
                    Text {
                        id: bpmLabel
                        anchors.left: tempo.right
                        anchors.leftMargin: 4
                        anchors.baseline: tempo.baseline
                        text: "BPM"
                        color: Theme.textMuted
                        font.pixelSize: 11
                    }
                }
                MiniBeatLamps {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    compact: body.compact
                    transport: body.transport
                    meter: body.meter
                }
            }
        }

        Rectangle {
            objectName: "miniTrainerProgress"
            Layout.fillWidth: true
            Layout.rightMargin: 6
            Layout.preferredHeight: 3
            visible: body.trainer.running
            radius: 1.5
            color: Theme.surfaceContainerHighest
            Rectangle {
                width: parent.width * body.compact.miniTrainerProgress
                height: parent.height
                radius: 1.5
                color: Theme.primary
            }
        }
    }
}
