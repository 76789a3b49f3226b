// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taktora

// The application root: theme, the page stack and the home screen. Texts follow L10n, so a language change
// redraws every word while the screens below keep their state.
Item {
    id: root
    objectName: "taktoraApp"

    Material.theme: Material.Dark
    Material.accent: Theme.primary
    Material.primary: Theme.surface
    Material.background: Theme.surface
    Material.foreground: Theme.textOnSurface

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    // Pages such as the statistics and the tuner are pushed above the main screen.
    StackView {
        id: stack
        objectName: "pageStack"
        anchors.fill: parent
        initialItem: HomePage {}
    }

    // Made the first time there is something to say about the practice log.
    MadeOnDemand {
        id: logNotice
        needed: PracticeLogNotice.open
    }
    Loader {
        active: logNotice.made
        sourceComponent: PracticeLogNoticeDialog {}
    }
}
