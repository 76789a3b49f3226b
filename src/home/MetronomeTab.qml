// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taktora

// The fixed-tempo tab: the dial, the tempo steps, the play button and the bottom bar.
Item {
    id: tab
    objectName: "metronomeTab"
    required property Transport transport
    required property Meter meter
    required property DialGlow glow
    // Locks the tempo controls while it runs.
    required property TrainerView trainer
    // For the bottom bar.
    required property PracticeTracker tracker
    required property SoundOptions sound
    required property PresetSlots presets
    required property PracticeTools tools
    // Its strip shows only while it listens.
    required property CoachPart coach
    // The tab shown.
    property bool current: true

    // The dial's spoken name follows the tempo and the language.
    SpokenTempo {
        id: spokenTempo
        bpm: tab.transport.bpm
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Scrolls when the window is too short; at most 560 px wide, centred.
        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: column.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height

            ColumnLayout {
                id: column
                width: Math.min(scroller.width, 560)
                x: (scroller.width - width) / 2
                y: 12
                spacing: 14

                LedDial {
                    id: dial
                    objectName: "dial"
                    readonly property real side: Math.max(240, Math.min(340, column.width - 16))
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: side
                    Layout.preferredHeight: side
                    size: side
                    value: tab.transport.bpm
                    min: 20
                    max: 400
                    beats: tab.meter.beatsPerMeasure
                    currentBeat: tab.transport.currentBeat
                    polyClicks: tab.meter.polyrhythm
                    currentPolyClick: tab.transport.currentPolyClick
                    secondaryAccents: tab.meter.secondaryAccents
                    levels: tab.tools.beatLevels
                    selectedBeat: tab.tools.selectedBeat
                    onBeatClicked: beat => tab.tools.cycleBeatLevel(beat)
                    warning: tab.transport.countingIn
                    enabled: !tab.trainer.running
                    interactive: true
                    color: Theme.primary
                    exposure: tab.transport.lit ? 1.0 : 0.0
                    boost: tab.transport.flashLevel
                    shaderTime: tab.transport.elapsedSeconds
                    knobShader: tab.glow.knob
                    beatShader: tab.glow.beat
                    onChangedRequested: value => tab.transport.setBpm(value)
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Dial
                    Accessible.name: spokenTempo.text

                    DialCenter {
                        transport: tab.transport
                        dialSize: dial.side
                    }
                }

                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 18

                    StepButton {
                        objectName: "minusButton"
                        iconName: "minus"
                        Accessible.name: L10n.tr.a11yTempoDown ?? ""
                        Accessible.onPressAction: clicked()
                        onClicked: tab.transport.setBpm(tab.transport.bpm - 1)
                    }
                    Button {
                        id: tap
                        objectName: "tapButton"
                        focusPolicy: Qt.TabFocus
                        Accessible.name: L10n.tr.tapButton ?? ""
                        Accessible.onPressAction: clicked()
                        enabled: !tab.trainer.running
                        flat: true
                        implicitWidth: 112
                        implicitHeight: 44
                        onClicked: tab.transport.tapTempo()
                        FocusRing {
                            controlRadius: height / 2
                        }
                        background: Rectangle {
                            radius: height / 2
                            color: tap.down ? Theme.pressedFilm : "transparent"
                            border.width: 1.5
                            border.color: Theme.outline
                        }
                        contentItem: Text {
                            text: L10n.tr.tapButton ?? ""
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            font.letterSpacing: 4
                            color: Theme.textSecondary
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                    StepButton {
                        objectName: "plusButton"
                        iconName: "plus"
                        Accessible.name: L10n.tr.a11yTempoUp ?? ""
                        Accessible.onPressAction: clicked()
                        onClicked: tab.transport.setBpm(tab.transport.bpm + 1)
                    }
                }

                PlayButton {
                    Layout.alignment: Qt.AlignHCenter
                    transport: tab.transport
                }

                // Made the first time the coach listens.
                MadeOnDemand {
                    id: stripMade
                    needed: tab.coach.listening
                }
                Loader {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: Math.min(column.width - 32, 360)
                    active: stripMade.made
                    visible: tab.coach.listening
                    sourceComponent: CoachStrip {
                        objectName: "coachStrip"
                        coach: tab.coach
                    }
                }
            }
        }

        BottomBar {
            Layout.fillWidth: true
            transport: tab.transport
            meter: tab.meter
            trainer: tab.trainer
            tracker: tab.tracker
            sound: tab.sound
            presets: tab.presets
            trainerForm: false
            current: tab.current
        }
    }

    // The dial's keyboard focus mark (a child inside the dial would become its centre).
    FocusRing {
        parent: dial
        shown: dial.activeFocus
        controlRadius: dial.width / 2
    }

    // Held down, a step repeats like a held arrow key: after 400 ms, then 16 steps a second.
    component StepButton: RoundButton {
        id: step
        property string iconName
        focusPolicy: Qt.TabFocus
        autoRepeat: true
        autoRepeatDelay: 400
        autoRepeatInterval: 60
        enabled: !tab.trainer.running
        implicitWidth: 44
        implicitHeight: 44
        flat: true
        background: Rectangle {
            radius: width / 2
            color: step.down ? Theme.pressedFilmStrong : Theme.surfaceContainerHigh
            border.width: 1
            border.color: Theme.outlineVariant
        }
        FocusRing {
            controlRadius: step.width / 2
        }
        contentItem: Item {
            HomeIcon {
                anchors.centerIn: parent
                width: 20
                height: 20
                name: step.iconName
                color: Theme.primary
            }
        }
    }
}
