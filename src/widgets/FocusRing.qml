// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Taktora

// The keyboard focus mark, an LED rim round its parent control with a faint halo outside it.
// Shown only while focus came from the keyboard (a click never lights it). Place it as a child
// of the control; `shown` defaults to the control's visualFocus.
Rectangle {
    id: ring
    property bool shown: parent ? parent.visualFocus === true : false
    // How far the rim stands off the control's edge.
    property real gap: 3
    // The control's own corner radius (a round button: half its width).
    property real controlRadius: 8

    anchors.fill: parent
    anchors.margins: -gap
    z: 100
    visible: shown
    radius: controlRadius + gap
    color: "transparent"
    border.width: 2
    border.color: Theme.focusRing

    Rectangle {
        anchors.fill: parent
        anchors.margins: -2
        radius: ring.radius + 2
        color: "transparent"
        border.width: 2
        border.color: Theme.focusHalo
    }
}
