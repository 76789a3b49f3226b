// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/beat_frame.h"

#include "audio/click_synth.h"

#include <algorithm>
#include <cmath>

namespace taktora {

namespace {
// Stateless arithmetic that turns a playing time into beats, and beats into what is lit.
// Microseconds become a beat position, wrapped to the loop for looping voices; the frame and
// polyrhythm functions take such a position. Nothing is kept here between calls, so their order
// does not matter.
constexpr double sampleRate = ClickSynth::sampleRate;
constexpr double flashSeconds = 0.12;
} // namespace

BeatFrame beatFrameAt(double position, int bpm, int beatsPerMeasure, FlashRule flash)
{
    BeatFrame frame;
    const double whole = std::floor(position);
    const double phase = position - whole;
    const int measureBeats = beatsPerMeasure > 0 ? beatsPerMeasure : 1;
    const long long n = static_cast<long long>(whole);
    // The second modulo keeps negative positions in range: with 4 beats, -1 stays -1 after the
    // first and becomes 3 after the second.
    frame.beat = static_cast<int>(((n % measureBeats) + measureBeats) % measureBeats);
    frame.blinkOn = phase < 0.5;
    if (flash.enabled && !flash.suppressed && bpm > 0) {
        const double base = frame.beat == 0 ? 1.0 : (flash.accentOnly ? 0.0 : 0.6);
        const double t = phase * 60.0 / bpm;
        // At 120 bpm a phase of 0.1 is 0.05 s, so a first beat has faded to about 0.58.
        frame.flashLevel = (base > 0 && t < flashSeconds) ? base * (1.0 - t / flashSeconds) : 0.0;
    }
    return frame;
}

int polyClickAt(double position, int beatsPerMeasure, int poly)
{
    if (poly <= 0 || beatsPerMeasure <= 0)
        return -1;
    const double inBar = std::fmod(std::max(position, 0.0), beatsPerMeasure);
    // With 3 clicks over 4 beats, position 5.5 is 1.5 into the bar and gives click 1. The cap
    // keeps rounding near the bar's end from yielding poly itself.
    return std::min(static_cast<int>(std::floor(inBar * poly / beatsPerMeasure)), poly - 1);
}

std::optional<double> beatsToNextPolyClick(double position, int beatsPerMeasure, int poly)
{
    if (poly <= 0 || beatsPerMeasure <= 0)
        return std::nullopt;
    const double inBar = std::fmod(std::max(position, 0.0), beatsPerMeasure);
    const int click = polyClickAt(position, beatsPerMeasure, poly);
    return (click + 1) * static_cast<double>(beatsPerMeasure) / poly - inBar;
}

double beatsAtHeard(long long micros, long long loopFrames, int bpm)
{
    double seconds = micros > 0 ? static_cast<double>(micros) / 1'000'000.0 : 0.0;
    // Wrapped in seconds before the tempo is applied, because a loop of whole samples can differ
    // slightly from the exact length of its beats.
    if (loopFrames > 0)
        seconds = std::fmod(seconds, static_cast<double>(loopFrames) / sampleRate);
    return seconds * bpm / 60.0;
}

std::optional<double> beatsAtLights(long long heardMicros, long long offsetMicros,
                                    long long loopFrames, int bpm)
{
    const long long shifted = heardMicros - offsetMicros;
    if (shifted < 0)
        return std::nullopt;
    return beatsAtHeard(shifted, loopFrames, bpm);
}

double beatsAtMicros(long long micros, int bpm)
{
    return static_cast<double>(micros) / 1'000'000.0 * bpm / 60.0;
}

long long measureFrames(int beatsPerMeasure, int bpm)
{
    // The loop the engine plays is exactly the synthesizer's measure.
    if (bpm <= 0)
        return 0;
    return ClickSynth::samplesPerMeasure(beatsPerMeasure, bpm);
}

} // namespace taktora
