// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <vector>

namespace taktora {

// Takes the clicks' ringing tones out of the captured signal, so that a note played right on a
// click the microphone also hears starts on its own: one wide notch (Q 2) per tone. What is
// left of a click is its first millisecond or so, a fraction of a note's attack; a note keeps
// its attack, which is broad, and everything away from the tones.
class ClickToneFilter
{
public:
    static constexpr double kQ = 2;

    // `tones` in Hz at `sampleRate`; none: the signal passes unchanged.
    ClickToneFilter(std::span<const double> tones, double sampleRate);

    // Filters `samples` into `out` (resized to match), carrying the state across calls.
    void process(std::span<const float> samples, std::vector<float> &out);

private:
    struct Notch
    {
        double b0, b1, a1, a2; // b2 == b0 for a notch
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    std::vector<Notch> m_notches;
};

} // namespace taktora
