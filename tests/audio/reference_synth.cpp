// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_synth.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace taktora::reference {

namespace {

// Renders metronome clicks straight from their formulas into buffers of doubles at 44100 samples
// per second, and turns such a buffer into a 16-bit mono WAV image. The render functions work out
// bar lengths and click positions and hand each click to addTimbre, which adds decaying sines and
// noise to the buffer, so overlapping clicks sum. No sample is clamped before encode; renderCheer
// alone scales its own peak down first. No state outlives a call, so equal arguments give equal
// samples.
const double pi = 3.14159265358979323846;

// Adds one partial of 0.05 × 44100 = 2205 samples. The sine starts at phase zero, so the sample at
// `start` gains nothing and the click is first heard one sample later. A tail past the end of the
// buffer is dropped; `start` must not be negative, since only the upper end is checked.
void addSine(std::vector<double> &buffer, std::int64_t start, double gain, double decay,
             double frequency)
{
    const auto size = static_cast<std::int64_t>(buffer.size());
    for (std::int64_t i = 0; i < 0.05 * 44100 && start + i < size; i++) {
        const double t = i / 44100.0;
        buffer[start + i] += gain * std::exp(-decay * t) * std::sin(2 * pi * frequency * t);
    }
}

// Each call restarts the generator from the same seed, so all noise bursts have the same shape,
// 0.03 × 44100 = 1323 samples long.
void addNoise(std::vector<double> &buffer, std::int64_t start, double gain)
{
    const auto size = static_cast<std::int64_t>(buffer.size());
    std::uint64_t s = 0x9E3779B9;
    for (std::int64_t i = 0; i < 0.03 * 44100 && start + i < size; i++) {
        // The shifts run in 64 bits and the value is cut to 32 bits only at the end. Bits that s
        // << 13 pushes above bit 31 come back down through a >> 17, so 32-bit intermediates would
        // give another sequence.
        std::uint64_t a = s ^ (s << 13);
        std::uint64_t b = a ^ (a >> 17);
        std::uint64_t c = b ^ (b << 5);
        s = c % 4294967296u;
        const double noise = s / 4294967295.0 * 2 - 1;
        buffer[start + i] += gain * std::exp(-320.0 * i / 44100) * noise;
    }
}

std::int64_t roundHalfAway(double x)
{
    return x < 0 ? -static_cast<std::int64_t>(std::floor(-x + 0.5))
                 : static_cast<std::int64_t>(std::floor(x + 0.5));
}

// Writes `bytes` little-endian bytes of v at `at`, moving `at` on.
void put(std::vector<std::uint8_t> &out, std::size_t &at, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; i++)
        out[at++] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

void putText(std::vector<std::uint8_t> &out, std::size_t &at, const char *text)
{
    for (int i = 0; i < 4; i++)
        out[at++] = static_cast<std::uint8_t>(text[i]);
}

} // namespace

void addTimbre(std::vector<double> &buffer, std::int64_t start, ClickTimbre timbre, double gain)
{
    switch (timbre) {
    case ClickTimbre::beepHigh:
        addSine(buffer, start, gain * 1, 90, 1760);
        break;
    case ClickTimbre::beepMid:
        addSine(buffer, start, gain * 1, 90, 1175);
        break;
    case ClickTimbre::beepLow:
        addSine(buffer, start, gain * 1, 90, 880);
        break;
    case ClickTimbre::wood:
        addSine(buffer, start, gain * 0.9, 150, 760);
        addSine(buffer, start, gain * 0.45, 220, 1900);
        break;
    case ClickTimbre::tick:
        addNoise(buffer, start, gain * 0.8);
        addSine(buffer, start, gain * 0.35, 300, 2600);
        break;
    }
}

std::vector<double> renderStep(ClickTimbre accentTimbre, int beats, int bpm, int clicks,
                               int measures, ClickTimbre normalTimbre, double accentVolume,
                               double normalVolume, double subVolume, ClickTimbre subTimbre)
{
    // A bar is rounded to whole samples once, and bar m starts at m times that length, so all bars
    // are equally long. bpm and clicks must not be zero, as both are divisors.
    const std::int64_t samplesPerMeasure = roundHalfAway(beats * (60.0 / bpm) * 44100);
    std::vector<double> buffer(measures * samplesPerMeasure, 0.0);
    const double accentGain = std::clamp(accentVolume, 0.0, 1.0);
    const double normalGain = std::clamp(normalVolume, 0.0, 1.0) * 0.85;
    const double subGain = std::clamp(subVolume, 0.0, 1.0) * 0.45;
    for (int m = 0; m < measures; m++) {
        for (int j = 0; j < beats; j++) {
            for (int k = 0; k < clicks; k++) {
                // Each click is rounded from its exact time, so errors do not pile up. Triplets at
                // 130 bpm are 6784.6 samples apart: the second starts at 6785, the third at 13569
                // rather than 2 × 6785 = 13570.
                const std::int64_t position =
                    m * samplesPerMeasure +
                    roundHalfAway((static_cast<double>(k) / clicks + j) * (60.0 / bpm) * 44100);
                if (k == 0 && j == 0) {
                    if (accentGain > 0)
                        addTimbre(buffer, position, accentTimbre, accentGain);
                } else if (k == 0) {
                    if (normalGain > 0)
                        addTimbre(buffer, position, normalTimbre, normalGain);
                } else {
                    if (subGain > 0)
                        addTimbre(buffer, position, subTimbre, subGain);
                }
            }
        }
    }
    return buffer;
}

// The length of `levels` sets the beats and the number of `silenced` strings sets the bars; each
// of those strings needs at least one character per beat.
std::vector<double> renderLevels(ClickTimbre accentTimbre, ClickTimbre normalTimbre,
                                 ClickTimbre subTimbre, int bpm, int clicks,
                                 const std::string &levels, double accentVolume,
                                 double normalVolume, double subVolume,
                                 const std::vector<std::string> &silenced)
{
    const int beats = static_cast<int>(levels.size());
    const std::int64_t samplesPerMeasure = roundHalfAway(beats * (60.0 / bpm) * 44100);
    std::vector<double> buffer(silenced.size() * samplesPerMeasure, 0.0);
    const double accentGain = std::clamp(accentVolume, 0.0, 1.0);
    const double normalGain = std::clamp(normalVolume, 0.0, 1.0) * 0.85;
    const double softGain = normalGain * std::pow(10.0, -12.0 / 20.0);
    const double subGain = std::clamp(subVolume, 0.0, 1.0) * 0.45;
    for (std::size_t m = 0; m < silenced.size(); m++) {
        for (int j = 0; j < beats; j++) {
            // Skips the beat's subdivision clicks too. Only new clicks are held back: the tail of
            // an earlier click still rings into the skipped beat.
            if (levels[j] == 'M' || silenced[m][j] == 'x')
                continue;
            for (int k = 0; k < clicks; k++) {
                const std::int64_t position =
                    m * samplesPerMeasure +
                    roundHalfAway((static_cast<double>(k) / clicks + j) * (60.0 / bpm) * 44100);
                if (k > 0) {
                    if (subGain > 0)
                        addTimbre(buffer, position, subTimbre, subGain);
                } else if (levels[j] == 'A') {
                    if (accentGain > 0)
                        addTimbre(buffer, position, accentTimbre, accentGain);
                } else if (levels[j] == 'N') {
                    if (normalGain > 0)
                        addTimbre(buffer, position, normalTimbre, normalGain);
                } else if (softGain > 0) {
                    // Reached by any letter other than A, N and M; the beat's subdivisions keep
                    // their own gain.
                    addTimbre(buffer, position, normalTimbre, softGain);
                }
            }
        }
    }
    return buffer;
}

std::vector<double> renderRhythm(const ClickVoices &voices, int beats, int bpm, int clicks,
                                 int measures, int poly, double swingPercent)
{
    const double beatLength = (60.0 / bpm) * 44100;
    const std::int64_t samplesPerMeasure = roundHalfAway(beats * (60.0 / bpm) * 44100);
    std::vector<double> buffer(measures * samplesPerMeasure, 0.0);
    // Swing needs pairs of clicks, so only 2 or 4 clicks per beat swing; 50 percent is the
    // straight grid and keeps the single rounding below.
    const bool swung = swingPercent != 50 && (clicks == 2 || clicks == 4);
    const double pairLength = beatLength / (clicks / 2.0);
    for (int m = 0; m < measures; m++) {
        const std::int64_t bar = m * samplesPerMeasure;
        for (int j = 0; j < beats; j++) {
            for (int k = 0; k < clicks; k++) {
                std::int64_t position =
                    roundHalfAway((static_cast<double>(k) / clicks + j) * (60.0 / bpm) * 44100);
                // The pair's first click and the swing offset are rounded separately. At 120 bpm,
                // 4 clicks and 60 percent, click 1 of beat 1 lands at 22050 + 0.6 × 11025 = 28665.
                if (swung && k % 2 == 1)
                    position = roundHalfAway((static_cast<double>(k - 1) / clicks + j) *
                                             (60.0 / bpm) * 44100) +
                               roundHalfAway(swingPercent / 100 * pairLength);
                if (k == 0 && j == 0)
                    addTimbre(buffer, bar + position, voices.accentTimbre,
                              std::clamp(voices.accentVolume, 0.0, 1.0));
                else if (k == 0)
                    addTimbre(buffer, bar + position, voices.normalTimbre,
                              std::clamp(voices.normalVolume, 0.0, 1.0) * 0.85);
                else
                    addTimbre(buffer, bar + position, voices.subTimbre,
                              std::clamp(voices.subVolume, 0.0, 1.0) * 0.45);
            }
        }
        // Mixed after the bar's beats, since the order of floating-point additions can change the
        // last bits. With poly 0 the loop does not run and nothing is divided.
        for (int k = 0; k < poly; k++)
            addTimbre(buffer,
                      bar + roundHalfAway(static_cast<double>(k) * samplesPerMeasure / poly),
                      voices.polyTimbre, std::clamp(voices.polyVolume, 0.0, 1.0) * 0.7);
    }
    return buffer;
}

std::vector<double> renderCheer()
{
    std::vector<double> buffer(105840, 0.0);
    const auto size = static_cast<std::int64_t>(buffer.size());
    // 53-bit uniforms from the top of the 64-bit Mersenne Twister, seeded afresh.
    std::mt19937_64 engine(12648430);
    auto uniform = [&engine] {
        return static_cast<double>(engine() >> 11) / 9007199254740992.0;
    };
    // The draws must keep their order: start, loudness, then one per sample. A start is at most
    // 94815, so the 441 samples of a clap fit in the buffer and each clap uses 443 draws.
    for (int clap = 0; clap < 380; clap++) {
        // The exponent 0.75 moves claps later: a draw of 0.5 becomes 0.595, or 1.28 s of 2.15.
        const std::int64_t start = roundHalfAway(std::pow(uniform(), 0.75) * 2.15 * 44100);
        const double loudness = uniform() * 0.16 + 0.1;
        double y = 0;
        for (std::int64_t j = 0; j < 441 && start + j < size; j++) {
            y += ((2 * uniform() - 1) - y) * 0.45;
            buffer[start + j] += loudness * y * std::exp(-j / 154.35);
        }
    }
    const double notes[4] = {523.25, 659.25, 783.99, 1046.5};
    const std::int64_t starts[4] = {4410, 11466, 18522, 25578};
    for (int i = 0; i < 4; i++) {
        // Notes start 7056 samples apart and the first three last 7497, so each of them overlaps
        // the next by 441; the last runs from 25578 to 82908.
        const std::int64_t length = i == 3 ? 57330 : 7497;
        for (std::int64_t j = 0; j < length && starts[i] + j < size; j++) {
            const double t = j / 44100.0;
            const double vibrato = i == 3 ? 1 + 0.006 * std::sin(2 * pi * 6 * t) : 1;
            const double attack = t < 0.02 ? t / 0.02 : 1;
            const double envelope = i == 3 ? std::exp(-2.2 * t) : 1;
            const double omega = 2 * pi * notes[i] * vibrato;
            buffer[starts[i] + j] += attack * envelope * 0.22 *
                                     (std::sin(omega * t) + 0.4 * std::sin(2 * omega * t) +
                                      0.15 * std::sin(3 * omega * t));
        }
    }
    double peak = 1e-9;
    for (double x : buffer)
        peak = std::max(peak, std::abs(x));
    if (peak > 0.85) {
        for (double &x : buffer)
            x *= 0.85 / peak;
    }
    return buffer;
}

std::vector<std::uint8_t> encode(const std::vector<double> &buffer)
{
    const auto n = static_cast<std::uint32_t>(buffer.size());
    std::vector<std::uint8_t> out(44 + 2 * std::size_t(n));
    std::size_t at = 0;
    putText(out, at, "RIFF");
    put(out, at, 36 + 2 * n, 4);
    putText(out, at, "WAVE");
    putText(out, at, "fmt ");
    put(out, at, 16, 4);
    put(out, at, 1, 2);
    put(out, at, 1, 2);
    put(out, at, 44100, 4);
    put(out, at, 88200, 4);
    put(out, at, 2, 2);
    put(out, at, 16, 2);
    putText(out, at, "data");
    put(out, at, 2 * n, 4);
    for (double x : buffer) {
        // Without the isnan test a NaN would come out as −1, because std::max(−1.0, x) returns its
        // first argument when the comparison is false.
        const double clamped = std::isnan(x) ? 1.0 : std::min(1.0, std::max(-1.0, x));
        const auto v = static_cast<std::int16_t>(roundHalfAway(clamped * 32767));
        put(out, at, static_cast<std::uint16_t>(v), 2);
    }
    return out;
}

} // namespace taktora::reference
