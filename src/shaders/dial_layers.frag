// SPDX-License-Identifier: GPL-3.0-or-later
#version 440

// Two ready pictures of the dial, one at rest and one lit further, blended by how far the flash
// has gone: the picture changes without being drawn again. Premultiplied colour; uAlpha 0 turns
// the picture into light added onto what lies below (the glow), 1 lays it over (the body).
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float uMix;   // 0: first picture, 1: second
    float uGain;  // scales the colour (the glow's breath)
    float uAlpha; // scales the coverage
};

layout(binding = 1) uniform sampler2D first;
layout(binding = 2) uniform sampler2D second;

void main()
{
    vec4 c = mix(texture(first, qt_TexCoord0), texture(second, qt_TexCoord0), uMix);
    fragColor = vec4(c.rgb * uGain, c.a * uAlpha) * qt_Opacity;
}
