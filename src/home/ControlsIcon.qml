import QtQuick

// Line icons of the presets, volume and options panels, drawn on a 24 × 24 grid and scaled.
Canvas {
    id: icon
    property string name
    property color color: "#8A93A0"
    implicitWidth: 24
    implicitHeight: 24
    antialiasing: true

    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const c = getContext("2d")
        c.reset()
        c.scale(width / 24, height / 24)
        c.strokeStyle = icon.color
        c.fillStyle = icon.color
        c.lineWidth = 2
        c.lineCap = "round"
        c.lineJoin = "round"
        const n = icon.name
        c.beginPath()
        if (n === "save" || n === "saveFilled") {
            c.moveTo(4, 4); c.lineTo(16, 4); c.lineTo(20, 8); c.lineTo(20, 20); c.lineTo(4, 20)
            c.closePath()
            if (n === "saveFilled") {
                c.fill()
                c.fillStyle = "#1B1F25"
                c.beginPath(); c.rect(7, 6, 8, 4); c.fill()
                c.beginPath(); c.arc(12, 15, 2.5, 0, Math.PI * 2); c.fill()
            } else {
                c.stroke()
                c.beginPath(); c.rect(8, 4, 7, 5); c.stroke()
                c.beginPath(); c.arc(12, 15, 2.5, 0, Math.PI * 2); c.stroke()
            }
        } else if (n === "delete") {
            c.moveTo(4, 7); c.lineTo(20, 7); c.moveTo(9, 7); c.lineTo(9, 4); c.lineTo(15, 4)
            c.lineTo(15, 7); c.stroke()
            c.beginPath(); c.moveTo(6, 7); c.lineTo(7, 20); c.lineTo(17, 20); c.lineTo(18, 7)
            c.stroke()
            c.beginPath(); c.moveTo(10, 11); c.lineTo(10, 16); c.moveTo(14, 11); c.lineTo(14, 16)
            c.stroke()
        } else if (n === "sliders") {
            c.moveTo(4, 7); c.lineTo(20, 7); c.moveTo(4, 17); c.lineTo(20, 17); c.stroke()
            c.beginPath(); c.arc(9, 7, 2.5, 0, Math.PI * 2); c.fill()
            c.beginPath(); c.arc(15, 17, 2.5, 0, Math.PI * 2); c.fill()
        } else if (n === "equalizer") {
            c.moveTo(6, 20); c.lineTo(6, 12); c.moveTo(12, 20); c.lineTo(12, 5)
            c.moveTo(18, 20); c.lineTo(18, 9); c.stroke()
        } else if (n === "restart") {
            c.arc(12, 13, 7, -Math.PI * 0.65, Math.PI * 1.1); c.stroke()
            c.beginPath(); c.moveTo(5, 3.5); c.lineTo(8.5, 7.5); c.lineTo(3.5, 8.5); c.closePath()
            c.fill()
        } else if (n === "minus") {
            c.moveTo(6, 12); c.lineTo(18, 12); c.stroke()
        } else if (n === "plus") {
            c.moveTo(6, 12); c.lineTo(18, 12); c.moveTo(12, 6); c.lineTo(12, 18); c.stroke()
        } else if (n === "globe") {
            c.lineWidth = 1.7
            c.arc(12, 12, 8.5, 0, Math.PI * 2); c.stroke()
            c.beginPath(); c.ellipse(8, 3.5, 8, 17); c.stroke()
            c.beginPath(); c.moveTo(3.5, 12); c.lineTo(20.5, 12); c.stroke()
        }
    }
}
