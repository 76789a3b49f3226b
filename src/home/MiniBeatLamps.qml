import QtQuick
import Taktora

// One lamp per beat; the row shrinks as a whole when the space is narrow.
Item {
    id: lamps
    objectName: "miniBeatLamps"
    required property CompactWindow compact
    required property Transport transport
    required property Meter meter

    Row {
        id: row
        anchors.centerIn: parent
        spacing: lamps.compact.miniLampGap
        scale: Math.min(1, lamps.width / Math.max(1, implicitWidth))

        Repeater {
            model: lamps.meter.beatsPerMeasure
            Item {
                id: cell
                required property int index
                // Redrawn with the flash level and the lit beat.
                readonly property var look: lamps.compact.miniLamp(index, lamps.transport.currentBeat,
                                                                 lamps.transport.flashLevel)
                objectName: "miniLamp" + index
                width: lamps.compact.miniLampCell
                height: width

                Repeater {
                    model: cell.look.glows
                    GlowDisc {
                        required property var modelData
                        anchors.centerIn: parent
                        diameter: cell.look.diameter
                        color: modelData.color
                        strength: modelData.opacity
                        spread: modelData.spread
                        blur: modelData.blur
                    }
                }
                Rectangle {
                    objectName: "lampDisc"
                    anchors.centerIn: parent
                    width: cell.look.diameter
                    height: width
                    radius: width / 2
                    color: cell.look.color
                }
            }
        }
    }
}
