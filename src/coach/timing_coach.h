#pragma once

#include "coach/onset_detector.h"
#include "coach/timing_stats.h"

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

// Measures the player's timing against the click from captured audio: finds note starts, takes
// off the round-trip latency and matches each start to its nearest click. While the first bars
// play it looks for the clicks themselves in the input; when they are there, their median delay
// is the latency and their own starts are not counted as the player's.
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
    // The clicks heard drift slowly against the grid when the input's clock runs a hair off
    // the output's: the latency follows the median of every so many clicks heard since.
    static constexpr std::size_t kFollowClicks = 8;

    // `detector`: from the listening library (listen/listen_module.h), not null.
    // `fallbackLatencyMs`: the stored calibration, else the manual figure.
    TimingCoach(std::unique_ptr<OnsetDetector> detector, ClickGrid grid,
                double fallbackLatencyMs = 0);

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
    void place(const Onset &onset, std::vector<TimingHit> &out);
    void followClick(double offsetSamples);

    std::unique_ptr<OnsetDetector> m_detector;
    ClickGrid m_grid;
    double m_fallbackSamples;
    LatencySource m_source = LatencySource::measuring;
    double m_latencySamples = 0;
    float m_clickPeak = 0;
    std::int64_t m_measureFrom = 0;     // where the clicks are listened for since
    std::int64_t m_lastHit = -1;        // the last note counted
    std::vector<Onset> m_early;         // starts heard while measuring
    std::vector<double> m_clickOffsets; // where the clicks heard since the last follow-up sat
    TimingStats m_stats;
};

// The tightest cluster of `lags` (each in 0…interval) no wider than `width`: its median and how
// many it holds. Empty input gives nothing.
struct LagCluster
{
    double median = 0;
    std::size_t size = 0;
};
std::optional<LagCluster> tightestCluster(std::vector<double> lags, double width);

} // namespace taktora
