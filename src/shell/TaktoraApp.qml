import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Taktora

// The application root: theme and home screen. Texts follow L10n, so a language change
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

    HomePage {
        anchors.fill: parent
    }
}
