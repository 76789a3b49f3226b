// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace taktora {

// Silence in the click track that the player has to fill: whole bars in a fixed cycle, beats
// at random, or both (a bar the cycle silences is silent whatever the dice say).
struct GapTraining
{
    static constexpr int maxBars = 8;
    static constexpr int maxRandomPercent = 50;

    int onBars = 0;  // play this many bars (1…8) …
    int offBars = 0; // … then silence this many (1…8); 0 in either turns the cycle off
    int randomMutePercent = 0; // 0…50: chance that a beat is silenced
    std::uint64_t seed = 0;    // the same seed silences the same beats

    bool cycles() const;
    bool active() const;

    friend bool operator==(const GapTraining &, const GapTraining &) = default;
};

// The beats of one bar that do not sound: true at a beat's index.
using BarMutes = std::vector<bool>;

// The silenced beats of bar `bar` (0-based, counted from the start of playing). Random muting
// leaves the downbeat sounding when `previousDownbeatSilent`, so the player never loses the bar
// line two bars in a row. The same inputs always give the same answer.
BarMutes barMutes(const GapTraining &gaps, int beats, std::int64_t bar,
                  bool previousDownbeatSilent);

// Bars `first` … `first` + `count` − 1 of a run, each decided with the bar before it as it was
// decided from bar 0 on.
std::vector<BarMutes> barMuteSequence(const GapTraining &gaps, int beats, std::int64_t first,
                                      std::int64_t count);

} // namespace taktora
