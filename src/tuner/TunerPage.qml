// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taktora

// The tuner page, pushed full-screen above the main screen with its audio engine:
//   stack.push(Qt.createComponent("Taktora", "TunerPage"), { engine: theEngine })
// The close button disposes the state and pops the page off its StackView.
Item {
    id: root
    objectName: "tunerPage"

    // The main screen's MetronomeEngine.
    property QtObject engine
    readonly property TunerPageState state: pageState
    signal closed

    function close() {
        pageState.dispose()
        root.closed()
        if (root.StackView.view)
            root.StackView.view.pop()
    }

    // Popped by its owner without the close button: stop repeating all the same.
    StackView.onRemoved: pageState.dispose()

    Material.theme: Material.Dark
    Material.accent: Theme.primary

    TunerPageState {
        id: pageState
        engine: root.engine
        availableHeight: rowsArea.height
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    // Title bar
    Item {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 52

        RowLayout {
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            spacing: 10
            Label {
                text: "\u266A"
                color: Theme.primary
                font.pixelSize: 22
            }
            Label {
                text: L10n.tr.tunerTitle
                color: Theme.textOnSurface
                font.pixelSize: 20
                font.weight: Font.Medium
            }
        }
        ToolButton {
            objectName: "tunerClose"
            Accessible.name: L10n.tr.a11yBack ?? ""
            Accessible.onPressAction: clicked()
            FocusRing {
                gap: -2
                controlRadius: 8
            }
            anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
            text: "\u2715"
            font.pixelSize: 18
            onClicked: root.close()
        }
    }

    Flickable {
        id: flick
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; bottom: parent.bottom }
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: content
            x: (flick.width - width) / 2
            width: Math.min(560, flick.width - 32)
            height: Math.max(flick.height, implicitHeight)
            spacing: 12

            // Instrument selector
            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 4
                implicitHeight: 40
                radius: 20
                color: "transparent"
                border.color: Theme.outline
                border.width: 1

                RowLayout {
                    anchors.fill: parent
                    spacing: 0
                    Repeater {
                        model: [L10n.tr.instGuitar, L10n.tr.instBass, L10n.tr.instUkulele]
                        delegate: AbstractButton {
                            id: segment
                            required property int index
                            required property string modelData
                            readonly property bool selected: index === pageState.instrument
                            objectName: "instrument" + index
                            Accessible.role: Accessible.RadioButton
                            Accessible.name: modelData
                            Accessible.onPressAction: clicked()
                            Accessible.checkable: true
                            Accessible.checked: selected
                            FocusRing {
                                gap: -3
                                controlRadius: height / 2
                            }
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            onClicked: pageState._selectInstrument(index)
                            background: Item {
                                Rectangle {
                                    anchors { fill: parent; margins: 3 }
                                    radius: height / 2
                                    color: segment.selected ? Theme.surfaceContainerHighest : "transparent"
                                }
                                Rectangle {
                                    visible: segment.index > 0
                                    width: 1
                                    height: parent.height
                                    color: Theme.outline
                                }
                            }
                            contentItem: Label {
                                text: segment.modelData
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                color: segment.selected ? Theme.primary : Theme.textOnSurface
                                font.pixelSize: 14
                                font.weight: Font.Medium
                            }
                        }
                    }
                }
            }

            // String count and tuning pickers
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 2
                    Label {
                        text: L10n.tr.tunerStringCount
                        color: Theme.outline
                        font.pixelSize: 12
                    }
                    ComboBox {
                        objectName: "stringCountPicker"
                        Accessible.name: L10n.tr.tunerStringCount ?? ""
                        Layout.fillWidth: true
                        model: pageState.stringCountLabels
                        currentIndex: pageState.stringCountIndex
                        onActivated: index => pageState._selectStringCount(pageState.stringCounts[index])
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 2
                    Label {
                        text: L10n.tr.tunerTuningType
                        color: Theme.outline
                        font.pixelSize: 12
                    }
                    ComboBox {
                        objectName: "tuningPicker"
                        Accessible.name: L10n.tr.tunerTuningType ?? ""
                        Layout.fillWidth: true
                        model: pageState.tuningLabels
                        currentIndex: pageState.tuningIndex
                        onActivated: index => pageState._selectTuning(index)
                    }
                }
            }

            // Listening and the reference pitch
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                // Outlined while off; filled while it listens, saying how to stop.
                ThemeButton {
                    objectName: "listenButton"
                    iconName: "mic"
                    text: pageState.listen.toggleText
                    filled: pageState.listen.listening
                    Accessible.checkable: true
                    Accessible.checked: pageState.listen.listening
                    onClicked: pageState.listen.toggle()
                }
                Item { Layout.fillWidth: true }
                Label {
                    text: L10n.tr.tunerReferencePitch
                    color: Theme.outline
                    font.pixelSize: 12
                }
                SpinBox {
                    objectName: "referencePitch"
                    Accessible.name: L10n.tr.tunerReferencePitch ?? ""
                    from: pageState.minReferencePitch
                    to: pageState.maxReferencePitch
                    value: pageState.referencePitch
                    editable: true
                    onValueModified: pageState._setReferencePitch(value)
                }
                Label {
                    text: "Hz"
                    color: Theme.outline
                    font.pixelSize: 12
                }
            }

            Label {
                objectName: "listenMessage"
                Layout.fillWidth: true
                visible: text.length > 0
                text: pageState.listen.message
                wrapMode: Text.WordWrap
                color: Theme.amber
                font.pixelSize: 13
            }

            // What the microphone hears: the note, its frequency and deviation, and the strip.
            ColumnLayout {
                objectName: "listenPanel"
                Layout.fillWidth: true
                visible: pageState.listen.listening
                spacing: 6

                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 16
                    Row {
                        Label {
                            objectName: "heardNote"
                            text: pageState.listen.note
                            color: pageState.listen.present ? pageState.listen.accent : Theme.outline
                            font.pixelSize: 44
                            font.bold: true
                        }
                        Label {
                            objectName: "heardOctave"
                            anchors.baseline: parent.children[0].baseline
                            text: pageState.listen.octave
                            color: pageState.listen.present ? pageState.listen.accent : Theme.outline
                            font.pixelSize: 20
                            font.bold: true
                        }
                    }
                    ColumnLayout {
                        spacing: 0
                        Label {
                            objectName: "heardCents"
                            text: pageState.listen.centsText
                            color: pageState.listen.accent
                            font.pixelSize: 22
                            font.bold: true
                        }
                        Label {
                            objectName: "heardFrequency"
                            text: pageState.listen.frequencyText
                            color: Theme.outline
                            font.pixelSize: 13
                        }
                    }
                }

                // −50 … +50 cents, the note in the middle.
                RowLayout {
                    objectName: "needleStrip"
                    Layout.fillWidth: true
                    spacing: 3
                    Repeater {
                        model: pageState.listen.leds
                        delegate: Rectangle {
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            implicitHeight: index === 10 ? 18 : 12
                            Layout.alignment: Qt.AlignVCenter
                            radius: 3
                            color: modelData
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Label { text: "\u221250"; color: Theme.outline; font.pixelSize: 10 }
                    Item { Layout.fillWidth: true }
                    Label { text: "0"; color: Theme.outline; font.pixelSize: 10 }
                    Item { Layout.fillWidth: true }
                    Label { text: "+50"; color: Theme.outline; font.pixelSize: 10 }
                }
            }

            Label {
                Layout.fillWidth: true
                text: pageState.listen.listening ? L10n.tr.tunerListenHint : L10n.tr.tunerHint
                wrapMode: Text.WordWrap
                color: Theme.outline
                font.pixelSize: 12
            }

            // The string rows take the remaining height; a short window scrolls instead of
            // squeezing them below their minimum.
            Item {
                id: rowsArea
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: pageState.rowsHeight

                Column {
                    width: parent.width
                    Repeater {
                        model: pageState.strings
                        delegate: StringRow {}
                    }
                }
            }

            Label {
                Layout.fillWidth: true
                Layout.bottomMargin: 12
                text: L10n.tr.tunerDisclaimer
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: Theme.outline
                font.pixelSize: 12
                font.italic: true
            }
        }
    }

    component StringRow: Item {
        id: row
        required property int index
        required property var modelData
        readonly property bool active: index === pageState.activeString
        readonly property bool heard: index === pageState.listen.heardString
        objectName: "stringRow" + index
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: row.modelData.note
        Accessible.description: row.modelData.frequency
        Accessible.checkable: true
        Accessible.checked: row.active
        Accessible.onPressAction: pageState._selectString(row.index)
        Keys.onSpacePressed: pageState._selectString(row.index)
        Keys.onReturnPressed: pageState._selectString(row.index)
        Keys.onEnterPressed: pageState._selectString(row.index)
        width: parent ? parent.width : 0
        height: pageState.rowHeight

        TileGlow {
            visible: row.active
            x: tile.x - blur
            y: tile.y - blur
            width: tile.width + 2 * blur
            height: tile.height + 2 * blur
            color: Theme.primary
            cornerRadius: tile.radius
            blur: pageState.glowBlur
            strength: pageState.glowOpacity
        }

        Rectangle {
            id: tile
            anchors { fill: parent; topMargin: pageState.rowGap; bottomMargin: pageState.rowGap }
            radius: 12
            color: row.active ? Theme.surfaceContainerHigh : Theme.surfaceContainerLow
            border.color: row.heard ? pageState.listen.accent
                                    : row.active ? Theme.primary : Theme.outlineVariant
            border.width: row.active || row.heard ? 1.6 : 1

            TapHandler {
                onTapped: pageState._selectString(row.index)
            }
            FocusRing {
                shown: row.activeFocus
                controlRadius: tile.radius
            }

            RowLayout {
                anchors { fill: parent; leftMargin: 14; rightMargin: 14 }
                spacing: 14
                Label {
                    Layout.preferredWidth: 16
                    text: row.modelData.number
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 14
                    font.bold: true
                    color: row.active ? Theme.primary : Theme.outline
                }
                Label {
                    Layout.preferredWidth: 54
                    objectName: "tunerNote"
                    text: row.modelData.note
                    font.family: Theme.digitsFamily
                    font.pixelSize: 22
                    font.bold: true
                    color: row.active ? Theme.primary : Theme.textOnSurface
                    opacity: row.active ? 1 : 0.75
                }
                Rectangle {
                    objectName: "bar"
                    Layout.fillWidth: true
                    implicitHeight: row.modelData.barThickness
                    radius: height / 2
                    color: row.active ? pageState.activeBarColor : Theme.outline
                }
                Label {
                    objectName: "tunerFrequency"
                    Layout.preferredWidth: 72
                    text: row.heard ? pageState.listen.stringCentsText : row.modelData.frequency
                    font.family: Theme.digitsFamily
                    horizontalAlignment: Text.AlignRight
                    font.pixelSize: row.heard ? 15 : 12
                    font.bold: row.heard
                    color: row.heard ? pageState.listen.accent
                                     : row.active ? Theme.primary : Theme.outline
                }
            }
        }
    }
}
