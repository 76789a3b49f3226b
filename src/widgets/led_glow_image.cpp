// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/led_glow_image.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace taktora::dial {

namespace {

// Computes a bloom's light as an opaque picture on the CPU, finds the part of a picture worth
// drawing, and gives the slow pulse that scales the light. glowImage turns each pixel centre into
// a distance from a ring arc, then that distance into a bright core and a wider halo. The light is
// stored divided by kGlowHeadroom, which equals the peak of glowBreath, 1 + 0.07.
float smoothstep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

// Follows led_glow.frag line by line, in the same single precision.
QImage glowImage(const Bloom &bloom, int pixels)
{
    QImage image(std::max(1, pixels), std::max(1, pixels), QImage::Format_RGBA8888);
    constexpr float kTau = 6.28318530718f;
    const auto reach = float(kBloomReach);
    const auto radius = float(bloom.radius);
    const float halfSide = radius + reach;
    const float sweep = float(bloom.sweep);
    const float level = std::max(float(bloom.intensity), 0.0f);
    const float spread = 7.0f + 9.0f * std::min(level, 2.5f);
    const float strength = 0.35f + 1.65f * level;
    const float white = 0.35f * std::min(level, 1.5f);
    const float colour[3] = {bloom.color.redF(), bloom.color.greenF(), bloom.color.blueF()};
    const auto scale = float(255.0 / kGlowHeadroom);
    const bool open = sweep < kTau - 0.0001f;
    const int n = image.width();
    for (int y = 0; y < n; ++y) {
        auto *line = reinterpret_cast<uchar *>(image.scanLine(y));
        const float py = ((float(y) + 0.5f) / float(n) - 0.5f) * 2.0f * halfSide;
        for (int x = 0; x < n; ++x) {
            const float px = ((float(x) + 0.5f) / float(n) - 0.5f) * 2.0f * halfSide;
            float beyond = 0.0f;
            if (open) {
                // With y growing downwards, these arguments make the angle run clockwise from 12
                // o'clock: px = 1, py = 0 gives a quarter turn.
                float angle = std::atan2(px, -py);
                if (angle < 0.0f)
                    angle += kTau;
                const float rel = std::fmod(angle + kTau, kTau);
                // Past the arc's end, the way along the rim to the nearer end counts, so both ends
                // are rounded off. With sweep 3 and rel 5 the choices are 2 and about 1.28, and
                // the start wins.
                if (rel > sweep)
                    beyond = std::min(rel - sweep, kTau - rel) * radius;
            }
            const float radial = std::sqrt(px * px + py * py) - radius;
            const float d = std::sqrt(radial * radial + beyond * beyond);
            const float core = std::exp(-(d * d) / 18.0f);
            const float halo = std::exp(-d / spread);
            float glow = strength * (0.55f * core + 0.45f * halo);
            // The coloured light reaches zero at d = reach - 10, before the square's edge, so no
            // cut shows there.
            glow *= 1.0f - smoothstep(0.35f * reach, reach - 10.0f, d);
            for (int c = 0; c < 3; ++c) {
                const float v = colour[c] * glow + white * core;
                // A light of 1.0 is stored as 238; clipping starts only at 1.07.
                line[4 * x + c] = uchar(std::lround(std::clamp(v * scale, 0.0f, 255.0f)));
            }
            line[4 * x + 3] = 255;
        }
    }
    return image;
}

QRectF shownPart(const QImage &image, bool additive)
{
    const int w = image.width();
    const int h = image.height();
    int left = w;
    int right = -1;
    int top = h;
    int bottom = -1;
    for (int y = 0; y < h; ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const uchar *p = line + std::ptrdiff_t{4} * x;
            // Additive pictures are judged by colour alone, since glowImage makes every pixel
            // opaque.
            const bool shows = additive ? (p[0] | p[1] | p[2]) != 0
                                        : qAlpha(reinterpret_cast<const QRgb *>(line)[x]) != 0;
            if (!shows)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    left = std::max(0, left - 1);
    top = std::max(0, top - 1);
    // right and bottom were inclusive: one step makes them exclusive, the second adds the border.
    // Columns 10 to 19 of 100 become left 9 and right 21, so x 0.09 and width 0.12.
    right = std::min(w, right + 2);
    bottom = std::min(h, bottom + 2);
    return QRectF(double(left) / w, double(top) / h, double(right - left) / w,
                  double(bottom - top) / h);
}

double glowBreath(double seconds)
{
    return 1.0 + 0.07 * std::sin(seconds * 2.4);
}

} // namespace taktora::dial
