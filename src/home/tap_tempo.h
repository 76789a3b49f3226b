// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace taktora {

// Tap tempo: a series of taps, each at most 2 s after the previous one; the last five taps give
// the tempo from their mean interval.
class TapTempo
{
public:
    // Records a tap at `nowUs` (microseconds on the local clock) and returns the tempo the
    // series now gives, unclamped, or nothing when the series cannot give one yet.
    std::optional<int> tap(std::int64_t nowUs);
    void clear() { m_times.clear(); }
    std::size_t size() const { return m_times.size(); }

    static constexpr std::int64_t seriesGapUs = 2'000'000;
    static constexpr std::size_t maxTaps = 5;

private:
    std::deque<std::int64_t> m_times;
};

} // namespace taktora
