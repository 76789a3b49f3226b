// SPDX-License-Identifier: GPL-3.0-or-later
#version 440

// A soft glowing arc, added onto the picture. Drawn over a square of side 2 × (radius + 125)
// centred on the dial; texture coordinates run 0…1 across that square.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float uWidth;     // 0: width of the dial's square
    float uHeight;    // 1: height of the dial's square
    float uRadius;    // 2: ring radius in pixels
    float uTime;      // 3: seconds since the sound started
    float uIntensity; // 4
    float uStart;     // 5: clockwise from 12 o'clock
    float uSweep;     // 6
    float uRed;       // 7
    float uGreen;     // 8
    float uBlue;      // 9
    float uOne;       // 10
};

const float TAU = 6.28318530718;
const float REACH = 125.0;

void main()
{
    float halfSide = uRadius + REACH;
    vec2 p = (qt_TexCoord0 - 0.5) * 2.0 * halfSide; // pixels from the centre, y down

    // Distance to the arc: radial offset, plus the distance past an end of the sweep.
    float angle = atan(p.x, -p.y);
    if (angle < 0.0)
        angle += TAU;
    float rel = mod(angle - uStart + TAU, TAU);
    float beyond = 0.0;
    if (uSweep < TAU - 0.0001 && rel > uSweep)
        beyond = min(rel - uSweep, TAU - rel) * uRadius;
    float radial = length(p) - uRadius;
    float d = sqrt(radial * radial + beyond * beyond);

    // Brighter and wider with intensity; a slow breath of about ±7 %.
    float level = max(uIntensity, 0.0);
    float breath = 1.0 + 0.07 * sin(uTime * 2.4);
    float spread = 7.0 + 9.0 * min(level, 2.5);
    float core = exp(-(d * d) / 18.0);
    float halo = exp(-d / spread);
    float glow = (0.35 + 1.65 * level) * (0.55 * core + 0.45 * halo) * breath;

    // Dark well before the square's edge: the light follows the arc and never outlines the square.
    glow *= 1.0 - smoothstep(0.35 * REACH, REACH - 10.0, d);

    vec3 colour = vec3(uRed, uGreen, uBlue) * uOne;
    vec3 rgb = colour * glow + vec3(0.35) * core * min(level, 1.5) * breath;
    // Alpha 0 makes the blend purely additive.
    fragColor = vec4(rgb, 0.0) * qt_Opacity;
}
