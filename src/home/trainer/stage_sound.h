// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/click_synth.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace taktora {

// Everything that decides the bytes of one trainer sound: a stage (some measures of clicks) or
// a count-in measure of beeps.
struct StageSound
{
    bool countIn = false;
    ClickVoices voices;
    int beats = 4;
    int bpm = 120;
    int clicks = 1;
    int polyrhythm = 0;
    double swingPercent = straightSwingPercent;
    int measures = 1;
    // One level per beat; empty plays the default pattern.
    BeatPattern levels;
    // Silenced bars and beats, counted from the run's first stage bar as bar `firstBar`.
    GapTraining gaps;
    std::int64_t firstBar = 0;

    friend bool operator==(const StageSound &, const StageSound &) = default;
};

// The measure a stage loops, at `bpm`.
MeasureSound stageMeasure(const StageSound &sound, int bpm);

// Renders the image of a stage or count-in, exactly as the program plays it.
WavImage renderStageSound(const StageSound &sound);

// Turns StageSounds into WAV images. Images arrive later on the interface thread, never inside
// the call that asked for them.
class StageRenderer
{
public:
    using Done = std::function<void(WavImage)>;
    virtual ~StageRenderer() = default;
    // A hint: this sound is likely wanted next; start on it now.
    virtual void prepare(const StageSound &sound) = 0;
    // Delivers the image of `sound`, reusing a prepared one.
    virtual void render(const StageSound &sound, Done done) = 0;
};

// Renders on the global thread pool and keeps the few most recently prepared images, so the
// next stage's sound is usually ready before it is needed.
class BackgroundStageRenderer : public StageRenderer
{
public:
    BackgroundStageRenderer();
    ~BackgroundStageRenderer() override;

    void prepare(const StageSound &sound) override;
    void render(const StageSound &sound, Done done) override;

private:
    struct Job;
    std::shared_ptr<Job> jobFor(const StageSound &sound);

    std::vector<std::shared_ptr<Job>> m_jobs; // most recent last
};

} // namespace taktora
