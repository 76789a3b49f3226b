// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/beat_pattern.h"

#include "audio/click_synth.h"

#include <algorithm>

namespace taktora {

namespace {

// Turns beat levels to and from letters, builds patterns for a measure, and splits a meter into
// accent groups. The letters stand in BeatLevel's enumerator order, because beatPatternLetters
// indexes them by the level's integer value, while levelOf maps either case back. Beat counts,
// labels and secondary accents come from the meter functions of click_synth. No function keeps
// state between calls, and a pattern counts only when its length equals the measure's beats.
constexpr char kLetters[] = {'A', 'N', 'S', 'M'};

std::optional<BeatLevel> levelOf(char letter)
{
    switch (letter) {
    case 'A':
    case 'a':
        return BeatLevel::accent;
    case 'N':
    case 'n':
        return BeatLevel::normal;
    case 'S':
    case 's':
        return BeatLevel::soft;
    case 'M':
    case 'm':
        return BeatLevel::muted;
    default:
        return std::nullopt;
    }
}

// Every split of `beats` into parts of two and three, in lexicographic order.
void splitsInto(int beats, AccentGrouping &prefix, std::vector<AccentGrouping> &out)
{
    if (beats == 0) {
        out.push_back(prefix);
        return;
    }
    // Trying 2 before 3 gives the lexicographic order. A remainder of 1 fits neither part, so that
    // branch ends without output: 5 gives {2, 3} and {3, 2}.
    for (int part : {2, 3}) {
        if (part > beats)
            continue;
        prefix.push_back(part);
        splitsInto(beats - part, prefix, out);
        // The prefix is shared by the whole recursion, so it must be as it was before the next
        // part is tried.
        prefix.pop_back();
    }
}

bool isEighthMeter(TimeSignature ts)
{
    return label(ts).ends_with("/8");
}

} // namespace

BeatPattern defaultBeatPattern(int beats)
{
    // A negative count must become 0 before the cast, or it would ask for a huge vector.
    BeatPattern pattern(static_cast<std::size_t>(std::max(beats, 0)), BeatLevel::normal);
    if (!pattern.empty())
        pattern.front() = BeatLevel::accent;
    return pattern;
}

std::string beatPatternLetters(std::span<const BeatLevel> pattern)
{
    std::string letters;
    letters.reserve(pattern.size());
    for (BeatLevel level : pattern)
        letters += kLetters[static_cast<int>(level)];
    return letters;
}

std::optional<BeatPattern> parseBeatPattern(std::string_view letters, int beats)
{
    if (beats < 1 || letters.size() != static_cast<std::size_t>(beats))
        return std::nullopt;
    BeatPattern pattern;
    pattern.reserve(letters.size());
    for (char letter : letters) {
        const auto level = levelOf(letter);
        if (!level)
            return std::nullopt;
        pattern.push_back(*level);
    }
    return pattern;
}

BeatPattern effectiveBeatPattern(std::span<const BeatLevel> pattern, int beats)
{
    if (beats >= 1 && pattern.size() == static_cast<std::size_t>(beats))
        return BeatPattern(pattern.begin(), pattern.end());
    return defaultBeatPattern(beats);
}

std::vector<AccentGrouping> accentGroupings(TimeSignature ts)
{
    const std::span<const int> accents = secondaryAccents(ts);
    if (accents.empty())
        return {};
    const int count = beats(ts);
    AccentGrouping own;
    int start = 0;
    // The distances between accents are the group sizes: 7/8 has accents {3, 5}, so the groups are
    // 3, 2 and, after the loop, 7 - 5 = 2.
    for (int accent : accents) {
        own.push_back(accent - start);
        start = accent;
    }
    own.push_back(count - start);

    std::vector<AccentGrouping> groupings{own};
    if (!isEighthMeter(ts))
        return groupings;
    std::vector<AccentGrouping> splits;
    AccentGrouping prefix;
    splitsInto(count, prefix, splits);
    for (const AccentGrouping &split : splits) {
        // The meter's own grouping already leads the list. For 7/8 the result is {3, 2, 2}, {2, 2,
        // 3}, {2, 3, 2}.
        if (split != own)
            groupings.push_back(split);
    }
    return groupings;
}

std::string groupingLabel(std::span<const int> grouping)
{
    std::string text;
    for (int part : grouping) {
        if (!text.empty())
            text += '+';
        text += std::to_string(part);
    }
    return text;
}

BeatPattern patternForGrouping(std::span<const int> grouping)
{
    BeatPattern pattern;
    for (int part : grouping) {
        for (int i = 0; i < part; ++i)
            pattern.push_back(i == 0 ? BeatLevel::accent : BeatLevel::normal);
    }
    return pattern;
}

BeatPattern beatPatternAfterMeterChange(std::span<const BeatLevel> pattern, TimeSignature from,
                                        TimeSignature to)
{
    if (from == to)
        return effectiveBeatPattern(pattern, beats(to));
    return defaultBeatPattern(beats(to));
}

} // namespace taktora
