// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/click_tone_filter.h"

#include <cmath>
#include <numbers>

namespace taktora {

// Builds one notch per usable tone, then runs the signal through them in series, each keeping its
// last two inputs and outputs so that blocks join without a break.
ClickToneFilter::ClickToneFilter(std::span<const double> tones, double sampleRate)
{
    // The notch of the audio equalizer cookbook (R. Bristow-Johnson), normalized by a0.
    for (double hz : tones) {
        // Negated so that NaN is skipped too; at 44100 Hz, tones from 22050 up are dropped.
        if (!(hz > 0 && hz < sampleRate / 2))
            continue;
        const double w = 2 * std::numbers::pi * hz / sampleRate;
        const double alpha = std::sin(w) / (2 * kQ);
        const double a0 = 1 + alpha;
        m_notches.push_back(
            {1 / a0, -2 * std::cos(w) / a0, -2 * std::cos(w) / a0, (1 - alpha) / a0});
    }
}

void ClickToneFilter::process(std::span<const float> samples, std::vector<float> &out)
{
    out.assign(samples.begin(), samples.end());
    for (Notch &n : m_notches) {
        // In place: the next notch reads what this one wrote.
        for (float &sample : out) {
            const double x = sample;
            const double y = n.b0 * (x + n.x2) + n.b1 * n.x1 - n.a1 * n.y1 - n.a2 * n.y2;
            // Older values shift first, or x2 would receive the new sample.
            n.x2 = n.x1;
            n.x1 = x;
            n.y2 = n.y1;
            n.y1 = y;
            sample = float(y);
        }
    }
}

} // namespace taktora
