// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Taktora

// The interface language: the system's, or one chosen.
FoldingSection {
    id: section
    readonly property var languageTags: L10n.languageChoiceTags
    title: L10n.tr.languageTitle ?? ""

    ComboBox {
        objectName: "languageSelector"
        Layout.fillWidth: true
        focusPolicy: Qt.TabFocus
        Accessible.name: L10n.tr.languageTitle ?? ""
        model: L10n.languageChoiceNames
        readonly property int chosenIndex: Math.max(0, section.languageTags.indexOf(L10n.overrideTag))
        currentIndex: chosenIndex
        onModelChanged: currentIndex = Qt.binding(() => chosenIndex)
        onActivated: index => {
            L10n.chooseLanguage(section.languageTags[index])
            currentIndex = Qt.binding(() => chosenIndex)
        }
    }
}
