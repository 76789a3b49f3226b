// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick

// The dark LED theme: the one place that names the program's colours.
QtObject {
    readonly property color primary: "#3EE7F2"
    readonly property color textOnPrimary: "#06282C"
    readonly property color surface: "#1B1F25"
    readonly property color textOnSurface: "#D9DEE5"
    readonly property color surfaceContainerHighest: "#2A303A"
    readonly property color surfaceContainerHigh: "#232830"
    readonly property color surfaceContainerLow: "#20242B"
    readonly property color tertiary: "#5A89A0"
    readonly property color outline: "#6A7480"
    readonly property color outlineVariant: "#3A424C"
    readonly property color tabUnselected: "#5C6672"
    readonly property color tabDivider: "#2A303A"
    readonly property color sliderInactive: "#3A424C"
    readonly property color amber: "#FFB341"
    // The count-in's warmer amber, on the dial and the running trainer.
    readonly property color countIn: "#FFA742"
    // The accent at the opacities the screens use: pressed fill, resting rings, dim lines.
    readonly property color primaryPressed: "#1F3EE7F2"
    readonly property color primaryRing: "#D93EE7F2"
    readonly property color primaryRingRest: "#CC3EE7F2"
    readonly property color primaryDim: "#733EE7F2"
    readonly property color primaryDeep: "#2E7A84"
    // The keyboard focus mark: a lit rim with a faint halo outside it.
    readonly property color focusRing: "#3EE7F2"
    readonly property color focusHalo: "#593EE7F2"
    // Icons, hints and secondary values.
    readonly property color textMuted: "#8A93A0"
    readonly property color textSecondary: "#9AA4B0"
    readonly property color error: "#FFB4AB"
    readonly property color errorPressed: "#1FFFB3AB"
    // A white film over a pressed flat control.
    readonly property color pressedFilm: "#0FFFFFFF"
    readonly property color pressedFilmStrong: "#14FFFFFF"
    // The dimmed backdrop behind dialogs.
    readonly property color scrim: "#99000000"
    readonly property color cardFill: "#662A303A"
    // The compact window's frame and play button, and the trainer's action button.
    readonly property color miniBorder: "#2E353F"
    readonly property color miniButton: "#262B32"
    readonly property color miniButtonPressed: "#303740"
    readonly property color actionButtonFace: "#15181D"
    readonly property int themeAnimationMs: 200
    // Tempos, times and values are set in this family (installed with the program): its default
    // figures all have one width, so a changing number never shifts. Qt 6.4 cannot ask a font for
    // tabular figures, and desktop fonts such as Inter draw proportional ones.
    readonly property string digitsFamily: "Noto Sans"
}
