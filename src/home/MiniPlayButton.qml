// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Taktora

// The compact window's round play/stop button.
Item {
    id: play
    required property CompactWindow compact
    implicitWidth: 46
    implicitHeight: 46

    GlowDisc {
        anchors.centerIn: parent
        diameter: 46
        color: Theme.primary
        strength: 0.35
        spread: 0
        blur: 12
    }

    RoundButton {
        id: button
        objectName: "miniPlayButton"
        anchors.fill: parent
        focusPolicy: Qt.TabFocus
        Accessible.name: play.compact.miniShowsStop ? (L10n.tr.a11yStop ?? "") : (L10n.tr.a11yPlay ?? "")
        Accessible.onPressAction: clicked()
        flat: true
        padding: 0
        onClicked: play.compact.onMiniPlayPressed()
        FocusRing {
            controlRadius: button.width / 2
        }
        background: Rectangle {
            radius: width / 2
            color: button.down ? Theme.miniButtonPressed : Theme.miniButton
            border.width: 2
            border.color: Theme.primaryRing
        }
        contentItem: Item {
            HomeIcon {
                objectName: "miniPlayIcon"
                anchors.centerIn: parent
                width: 24
                height: 24
                name: play.compact.miniShowsStop ? "stop" : "play"
                color: Theme.primary
            }
        }
    }
}
