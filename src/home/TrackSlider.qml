// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Taktora

// A slider in the theme's colours: the active track and the thumb cyan, the inactive track grey.
Slider {
    id: control

    background: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 200
        implicitHeight: 48
        width: control.availableWidth
        height: 4
        radius: 2
        color: Theme.sliderInactive
        opacity: control.enabled ? 1.0 : 0.5

        Rectangle {
            width: control.position * parent.width
            height: parent.height
            radius: 2
            color: Theme.primary
        }
    }
}
