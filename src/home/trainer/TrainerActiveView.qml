// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// The trainer tab during a run: caption, measures left, the stage dial and the end button.
ColumnLayout {
    id: root
    required property TrainerView trainer
    // Beat, flash level and shader time; the meter; the glow programs.
    required property Transport transport
    required property Meter meter
    required property DialGlow glow
    readonly property color amber: Theme.countIn
    readonly property int dialSide: trainer.dialSize(width)

    spacing: 0

    Text {
        objectName: "stageCaption"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredHeight: 22
        verticalAlignment: Text.AlignVCenter
        text: root.trainer.countingIn ? (L10n.tr.practiceCountInBanner ?? "") : root.trainer.stageCaption
        font.family: Theme.digitsFamily
        color: root.trainer.countingIn ? root.amber : Theme.outline
        font.pixelSize: 13
        font.weight: root.trainer.countingIn ? Font.DemiBold : Font.Normal
    }

    // The bars left in the stage, after their label.
    Row {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredHeight: 24
        spacing: 8
        Text {
            objectName: "measuresLabel"
            anchors.baseline: measures.baseline
            visible: measures.text !== ""
            text: L10n.tr.practiceBarsLeftLabel ?? ""
            color: Theme.outline
            font.pixelSize: 13
        }
        Text {
            id: measures
            objectName: "measuresLine"
            height: 24
            verticalAlignment: Text.AlignVCenter
            text: root.trainer.measuresText
            font.family: Theme.digitsFamily
            color: root.trainer.stageEnding ? root.amber : Theme.outline
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
    }

    // Shown while a stage is played again: the spread it got against the limit.
    Text {
        objectName: "againLine"
        visible: text !== ""
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredHeight: 20
        verticalAlignment: Text.AlignVCenter
        text: root.trainer.againText
        font.family: Theme.digitsFamily
        color: root.amber
        font.pixelSize: 13
    }

    Item { Layout.preferredHeight: 10 }

    LedDial {
        id: dial
        objectName: "trainerDial"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: root.dialSide
        Layout.preferredHeight: root.dialSide
        size: root.dialSide
        value: root.trainer.bpm
        min: 20
        max: 400
        beats: root.meter.beatsPerMeasure
        secondaryAccents: root.meter.secondaryAccents
        currentBeat: root.transport.currentBeat
        warning: root.trainer.countingIn || root.trainer.stageEnding
        enabled: true
        interactive: false
        progress: root.trainer.progress
        color: Theme.primary
        exposure: 1.0
        boost: root.transport.flashLevel
        shaderTime: root.transport.elapsedSeconds
        knobShader: root.glow.knob
        beatShader: root.glow.beat

        // The trainer dial's centre: tempo span, the stage tempo and the increment.
        Column {
            spacing: 2
            readonly property color tint: root.trainer.countingIn ? root.amber : Theme.primary
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.trainer.tempoSpan
                font.family: Theme.digitsFamily
                color: Theme.outline
                font.pixelSize: 13
            }
            Text {
                id: tempo
                objectName: "trainerTempo"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.trainer.bpm
                font.family: Theme.digitsFamily
                color: parent.tint
                font.pixelSize: root.trainer.centerFontSize(root.dialSide)
                font.bold: true
                opacity: !root.trainer.countingIn || root.transport.countInBlinkOn ? 1.0 : 0.15
                Behavior on opacity { NumberAnimation { duration: 50 } }
                TextGlow {
                    z: -1
                    target: tempo
                    glowOpacity: 0.75
                    blur: 18
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.dialSide * 0.42
                horizontalAlignment: Text.AlignHCenter
                text: root.trainer.incrementText
                color: Theme.outline
                font.pixelSize: 10
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 6
            }
        }
    }

    Item { Layout.preferredHeight: 22 }

    LedActionButton {
        objectName: "endTraining"
        Layout.alignment: Qt.AlignHCenter
        icon: "stop"
        label: L10n.tr.stopPractice ?? ""
        onActivated: root.trainer.stop()
    }
}
