// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A soft round glow around a disc: the disc grown by `spread`, faded out over `blur` pixels.
// Stacked translucent circles stand in for a blur, which Qt Quick 6.4 has no effect for.
Item {
    id: glow
    property real diameter: 20
    property color color: Theme.primary
    property real strength: 1.0
    property real spread: 0
    property real blur: 0
    readonly property int rings: 6
    width: diameter + 2 * (spread + blur)
    height: width

    Repeater {
        model: glow.rings
        Rectangle {
            required property int index
            anchors.centerIn: parent
            width: Math.max(0, glow.diameter + 2 * glow.spread - glow.blur
                                + 2 * glow.blur * (index + 1) / glow.rings)
            height: width
            radius: width / 2
            color: glow.color
            opacity: glow.strength / glow.rings
        }
    }
}
