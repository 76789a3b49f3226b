// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace taktora {

// What the screen shows for one frame of a sounding voice.
struct BeatFrame
{
    int beat = -1;
    bool blinkOn = true;
    double flashLevel = 0.0;
};

struct FlashRule
{
    bool enabled = false;
    bool accentOnly = false;
    // Count-in and the trainer's count-in show no flash.
    bool suppressed = false;
};

// `position` is the number of beats since the voice started (a real); the beat lit is its whole
// part within the measure, the blink is on during the first half of each beat and the flash
// decays linearly over 120 ms from the beat's start.
BeatFrame beatFrameAt(double position, int bpm, int beatsPerMeasure, FlashRule flash);

// Beats since the start of a voice heard for `micros` microseconds. A looping voice repeats a
// measure of exactly `loopFrames` samples (44100 Hz), so the position is taken within that
// measure, which keeps the lights on the heard click however long the loop runs; 0 means a
// one-shot voice.
double beatsAtHeard(long long micros, long long loopFrames, int bpm);

// The same position for the lights, shown `offsetMicros` later than heard (earlier when
// negative); none while the shifted moment still lies before the voice's first click.
std::optional<double> beatsAtLights(long long heardMicros, long long offsetMicros,
                                    long long loopFrames, int bpm);

// The polyrhythm click last struck at `position` (beats since the voice started) when `poly`
// clicks share each bar of `beatsPerMeasure` beats; -1 without a polyrhythm.
int polyClickAt(double position, int beatsPerMeasure, int poly);
// Beats from `position` to the next polyrhythm click; none without a polyrhythm.
std::optional<double> beatsToNextPolyClick(double position, int beatsPerMeasure, int poly);

// Beats after `micros` microseconds of the stopwatch.
double beatsAtMicros(long long micros, int bpm);

// Length of one measure in samples, as the synthesizer renders it.
long long measureFrames(int beatsPerMeasure, int bpm);

} // namespace taktora
