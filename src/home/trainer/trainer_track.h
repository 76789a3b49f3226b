// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/click_synth.h"
#include "home/trainer/stage_sound.h"
#include "practice/practice_plan.h"

#include <vector>

namespace taktora {

// One sound of a trainer run as the program plays it: a stage or the count-in before one.
struct TrainerSegment
{
    bool countIn = false;
    int stage = 0;
    long long startMs = 0;
    long long lengthMs = 0;
    // Where the engine places it: each sound is queued to start on the sample after the last
    // one of the sound before, so these are sums of whole images, not the rounded milliseconds.
    long long startSample = 0;
    long long lengthSamples = 0;
};

// Stages lasting more than this many whole seconds loop one measure instead of being rendered
// whole.
inline constexpr int longStageSeconds = 120;
bool isLongStage(const PracticeStep &step);

// The order and timing of a whole run's sounds: each stage for its measures, each count-in
// for one measure at the coming tempo, every later sound starting when the one before ends.
std::vector<TrainerSegment> trainerTimeline(const PracticePlan &plan, int beatsPerMeasure,
                                            bool countIn);

// A whole run as one WAV image, sample for sample as the program plays it without changes.
// `sounds` gives the click sounds, volumes, beats per measure and clicks per beat.
WavImage renderTrainerTrack(const PracticePlan &plan, const StageSound &sounds, bool countIn);

} // namespace taktora
