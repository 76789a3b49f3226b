// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace taktora {

enum class TimeSignature;

// How loud one beat of a measure sounds. Stored as one letter per beat: A, N, S, M.
enum class BeatLevel
{
    accent, // the accent sound at the accent volume
    normal, // the normal sound at the normal volume
    soft,   // the normal sound, softGainDb below the normal volume
    muted,  // nothing: neither the beat nor its subdivision clicks
};

using BeatPattern = std::vector<BeatLevel>;

// A soft beat sits 12 dB below a normal one: clearly quieter, still easy to hear.
inline constexpr double softGainDb = -12.0;
// 10^(−12/20), written out so every platform multiplies by the same double.
inline constexpr double softGainFactor = 0.251188643150958;

// Beat 0 accented, the others normal: how every measure sounded before levels existed.
BeatPattern defaultBeatPattern(int beats);
// "ANNN". Letters are upper case; parsing also takes lower case.
std::string beatPatternLetters(std::span<const BeatLevel> pattern);
// None when a letter is not one of A, N, S, M or the count differs from `beats`.
std::optional<BeatPattern> parseBeatPattern(std::string_view letters, int beats);
// The levels a measure of `beats` plays: `pattern`, or the default when its length is wrong.
BeatPattern effectiveBeatPattern(std::span<const BeatLevel> pattern, int beats);

// Beats split into groups whose first beat is accented, e.g. 7/8 as {2, 2, 3}.
using AccentGrouping = std::vector<int>;

// The groupings offered for a meter: first the one its secondary accents draw, then, for the
// x/8 meters, every other split into groups of two and three beats. Empty for meters without
// secondary accents.
std::vector<AccentGrouping> accentGroupings(TimeSignature ts);
// "2+2+3".
std::string groupingLabel(std::span<const int> grouping);
// Each group's first beat accented, the others normal.
BeatPattern patternForGrouping(std::span<const int> grouping);

// What a meter change leaves of the levels: a tempo change keeps them, a new meter starts from
// its default pattern (the old letters would land on other beats).
BeatPattern beatPatternAfterMeterChange(std::span<const BeatLevel> pattern, TimeSignature from,
                                        TimeSignature to);

} // namespace taktora
