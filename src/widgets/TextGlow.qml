// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A soft glow of a text's own colour, drawn behind it. The text is rendered sharp (with room
// around it for the glow to fade out), shrunk through its mipmaps into a small texture, which
// averages it without the colour fringes of subpixel edges, and stretched back, which blurs it.
// Place it as a child of the text it lights (it fills it) with z: -1.
Item {
    id: root
    required property Text target
    property real glowOpacity: 0.75
    // Roughly the glow's reach in pixels.
    property real blur: 18

    anchors.fill: parent

    Text {
        id: shape
        anchors.centerIn: parent
        text: root.target.text
        font: root.target.font
        color: root.target.color
    }
    ShaderEffectSource {
        id: sharp
        sourceItem: shape
        hideSource: true
        sourceRect: Qt.rect(-root.blur, -root.blur, shape.width + 2 * root.blur,
                            shape.height + 2 * root.blur)
        mipmap: true
        smooth: true
        visible: false
    }
    ShaderEffect {
        id: shrunk
        x: shape.x - root.blur
        y: shape.y - root.blur
        width: shape.width + 2 * root.blur
        height: shape.height + 2 * root.blur
        property variant source: sharp
    }
    ShaderEffectSource {
        x: shrunk.x
        y: shrunk.y
        width: shrunk.width
        height: shrunk.height
        sourceItem: shrunk
        hideSource: true
        textureSize: Qt.size(Math.max(1, Math.round(width * 3 / root.blur)),
                             Math.max(1, Math.round(height * 3 / root.blur)))
        smooth: true
        opacity: root.glowOpacity
    }
}
