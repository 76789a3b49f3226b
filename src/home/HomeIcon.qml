import QtQuick

// The main screen's line icons, drawn on a 24 × 24 grid and scaled.
Canvas {
    id: icon
    property string name
    property color color: "#8A93A0"
    property bool filled: false
    implicitWidth: 24
    implicitHeight: 24
    antialiasing: true

    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onFilledChanged: requestPaint()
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
        if (n === "play") {
            c.moveTo(8, 5); c.lineTo(19, 12); c.lineTo(8, 19); c.closePath(); c.fill()
        } else if (n === "stop") {
            c.rect(6.5, 6.5, 11, 11); c.fill()
        } else if (n === "plus") {
            c.moveTo(5, 12); c.lineTo(19, 12); c.moveTo(12, 5); c.lineTo(12, 19); c.stroke()
        } else if (n === "minus") {
            c.moveTo(5, 12); c.lineTo(19, 12); c.stroke()
        } else if (n === "up") {
            c.moveTo(6, 15); c.lineTo(12, 9); c.lineTo(18, 15); c.stroke()
        } else if (n === "down") {
            c.moveTo(6, 9); c.lineTo(12, 15); c.lineTo(18, 9); c.stroke()
        } else if (n === "menu") {
            c.moveTo(4, 7); c.lineTo(20, 7); c.moveTo(4, 12); c.lineTo(20, 12)
            c.moveTo(4, 17); c.lineTo(20, 17); c.stroke()
        } else if (n === "pip") {
            c.lineWidth = 1.8
            c.rect(3, 5, 18, 14); c.stroke()
            c.beginPath(); c.rect(11.5, 11.5, 7, 5); c.fill()
        } else if (n === "pin") {
            c.lineWidth = 1.8
            c.moveTo(9, 3.5); c.lineTo(15, 3.5); c.lineTo(14, 5); c.lineTo(14, 10)
            c.lineTo(17.5, 14); c.lineTo(6.5, 14); c.lineTo(10, 10); c.lineTo(10, 5); c.closePath()
            if (icon.filled) c.fill(); else c.stroke()
            c.beginPath(); c.moveTo(12, 14); c.lineTo(12, 21); c.stroke()
        } else if (n === "timer") {
            c.lineWidth = 1.8
            c.arc(12, 13.5, 7.5, 0, Math.PI * 2); c.stroke()
            c.beginPath(); c.moveTo(12, 13.5); c.lineTo(12, 9); c.moveTo(9.5, 3); c.lineTo(14.5, 3)
            c.stroke()
        } else if (n === "speaker" || n === "speakerMuted") {
            c.moveTo(4, 9.5); c.lineTo(8, 9.5); c.lineTo(13, 5); c.lineTo(13, 19); c.lineTo(8, 14.5)
            c.lineTo(4, 14.5); c.closePath(); c.fill()
            c.beginPath()
            if (n === "speaker") {
                c.arc(13, 12, 4, -Math.PI / 3, Math.PI / 3); c.stroke()
                c.beginPath(); c.arc(13, 12, 7.5, -Math.PI / 3, Math.PI / 3); c.stroke()
            } else {
                c.moveTo(16, 9); c.lineTo(21, 15); c.moveTo(21, 9); c.lineTo(16, 15); c.stroke()
            }
        } else if (n === "list") {
            c.moveTo(9, 7); c.lineTo(20, 7); c.moveTo(9, 12); c.lineTo(20, 12); c.moveTo(9, 17)
            c.lineTo(20, 17); c.stroke()
            c.beginPath(); c.arc(5, 7, 1.3, 0, 7); c.arc(5, 12, 1.3, 0, 7); c.fill()
            c.beginPath(); c.arc(5, 17, 1.3, 0, 7); c.fill()
        } else if (n === "expand") {
            c.moveTo(14, 4); c.lineTo(20, 4); c.lineTo(20, 10)
            c.moveTo(20, 4); c.lineTo(13.5, 10.5)
            c.moveTo(10, 20); c.lineTo(4, 20); c.lineTo(4, 14)
            c.moveTo(4, 20); c.lineTo(10.5, 13.5); c.stroke()
        } else if (n === "lock") {
            c.rect(5, 11, 14, 10); c.fill()
            c.beginPath(); c.arc(12, 10, 4.5, Math.PI, 0); c.stroke()
        } else if (n === "radioOn" || n === "radioOff") {
            c.arc(12, 12, 8, 0, Math.PI * 2); c.stroke()
            if (n === "radioOn") {
                c.beginPath(); c.arc(12, 12, 4, 0, Math.PI * 2); c.fill()
            }
        }
    }
}
