// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/beat_pattern.h"
#include "audio/gap_training.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace taktora {

// A complete RIFF/WAVE file in memory: 16-bit signed little-endian mono PCM at 44100 Hz.
using WavImage = std::vector<std::uint8_t>;

// The fifteen meters, in menu order. Stored by member name ("fourFour").
enum class TimeSignature
{
    oneFour,
    twoFour,
    threeFour,
    fourFour,
    fiveFour,
    sixFour,
    sevenFour,
    twoTwo,
    threeTwo,
    threeEight,
    fiveEight,
    sixEight,
    sevenEight,
    nineEight,
    twelveEight,
};

// Clicks per beat, in menu order. Stored by member name ("quarter").
enum class Subdivision
{
    quarter,
    eighth,
    triplet,
    sixteenth,
    quintuplet,
    sextuplet,
    septuplet,
    thirtySecond,
};

// The five click sounds, in menu order. Stored by member name ("beepHigh").
enum class ClickTimbre
{
    beepHigh,
    beepMid,
    beepLow,
    wood,
    tick,
};

inline constexpr std::array<TimeSignature, 15> allTimeSignatures = {
    TimeSignature::oneFour,    TimeSignature::twoFour,   TimeSignature::threeFour,
    TimeSignature::fourFour,   TimeSignature::fiveFour,  TimeSignature::sixFour,
    TimeSignature::sevenFour,  TimeSignature::twoTwo,    TimeSignature::threeTwo,
    TimeSignature::threeEight, TimeSignature::fiveEight, TimeSignature::sixEight,
    TimeSignature::sevenEight, TimeSignature::nineEight, TimeSignature::twelveEight,
};
inline constexpr std::array<Subdivision, 8> allSubdivisions = {
    Subdivision::quarter,   Subdivision::eighth,       Subdivision::triplet,
    Subdivision::sixteenth, Subdivision::quintuplet,   Subdivision::sextuplet,
    Subdivision::septuplet, Subdivision::thirtySecond,
};
inline constexpr std::array<ClickTimbre, 5> allClickTimbres = {
    ClickTimbre::beepHigh, ClickTimbre::beepMid, ClickTimbre::beepLow,
    ClickTimbre::wood,     ClickTimbre::tick,
};

// Beats per measure: also the dial's segment count and the count-in length.
int beats(TimeSignature ts);
// Menu text, e.g. "7/8".
std::string_view label(TimeSignature ts);
// 0-based beats drawn brighter on the dial; they do not change the sound.
std::span<const int> secondaryAccents(TimeSignature ts);
// Evenly spaced clicks per beat, the first being the beat itself.
int clicks(Subdivision sub);
// Note symbol, UTF-8.
std::string_view label(Subdivision sub);

// Member names, the stored form.
std::string_view name(TimeSignature ts);
std::string_view name(Subdivision sub);
std::string_view name(ClickTimbre timbre);
std::optional<TimeSignature> timeSignatureFromName(std::string_view name);
std::optional<Subdivision> subdivisionFromName(std::string_view name);
std::optional<ClickTimbre> clickTimbreFromName(std::string_view name);
// The frequencies of a click's ringing tones, in Hz (its noise burst, if any, has none).
std::vector<double> toneFrequencies(ClickTimbre timbre);

struct MeasureSound;

// A click read from a sound file (see sound_file.h): mono samples, nominally −1…1, at 44100 Hz,
// its first sample being its attack. A voice plays it in place of its synthesized sound; it
// rings for at most one bar, so at fast tempi a long file is cut at the bar's length.
struct SoundSample
{
    std::string name; // the file's name
    std::vector<float> samples;
};

// Renders clicks and tones into WAV images. Pure functions: the same inputs always give the
// same bytes, on every platform.
class ClickSynth
{
public:
    ClickSynth() = delete;

    static constexpr int sampleRate = 44100;
    static constexpr int headerSize = 44;
    static constexpr int minBpm = 20;
    static constexpr int maxBpm = 400;

    // round(beats × 60 / bpm × 44100): the exact length of one looped measure.
    static int samplesPerMeasure(int beats, int bpm);

    // One measure of clicks, the image the metronome loops. Volumes are clamped to 0…1.
    static WavImage buildMeasureWav(ClickTimbre accentTimbre, int beats, int bpm, int clicks,
                                    ClickTimbre normalTimbre, ClickTimbre subTimbre,
                                    double accentVolume, double normalVolume, double subVolume);
    // `measures` measures in a row (a trainer stage).
    static WavImage buildStepWav(ClickTimbre accentTimbre, int beats, int bpm, int clicks,
                                 int measures, ClickTimbre normalTimbre, double accentVolume,
                                 double normalVolume, double subVolume, ClickTimbre subTimbre);
    // `measures` bars of `sound` at the beat `levels` (empty or of the wrong length: the
    // default), from bar `firstBar` of a run on, with the beats and bars that `gaps` silences
    // left out. A silenced beat or bar starts no click; a click started before it rings out.
    // With the default levels and no gaps this is buildStepWav, byte for byte.
    static WavImage buildTrackWav(const MeasureSound &sound, std::span<const BeatLevel> levels,
                                  int measures, const GapTraining &gaps = {},
                                  std::int64_t firstBar = 0);
    // One measure as a loop plays it: `first` opens the loop, `carried` follows it again and
    // again and also holds the tails of the clicks before it, so `first` plus n − 1 times
    // `carried` equals buildStepWav of n measures sample for sample.
    struct LoopedMeasure
    {
        std::vector<std::int16_t> first;
        std::vector<std::int16_t> carried;
    };
    static LoopedMeasure buildLoopedMeasure(ClickTimbre accentTimbre, int beats, int bpm,
                                            int clicks, ClickTimbre normalTimbre,
                                            ClickTimbre subTimbre, double accentVolume,
                                            double normalVolume, double subVolume);
    // The same at the beat `levels` (as for buildTrackWav).
    static LoopedMeasure buildLoopedMeasure(const MeasureSound &sound,
                                            std::span<const BeatLevel> levels);
    // Where beat `beat` (0-based) starts in a measure at `bpm`, in samples.
    static std::int64_t beatOffset(int bpm, int beat);
    // The first samples after a loop changes inside a measure: the clicks of `from` that
    // sounded before its sample `fromAt` ring on, and `to` goes on from its beat `beat`. As long
    // as the longest click, or up to the end of `to`'s measure; from there on `to`'s own
    // measure, from that beat, is exact. A sound file may ring past the end of that measure:
    // what of it falls beyond is not in the seam, so such a change is exact at a bar line only.
    static std::vector<std::int16_t> buildSeam(const MeasureSound &from, std::int64_t fromAt,
                                               const MeasureSound &to, int beat);
    // The same for loops at beat levels with silenced beats: `from` at `fromLevels`, silencing
    // `fromPrevious` in the bar before the change's and `fromCurrent` in the change's own;
    // `to` at `toLevels`, silencing `toCurrent` (empty levels: the default; empty mutes: none).
    struct SeamSide
    {
        std::span<const BeatLevel> levels;
        const BarMutes *previous = nullptr;
        const BarMutes *current = nullptr;
    };
    static std::vector<std::int16_t> buildSeam(const MeasureSound &from, const SeamSide &fromSide,
                                               std::int64_t fromAt, const MeasureSound &to,
                                               const SeamSide &toSide, int beat);
    // One count-in measure of plain 660 Hz beeps.
    static WavImage buildCountInWav(int beats, int bpm);
    // One click of a timbre, 15435 samples.
    static WavImage buildPreviewWav(ClickTimbre timbre);
    // The same for a sound file's click: the click at the preview's gain, at least as long.
    static WavImage buildPreviewWav(const SoundSample &sample);
    // A plucked string (Karplus–Strong): smoothing 0 < s ≤ 1, lengths in seconds, pitch in Hz.
    static WavImage buildPluckWav(double smoothing, double toneLength, double decayTime,
                                  double frequency);
    // Applause with a rising fanfare, 2.4 s.
    static WavImage buildCheerWav();

    // The 44-byte header plus the samples, clamped to −1…1 (NaN → 1) and scaled to ±32767.
    static WavImage encodeWav(std::span<const double> buffer);

private:
    static void _addSine(std::span<double> buffer, std::int64_t start, double gain, double decay,
                         double frequency);
    static void _addNoise(std::span<double> buffer, std::int64_t start, double gain);
    static void _addTimbre(std::span<double> buffer, std::int64_t start, ClickTimbre timbre,
                           double gain);
};

// One metronome measure as the engine renders and loops it, and as the main screen asks for it.
// The three click voices: the downbeat, the other beats and the subdivisions, each with its
// sound and volume (0…1).
struct ClickVoices
{
    ClickTimbre accentTimbre = ClickTimbre::beepHigh;
    ClickTimbre normalTimbre = ClickTimbre::beepMid;
    ClickTimbre subTimbre = ClickTimbre::beepLow;
    double accentVolume = 1.0;
    double normalVolume = 1.0;
    double subVolume = 1.0;
    // The polyrhythm's voice, heard only while a polyrhythm is set.
    ClickTimbre polyTimbre = ClickTimbre::wood;
    double polyVolume = 1.0;
    // Sound files played in place of the timbres above (none: the timbre). Shared, never
    // changed once loaded, so measures on every thread may hold them.
    std::shared_ptr<const SoundSample> accentSample = nullptr;
    std::shared_ptr<const SoundSample> normalSample = nullptr;
    std::shared_ptr<const SoundSample> subSample = nullptr;
    std::shared_ptr<const SoundSample> polySample = nullptr;

    friend bool operator==(const ClickVoices &, const ClickVoices &) = default;
};

// The tones of the three voices' synthesized sounds (toneFrequencies), each once; a voice
// playing a sound file has none.
std::vector<double> toneFrequencies(const ClickVoices &voices);

// Where a change of the sounding loop takes effect.
enum class ChangeAt
{
    beat, // its next beat: the bar goes on (beat 3 of 4 is followed by the new loop's beat 4)
    bar,  // its next bar line
};

struct MeasureSound
{
    ClickVoices voices;
    int beats = 4;
    int bpm = 120;
    int clicks = 1;
    // A second voice of this many evenly spaced clicks over each bar (0: none).
    int polyrhythm = 0;
    // The share of each eighth or sixteenth pair its first note takes, in percent (50: straight).
    double swingPercent = 50.0;

    friend bool operator==(const MeasureSound &, const MeasureSound &) = default;
};

inline constexpr int minPolyrhythm = 2;
inline constexpr int maxPolyrhythm = 16;
inline constexpr double straightSwingPercent = 50.0;
inline constexpr double maxSwingPercent = 75.0;
// The swing presets: light, medium, triplet feel, dotted.
inline constexpr std::array<double, 4> swingPresets = {58.0, 62.0, 66.7, 75.0};

// Polyrhythm clicks per bar as played: 0 (off) or 2…16.
int effectivePolyrhythm(int polyrhythm);
// Swing as played: 50…75, straight for NaN.
double effectiveSwingPercent(double percent);
// Swing moves only eighths (pairs within a beat) and sixteenths (pairs within each half beat);
// triplet-based and other subdivisions stay straight.
bool swingApplies(int clicks);
// Where click `k` (0-based, 0 is the beat) of beat `beat` starts in a measure, in samples.
std::int64_t clickOffset(const MeasureSound &sound, int beat, int k);
// Where polyrhythm click `k` starts: round(k × bar length / clicks).
std::int64_t polyrhythmOffset(std::int64_t barLength, int polyClicks, int k);

struct DecodedWav
{
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
};

// Reads back an image made by ClickSynth (or any 16-bit mono PCM RIFF/WAVE file); none when
// the bytes are not such a file.
std::optional<DecodedWav> decodeWav(std::span<const std::uint8_t> image);

} // namespace taktora
