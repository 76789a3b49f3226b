// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace taktora {

// Running figures of a player's deviations from the click, in milliseconds.
class TimingStats
{
public:
    void add(double deviationMs);
    void clear() { *this = TimingStats(); }

    std::size_t hits() const { return m_count; }
    // Negative: rushing; positive: dragging. 0 without hits.
    double meanMs() const { return m_mean; }
    // Standard deviation around the player's own mean (how even the playing is); 0 below two
    // hits.
    double spreadMs() const;
    // 0…100 from the distance to the click as a whole, the root mean square of the deviations:
    // 100 on the click, falling 2 points per millisecond, 0 from 50 ms (the strip's edge).
    int tightness() const;

private:
    std::size_t m_count = 0;
    double m_mean = 0;
    double m_squares = 0; // sum of squared differences from the mean (Welford)
};

} // namespace taktora
