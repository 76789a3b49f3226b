import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// Placeholder home screen: the three tabs.
Item {
    id: page
    objectName: "homePage"

    TabBar {
        id: tabs
        anchors { left: parent.left; right: parent.right; top: parent.top }
        TabButton { text: L10n.tr.tabMetronome }
        TabButton { text: L10n.tr.tabPractice }
        TabButton { text: L10n.tr.tabHelp }
    }
}
