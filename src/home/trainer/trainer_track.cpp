// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/trainer/trainer_track.h"

#include "home/trainer/trainer_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace taktora {

namespace {

// Lays a run's stages and count-ins end to end and renders them into one mono 16-bit WAV image.
// The timeline comes first and fixes the sample at which each sound starts; rendering then copies
// each sound into a silent buffer at that place, and the encoder puts the header in front.
// Positions are kept in milliseconds and in samples side by side, but only the samples place
// audio.
void putLe(WavImage &out, std::size_t at, std::uint32_t value, int bytes)
{
    // Shifting the value instead of copying its memory gives the low byte first on any host.
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

WavImage encodeSamples(const std::vector<std::int16_t> &samples)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    WavImage out(ClickSynth::headerSize + dataBytes);
    std::memcpy(out.data(), "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
    // samples.
    putLe(out, 4, 36 + dataBytes, 4);
    std::memcpy(out.data() + 8, "WAVEfmt ", 8);
    putLe(out, 16, 16, 4);
    putLe(out, 20, 1, 2); // PCM
    putLe(out, 22, 1, 2); // mono
    putLe(out, 24, ClickSynth::sampleRate, 4);
    putLe(out, 28, ClickSynth::sampleRate * 2, 4);
    putLe(out, 32, 2, 2);
    putLe(out, 34, 16, 2);
    std::memcpy(out.data() + 36, "data", 4);
    putLe(out, 40, dataBytes, 4);
    for (std::size_t i = 0; i < samples.size(); ++i)
        putLe(out, ClickSynth::headerSize + 2 * i, static_cast<std::uint16_t>(samples[i]), 2);
    return out;
}

} // namespace

bool isLongStage(const PracticeStep &step)
{
    // The division drops the fraction: 120,999 ms counts as 120 s and is not long, 121,000 ms is.
    return step.duration.count() / 1000 > longStageSeconds;
}

std::vector<TrainerSegment> trainerTimeline(const PracticePlan &plan, int beatsPerMeasure,
                                            bool countIn)
{
    std::vector<TrainerSegment> segments;
    long long at = 0;
    long long atSample = 0;
    const auto &steps = plan.steps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const int stage = static_cast<int>(i);
        const long long measure = ClickSynth::samplesPerMeasure(beatsPerMeasure, steps[i].bpm);
        // The first stage has no count-in, so three stages with count-ins on give five segments.
        if (countIn && i > 0) {
            const long long length = countInMs(beatsPerMeasure, steps[i].bpm);
            segments.push_back({true, stage, at, length, atSample, measure});
            // The milliseconds advance by a rounded length and the samples by a whole measure.
            // Neither is derived from the other, so millisecond rounding cannot shift the audio.
            at += length;
            atSample += measure;
        }
        const long long samples = measure * steps[i].bars;
        segments.push_back({false, stage, at, steps[i].duration.count(), atSample, samples});
        at += steps[i].duration.count();
        atSample += samples;
    }
    return segments;
}

WavImage renderTrainerTrack(const PracticePlan &plan, const StageSound &sounds, bool countIn)
{
    const std::vector<TrainerSegment> segments = trainerTimeline(plan, sounds.beats, countIn);
    // The plan needs at least one stage, as back() requires an element. Segments follow each other
    // without holes, so the end of the last one is the length of the track.
    const TrainerSegment &last = segments.back();
    std::vector<std::int16_t> track(static_cast<std::size_t>(last.startSample + last.lengthSamples),
                                    0);

    // Gaps count the stages' bars through the whole run; count-ins are not bars of it.
    std::int64_t bar = 0;
    for (const TrainerSegment &segment : segments) {
        const PracticeStep &step = plan.steps().at(static_cast<std::size_t>(segment.stage));
        const auto begin = track.begin() + static_cast<std::ptrdiff_t>(segment.startSample);
        // One looped measure can stand for the whole stage only while no gaps are active, since
        // gaps depend on the number of the bar.
        if (!segment.countIn && isLongStage(step) && !sounds.gaps.active()) {
            // The engine loops one measure for the stage's measures, tails carried over.
            const auto loop =
                ClickSynth::buildLoopedMeasure(stageMeasure(sounds, step.bpm), sounds.levels);
            // The first pass has no earlier pass whose tail could ring into it, so it has its own
            // image; a stage of 5 bars is this one and 4 carried ones. Nothing clips them to the
            // segment, so each must be exactly one measure long.
            auto at = std::copy(loop.first.begin(), loop.first.end(), begin);
            for (int repeat = 1; repeat < step.bars; ++repeat)
                at = std::copy(loop.carried.begin(), loop.carried.end(), at);
            bar += step.bars;
            continue;
        }
        StageSound sound = sounds;
        sound.countIn = segment.countIn;
        sound.bpm = step.bpm;
        sound.measures = step.bars;
        // With stages of 8 and 6 bars, firstBar is 0 and then 8, whether or not a count-in lies
        // between them.
        if (!segment.countIn) {
            sound.firstBar = bar;
            bar += sound.measures;
        }
        const auto decoded = decodeWav(renderStageSound(sound));
        // A sound that cannot be decoded leaves silence in its place; later sounds keep their
        // position and bar number.
        if (!decoded)
            continue;
        // Cut at the segment's end, so a longer sound cannot spill into the next one or past the
        // buffer; a shorter one is followed by silence.
        const auto n = std::min<long long>(static_cast<long long>(decoded->samples.size()),
                                           segment.lengthSamples);
        std::copy_n(decoded->samples.begin(), n, begin);
    }
    return encodeSamples(track);
}

} // namespace taktora
