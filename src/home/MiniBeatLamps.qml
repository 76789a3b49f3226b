// SPDX-License-Identifier: GPL-3.0-or-later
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

                // A fixed number of glow slots, updated in place.
                Repeater {
                    model: lamps.compact.miniLampGlowSlots
                    GlowDisc {
                        required property int index
                        readonly property var glow: cell.look.glows[index]
                        anchors.centerIn: parent
                        visible: glow.on
                        diameter: cell.look.diameter
                        color: glow.color
                        strength: glow.opacity
                        spread: glow.spread
                        blur: glow.blur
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
