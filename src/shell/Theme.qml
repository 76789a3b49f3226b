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
    readonly property int themeAnimationMs: 200
    // Tempos, times and values are set in this family (installed with the program): its default
    // figures all have one width, so a changing number never shifts. Qt 6.4 cannot ask a font for
    // tabular figures, and desktop fonts such as Inter draw proportional ones.
    readonly property string digitsFamily: "Noto Sans"
}
