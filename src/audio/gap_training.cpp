// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/gap_training.h"

#include <algorithm>

namespace taktora {

namespace {

// SplitMix64's finalizer: every input bit reaches every output bit.
std::uint64_t mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

// A die for one beat of one bar, 0 ≤ u < 100, the same for the same seed, bar and beat.
double percentRoll(std::uint64_t seed, std::int64_t bar, int beat)
{
    // The bar is mixed before it meets the seed, and the beat enters a round later, so bar 1 beat
    // 2 and bar 2 beat 1 do not simply cancel to the same input.
    const std::uint64_t h =
        mix(mix(seed ^ mix(static_cast<std::uint64_t>(bar))) ^ static_cast<std::uint64_t>(beat));
    // The top 53 bits fit a double exactly, so the scaled value stays below 1 before it becomes a
    // percentage.
    return static_cast<double>(h >> 11) * 0x1.0p-53 * 100.0;
}

} // namespace

bool GapTraining::cycles() const
{
    return onBars >= 1 && offBars >= 1;
}

bool GapTraining::active() const
{
    return cycles() || randomMutePercent > 0;
}

BarMutes barMutes(const GapTraining &gaps, int beats, std::int64_t bar, bool previousDownbeatSilent)
{
    BarMutes muted(static_cast<std::size_t>(std::max(beats, 0)), false);
    bar = std::max<std::int64_t>(bar, 0);
    if (gaps.cycles()) {
        const int on = std::min(gaps.onBars, GapTraining::maxBars);
        const int off = std::min(gaps.offBars, GapTraining::maxBars);
        // With 2 bars on and 1 off, bars 0 and 1 play, bar 2 gives 2 % 3 = 2 and is silent, and
        // bar 3 starts over.
        if (bar % (on + off) >= on) {
            std::fill(muted.begin(), muted.end(), true);
            return muted;
        }
    }
    const int percent = std::clamp(gaps.randomMutePercent, 0, GapTraining::maxRandomPercent);
    if (percent == 0)
        return muted;
    for (int beat = 0; beat < beats; ++beat) {
        // Skipping this roll shifts no other beat, since each roll depends only on seed, bar and
        // beat.
        if (beat == 0 && previousDownbeatSilent)
            continue;
        muted[static_cast<std::size_t>(beat)] = percentRoll(gaps.seed, bar, beat) < percent;
    }
    return muted;
}

std::vector<BarMutes> barMuteSequence(const GapTraining &gaps, int beats, std::int64_t first,
                                      std::int64_t count)
{
    std::vector<BarMutes> bars;
    first = std::max<std::int64_t>(first, 0);
    count = std::max<std::int64_t>(count, 0);
    if (!gaps.active())
        return std::vector<BarMutes>(static_cast<std::size_t>(count),
                                     BarMutes(static_cast<std::size_t>(std::max(beats, 0)), false));
    bars.reserve(static_cast<std::size_t>(count));
    bool previousSilent = false;
    // Whether a downbeat may fall silent depends on the bar before, so the walk starts at 0 even
    // for a late `first`; its cost grows with `first` + `count`.
    for (std::int64_t bar = 0; bar < first + count; ++bar) {
        BarMutes muted = barMutes(gaps, beats, bar, previousSilent);
        // A bar without beats has no front() to read and counts as sounding.
        previousSilent = !muted.empty() && muted.front();
        if (bar >= first)
            bars.push_back(std::move(muted));
    }
    return bars;
}

} // namespace taktora
