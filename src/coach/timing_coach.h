// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "coach/click_tone_filter.h"
#include "coach/timing_stats.h"
#include "listen/onset_detector.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace taktora {

// Where the clicks sound, in samples of the captured signal as if there were no latency: click
// k at firstClick + k * interval (beats and subdivision clicks alike).
struct ClickGrid
{
    double firstClick = 0;
    double interval = 0; // samples between two clicks; 0: nothing plays

    // The offset of `sample` from its nearest click, in samples (negative: before it).
    double offsetFromNearest(double sample) const;
};

// One note of the player, placed against the click.
struct TimingHit
{
    std::int64_t sample = 0; // where it was heard in the capture
    double deviationMs = 0;  // negative: early
};

// Where the round trip (output plus input) latency came from.
enum class LatencySource
{
    measuring, // still listening to the first bars
    heard,     // the clicks themselves were heard in the input
    fallback,  // the stored calibration or the manual figure
};

// A cluster of lags: its median and how many it holds.
struct LagCluster
{
    double median = 0;
    std::size_t size = 0;
};

// Measures the player's timing against the click from captured audio: finds note starts, takes
// off the round-trip latency and matches each start to its nearest click. While the first bars
// play it looks for the clicks themselves in the input; when they are there, their median delay
// is the latency and their own starts are not counted as the player's. With a second detector
// and the clicks' tones, the notes are then found in the input with the tones taken out, where
// a note played right on a click starts on its own.
class TimingCoach
{
public:
    static constexpr int kSampleRate = OnsetDetector::kSampleRate;
    // Clicks listened to before the latency is decided (two bars of 4/4).
    static constexpr int kMeasureClicks = 8;
    // The clicks count as heard when this share of them starts within kClusterMs of each other.
    static constexpr double kHeardShare = 0.75;
    static constexpr double kClusterMs = 4;
    // The clicks may be heard this much before the grid says (it is read with some jitter).
    static constexpr double kEarliestMs = 30;
    // A start this close to a heard click, and not clearly louder, is the click.
    static constexpr double kClickToleranceMs = 6;
    static constexpr double kLouderThanClick = 1.6;
    // Starts this close after a note are that note going on: a spoken "ta" starts three
    // times (the t, the vowel, its first full periods) within 75 ms. Still room for
    // sixteenths up to 180 BPM.
    static constexpr double kNoteGapMs = 80;
    // The same without the click tones, where a vowel's start is found up to 90 ms after its
    // consonant's: sixteenths up to 150 BPM.
    static constexpr double kNoteGapWithoutTonesMs = 95;
    // The clicks heard drift slowly against the grid when the input's clock runs a hair off
    // the output's: the latency follows the median of every so many clicks heard since.
    static constexpr std::size_t kFollowClicks = 8;
    // Without the tones a click leaves a millisecond or two of its start and a faint tail (its
    // trace, learned from the first bars). A start within kNearClickMs after a heard click is
    // looked for from kLeadSamples (8 ms) before the click, in the signal less twice the trace:
    // the detector's own frame would point at the trace, lag a soft consonant by 10 ms, or
    // miss the consonant and find only its vowel up to 90 ms later.
    static constexpr double kNearClickMs = 125;
    // A note rises kAboveTrace of the trace there (at least kTraceFloor of its peak) above
    // what rang before, and stays there for kSustainMs.
    static constexpr float kAboveTrace = 0.2F;
    static constexpr float kTraceFloor = 0.05F;
    static constexpr double kSustainMs = 2.5;
    // Its start is where it first rose kAttackShare of the way to its level over kAttackMs,
    // taken back over what adjoins it, then on under the trace's tail while the signal is
    // kOverTrace times the trace itself. Where twice the trace reaches kHiddenShare of that
    // level the note is out of sight; where that is the click's own start (the trace at
    // kMaskShare of its peak), a note already sounding after it began halfway through.
    static constexpr float kAttackShare = 0.1F;
    static constexpr double kAttackMs = 3;
    static constexpr float kHiddenShare = 0.5F;
    static constexpr float kOverTrace = 1.3F;
    static constexpr float kMaskShare = 0.25F;
    // Of kTraceBinSamples (0.5 ms), from 1 ms before the click to past kNearClickMs.
    static constexpr int kTraceBins = 270;
    static constexpr int kTraceBinSamples = 22;
    static constexpr std::int64_t kLeadSamples = 353;
    static constexpr double kClickAfterStartMs = 3;

    // `detector`: from the listening library (listen/listen_module.h), not null.
    // `fallbackLatencyMs`: the stored calibration, else the manual figure.
    // `noteDetector`: a second one for the signal without the click tones, or null.
    TimingCoach(std::unique_ptr<OnsetDetector> detector, ClickGrid grid,
                double fallbackLatencyMs = 0, std::unique_ptr<OnsetDetector> noteDetector = {});

    // The fallback is the round trip as measured before (not a figure typed in): the clicks are
    // then looked for only within kCalibratedMs of it, so a player steadily off the click
    // from the first beat is never taken for the clicks. Set before feeding.
    void setCalibrated(bool calibrated) { m_calibrated = calibrated; }
    static constexpr double kCalibratedMs = 8;
    // The fallback was measured with headphones: the input does not hear the clicks, so none
    // are looked for (a player right on the click would be taken for them). Set before feeding.
    void setClicksUnheard() { m_source = LatencySource::fallback; }

    // The frequencies of the clicks' tones (ClickSynth's toneFrequencies), from here on.
    void setClickTones(std::span<const double> tones);

    // A new grid (tempo or subdivision changed) from here on; the latency stays.
    void setGrid(ClickGrid grid) { m_grid = grid; }
    // The clicks moved against the grid (a restart): measures the latency from the clicks
    // heard from here on, unless the input did not hear them before.
    void remeasure();
    // Takes captured samples in any amounts; returns the player's notes found in them.
    std::vector<TimingHit> feed(std::span<const float> samples);

    LatencySource latencySource() const { return m_source; }
    // The latency in use (the fallback while measuring).
    double latencyMs() const;
    const TimingStats &stats() const { return m_stats; }

private:
    void decideLatency();
    // The clicks heard within kCalibratedMs of the calibration, if any.
    std::optional<LagCluster> clicksNearCalibration() const;
    // Heard when enough clicks are in `cluster`, at its median; else the fallback.
    void acceptClicks(std::optional<LagCluster> cluster);
    // A start in the signal without the tones, with the level around it.
    struct NoteStart
    {
        Onset onset;
        std::int64_t from = 0; // the sample of level[0]
        // Magnitudes from kNoteBefore before to kNoteAfter (or kTraceAfter) after.
        std::vector<float> level;
        float at(std::int64_t sample) const;
    };
    static constexpr std::int64_t kNoteBefore = 6174; // 140 ms: back to the click before
    static constexpr std::int64_t kNoteAfter = 1323;
    // While the clicks are measured, their starts are kept long enough for the whole trace.
    static constexpr std::int64_t kTraceAfter = std::int64_t(kTraceBins) * kTraceBinSamples;

    // Whether notes come from the signal without the tones.
    bool notesWithoutTones() const;
    void feedNotes(std::span<const float> samples, std::vector<TimingHit> &out);
    void takeNoteStarts(std::vector<TimingHit> &out);
    // The heard click a start within kNearClickMs after belongs to, if any.
    std::optional<double> clickBefore(std::int64_t sample) const;
    // Where a click's trace begins in `start`: 1 ms before its sharpest point near `click`.
    static std::int64_t traceStart(const NoteStart &start, double click);
    void learnTrace();
    bool isClick(double offsetSamples, float peak) const;
    void place(const Onset &onset, std::vector<TimingHit> &out);
    void placeNote(const NoteStart &start, std::vector<TimingHit> &out);
    // Where a note starts in `start` between `from` and `end`, the click's trace beginning at
    // `first` taken off; nothing if only the click is there.
    std::optional<std::int64_t> startNearClick(const NoteStart &start, std::int64_t first,
                                               std::int64_t from, std::int64_t end) const;
    // `onset` as the detector found it; `placed`, where it was placed if elsewhere.
    void count(const Onset &onset, double offsetSamples, std::vector<TimingHit> &out,
               std::optional<std::int64_t> placed = std::nullopt);
    void followClick(double offsetSamples);

    std::unique_ptr<OnsetDetector> m_detector;
    ClickGrid m_grid;
    double m_fallbackSamples;
    bool m_calibrated = false;
    LatencySource m_source = LatencySource::measuring;
    double m_latencySamples = 0;
    float m_clickPeak = 0;
    std::int64_t m_measureFrom = 0;     // where the clicks are listened for since
    std::int64_t m_lastHit = -1;        // the last note counted
    std::int64_t m_lastPlaced = -1;     // where it was placed
    std::vector<Onset> m_early;         // starts heard while measuring
    std::vector<double> m_clickOffsets; // where the clicks heard since the last follow-up sat
    // The notes' path: the input without the click tones, its recent samples, its starts.
    std::unique_ptr<OnsetDetector> m_noteDetector;
    std::vector<double> m_tones;
    ClickToneFilter m_toneFilter{{}, kSampleRate};
    std::vector<float> m_filtered;
    std::vector<float> m_noteHistory = std::vector<float>(16384, 0.0F);
    std::vector<Onset> m_pendingNotes;   // until kNoteAfter has passed
    std::vector<NoteStart> m_earlyNotes; // while measuring
    // What a click leaves without its tones: its level by bin, and the largest.
    std::vector<float> m_trace = std::vector<float>(kTraceBins, 0.0F);
    float m_tracePeak = 0;
    TimingStats m_stats;
};

// The tightest cluster of `lags` (each in 0…interval) no wider than `width`. Empty input gives
// nothing.
std::optional<LagCluster> tightestCluster(std::vector<double> lags, double width);

} // namespace taktora
