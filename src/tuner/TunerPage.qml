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
                        Layout.fillWidth: true
                        model: pageState.tuningLabels
                        currentIndex: pageState.tuningIndex
                        onActivated: index => pageState._selectTuning(index)
                    }
                }
            }

            Label {
                Layout.fillWidth: true
                text: L10n.tr.tunerHint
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
        objectName: "stringRow" + index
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
            border.color: row.active ? Theme.primary : Theme.outlineVariant
            border.width: row.active ? 1.6 : 1

            TapHandler {
                onTapped: pageState._selectString(row.index)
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
                    Layout.preferredWidth: 72
                    objectName: "tunerFrequency"
                    text: row.modelData.frequency
                    font.family: Theme.digitsFamily
                    horizontalAlignment: Text.AlignRight
                    font.pixelSize: 12
                    color: row.active ? Theme.primary : Theme.outline
                }
            }
        }
    }
}
