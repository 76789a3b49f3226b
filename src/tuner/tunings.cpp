// SPDX-License-Identifier: GPL-3.0-or-later
#include "tuner/tunings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace taktora {

namespace {

using CountTable = std::map<int, std::vector<Tuning>>;

// The table is built on the first call and then lives until the program ends, so the references
// that tuningsFor returns into it stay valid. Every row needs as many notes as its key says: key 6
// goes with six numbers.
const CountTable &guitarTable()
{
    static const CountTable table = {
        {6,
         {{kTuningStandard, {64, 59, 55, 50, 45, 40}},
          {"Drop D", {64, 59, 55, 50, 45, 38}},
          {kTuningHalfDown, {63, 58, 54, 49, 44, 39}, true},
          {kTuningFullDown, {62, 57, 53, 48, 43, 38}},
          {"Drop C", {62, 57, 53, 48, 43, 36}},
          {"Open G", {62, 59, 55, 50, 43, 38}},
          {"Open D", {62, 57, 54, 50, 45, 38}},
          {"DADGAD", {62, 57, 55, 50, 45, 38}}}},
        {7,
         {{kTuningStandard, {64, 59, 55, 50, 45, 40, 35}},
          {"Drop A", {64, 59, 55, 50, 45, 40, 33}}}},
        {8,
         {{kTuningStandard, {64, 59, 55, 50, 45, 40, 35, 30}},
          {"Drop E", {64, 59, 55, 50, 45, 40, 35, 28}}}},
    };
    return table;
}

const CountTable &bassTable()
{
    static const CountTable table = {
        {4,
         {{kTuningStandard, {43, 38, 33, 28}},
          {"Drop D", {43, 38, 33, 26}},
          {kTuningHalfDown, {42, 37, 32, 27}, true}}},
        {5, {{kTuningStandard, {43, 38, 33, 28, 23}}}},
    };
    return table;
}

const CountTable &ukuleleTable()
{
    // Standard tuning is re-entrant: string 4 (G4) sounds above string 3 (C4).
    static const CountTable table = {
        {4, {{kTuningStandard, {69, 64, 60, 67}}, {"Low G", {69, 64, 60, 55}}}},
    };
    return table;
}

// Guitar leaves the switch and shares the final return, so a value outside the enum also ends up
// with the guitar table instead of running off the end of the function.
const CountTable &tableOf(TunerInstrument instrument)
{
    switch (instrument) {
    case TunerInstrument::bass:
        return bassTable();
    case TunerInstrument::ukulele:
        return ukuleleTable();
    case TunerInstrument::guitar:
        break;
    }
    return guitarTable();
}

} // namespace

// Each count listed here needs a key in the matching table above. resolveSelection picks from this
// list and then asks tuningsFor for the same count, relying on getting at least one tuning back.
const std::vector<int> &stringCounts(TunerInstrument instrument)
{
    static const std::vector<int> guitar = {6, 7, 8};
    static const std::vector<int> bass = {4, 5};
    static const std::vector<int> ukulele = {4};
    switch (instrument) {
    case TunerInstrument::bass:
        return bass;
    case TunerInstrument::ukulele:
        return ukulele;
    case TunerInstrument::guitar:
        break;
    }
    return guitar;
}

const std::vector<Tuning> &tuningsFor(TunerInstrument instrument, int stringCount)
{
    // One shared empty list lets the function return a reference even when the count is missing.
    static const std::vector<Tuning> none;
    const CountTable &table = tableOf(instrument);
    const auto it = table.find(stringCount);
    return it == table.end() ? none : it->second;
}

std::string noteName(int midiNote, bool flats)
{
    static constexpr std::array<const char *, 12> sharpNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                                "F#", "G",  "G#", "A",  "A#", "B"};
    static constexpr std::array<const char *, 12> flatNames = {
        "C", "D\u266D", "D", "E\u266D", "E", "F", "G\u266D", "G", "A\u266D", "A", "B\u266D", "B"};
    const auto &names = flats ? flatNames : sharpNames;
    // Floor division keeps notes below C-1 well-defined instead of indexing out of range.
    const int octave = (midiNote >= 0 ? midiNote / 12 : (midiNote - 11) / 12) - 1;
    // The remainder of a negative number is negative in C++, so 12 is added and the result reduced
    // again. Note -1 gives -1, then 11, which is B, and its octave is -12 / 12 - 1 = -2.
    const int pitchClass = ((midiNote % 12) + 12) % 12;
    return std::string(names[static_cast<std::size_t>(pitchClass)]) + std::to_string(octave);
}

double freqOf(int midiNote)
{
    return freqOf(midiNote, 440.0);
}

double freqOf(int midiNote, double referencePitch)
{
    // Twelve semitones double the frequency. Note 40 lies 29 semitones below A4, so at 440 Hz it
    // comes to 440 * 2^(-29/12), about 82.4 Hz.
    return referencePitch * std::pow(2.0, (static_cast<double>(midiNote) - 69.0) / 12.0);
}

PluckVoice pluckVoice(TunerInstrument instrument)
{
    switch (instrument) {
    case TunerInstrument::bass:
        return {0.32, 5.0, 5.0};
    case TunerInstrument::ukulele:
        return {0.42, 2.8, 2.5};
    case TunerInstrument::guitar:
        break;
    }
    return {0.55, 4.2, 4.0};
}

// instrumentFromName matches against these spellings, so changing one makes a value stored under
// the old spelling resolve to the guitar.
std::string_view instrumentName(TunerInstrument instrument)
{
    switch (instrument) {
    case TunerInstrument::bass:
        return "bass";
    case TunerInstrument::ukulele:
        return "ukulele";
    case TunerInstrument::guitar:
        break;
    }
    return "guitar";
}

std::optional<TunerInstrument> instrumentFromName(std::string_view name)
{
    for (TunerInstrument instrument : kTunerInstruments) {
        if (instrumentName(instrument) == name)
            return instrument;
    }
    return std::nullopt;
}

// The order matters: the instrument decides which counts exist, and the count decides how many
// tunings exist. "bass" with 6 strings and tuning 9 becomes bass, then 4 strings, then tuning 2,
// the last of three.
TunerSelection resolveSelection(const std::optional<std::string> &instrument,
                                std::optional<int> stringCount, std::optional<int> tuningIndex)
{
    TunerSelection selection;
    if (instrument)
        selection.instrument = instrumentFromName(*instrument).value_or(TunerInstrument::guitar);
    const std::vector<int> &counts = stringCounts(selection.instrument);
    const bool offered =
        stringCount && std::find(counts.begin(), counts.end(), *stringCount) != counts.end();
    selection.stringCount = offered ? *stringCount : counts.front();
    // std::clamp needs its upper bound to be no lower than 0, which holds as long as the chosen
    // count has a tuning.
    const int last =
        static_cast<int>(tuningsFor(selection.instrument, selection.stringCount).size()) - 1;
    selection.tuningIndex = std::clamp(tuningIndex.value_or(0), 0, last);
    return selection;
}

double stringBarThickness(int stringCount, int stringIndex)
{
    // With more than six strings the bars grow more slowly. The last of six is 1.5 + 5 * 0.85 =
    // 5.75 thick, the last of eight 1.5 + 7 * 0.65 = 6.05.
    const double step = stringCount <= 6 ? 0.85 : 0.65;
    return 1.5 + stringIndex * step;
}

double stringRowHeight(double availableHeight, int stringCount)
{
    // Also keeps a count of zero out of the division below.
    if (stringCount <= 0)
        return 40.0;
    // The lower limit wins over the available space: 300 shared by 8 strings would be 37.5 each,
    // but the rows stay at 40 and need 320 in total.
    return std::clamp(availableHeight / stringCount, 40.0, 66.0);
}

double stringRowGap(double rowHeight)
{
    return rowHeight >= 56.0 ? 5.0 : 3.0;
}

} // namespace taktora
