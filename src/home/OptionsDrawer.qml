// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taktora

// Click sounds, the flash and count-in switches, the light offset, the reset and the interface
// language.
// During a trainer run only the reset is disabled.
Drawer {
    id: drawer
    focus: true
    required property SoundOptions sound
    required property PracticeTools tools
    required property CoachPart coach
    required property TrainerView trainer
    // The reset button was pressed; the screen resets every setting.
    signal resetRequested()
    readonly property color errorColor: Theme.error
    readonly property var languageTags: L10n.languageChoiceTags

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

            ColumnLayout {
                id: column
                x: 20
                y: 20
                width: scroller.width - 40
                spacing: 10

                RowLayout {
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
                    color: drawer.errorColor
                }

                SectionHeading {
                    iconName: "equalizer"
                    text: L10n.tr.soundSectionTitle ?? ""
                }
                TimbreSelector {
                    objectName: "accentSound"
                    label: L10n.tr.accentBeat ?? ""
                    current: drawer.sound.soundAccent
                    onChosen: index => drawer.sound.setTimbre(0, index)
                }
                TimbreSelector {
                    objectName: "normalSound"
                    label: L10n.tr.normalBeat ?? ""
                    current: drawer.sound.soundNormal
                    onChosen: index => drawer.sound.setTimbre(1, index)
                }
                TimbreSelector {
                    objectName: "subSound"
                    label: L10n.tr.noteValueLabel ?? ""
                    current: drawer.sound.soundSub
                    onChosen: index => drawer.sound.setTimbre(2, index)
                }

                Divider {}
                SwitchRow {
                    objectName: "flashSwitch"
                    title: L10n.tr.flashTitle ?? ""
                    subtitle: L10n.tr.flashSubtitle ?? ""
                    checked: drawer.sound.flashEnabled
                    onToggled: on => drawer.sound.setFlashEnabled(on)
                }
                SwitchRow {
                    objectName: "flashAccentOnlySwitch"
                    Layout.leftMargin: 16
                    title: L10n.tr.flashAccentOnlyTitle ?? ""
                    subtitle: L10n.tr.flashAccentOnlySubtitle ?? ""
                    checked: drawer.sound.flashAccentOnly
                    enabled: drawer.sound.flashEnabled
                    onToggled: on => drawer.sound.setFlashAccentOnly(on)
                }
                SwitchRow {
                    objectName: "countInSwitch"
                    title: L10n.tr.countInTitle ?? ""
                    subtitle: L10n.tr.countInSubtitle ?? ""
                    checked: drawer.sound.countInEnabled
                    onToggled: on => drawer.sound.setCountInEnabled(on)
                }
                LightOffsetRow {
                    objectName: "lightOffsetRow"
                }

                Divider {}
                Text {
                    Layout.fillWidth: true
                    text: L10n.tr.accentGroupsLabel ?? ""
                    font.pixelSize: 15
                    color: Theme.textOnSurface
                }
                Flow {
                    objectName: "accentGroups"
                    Layout.fillWidth: true
                    spacing: 6
                    ChoiceChip {
                        objectName: "accentGroupDefault"
                        text: L10n.tr.accentGroupsDefault ?? ""
                        chosen: drawer.tools.defaultLevels
                        onClicked: drawer.tools.resetLevels()
                    }
                    Repeater {
                        model: drawer.tools.groupingItems
                        ChoiceChip {
                            required property int index
                            required property string modelData
                            objectName: "accentGroup" + index
                            text: modelData
                            chosen: drawer.tools.groupingIndex === index
                            onClicked: drawer.tools.chooseGrouping(index)
                        }
                    }
                }

                Divider {}
                Text {
                    Layout.fillWidth: true
                    text: L10n.tr.gapTrainingTitle ?? ""
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Theme.textOnSurface
                }
                CountRow {
                    objectName: "gapOnRow"
                    title: L10n.tr.gapPlayBarsLabel ?? ""
                    valueText: drawer.tools.gapOnText
                    onStepped: step => drawer.tools.setGapOnBars(drawer.tools.gapOnBars + step)
                }
                CountRow {
                    objectName: "gapOffRow"
                    title: L10n.tr.gapMuteBarsLabel ?? ""
                    valueText: drawer.tools.gapOffText
                    onStepped: step => drawer.tools.setGapOffBars(drawer.tools.gapOffBars + step)
                }
                CountRow {
                    objectName: "randomMuteRow"
                    title: L10n.tr.randomMuteLabel ?? ""
                    valueText: drawer.tools.randomMuteText
                    onStepped: step => drawer.tools.setRandomMutePercent(
                                   drawer.tools.randomMutePercent + 5 * step)
                }
                SwitchRow {
                    objectName: "lightsOffSwitch"
                    title: L10n.tr.lightsOffWhileMutedTitle ?? ""
                    subtitle: L10n.tr.lightsOffWhileMutedSubtitle ?? ""
                    checked: drawer.tools.lightsOffWhileMuted
                    onToggled: on => drawer.tools.setLightsOffWhileMuted(on)
                }
                CountRow {
                    objectName: "stopTimerRow"
                    title: L10n.tr.sessionTimerLabel ?? ""
                    valueText: drawer.tools.timerText
                    onStepped: step => drawer.tools.stepPracticeTimer(step)
                }

                Divider {}
                SwitchRow {
                    objectName: "coachSwitch"
                    title: L10n.tr.coachTitle ?? ""
                    subtitle: L10n.tr.coachSubtitle ?? ""
                    checked: drawer.coach.enabled
                    onToggled: on => drawer.coach.setEnabled(on)
                }
                Text {
                    objectName: "coachNoInput"
                    visible: drawer.coach.noInput
                    Layout.fillWidth: true
                    text: L10n.tr.coachNoInput ?? ""
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: drawer.errorColor
                }
                CoachLatencyRow {
                    objectName: "coachLatencyRow"
                    Layout.leftMargin: 16
                    enabled: drawer.coach.enabled
                }

                Divider {}
                Button {
                    id: resetButton
                    objectName: "resetButton"
                    Layout.fillWidth: true
                    focusPolicy: Qt.TabFocus
                    Accessible.name: L10n.tr.resetDefaults ?? ""
                    Accessible.onPressAction: clicked()
                    enabled: !drawer.trainer.running
                    onClicked: drawer.resetRequested()
                    background: Rectangle {
                        radius: height / 2
                        color: resetButton.down ? Theme.errorPressed : "transparent"
                        border.width: 1
                        border.color: drawer.errorColor
                        opacity: resetButton.enabled ? 1 : 0.38
                    }
                    contentItem: Row {
                        spacing: 8
                        opacity: resetButton.enabled ? 1 : 0.38
                        ControlsIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18
                            name: "restart"
                            color: drawer.errorColor
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: L10n.tr.resetDefaults ?? ""
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: drawer.errorColor
                        }
                    }
                    implicitHeight: 44
                    FocusRing {
                        controlRadius: resetButton.height / 2
                    }
                }

                Divider {}
                SectionHeading {
                    iconName: "globe"
                    text: L10n.tr.languageTitle ?? ""
                }
                ComboBox {
                    objectName: "languageSelector"
                    Layout.fillWidth: true
                    focusPolicy: Qt.TabFocus
                    Accessible.name: L10n.tr.languageTitle ?? ""
                    model: L10n.languageChoiceNames
                    readonly property int chosenIndex: Math.max(0, drawer.languageTags.indexOf(L10n.overrideTag))
                    currentIndex: chosenIndex
                    onModelChanged: currentIndex = Qt.binding(() => chosenIndex)
                    onActivated: index => {
                        L10n.chooseLanguage(drawer.languageTags[index])
                        currentIndex = Qt.binding(() => chosenIndex)
                    }
                }
                Item {
                    implicitHeight: 8
                }
            }
        }
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.bottomMargin: 4
        implicitHeight: 1
        color: Theme.outlineVariant
    }

    component SectionHeading: RowLayout {
        id: heading
        property string iconName
        property string text
        spacing: 8
        ControlsIcon {
            width: 20
            height: 20
            name: heading.iconName
            color: Theme.textOnSurface
        }
        Text {
            Layout.fillWidth: true
            text: heading.text
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Theme.textOnSurface
        }
    }

    component TimbreSelector: ColumnLayout {
        id: selector
        property string label
        property int current
        signal chosen(int index)
        Layout.fillWidth: true
        spacing: 2
        Text {
            text: selector.label
            font.pixelSize: 12
            color: Theme.outline
        }
        ComboBox {
            objectName: "timbreCombo"
            Layout.fillWidth: true
            focusPolicy: Qt.TabFocus
            Accessible.name: selector.label
            model: drawer.sound.timbreItems
            currentIndex: selector.current
            // Texts in a new language arrive as a new model, which resets the index.
            onModelChanged: currentIndex = Qt.binding(() => selector.current)
            onActivated: index => {
                selector.chosen(index)
                currentIndex = Qt.binding(() => selector.current)
            }
        }
    }

    // The lights against the heard clicks: a slider in 10 ms steps with - and + for single steps.
    component LightOffsetRow: ColumnLayout {
        id: offsetRow
        Layout.fillWidth: true
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: L10n.tr.lightOffsetLabel ?? ""
                elide: Text.ElideRight
                font.pixelSize: 15
                color: Theme.textOnSurface
            }
            Text {
                objectName: "lightOffsetValue"
                text: drawer.sound.lightOffsetText
                font.pixelSize: 14
                color: drawer.sound.lightOffsetMs !== 0 ? Theme.primary : Theme.outline
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            StepButton {
                objectName: "lightOffsetDown"
                iconName: "minus"
                Accessible.name: L10n.tr.a11yLightEarlier ?? ""
                Accessible.onPressAction: clicked()
                onClicked: drawer.sound.stepLightOffset(-1)
            }
            Slider {
                id: offsetSlider
                objectName: "lightOffsetSlider"
                Layout.fillWidth: true
                Accessible.name: L10n.tr.lightOffsetLabel ?? ""
                from: -drawer.sound.lightOffsetMax
                to: drawer.sound.lightOffsetMax
                stepSize: drawer.sound.lightOffsetStep
                snapMode: Slider.SnapAlways
                value: drawer.sound.lightOffsetMs
                focusPolicy: Qt.TabFocus
                // The fill runs from zero to the handle, either way, past a mark at zero.
                background: Item {
                    x: offsetSlider.leftPadding + offsetSlider.handle.width / 2
                    y: offsetSlider.topPadding + offsetSlider.availableHeight / 2 - height / 2
                    implicitWidth: 200
                    implicitHeight: 4
                    width: offsetSlider.availableWidth - offsetSlider.handle.width
                    height: implicitHeight
                    Rectangle {
                        anchors.fill: parent
                        radius: 2
                        color: Theme.sliderInactive
                    }
                    Rectangle {
                        x: Math.min(offsetSlider.visualPosition, 0.5) * parent.width
                        width: Math.abs(offsetSlider.visualPosition - 0.5) * parent.width
                        height: parent.height
                        radius: 2
                        color: Theme.primary
                    }
                    Rectangle {
                        x: parent.width / 2 - 1
                        y: -4
                        width: 2
                        height: parent.height + 8
                        radius: 1
                        color: Theme.outline
                    }
                }
                onMoved: drawer.sound.setLightOffset(Math.round(value))
                // A drag breaks the binding; the state's value is shown again on release.
                onPressedChanged: {
                    if (pressed)
                        return
                    drawer.sound.flushSave()
                    value = Qt.binding(() => drawer.sound.lightOffsetMs)
                }
            }
            StepButton {
                objectName: "lightOffsetUp"
                iconName: "plus"
                Accessible.name: L10n.tr.a11yLightLater ?? ""
                Accessible.onPressAction: clicked()
                onClicked: drawer.sound.stepLightOffset(1)
            }
        }
    }

    // The round trip subtracted from each hit: the figure in use and where it came from, and the
    // manual figure used until the clicks are heard.
    component CoachLatencyRow: ColumnLayout {
        Layout.fillWidth: true
        spacing: 0
        opacity: enabled ? 1 : 0.38
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: L10n.tr.coachLatencyLabel ?? ""
                elide: Text.ElideRight
                font.pixelSize: 15
                color: Theme.textOnSurface
            }
            Text {
                objectName: "coachLatencyValue"
                text: drawer.coach.latencyText + " \u00b7 " + (L10n.tr[drawer.coach.latencySourceKey] ?? "")
                font.pixelSize: 14
                font.family: Theme.digitsFamily
                color: drawer.coach.latencyHeard ? Theme.primary : Theme.outline
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            Text {
                Layout.fillWidth: true
                text: L10n.tr.coachManualLabel ?? ""
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Theme.outline
            }
            StepButton {
                objectName: "coachLatencyDown"
                iconName: "minus"
                Accessible.name: L10n.tr.a11yLatencyLess ?? ""
                Accessible.onPressAction: clicked()
                onClicked: drawer.coach.stepManualLatency(-1)
            }
            Text {
                objectName: "coachManualLatency"
                Layout.minimumWidth: 56
                horizontalAlignment: Text.AlignHCenter
                text: drawer.coach.manualLatencyText
                font.pixelSize: 14
                font.family: Theme.digitsFamily
                color: Theme.textOnSurface
            }
            StepButton {
                objectName: "coachLatencyUp"
                iconName: "plus"
                Accessible.name: L10n.tr.a11yLatencyMore ?? ""
                Accessible.onPressAction: clicked()
                onClicked: drawer.coach.stepManualLatency(1)
            }
        }
    }

    component StepButton: RoundButton {
        id: stepButton
        property string iconName
        flat: true
        focusPolicy: Qt.TabFocus
        autoRepeat: true
        implicitWidth: 40
        implicitHeight: 40
        contentItem: Item {
            ControlsIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                name: stepButton.iconName
                color: Theme.textOnSurface
            }
        }
        FocusRing {
            gap: -2
            controlRadius: stepButton.width / 2
        }
    }

    // A whole number set with − and + buttons.
    component CountRow: RowLayout {
        id: countRow
        property string title
        property string valueText
        signal stepped(int step)
        Layout.fillWidth: true
        spacing: 4
        Text {
            Layout.fillWidth: true
            text: countRow.title
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: Theme.textOnSurface
        }
        StepButton {
            objectName: "down"
            iconName: "minus"
            Accessible.name: countRow.title + " −"
            Accessible.onPressAction: clicked()
            onClicked: countRow.stepped(-1)
        }
        Text {
            objectName: "value"
            Layout.preferredWidth: 64
            horizontalAlignment: Text.AlignHCenter
            text: countRow.valueText
            font.pixelSize: 14
            color: Theme.primary
        }
        StepButton {
            objectName: "up"
            iconName: "plus"
            Accessible.name: countRow.title + " +"
            Accessible.onPressAction: clicked()
            onClicked: countRow.stepped(1)
        }
    }

    // One choice of a few, shown as a rounded button; the chosen one is filled.
    component ChoiceChip: Button {
        id: chip
        property bool chosen
        flat: true
        focusPolicy: Qt.TabFocus
        implicitHeight: 36
        Accessible.name: text
        Accessible.onPressAction: clicked()
        contentItem: Text {
            text: chip.text
            font.pixelSize: 13
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: chip.chosen ? Theme.surface : Theme.textOnSurface
        }
        background: Rectangle {
            radius: height / 2
            color: chip.chosen ? Theme.primary : "transparent"
            border.width: 1
            border.color: chip.chosen ? Theme.primary : Theme.outlineVariant
        }
        FocusRing {
            controlRadius: chip.height / 2
        }
    }

    component SwitchRow: RowLayout {
        id: switchRow
        property string title
        property string subtitle
        property bool checked
        signal toggled(bool on)
        Layout.fillWidth: true
        spacing: 8
        opacity: enabled ? 1 : 0.38
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: switchRow.title
                wrapMode: Text.Wrap
                font.pixelSize: 15
                color: Theme.textOnSurface
            }
            Text {
                Layout.fillWidth: true
                text: switchRow.subtitle
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Theme.outline
            }
        }
        Switch {
            objectName: "switch"
            focusPolicy: Qt.TabFocus
            Accessible.name: switchRow.title
            Accessible.onPressAction: clicked()
            Accessible.description: switchRow.subtitle
            // The state decides; the switch only shows it.
            checkable: false
            checked: switchRow.checked
            onClicked: switchRow.toggled(!switchRow.checked)
            FocusRing {
                gap: -4
                controlRadius: 14
            }
        }
    }
}
