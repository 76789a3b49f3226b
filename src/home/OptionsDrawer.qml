// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taktora

// The options, in folding sections (one file each under drawer/, each given only the part it
// shows), with the reset at the end. A new section is a name in the C++ list of sections, its
// file and one line here. During a trainer run only the reset is disabled.
Drawer {
    id: drawer
    focus: true
    required property SoundOptions sound
    required property PracticeTools tools
    required property Meter meter
    required property CoachPart coach
    required property TrainerView trainer
    required property DrawerState options
    required property SoundDevicesView devices
    required property DataFolder dataFolder

    Material.theme: Material.Dark
    Material.accent: Theme.primary
    edge: Qt.RightEdge
    width: Math.min(parent ? parent.width * 0.86 : 400, 400)
    height: parent ? parent.height : 600
    background: Rectangle {
        color: Theme.surfaceContainerLow
    }

    // The contents are made when the drawer first starts to show, by a button or an edge swipe:
    // the first frame does not need them.
    MadeOnDemand {
        id: contents
        needed: drawer.visible
    }

    Loader {
        objectName: "optionsContents"
        anchors.fill: parent
        active: contents.made
        sourceComponent: Flickable {
            id: scroller
            objectName: "optionsScroller"
            contentHeight: column.implicitHeight + 40
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollIndicator.vertical: ScrollIndicator {}

            // A control Tab reaches is scrolled into sight.
            Connections {
                target: scroller.Window.window
                function onActiveFocusItemChanged() {
                    const focused = scroller.Window.activeFocusItem
                    let inside = focused
                    while (inside && inside !== column)
                        inside = inside.parent
                    if (!inside)
                        return
                    const top = focused.mapToItem(scroller.contentItem, 0, 0).y
                    if (top < scroller.contentY + 8)
                        scroller.contentY = Math.max(0, top - 8)
                    else if (top + focused.height > scroller.contentY + scroller.height - 8)
                        scroller.contentY = Math.min(scroller.contentHeight - scroller.height,
                                                     top + focused.height - scroller.height + 8)
                }
            }

            ColumnLayout {
                id: column
                x: 20
                y: 20
                width: scroller.width - 40
                spacing: 4

                RowLayout {
                    Layout.bottomMargin: 6
                    spacing: 10
                    ControlsIcon {
                        width: 24
                        height: 24
                        name: "sliders"
                        color: Theme.primary
                    }
                    Text {
                        text: L10n.tr.optionsTitle ?? ""
                        font.pixelSize: 22
                        color: Theme.textOnSurface
                    }
                }
                Text {
                    objectName: "optionsLockedNote"
                    visible: drawer.trainer.running
                    Layout.fillWidth: true
                    text: L10n.tr.optionsLockedInPractice ?? ""
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: Theme.error
                }

                SoundsSection {
                    fold: drawer.options.section("sounds")
                    sound: drawer.sound
                }
                RhythmSection {
                    fold: drawer.options.section("rhythm")
                    tools: drawer.tools
                    meter: drawer.meter
                }
                PracticeToolsSection {
                    fold: drawer.options.section("practiceTools")
                    tools: drawer.tools
                }
                TimingCoachSection {
                    fold: drawer.options.section("timingCoach")
                    coach: drawer.coach
                }
                DisplaySection {
                    fold: drawer.options.section("display")
                    sound: drawer.sound
                }
                DevicesSection {
                    fold: drawer.options.section("devices")
                    devices: drawer.devices
                    shown: drawer.opened
                }
                DataFolderSection {
                    fold: drawer.options.section("dataFolder")
                    folder: drawer.dataFolder
                }
                LanguageSection {
                    fold: drawer.options.section("language")
                }

                ResetButton {
                    objectName: "resetButton"
                    Layout.topMargin: 12
                    options: drawer.options
                }
                Item {
                    implicitHeight: 8
                }
            }
        }
    }

    MadeOnDemand {
        id: resetQuestion
        needed: drawer.options.resetAsked
    }
    Loader {
        active: resetQuestion.made
        sourceComponent: ResetDialog {
            options: drawer.options
        }
    }
}
