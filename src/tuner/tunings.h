// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taktora {

enum class TunerInstrument
{
    guitar,
    bass,
    ukulele
};

// The instruments in the order the selector shows them.
inline constexpr TunerInstrument kTunerInstruments[] = {
    TunerInstrument::guitar, TunerInstrument::bass, TunerInstrument::ukulele};

// A tuning's name is either a token ("__std__", "__halfdown__", "__fulldown__") that the page
// replaces with a localized text, or a name shown as written. Notes are MIDI numbers of the
// open strings, string 1 (the thinnest) first.
struct Tuning
{
    std::string_view name;
    std::vector<int> notes;
    // Named with flats, as players read a lowered tuning (E♭ A♭ D♭ G♭ B♭ E♭).
    bool flats = false;
};

inline constexpr std::string_view kTuningStandard = "__std__";
inline constexpr std::string_view kTuningHalfDown = "__halfdown__";
inline constexpr std::string_view kTuningFullDown = "__fulldown__";

// The string counts an instrument offers, in picker order; the first is its default.
const std::vector<int> &stringCounts(TunerInstrument instrument);
// The tunings of one string count, in picker order; empty when the count is not offered.
const std::vector<Tuning> &tuningsFor(TunerInstrument instrument, int stringCount);

// Name of a MIDI note with sharps and its octave: 40 -> "E2", 30 -> "F#1"; with `flats`,
// 39 -> "E♭2".
std::string noteName(int midiNote, bool flats = false);
// Equal temperament, A4 (69) = 440 Hz.
double freqOf(int midiNote);
// Equal temperament with A4 at `referencePitch` Hz.
double freqOf(int midiNote, double referencePitch);

// The reference pitch of A4 the user may choose, in Hz.
inline constexpr int kMinReferencePitch = 430;
inline constexpr int kMaxReferencePitch = 450;
inline constexpr int kDefaultReferencePitch = 440;

// The plucked-string voice of an instrument's reference tone.
struct PluckVoice
{
    double smoothing;
    double toneLength; // seconds
    double decayTime;  // seconds until the vibration falls to 1 %
};
PluckVoice pluckVoice(TunerInstrument instrument);

// The stored name of an instrument and its reverse; unknown names give nothing.
std::string_view instrumentName(TunerInstrument instrument);
std::optional<TunerInstrument> instrumentFromName(std::string_view name);

// A complete, valid selection of the tuner.
struct TunerSelection
{
    TunerInstrument instrument = TunerInstrument::guitar;
    int stringCount = 6;
    int tuningIndex = 0;
    bool operator==(const TunerSelection &) const = default;
};

// Turns stored values (any of them missing or out of range) into a valid selection: an unknown
// instrument gives the guitar, a count the instrument lacks its first count, and the tuning is
// clamped to the tunings of that count.
TunerSelection resolveSelection(const std::optional<std::string> &instrument,
                                std::optional<int> stringCount, std::optional<int> tuningIndex);

// Geometry of the string rows.
double stringBarThickness(int stringCount, int stringIndex);
double stringRowHeight(double availableHeight, int stringCount);
double stringRowGap(double rowHeight);

} // namespace taktora
