// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/click_synth.h"

#include "audio/bar_feed.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <utility>

namespace taktora {

namespace {

// Synthesizes clicks, bars, seams, plucks and a cheer as 16-bit mono samples, and writes and reads
// them as WAV images. The measure renderers first sanitize the request; forEachClick then lists
// the audible clicks, addClick sums their partials into a buffer of doubles through a PartialCache
// that lives for one render, and toSample rounds each finished sum once. Floating-point sums
// depend on the order of their terms, so renderBar and buildTrackWav agree only while both add
// clicks in the same order. The lookup tables are indexed by enum value, so their rows must follow
// the enumerators.
constexpr double kRate = ClickSynth::sampleRate;
constexpr double kTwoPi = 2 * std::numbers::pi;
// Partial lengths, computed as the sample counts of 50 ms and 30 ms.
constexpr std::int64_t kSineLength = static_cast<std::int64_t>(0.05 * kRate);
constexpr std::int64_t kNoiseLength = static_cast<std::int64_t>(0.03 * kRate);
// No click sounds longer than its longest partial.
constexpr std::int64_t kClickLength = std::max(kSineLength, kNoiseLength);
// 0.05 and 0.03 have no exact binary form and the casts truncate, so a product just below the
// whole number would silently lose a sample. This stops the build instead.
static_assert(kSineLength == 2205 && kNoiseLength == 1323);

struct TimeSignatureData
{
    std::string_view name;
    int beats;
    std::string_view label;
    // Zero-based beats after beat 0 that start a new group, ascending: {3, 6} in 9/8 means groups
    // starting on beats 0, 3 and 6.
    std::span<const int> secondaryAccents;
};

// These need names and static storage because the table's spans only point at the elements.
constexpr int kAccent3[] = {3};
constexpr int kAccent2[] = {2};
constexpr int kAccent4[] = {4};
constexpr int kAccent35[] = {3, 5};
constexpr int kAccent36[] = {3, 6};
constexpr int kAccent369[] = {3, 6, 9};

// The accessors cast a TimeSignature straight to a row index without a bounds check, so a new
// enumerator needs its row at the same position. The first column is also what
// timeSignatureFromName matches, so changing a name changes which strings it accepts.
constexpr TimeSignatureData kTimeSignatures[] = {
    {"oneFour", 1, "1/4", {}},
    {"twoFour", 2, "2/4", {}},
    {"threeFour", 3, "3/4", {}},
    {"fourFour", 4, "4/4", kAccent2},
    {"fiveFour", 5, "5/4", kAccent3},
    {"sixFour", 6, "6/4", kAccent3},
    {"sevenFour", 7, "7/4", kAccent4},
    {"twoTwo", 2, "2/2", {}},
    {"threeTwo", 3, "3/2", {}},
    {"threeEight", 3, "3/8", {}},
    {"fiveEight", 5, "5/8", kAccent3},
    {"sixEight", 6, "6/8", kAccent3},
    {"sevenEight", 7, "7/8", kAccent35},
    {"nineEight", 9, "9/8", kAccent36},
    {"twelveEight", 12, "12/8", kAccent369},
};

struct SubdivisionData
{
    std::string_view name;
    // Clicks per beat, the beat's own click included: 1 means no subdivision click at all.
    int clicks;
    std::string_view label;
};

constexpr SubdivisionData kSubdivisions[] = {
    {"quarter", 1, "\u2669"},          {"eighth", 2, "\u266B"},
    {"triplet", 3, "\u266A\u00B3"},    {"sixteenth", 4, "\u266C"},
    {"quintuplet", 5, "\u266A\u2075"}, {"sextuplet", 6, "\u266A\u2076"},
    {"septuplet", 7, "\u266A\u2077"},  {"thirtySecond", 8, "\u266C\u266C"},
};

// The polyrhythm sits between the beats (0.85) and the subdivisions (0.45).
constexpr double polyGainFactor = 0.7;

constexpr std::string_view kTimbreNames[] = {"beepHigh", "beepMid", "beepLow", "wood", "tick"};

// Asks name() for each value in turn and returns the first exact, case-sensitive match, or
// nothing. The call is qualified because the parameter hides the function of the same name.
template <typename E, std::size_t N>
std::optional<E> fromName(std::string_view name, const std::array<E, N> &all)
{
    for (E e : all) {
        if (taktora::name(e) == name)
            return e;
    }
    return std::nullopt;
}

// Halves round away from zero. Sample positions all pass through here, so the same product gives
// the same sample wherever it is computed.
std::int64_t roundToInt(double x)
{
    return static_cast<std::int64_t>(std::round(x));
}

// NaN needs its own test: both comparisons inside std::clamp are false for it, so it would come
// back unchanged.
double clampVolume(double v)
{
    if (std::isnan(v))
        return 0.0;
    return std::clamp(v, 0.0, 1.0);
}

// One partial of a click: a decaying sine, or the noise burst.
struct Partial
{
    bool noise;
    double frequency;
    // The rate per second in exp(-decay * t): 90 leaves exp(-4.5), about 1.1 percent, at the end
    // of the 50 ms a sine lasts. The noise burst ignores this and the frequency, having a fixed
    // decay of its own.
    double decay;
    double gainFactor;
};

struct TimbreRecipe
{
    Partial partials[2];
    // How many of the two partials are in use; the rest are zero-filled and must not be played.
    int count;
};

constexpr TimbreRecipe recipeOf(ClickTimbre timbre)
{
    switch (timbre) {
    case ClickTimbre::beepHigh:
        return {{{false, 1760, 90, 1}, {}}, 1};
    case ClickTimbre::beepMid:
        return {{{false, 1175, 90, 1}, {}}, 1};
    case ClickTimbre::beepLow:
        return {{{false, 880, 90, 1}, {}}, 1};
    case ClickTimbre::wood:
        return {{{false, 760, 150, 0.9}, {false, 1900, 220, 0.45}}, 2};
    case ClickTimbre::tick:
        return {{{true, 0, 0, 0.8}, {false, 2600, 300, 0.35}}, 2};
    }
    // Reached only by a value outside the enumerators, which then sounds like beepHigh.
    return {{{false, 1760, 90, 1}, {}}, 1};
}

// Sample 0 is sin(0) = 0, so a click starts from silence without a jump. `i` counts from the
// click's own start, not from the measure's.
double sineValue(std::int64_t i, double gain, double decay, double frequency)
{
    const double t = static_cast<double>(i) / kRate;
    return gain * std::exp(-decay * t) * std::sin(kTwoPi * frequency * t);
}

// The noise burst: an xorshift whose first intermediate keeps its upper bits (all steps on
// 64-bit integers), restarted from the same state for every burst.
template <typename Add> void forEachNoiseValue(std::int64_t count, double gain, Add add)
{
    std::uint64_t s = 0x9E3779B9u;
    for (std::int64_t i = 0; i < count; ++i) {
        // `a` must stay 64 bits wide. The shift pushes bits up to position 44, and the right shift
        // by 17 in the next step brings those above 31 back down to positions 15 to 27. A 32-bit
        // variable would drop them and give a different burst.
        const std::uint64_t a = s ^ (s << 13);
        const std::uint64_t b = a ^ (a >> 17);
        const std::uint64_t c = b ^ (b << 5);
        s = c & 0xFFFFFFFFu;
        // Maps the 32-bit state onto -1 to 1, both ends included. The decay of 320 per second
        // below leaves exp(-9.6), under 0.01 percent, after 30 ms.
        const double noise = static_cast<double>(s) / 4294967295.0 * 2 - 1;
        add(i, gain * std::exp(static_cast<double>(-320 * i) / kRate) * noise);
    }
}

// What one voice sounds: its timbre, or a sound file's click in its place.
struct VoiceSound
{
    ClickTimbre timbre;
    // Borrowed from the voices of the MeasureSound being rendered, which must outlive the click.
    // Null means the timbre sounds.
    const SoundSample *sample;
};

// How many samples of a sound file's click a measure of `barLength` plays: all, up to a bar.
std::int64_t sampleRing(const SoundSample *sample, std::int64_t barLength)
{
    // The cut at one bar keeps a long sound file from reaching past the bar after its own. Null
    // gives 0, which leaves ringLength at the synthesized length.
    return sample ? std::min<std::int64_t>(static_cast<std::int64_t>(sample->samples.size()),
                                           barLength)
                  : 0;
}

// Every click of a partial at a given gain is the same sequence of doubles: compute it once per
// render and add it, in the original order, wherever the partial sounds.
class PartialCache
{
public:
    // A sound file's click at `gain`, cut to `length` samples.
    const std::vector<double> &values(const SoundSample &sample, double gain, std::int64_t length)
    {
        for (const auto &entry : m_samples) {
            // A sample is recognised by its address, not its contents, so the cache must not
            // outlive the sounds it was filled from. Comparing gains exactly is enough: a miss
            // only costs computing the values again.
            if (entry.sample == &sample && entry.gain == gain && entry.length == length)
                return entry.values;
        }
        SampleEntry entry{&sample, gain, length, {}};
        entry.values.resize(static_cast<std::size_t>(length));
        for (std::size_t i = 0; i < entry.values.size(); ++i)
            entry.values[i] = gain * static_cast<double>(sample.samples[i]);
        m_samples.push_back(std::move(entry));
        // The reference lasts until the next miss, since push_back may move the entries. addClick
        // uses it up before asking for another.
        return m_samples.back().values;
    }

    const std::vector<double> &values(const Partial &p, double gain)
    {
        // The gain is part of the stored values, so one partial at two gains, such as a normal and
        // a soft beat, takes two entries and is added without further scaling.
        const double partialGain = gain * p.gainFactor;
        for (const auto &entry : m_entries) {
            if (entry.noise == p.noise && entry.frequency == p.frequency &&
                entry.decay == p.decay && entry.gain == partialGain)
                return entry.values;
        }
        Entry entry{p.noise, p.frequency, p.decay, partialGain, {}};
        if (p.noise) {
            entry.values.resize(kNoiseLength);
            forEachNoiseValue(kNoiseLength, partialGain,
                              [&](std::int64_t i, double v) { entry.values[i] = v; });
        } else {
            entry.values.resize(kSineLength);
            for (std::int64_t i = 0; i < kSineLength; ++i)
                entry.values[i] = sineValue(i, partialGain, p.decay, p.frequency);
        }
        m_entries.push_back(std::move(entry));
        return m_entries.back().values;
    }

private:
    struct Entry
    {
        bool noise;
        double frequency;
        double decay;
        double gain;
        std::vector<double> values;
    };
    std::vector<Entry> m_entries;
    struct SampleEntry
    {
        const SoundSample *sample;
        double gain;
        // Part of the key because buildSeam uses one cache for two measures, whose bars may cut
        // the same sound file at different lengths.
        std::int64_t length;
        std::vector<double> values;
    };
    std::vector<SampleEntry> m_samples;
};

// Whether beat `beat` starts nothing in this bar.
bool beatSilenced(const std::vector<bool> *silenced, int beat)
{
    // A null list, or one shorter than the measure, silences nothing for the beats it does not
    // cover.
    return silenced && static_cast<std::size_t>(beat) < silenced->size() &&
           (*silenced)[static_cast<std::size_t>(beat)];
}

// Calls fn(position in the measure, voice sound, gain) for every audible click of one measure, in
// the order a measure is rendered (which fixes the sums to the last bit): the beats with their
// subdivisions, then the polyrhythm. Beats for which `silenced` is true start no click, nor
// does a polyrhythm click that falls within them; a muted level mutes only the beat's own voices.
template <typename Fn>
void forEachClick(const MeasureSound &m, Fn fn, std::span<const BeatLevel> levels = {},
                  const std::vector<bool> *silenced = nullptr)
{
    // At full volumes an accent has gain 1.0, a normal beat 0.85, a soft beat 0.85 × 0.251 = 0.213
    // and a subdivision 0.45. A gain of 0 starts no click.
    const double accentGain = clampVolume(m.voices.accentVolume);
    const double normalGain = clampVolume(m.voices.normalVolume) * 0.85;
    const double softGain = normalGain * softGainFactor;
    const double subGain = clampVolume(m.voices.subVolume) * 0.45;
    // Levels of the wrong length, none included, are ignored as a whole: beat 0 is then accented
    // and the rest are normal.
    const bool ownLevels = levels.size() == static_cast<std::size_t>(m.beats);
    const VoiceSound accent{m.voices.accentTimbre, m.voices.accentSample.get()};
    const VoiceSound normal{m.voices.normalTimbre, m.voices.normalSample.get()};
    const VoiceSound sub{m.voices.subTimbre, m.voices.subSample.get()};
    for (int j = 0; j < m.beats; ++j) {
        const BeatLevel level = ownLevels ? levels[static_cast<std::size_t>(j)]
                                : j == 0  ? BeatLevel::accent
                                          : BeatLevel::normal;
        if (level == BeatLevel::muted || beatSilenced(silenced, j))
            continue;
        for (int k = 0; k < m.clicks; ++k) {
            const std::int64_t position = clickOffset(m, j, k);
            // Subdivisions do not follow their beat's level unless it is muted: under a soft beat
            // they keep the full subdivision gain.
            if (k > 0) {
                if (subGain > 0)
                    fn(position, sub, subGain);
            } else if (level == BeatLevel::accent) {
                if (accentGain > 0)
                    fn(position, accent, accentGain);
            } else if (level == BeatLevel::normal) {
                if (normalGain > 0)
                    fn(position, normal, normalGain);
            } else if (softGain > 0) {
                fn(position, normal, softGain);
            }
        }
    }
    const int poly = effectivePolyrhythm(m.polyrhythm);
    const double polyGain = clampVolume(m.voices.polyVolume) * polyGainFactor;
    if (poly == 0 || !(polyGain > 0))
        return;
    const std::int64_t barLength = ClickSynth::samplesPerMeasure(m.beats, m.bpm);
    int beat = 0;
    for (int k = 0; k < poly; ++k) {
        const std::int64_t position = polyrhythmOffset(barLength, poly, k);
        // Finds the beat a polyrhythm click falls within. Positions only grow with k, so `beat`
        // never moves back. Three clicks over four beats at 120 bpm fall at 0, 29400 and 58800;
        // the beats start at 0, 22050, 44100 and 66150, so the clicks belong to beats 0, 1 and 2.
        while (beat + 1 < m.beats && ClickSynth::beatOffset(m.bpm, beat + 1) <= position)
            ++beat;
        if (!beatSilenced(silenced, beat))
            fn(position, VoiceSound{m.voices.polyTimbre, m.voices.polySample.get()}, polyGain);
    }
}

// A measure with its counts made safe: out-of-range ones would divide by zero or allocate
// without bound.
MeasureSound sanitized(MeasureSound m)
{
    // Levels are compared with this corrected count, so a request for 0 beats is rendered and
    // matched as one beat.
    m.beats = std::max(m.beats, 1);
    m.clicks = std::max(m.clicks, 1);
    m.bpm = std::clamp(m.bpm, ClickSynth::minBpm, ClickSynth::maxBpm);
    m.polyrhythm = effectivePolyrhythm(m.polyrhythm);
    m.swingPercent = effectiveSwingPercent(m.swingPercent);
    return m;
}

// How long a click of this measure may ring, in samples: the synthesized clicks' length, or a
// sound file's up to a bar. A bar hears only its own clicks and the tails of the bar before.
std::int64_t ringLength(const MeasureSound &m)
{
    const std::int64_t bar = ClickSynth::samplesPerMeasure(m.beats, m.bpm);
    // The synthesized length is the lower bound even when each voice has a sound file, so the
    // buffers sized from this hold either kind of click.
    std::int64_t ring = kClickLength;
    for (const auto *sample : {m.voices.accentSample.get(), m.voices.normalSample.get(),
                               m.voices.subSample.get(), m.voices.polySample.get()})
        ring = std::max(ring, sampleRing(sample, bar));
    return ring;
}

std::int16_t toSample(double x)
{
    // std::lround has no usable result for NaN, so NaN becomes full scale first. The scale is
    // symmetric: -1 gives -32767, and -32768 never occurs. Sums beyond ±1 are clipped here, not
    // earlier, so overlapping clicks can still cancel.
    const double clamped = std::isnan(x) ? 1.0 : std::clamp(x, -1.0, 1.0);
    return static_cast<std::int16_t>(std::lround(clamped * 32767));
}

void addValues(std::span<double> buffer, std::int64_t start, const std::vector<double> &values)
{
    const auto size = static_cast<std::int64_t>(buffer.size());
    // A start outside the buffer drops the whole click, even if its end would reach inside.
    // buildSeam relies on this for clicks that died away before the seam. A click that starts
    // inside is cut at the buffer's end.
    if (start >= size || start < 0)
        return;
    const std::int64_t count = std::min<std::int64_t>(values.size(), size - start);
    double *out = buffer.data() + start;
    const double *in = values.data();
    for (std::int64_t i = 0; i < count; ++i)
        out[i] += in[i];
}

// `barLength` is the measure's the click belongs to, which a sound file's click rings no longer
// than.
void addClick(std::span<double> buffer, std::int64_t start, VoiceSound voice, double gain,
              std::int64_t barLength, PartialCache &cache)
{
    // A sound file replaces the timbre completely; the two are never mixed.
    if (voice.sample) {
        addValues(buffer, start,
                  cache.values(*voice.sample, gain, sampleRing(voice.sample, barLength)));
        return;
    }
    const TimbreRecipe recipe = recipeOf(voice.timbre);
    for (int p = 0; p < recipe.count; ++p)
        addValues(buffer, start, cache.values(recipe.partials[p], gain));
}

// WAV fields and samples are little-endian, and writing byte by byte gives that on every host.
void putLe16(std::uint8_t *p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// A four-letter chunk name, without the string's terminating zero.
void putTag(std::uint8_t *p, const char (&tag)[5])
{
    std::copy_n(tag, 4, p);
}

void putLe32(std::uint8_t *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

std::uint32_t getLe32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t getLe16(const std::uint8_t *p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

WavImage makeImage(std::int64_t sampleCount)
{
    std::array<std::uint8_t, ClickSynth::headerSize> header{};
    std::uint8_t *h = header.data();
    // Two bytes per sample. The caller must keep this plus 36 within 32 bits, as buildTrackWav
    // does by limiting its measures; the cast would otherwise wrap.
    const auto dataSize = static_cast<std::uint32_t>(2 * std::max<std::int64_t>(sampleCount, 0));
    putTag(h, "RIFF");
    // The RIFF size leaves out its own eight leading bytes: 44 header bytes - 8 = 36, plus the
    // data. One bar of 88200 samples gives 36 + 176400 = 176436.
    putLe32(h + 4, 36 + dataSize);
    putTag(h + 8, "WAVE");
    putTag(h + 12, "fmt ");
    // The 16-byte PCM description: format 1, one channel, the rate, bytes per second, 2 bytes per
    // sample frame and 16 bits. decodeWav insists on the same format, channel count and bit depth.
    putLe32(h + 16, 16);
    putLe16(h + 20, 1);
    putLe16(h + 22, 1);
    putLe32(h + 24, ClickSynth::sampleRate);
    putLe32(h + 28, ClickSynth::sampleRate * 2);
    putLe16(h + 32, 2);
    putLe16(h + 34, 16);
    putTag(h + 36, "data");
    putLe32(h + 40, dataSize);
    WavImage image(header.begin(), header.end());
    image.resize(header.size() + dataSize);
    return image;
}

// Writes samples into an image's data from sample index `at` on.
void encodeInto(WavImage &image, std::int64_t at, std::span<const double> samples)
{
    // `at` counts samples, so it is doubled to reach a byte offset. The image must already be
    // large enough for all of `samples`; nothing is checked or grown here.
    std::uint8_t *out = image.data() + ClickSynth::headerSize + 2 * at;
    for (double x : samples) {
        if (x != 0.0) // silence is already zero bytes
            putLe16(out, static_cast<std::uint16_t>(toSample(x)));
        out += 2;
    }
}

// Uniform reals 0 ≤ u < 1 with 53 bits: the top 53 bits of the 64-bit Mersenne Twister
// (std::mt19937_64, whose output sequence the C++ standard fixes exactly).
class Uniform53
{
public:
    // Each build seeds its own generator with a constant, so the same arguments give the same
    // sound on every run. Adding or dropping a single draw shifts all the values after it.
    explicit Uniform53(std::uint64_t seed) : m_engine(seed) {}
    double next() { return static_cast<double>(m_engine() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 m_engine;
};

} // namespace

int beats(TimeSignature ts)
{
    return kTimeSignatures[static_cast<int>(ts)].beats;
}

std::string_view label(TimeSignature ts)
{
    return kTimeSignatures[static_cast<int>(ts)].label;
}

std::span<const int> secondaryAccents(TimeSignature ts)
{
    return kTimeSignatures[static_cast<int>(ts)].secondaryAccents;
}

int clicks(Subdivision sub)
{
    return kSubdivisions[static_cast<int>(sub)].clicks;
}

std::string_view label(Subdivision sub)
{
    return kSubdivisions[static_cast<int>(sub)].label;
}

std::string_view name(TimeSignature ts)
{
    return kTimeSignatures[static_cast<int>(ts)].name;
}

std::string_view name(Subdivision sub)
{
    return kSubdivisions[static_cast<int>(sub)].name;
}

std::string_view name(ClickTimbre timbre)
{
    return kTimbreNames[static_cast<int>(timbre)];
}

// Leaves out noise, which has no pitch: wood gives 760 and 1900, tick only 2600.
std::vector<double> toneFrequencies(ClickTimbre timbre)
{
    const TimbreRecipe recipe = recipeOf(timbre);
    std::vector<double> tones;
    for (int p = 0; p < recipe.count; ++p) {
        if (!recipe.partials[p].noise)
            tones.push_back(recipe.partials[p].frequency);
    }
    return tones;
}

std::vector<double> toneFrequencies(const ClickVoices &voices)
{
    std::vector<double> tones;
    const std::pair<ClickTimbre, const SoundSample *> sounds[] = {
        {voices.accentTimbre, voices.accentSample.get()},
        {voices.normalTimbre, voices.normalSample.get()},
        {voices.subTimbre, voices.subSample.get()}};
    for (const auto &[timbre, sample] : sounds) {
        // A voice with a sound file never plays its timbre, so the timbre's tones must not be
        // listed.
        if (sample)
            continue;
        for (double tone : toneFrequencies(timbre)) {
            // Voices often share a timbre, so a tone is listed once, in order of first appearance:
            // beepHigh for the accent and beepLow for the other two give {1760, 880}. Exact
            // comparison works because the tones come from the same constants.
            if (std::find(tones.begin(), tones.end(), tone) == tones.end())
                tones.push_back(tone);
        }
    }
    return tones;
}

std::optional<TimeSignature> timeSignatureFromName(std::string_view n)
{
    return fromName(n, allTimeSignatures);
}

std::optional<Subdivision> subdivisionFromName(std::string_view n)
{
    return fromName(n, allSubdivisions);
}

std::optional<ClickTimbre> clickTimbreFromName(std::string_view n)
{
    return fromName(n, allClickTimbres);
}

int effectivePolyrhythm(int polyrhythm)
{
    // Counts below the minimum, negative ones included, mean no polyrhythm, while counts above the
    // maximum are capped instead of switched off.
    if (polyrhythm < minPolyrhythm)
        return 0;
    return std::min(polyrhythm, maxPolyrhythm);
}

double effectiveSwingPercent(double percent)
{
    // As in clampVolume, NaN would pass through std::clamp, so it is turned into straight time
    // first.
    if (std::isnan(percent))
        return straightSwingPercent;
    return std::clamp(percent, straightSwingPercent, maxSwingPercent);
}

bool swingApplies(int clicks)
{
    // Swing moves the second click of a pair. It is limited to two or four clicks per beat; other
    // counts stay straight, including the even 6 and 8.
    return clicks == 2 || clicks == 4;
}

std::int64_t clickOffset(const MeasureSound &sound, int beat, int k)
{
    const int clicks = std::max(sound.clicks, 1);
    const double beatSeconds = 60.0 / std::clamp(sound.bpm, ClickSynth::minBpm, ClickSynth::maxBpm);
    const double swing = effectiveSwingPercent(sound.swingPercent);
    const auto straight = [&](int click) {
        // Each position is computed from the start of the measure, so rounding errors do not add
        // up from click to click. For click 0 the product is the same as in beatOffset, which
        // buildSeam needs to recognise the click exactly on its starting beat.
        return roundToInt((static_cast<double>(click) / clicks + beat) * beatSeconds * kRate);
    };
    // Even clicks open a pair and never move, so the beats stay in place under any swing.
    if (swing == straightSwingPercent || !swingApplies(clicks) || k % 2 == 0)
        return straight(k);
    // The second of a pair starts the first's share of the pair after the first.
    const double pairSamples = beatSeconds * kRate * 2 / clicks;
    // At 120 bpm with two clicks a pair lasts 22050 samples. A swing of 60 percent puts the second
    // click 13230 samples after the first instead of 11025. With four clicks, click 3 is placed
    // from click 2 in the same way.
    return straight(k - 1) + roundToInt(swing / 100 * pairSamples);
}

std::int64_t polyrhythmOffset(std::int64_t barLength, int polyClicks, int k)
{
    // Divides the whole bar evenly, whatever its beats, and rounds each click on its own. The
    // lower bound of 1 prevents a division by zero.
    return roundToInt(static_cast<double>(k) * static_cast<double>(barLength) /
                      std::max(polyClicks, 1));
}

int ClickSynth::samplesPerMeasure(int beats, int bpm)
{
    beats = std::max(beats, 1);
    bpm = std::clamp(bpm, minBpm, maxBpm);
    // The bar is rounded once as a whole, not beat by beat: four beats at 120 bpm are 4 × 0.5 ×
    // 44100 = 88200 samples. Renderers and players must take the length from here, or bars would
    // drift apart.
    return static_cast<int>(roundToInt(beats * (60.0 / bpm) * kRate));
}

WavImage ClickSynth::buildMeasureWav(ClickTimbre accentTimbre, int beats, int bpm, int clicks,
                                     ClickTimbre normalTimbre, ClickTimbre subTimbre,
                                     double accentVolume, double normalVolume, double subVolume)
{
    return buildStepWav(accentTimbre, beats, bpm, clicks, 1, normalTimbre, accentVolume,
                        normalVolume, subVolume, subTimbre);
}

ClickSynth::LoopedMeasure ClickSynth::buildLoopedMeasure(ClickTimbre accentTimbre, int beats,
                                                         int bpm, int clicks,
                                                         ClickTimbre normalTimbre,
                                                         ClickTimbre subTimbre, double accentVolume,
                                                         double normalVolume, double subVolume)
{
    return buildLoopedMeasure(
        {{accentTimbre, normalTimbre, subTimbre, accentVolume, normalVolume, subVolume},
         beats,
         bpm,
         clicks},
        {});
}

ClickSynth::LoopedMeasure ClickSynth::buildLoopedMeasure(const MeasureSound &sound,
                                                         std::span<const BeatLevel> levels)
{
    // A click rings for at most a bar (a synthesized one for 2205 samples, a sound file's cut
    // at the bar), so a tail never reaches past the measure after its own: the second of two
    // rendered measures is what every later pass sounds like.
    const auto two = decodeWav(buildTrackWav(sound, levels, 2));
    LoopedMeasure loop;
    if (!two)
        return loop;
    // Both bars have the same length, so the halves split exactly at the bar line. `first` has no
    // tails from before, while `carried` opens with those of the first bar.
    const auto half = static_cast<std::ptrdiff_t>(two->samples.size() / 2);
    loop.first.assign(two->samples.begin(), two->samples.begin() + half);
    loop.carried.assign(two->samples.begin() + half, two->samples.end());
    return loop;
}

std::int64_t ClickSynth::beatOffset(int bpm, int beat)
{
    bpm = std::clamp(bpm, minBpm, maxBpm);
    return roundToInt(beat * (60.0 / bpm) * kRate);
}

std::vector<std::int16_t> ClickSynth::buildSeam(const MeasureSound &from, std::int64_t fromAt,
                                                const MeasureSound &to, int beat)
{
    return buildSeam(from, {}, fromAt, to, {}, beat);
}

// Renders the start of `to` from `beat` on, with the tails of the clicks `from` had begun before
// sample `fromAt` of its measure still ringing over it. The result is as long as the longest tail
// may ring, or as what remains of the measure of `to` if that is shorter; plain bars can follow
// from there.
std::vector<std::int16_t> ClickSynth::buildSeam(const MeasureSound &from, const SeamSide &fromSide,
                                                std::int64_t fromAt, const MeasureSound &to,
                                                const SeamSide &toSide, int beat)
{
    const MeasureSound a = sanitized(from);
    const MeasureSound b = sanitized(to);
    const std::int64_t fromMeasure = samplesPerMeasure(a.beats, a.bpm);
    const std::int64_t toMeasure = samplesPerMeasure(b.beats, b.bpm);
    // Clamping to an existing beat keeps toAt inside the measure, so at least one sample is left
    // to render.
    const std::int64_t toAt = beatOffset(b.bpm, std::clamp(beat, 0, b.beats - 1));
    const std::int64_t ring = std::max(ringLength(a), ringLength(b));
    const std::int64_t length = std::min(ring, toMeasure - toAt);
    // The seam, led by room for the clicks of `from` that started before it.
    std::vector<double> buffer(static_cast<std::size_t>(ring + length), 0.0);
    PartialCache cache;
    // The pass before the current one comes first, because a click near its end can still ring
    // when fromAt is small. Each pass has its own list of silenced beats.
    for (const std::int64_t measureStart : {-fromMeasure, std::int64_t(0)}) {
        forEachClick(
            a,
            [&](std::int64_t position, VoiceSound voice, double gain) {
                // The click's start relative to the seam. From 0 on it would begin after the
                // change, so it is never started. Before -ring the buffer index turns negative and
                // addValues drops the click, which has ended by then.
                const std::int64_t onset = measureStart + position - fromAt;
                if (onset < 0)
                    addClick(buffer, ring + onset, voice, gain, fromMeasure, cache);
            },
            fromSide.levels, measureStart < 0 ? fromSide.previous : fromSide.current);
    }
    forEachClick(
        b,
        [&](std::int64_t position, VoiceSound voice, double gain) {
            // Clicks of `to` before the chosen beat were never played, so they leave no tails
            // either.
            if (position >= toAt && position - toAt < length)
                addClick(buffer, ring + position - toAt, voice, gain, toMeasure, cache);
        },
        toSide.levels, toSide.current);
    std::vector<std::int16_t> seam(static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < seam.size(); ++i)
        seam[i] = toSample(buffer[static_cast<std::size_t>(ring) + i]);
    return seam;
}

WavImage ClickSynth::buildStepWav(ClickTimbre accentTimbre, int beats, int bpm, int clicks,
                                  int measures, ClickTimbre normalTimbre, double accentVolume,
                                  double normalVolume, double subVolume, ClickTimbre subTimbre)
{
    return buildTrackWav(
        {{accentTimbre, normalTimbre, subTimbre, accentVolume, normalVolume, subVolume},
         beats,
         bpm,
         clicks},
        {}, measures);
}

WavImage ClickSynth::buildTrackWav(const MeasureSound &requested, std::span<const BeatLevel> levels,
                                   int measures, const GapTraining &gaps, std::int64_t firstBar)
{
    const MeasureSound sound = sanitized(requested);
    // A negative count becomes 0 and yields an image with a header and no samples.
    measures = std::max(measures, 0);
    const std::int64_t perMeasure = samplesPerMeasure(sound.beats, sound.bpm);
    // The header's 32-bit sizes bound what one image can hold.
    constexpr std::int64_t maxSamples = (std::int64_t(0xFFFFFFFF) - 36) / 2;
    // Cuts down to whole bars that fit: at 88200 samples per bar, 2147483629 / 88200 allows 24347.
    measures = static_cast<int>(std::min<std::int64_t>(measures, maxSamples / perMeasure));
    WavImage image = makeImage(perMeasure * measures);
    if (measures == 0)
        return image;

    // A click is far shorter than a measure, so a bar hears only its own clicks and the tails
    // of the bar before: its samples follow from which beats of the two sound. The buffer holds
    // one bar and the tails it leaves; a bar whose pair repeats the previous one's is a copy.
    const std::vector<BarMutes> mutes = barMuteSequence(gaps, sound.beats, firstBar, measures);
    const BarMutes before(static_cast<std::size_t>(sound.beats), true); // nothing before bar 0
    const std::int64_t ring = ringLength(sound);
    std::vector<double> buffer(static_cast<std::size_t>(perMeasure + ring), 0.0);
    const std::size_t measureBytes = 2 * static_cast<std::size_t>(perMeasure);
    PartialCache cache;
    for (int m = 0; m < measures; ++m) {
        const BarMutes &previous = m == 0 ? before : mutes[static_cast<std::size_t>(m - 1)];
        const BarMutes &current = mutes[static_cast<std::size_t>(m)];
        // A bar's samples depend on its own mutes and those of the bar before, so three equal
        // lists in a row are needed for a copy. Bar 0 has no tails before it, so bar 1 is the
        // first that can repeat: without gaps, bars 0 and 1 are rendered and the rest copied.
        if (m >= 2 && current == previous && previous == mutes[static_cast<std::size_t>(m - 2)]) {
            // Same pair as the bar before: same samples, and the same tails stay in the buffer.
            std::uint8_t *at = image.data() + headerSize + m * measureBytes;
            std::memcpy(at, at - measureBytes, measureBytes);
            continue;
        }
        // Only this bar's clicks are added; the tails of the bar before already lie at the front
        // of the buffer.
        forEachClick(
            sound,
            [&](std::int64_t position, VoiceSound voice, double gain) {
                addClick(buffer, position, voice, gain, perMeasure, cache);
            },
            levels, &current);
        // Must come before the shift below, which overwrites the first sums of this bar.
        encodeInto(image, m * perMeasure,
                   std::span<const double>(buffer).first(static_cast<std::size_t>(perMeasure)));
        // The tails move to the front; the rest starts silent again.
        const auto tail = buffer.begin() + perMeasure;
        std::copy(tail, buffer.end(), buffer.begin());
        std::fill(buffer.begin() + ring, buffer.end(), 0.0);
    }
    return image;
}

WavImage ClickSynth::buildCountInWav(int beats, int bpm)
{
    beats = std::max(beats, 1);
    bpm = std::clamp(bpm, minBpm, maxBpm);
    // Every beat gets the same 660 Hz click at gain 0.6, with no accent. _addSine cuts a click at
    // the end of the buffer.
    std::vector<double> buffer(static_cast<std::size_t>(samplesPerMeasure(beats, bpm)), 0.0);
    for (int i = 0; i < beats; ++i)
        _addSine(buffer, roundToInt(i * (60.0 / bpm) * kRate), 0.6, 90, 660);
    return encodeWav(buffer);
}

WavImage ClickSynth::buildPreviewWav(ClickTimbre timbre)
{
    std::vector<double> buffer(static_cast<std::size_t>(roundToInt(0.35 * kRate)), 0.0);
    _addTimbre(buffer, 0, timbre, 0.9);
    return encodeWav(buffer);
}

WavImage ClickSynth::buildPreviewWav(const SoundSample &sample)
{
    // At least 0.35 s (15435 samples), as for a timbre, and longer when the sound file is, so its
    // click is never cut.
    std::vector<double> buffer(
        std::max(static_cast<std::size_t>(roundToInt(0.35 * kRate)), sample.samples.size()), 0.0);
    for (std::size_t i = 0; i < sample.samples.size(); ++i)
        buffer[i] = 0.9 * static_cast<double>(sample.samples[i]);
    return encodeWav(buffer);
}

// Builds a plucked string by the Karplus-Strong method: a burst of noise circulates in a loop one
// period long, losing some level and more of its high frequencies on each pass. The result is
// scaled to a peak of 0.5 and faded at both ends.
WavImage ClickSynth::buildPluckWav(double smoothing, double toneLength, double decayTime,
                                   double frequency)
{
    // Nonsense arguments give a short or silent tone, never a crash or a huge allocation.
    if (!(smoothing > 0.0) || smoothing > 1.0)
        smoothing = 1.0;
    // Written as a negation so that NaN is caught too. The cap of 60 s below bounds the allocation
    // at 2646000 samples.
    if (!(toneLength > 0.0))
        toneLength = 0.0;
    toneLength = std::min(toneLength, 60.0);

    const std::int64_t n = roundToInt(toneLength * kRate);
    std::vector<double> out(static_cast<std::size_t>(n), 0.0);

    double periodExact = kRate / frequency;
    if (std::isnan(periodExact))
        periodExact = kRate;
    // A frequency of 0 gives an infinite period, which becomes one second here; a negative one
    // becomes 2 samples. The lower bound leaves room for a whole-sample delay of at least 1.
    periodExact = std::clamp(periodExact, 2.0, static_cast<double>(kRate));
    // The loop runs frequency × decayTime times within decayTime, so this factor alone brings the
    // level down to 1 percent by then. At 110 Hz and 2 s that is 220 passes of about 0.979 each.
    double loss = std::exp(std::log(0.01) / (frequency * decayTime));
    // An infinite or NaN factor would spread through the rest of the tone; 0 leaves only the
    // opening burst.
    if (!std::isfinite(loss))
        loss = 0.0;

    // The loop must last exactly one period: a whole-sample delay, the two-point average (half a
    // sample) and a first-order all-pass for the fraction left. The fraction stays within
    // 0.5…1.5 samples, where the all-pass is stable and barely colours the tone; its
    // coefficient gives exactly that delay at the fundamental, not only at low frequencies.
    const auto delay =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(periodExact - 1.0)));
    // At 110 Hz the period is 400.91 samples: the delay takes 399, the average 0.5, and 1.41 is
    // left for the all-pass. Taking only the floor of the period would leave the string audibly
    // out of tune at high notes, where a sample is a large share of the period.
    const double fraction = std::max(periodExact - 0.5 - static_cast<double>(delay), 0.5);
    const double w0 = kTwoPi / periodExact;
    // A fraction of exactly 1 gives a coefficient of 0, a plain one-sample delay. Fractions above
    // 1 make it negative: 1.41 gives about -0.17.
    const double allpass = std::sin(w0 * (1 - fraction) / 2) / std::sin(w0 * (1 + fraction) / 2);

    // One period of softened noise excites the string.
    Uniform53 random(0x9E3779B9u);
    // The loop below reads back delay + 1 samples, so that many must exist before it starts, or
    // index j - delay - 1 would be negative. A tone shorter than that is all burst.
    const std::int64_t excitation = std::min<std::int64_t>(delay + 1, n);
    double y = 0;
    for (std::int64_t i = 0; i < excitation; ++i) {
        const double u = random.next();
        // A one-pole low-pass over noise from -1 to 1. A smoothing of 1 passes the noise
        // unchanged; smaller values give a duller pluck.
        y = y + ((2 * u - 1) - y) * smoothing;
        out[i] = y;
    }

    double averagedBefore = 0, passedBefore = 0;
    for (std::int64_t j = excitation; j < n; ++j) {
        // Averaging neighbours weakens high frequencies more than low ones, so the tone darkens as
        // it fades.
        const double averaged = 0.5 * (out[j - delay] + out[j - delay - 1]);
        const double passed = allpass * (averaged - passedBefore) + averagedBefore;
        // The all-pass needs its previous input and its own previous output, the latter before the
        // loss is applied. Storing out[j] instead would change the filter.
        averagedBefore = averaged;
        passedBefore = passed;
        out[j] = loss * passed;
    }

    // The small floor keeps the division below defined for a silent tone.
    double peak = 1e-9;
    for (double v : out)
        peak = std::max(peak, std::abs(v));

    const std::int64_t fadeIn = roundToInt(0.002 * kRate);
    const std::int64_t fadeOut = kSineLength;
    for (std::int64_t m = 0; m < n; ++m) {
        // Scaled before the fades, so they do not affect the measured level. The first 88 samples
        // rise from 0; the last 2205 fall to 1/2205 of their level, so the tone neither starts nor
        // stops with a click. In a tone shorter than 2205 samples the fall covers all of it.
        double h = out[m] * 0.5 / peak;
        if (m < fadeIn)
            h = h * static_cast<double>(m) / static_cast<double>(fadeIn);
        if (m >= n - fadeOut)
            h = h * static_cast<double>(n - m) / static_cast<double>(fadeOut);
        out[m] = h;
    }
    return encodeWav(out);
}

WavImage ClickSynth::buildCheerWav()
{
    const std::int64_t count = roundToInt(2.4 * kRate);
    std::vector<double> buffer(static_cast<std::size_t>(count), 0.0);
    Uniform53 random(0xC0FFEEu);

    for (int clap = 0; clap < 380; ++clap) {
        const double u = random.next();
        // An exponent below 1 pushes claps later, so the applause thickens: u = 0.5 lands at about
        // 1.28 s of the 2.15 s, past the middle.
        const std::int64_t start = roundToInt(std::pow(u, 0.75) * 2.15 * kRate);
        const double a = random.next() * 0.16 + 0.1;
        double y = 0;
        // A clap is 441 samples, 10 ms, of smoothed noise that drops to 1/e every 154.35 samples,
        // or 3.5 ms. The filter restarts from 0 for each clap.
        for (std::int64_t j = 0; j <= 440 && start + j < count; ++j) {
            const double w = random.next();
            y = y + ((2 * w - 1) - y) * 0.45;
            buffer[start + j] += a * y * std::exp(static_cast<double>(-j) / 154.35);
        }
    }

    constexpr double frequencies[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        // The notes start at 0.1, 0.26, 0.42 and 0.58 s. The first three last 0.17 s, so each
        // overlaps the next by 10 ms; the last is held for 1.3 s.
        const std::int64_t start = roundToInt((0.1 + 0.16 * i) * kRate);
        const std::int64_t length = roundToInt((last ? 1.3 : 0.17) * kRate);
        for (std::int64_t j = 0; j < length && start + j < count; ++j) {
            const double t = static_cast<double>(j) / kRate;
            // Only the last note wavers, six times a second, and only it dies away. The overtones
            // below use the same `w`, so they waver with it.
            const double v = last ? 1 + 0.006 * std::sin(kTwoPi * 6 * t) : 1.0;
            const double attack = t < 0.02 ? t / 0.02 : 1.0;
            const double envelope = last ? std::exp(-2.2 * t) : 1.0;
            const double w = kTwoPi * frequencies[i] * v;
            buffer[start + j] +=
                attack * envelope * 0.22 *
                (std::sin(w * t) + 0.4 * std::sin(2 * w * t) + 0.15 * std::sin(3 * w * t));
        }
    }

    double peak = 1e-9;
    for (double v : buffer)
        peak = std::max(peak, std::abs(v));
    // Only lowers the level: a mix that already peaks below 0.85 is left alone. Scaling the whole
    // buffer avoids the distortion of clipping single samples in toSample.
    if (peak > 0.85) {
        const double scale = 0.85 / peak;
        for (double &v : buffer)
            v *= scale;
    }
    return encodeWav(buffer);
}

WavImage ClickSynth::encodeWav(std::span<const double> buffer)
{
    WavImage image = makeImage(static_cast<std::int64_t>(buffer.size()));
    encodeInto(image, 0, buffer);
    return image;
}

// Adds to what the buffer holds and stops at its end. Only the end is checked, so `start` must not
// be negative.
void ClickSynth::_addSine(std::span<double> buffer, std::int64_t start, double gain, double decay,
                          double frequency)
{
    const auto size = static_cast<std::int64_t>(buffer.size());
    for (std::int64_t i = 0; i < kSineLength && start + i < size; ++i)
        buffer[start + i] += sineValue(i, gain, decay, frequency);
}

void ClickSynth::_addNoise(std::span<double> buffer, std::int64_t start, double gain)
{
    const auto size = static_cast<std::int64_t>(buffer.size());
    // A start at or past the end gives a count of 0, so nothing is written.
    const std::int64_t count = std::clamp<std::int64_t>(size - start, 0, kNoiseLength);
    forEachNoiseValue(count, gain, [&](std::int64_t i, double v) { buffer[start + i] += v; });
}

// The uncached counterpart of addClick for a single preview click, using the same recipes, lengths
// and gain factors, so a preview sounds like the click in a measure.
void ClickSynth::_addTimbre(std::span<double> buffer, std::int64_t start, ClickTimbre timbre,
                            double gain)
{
    const TimbreRecipe recipe = recipeOf(timbre);
    for (int p = 0; p < recipe.count; ++p) {
        const Partial &partial = recipe.partials[p];
        if (partial.noise)
            _addNoise(buffer, start, gain * partial.gainFactor);
        else
            _addSine(buffer, start, gain * partial.gainFactor, partial.decay, partial.frequency);
    }
}

std::vector<std::int16_t> renderBar(const MeasureSound &requested,
                                    std::span<const BeatLevel> levels, const BarMutes &previous,
                                    const BarMutes &current)
{
    const MeasureSound sound = sanitized(requested);
    const std::int64_t perMeasure = ClickSynth::samplesPerMeasure(sound.beats, sound.bpm);
    // Two bars, the previous one first, so every sample sums its terms in the order a whole
    // track does.
    std::vector<double> buffer(static_cast<std::size_t>(2 * perMeasure), 0.0);
    PartialCache cache;
    std::int64_t start = 0;
    // Captures `start` by reference, so moving it to perMeasure below sends the second pass into
    // the second bar.
    const auto add = [&](std::int64_t position, VoiceSound voice, double gain) {
        addClick(buffer, start + position, voice, gain, perMeasure, cache);
    };
    // Rendered only for its tails. The bar before this one needs no pass, because no click rings
    // longer than a bar and its tails end before the second half.
    forEachClick(sound, add, levels, &previous);
    start = perMeasure;
    forEachClick(sound, add, levels, &current);
    // Only the second half is returned. Tails past its end are cut by addValues; the next call
    // recreates them from its own `previous`.
    std::vector<std::int16_t> bar(static_cast<std::size_t>(perMeasure));
    for (std::size_t i = 0; i < bar.size(); ++i)
        bar[i] = toSample(buffer[static_cast<std::size_t>(perMeasure) + i]);
    return bar;
}

// Walks the RIFF chunks until it reaches the samples, skipping unknown ones. Returns nothing for
// anything but 16-bit mono PCM, or when no data chunk follows a format chunk.
std::optional<DecodedWav> decodeWav(std::span<const std::uint8_t> image)
{
    if (image.size() < 12 || std::memcmp(image.data(), "RIFF", 4) != 0 ||
        std::memcmp(image.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::optional<int> rate;
    std::size_t pos = 12;
    while (pos + 8 <= image.size()) {
        const std::uint8_t *chunk = image.data() + pos;
        const std::size_t size = getLe32(chunk + 4);
        const std::size_t body = pos + 8;
        // The loop condition guarantees body <= image.size(), so the subtraction cannot wrap,
        // while adding an untested size to body could on a 32-bit size_t. A chunk that claims more
        // bytes than are left is rejected.
        if (size > image.size() - body)
            return std::nullopt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16)
                return std::nullopt;
            const std::uint8_t *f = image.data() + body;
            if (getLe16(f) != 1 || getLe16(f + 2) != 1 || getLe16(f + 14) != 16)
                return std::nullopt;
            rate = static_cast<int>(getLe32(f + 4));
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format must come before the data, otherwise the bytes could not be interpreted.
            if (!rate || *rate <= 0)
                return std::nullopt;
            // An odd size loses its last byte, since only whole 16-bit samples count.
            DecodedWav wav{*rate, std::vector<std::int16_t>(size / 2)};
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<std::int16_t>(getLe16(image.data() + body + 2 * i));
            return wav;
        }
        // RIFF pads odd chunks to an even length without counting the pad byte: a chunk of 5 bytes
        // moves the position on by 8 + 5 + 1.
        pos = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace taktora
