// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/click_synth.h"
#include "practice/practice_plan.h"

#include <QString>
#include <utility>

namespace taktora {

// The main-screen settings a trainer run reads. The run asks for a fresh copy whenever it needs
// one, so a change of sounds, volumes or the count-in option during a run is seen.
struct TrainerSettings
{
    TimeSignature timeSignature = TimeSignature::fourFour;
    Subdivision subdivision = Subdivision::quarter;
    bool countInEnabled = true;
    ClickVoices voices;
    int practiceMinutes = 5;
    std::pair<double, double> practiceRange{60.0, 120.0};
    double smoothness = 0.5;
    // Played by every stage as by the metronome; the run gives the gaps its own seed.
    BeatPattern beatLevels;
    GapTraining gaps;
    // The polyrhythm and swing, as the metronome plays them.
    int polyrhythm = 0;
    double swingPercent = straightSwingPercent;
    // A stage is played again until the coach hears it with a spread under tightSpreadMs.
    bool advanceWhenTight = false;
    int tightSpreadMs = 20;
};

// Real to integer, halves away from zero (the rounding used everywhere in the trainer).
int roundHalfAway(double value);

// The plan the current settings describe.
PracticePlan buildPlan(const TrainerSettings &settings);

// Minutes (not limited to 59), a colon and two-digit seconds: 304 → "5:04".
QString formatSeconds(long long seconds);

// The range after the start or target tempo was set to v (clamped to 20…400): the other end
// moves along when it would cross.
std::pair<double, double> rangeWithStart(std::pair<double, double> range, int v);
std::pair<double, double> rangeWithEnd(std::pair<double, double> range, int v);

// "Stepped", "Medium" or "Smooth": 0 below 0.34, 2 from 0.67, else 1.
int smoothnessBand(double smoothness);

// One measure at the new tempo, in whole milliseconds: the length of a count-in.
int countInMs(int beatsPerMeasure, int bpm);

} // namespace taktora
