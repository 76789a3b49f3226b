// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taktora

// The main screen: top bar, the three tab views, the confetti layer and the shortcuts.
// Behaviour lives in HomePageState; this file lays out and binds.
FocusScope {
    id: page
    objectName: "homePage"
    focus: true

    HomePageState {
        id: home
        objectName: "homeState"
    }

    // Runs only while sound plays or a lit beat still has to go out.
    FrameAnimation {
        running: home.transport.frameNeeded
        onTriggered: home.transport.tick()
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space)
            home.transport.spacePressed()
        else if (event.key === Qt.Key_Up)
            home.transport.arrowPressed(1)
        else if (event.key === Qt.Key_Down)
            home.transport.arrowPressed(-1)
        else if (event.key === Qt.Key_V && event.modifiers === Qt.NoModifier)
            home.sound.setLightsOnly(!home.sound.lightsOnly)
        else if (home.currentTab !== 0 || !home.tools.keyPressed(event.key, event.modifiers))
            return
        event.accepted = true
    }

    Component.onCompleted: forceActiveFocus()

    // Space, Up and Down reach the handler above even while a control has keyboard focus.
    KeyRouter {
        scope: page
    }

    ActivityArea {
        id: body
        anchors.fill: parent
        onActivity: home.transport.pointerActivity()

        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            visible: !home.compact.isMini

            TopBar {
                id: topBar
                Layout.fillWidth: true
                compact: home.compact
                currentIndex: views.currentIndex
                onOptionsRequested: optionsDrawer.open()
            }

            // Shown while no output device can be opened; sound comes back by itself.
            Label {
                objectName: "noSoundOutput"
                Layout.fillWidth: true
                visible: !home.transport.soundOutputAvailable
                text: L10n.tr.noSoundOutput
                horizontalAlignment: Text.AlignHCenter
                color: Theme.amber
            }

            SwipeView {
                id: views
                objectName: "tabViews"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                focusPolicy: Qt.NoFocus
                // The tab bar and the swipe follow each other; the state hears of every change.
                currentIndex: topBar.currentIndex
                onCurrentIndexChanged: home.currentTab = currentIndex
                // A tab not made yet is made as the swipe starts, not when it lands.
                Connections {
                    target: views.contentItem
                    function onMovementStarted() { home.swipeBegan() }
                }

                MetronomeTab {
                    transport: home.transport
                    meter: home.meter
                    glow: home.glow
                    trainer: home.trainer
                    tracker: home.tracker
                    sound: home.sound
                    presets: home.presets
                    tools: home.tools
                    coach: home.coach
                    current: home.currentTab === 0
                }
                // The trainer and guide tabs are made when first shown, then kept: the first
                // frame needs neither.
                Loader {
                    active: (home.shownTabs & 2) !== 0
                    sourceComponent: TrainerTab {
                        trainer: home.trainer
                        transport: home.transport
                        meter: home.meter
                        glow: home.glow
                        tracker: home.tracker
                        sound: home.sound
                        presets: home.presets
                        current: home.currentTab === 1
                    }
                }
                Loader {
                    active: (home.shownTabs & 4) !== 0
                    sourceComponent: GuideTab {
                        objectName: "helpTab"
                    }
                }
            }
        }

        // The compact window's body, made when first needed; the tabs keep their place behind it.
        MadeOnDemand {
            id: miniBody
            needed: home.compact.isMini
        }
        Loader {
            anchors.fill: parent
            active: miniBody.made
            visible: home.compact.isMini
            sourceComponent: MiniBody {
                compact: home.compact
                transport: home.transport
                meter: home.meter
                tracker: home.tracker
                trainer: home.trainer
                coach: home.coach
            }
        }
    }

    // The compact window has no options: no edge swipe opens the drawer there.
    OptionsDrawer {
        id: optionsDrawer
        objectName: "optionsDrawer"
        sound: home.sound
        tools: home.tools
        meter: home.meter
        trainer: home.trainer
        coach: home.coach
        options: home.drawer
        devices: home.devices
        dataFolder: home.dataFolder
        interactive: !home.compact.isMini
    }

    // The pages above the main screen are loaded when first opened (the statistics page brings
    // the file dialogs with it), not with the main screen.
    readonly property url tunerPage: Qt.resolvedUrl("../tuner/TunerPage.qml")
    readonly property url statsPage: Qt.resolvedUrl("../stats/StatsPage.qml")

    // The tuner plays through the main screen's engine; playback has already stopped.
    Connections {
        target: home.transport
        function onTunerRequested() {
            if (page.StackView.view)
                page.StackView.view.push(page.tunerPage, { engine: home.audioEngine })
        }
    }

    ConfettiBurst {
        anchors.fill: parent
        trigger: home.tracker.celebrationCount
    }

    // Practice-time tracking: the idle question, the hourly congratulation, the statistics page.
    // Each dialog is made the first time it shows.
    MadeOnDemand {
        id: stillThere
        needed: home.tracker.askingStillThere
    }
    Loader {
        active: stillThere.made
        sourceComponent: StillThereDialog {
            tracker: home.tracker
        }
    }
    MadeOnDemand {
        id: congrats
        needed: home.tracker.congratsOpen
    }
    Loader {
        active: congrats.made
        sourceComponent: CongratsDialog {
            tracker: home.tracker
        }
    }
    Connections {
        target: home.tracker
        function onStatsPageRequested() { page.StackView.view?.push(page.statsPage, { secondsByDay: home.tracker.statsSnapshot() }) }
    }
}
