// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/beat_pattern.h"
#include "audio/click_synth.h"
#include "audio/gap_training.h"

#include <cstdint>
#include <optional>
#include <span>

namespace taktora {

// How a play or stop request ended.
enum class PlayOutcome
{
    played,    // the voice started (the clock restarted with it)
    silent,    // no output device: nothing sounds, but the clock runs as if it did
    overtaken, // a later request or a stop came first; nothing of it sounds
    stopped,   // a stop request finished
    failed,    // the image could not be loaded or played; the voice before it is gone
};

// True when a loop of `beats` at `levels` with `gaps` sounds like the meter's own measure:
// the default levels and nothing silenced, so one rendered measure can loop.
inline bool plainPattern(std::span<const BeatLevel> levels, const GapTraining &gaps, int beats)
{
    return !gaps.active() && effectiveBeatPattern(levels, beats) == defaultBeatPattern(beats);
}

// Everything the main voice can be asked to play, and where it goes: a loop of one measure or
// a one-shot image (a count-in, a trainer stage, a preview, a tone, the cheer).
struct SoundRequest
{
    enum class Where
    {
        now,  // replaces whatever sounds
        next, // starts on the sample where what is queued ends (a loop ends at its bar line)
        beat, // changes the endless loop that sounds on its next beat, the bar going on
        bar,  // … on its next bar line; with no endless loop sounding either starts at once
        over, // a one-shot over the main voice, leaving it and its clock untouched
    };

    // A loop of `measure` at beat `levels` (empty: the meter's default) with `gaps` silenced,
    // its first bar being bar `firstBar` of the run (a change goes on counting the bars of the
    // loop it changes); `passes` passes, endless when 0.
    MeasureSound measure;
    BeatPattern levels;
    GapTraining gaps;
    std::int64_t firstBar = 0;
    int passes = 0;
    // Set for a one-shot, which plays instead of a loop.
    std::optional<WavImage> image;
    Where where = Where::now;

    static SoundRequest loop(const MeasureSound &measure, Where where = Where::now)
    {
        SoundRequest r;
        r.measure = measure;
        r.where = where;
        return r;
    }
    static SoundRequest once(WavImage image, Where where = Where::now)
    {
        SoundRequest r;
        r.image = std::move(image);
        r.where = where;
        return r;
    }
    static Where changeAt(ChangeAt at) { return at == ChangeAt::beat ? Where::beat : Where::bar; }

    bool isLoop() const { return !image; }
    bool isChange() const { return where == Where::beat || where == Where::bar; }
    // A loop at the meter's own levels with nothing silenced.
    bool plain() const { return isLoop() && plainPattern(levels, gaps, measure.beats); }
};

} // namespace taktora
