#include "coach/timing_coach.h"

#include <algorithm>
#include <cmath>

namespace taktora {

namespace {
double msToSamples(double ms)
{
    return ms * TimingCoach::kSampleRate / 1000.0;
}
double samplesToMs(double samples)
{
    return samples * 1000.0 / TimingCoach::kSampleRate;
}
} // namespace

double ClickGrid::offsetFromNearest(double sample) const
{
    if (interval <= 0)
        return 0;
    const double k = std::round((sample - firstClick) / interval);
    return sample - (firstClick + k * interval);
}

std::optional<LagCluster> tightestCluster(std::vector<double> lags, double width)
{
    if (lags.empty())
        return std::nullopt;
    std::sort(lags.begin(), lags.end());
    std::size_t bestFrom = 0;
    std::size_t bestSize = 0;
    std::size_t to = 0;
    for (std::size_t from = 0; from < lags.size(); ++from) {
        to = std::max(to, from);
        while (to + 1 < lags.size() && lags[to + 1] - lags[from] <= width)
            ++to;
        if (to - from + 1 > bestSize) {
            bestSize = to - from + 1;
            bestFrom = from;
        }
    }
    const std::size_t mid = bestFrom + bestSize / 2;
    const double median =
        bestSize % 2 ? lags[mid] : (lags[mid - 1] + lags[mid]) / 2.0; // even: mean of the middle
    return LagCluster{median, bestSize};
}

TimingCoach::TimingCoach(std::unique_ptr<OnsetDetector> detector, ClickGrid grid,
                         double fallbackLatencyMs)
    : m_detector(std::move(detector)), m_grid(grid),
      m_fallbackSamples(msToSamples(fallbackLatencyMs))
{
}

double TimingCoach::latencyMs() const
{
    return samplesToMs(m_source == LatencySource::heard ? m_latencySamples : m_fallbackSamples);
}

std::vector<TimingHit> TimingCoach::feed(std::span<const float> samples)
{
    std::vector<TimingHit> out;
    m_detector->feed(samples, [&](const Onset &onset) {
        if (m_source == LatencySource::measuring)
            m_early.push_back(onset);
        else
            place(onset, out);
    });
    if (m_source == LatencySource::measuring && m_grid.interval > 0) {
        // Decided once the last measured click and the longest plausible latency have passed.
        const double end = std::max(m_grid.firstClick, double(m_measureFrom)) +
                           kMeasureClicks * m_grid.interval + msToSamples(500);
        if (double(m_detector->position()) >= end) {
            decideLatency();
            for (const Onset &onset : m_early)
                place(onset, out);
            m_early.clear();
        }
    }
    return out;
}

void TimingCoach::remeasure()
{
    if (m_source == LatencySource::fallback)
        return;
    m_source = LatencySource::measuring;
    m_measureFrom = m_detector->position();
    m_early.clear();
    m_clickOffsets.clear();
}

void TimingCoach::followClick(double offsetSamples)
{
    m_clickOffsets.push_back(offsetSamples);
    if (m_clickOffsets.size() < kFollowClicks)
        return;
    // The median: a note played right on a click now and then does not move it.
    const auto mid = m_clickOffsets.begin() + std::ptrdiff_t(m_clickOffsets.size() / 2);
    std::nth_element(m_clickOffsets.begin(), mid, m_clickOffsets.end());
    m_latencySamples += *mid;
    m_clickOffsets.clear();
}

void TimingCoach::decideLatency()
{
    // Each start's delay after the click before it: the clicks heard all share one delay.
    std::vector<double> lags;
    for (const Onset &onset : m_early) {
        const double since = double(onset.sample) - m_grid.firstClick;
        if (since < 0 || onset.sample < m_measureFrom)
            continue;
        lags.push_back(std::fmod(since, m_grid.interval));
    }
    // A start a hair before its click belongs to it, not to the next one.
    const std::size_t count = lags.size();
    for (std::size_t i = 0; i < count; ++i)
        lags.push_back(lags[i] - m_grid.interval);
    const auto cluster = tightestCluster(lags, msToSamples(kClusterMs));
    if (cluster && double(cluster->size) >= kHeardShare * kMeasureClicks) {
        m_source = LatencySource::heard;
        m_latencySamples = cluster->median;
        // The grid handed over can be read a little late: a few ms "negative" is that, not a
        // round trip of nearly a whole click.
        if (m_latencySamples < -msToSamples(kEarliestMs))
            m_latencySamples += m_grid.interval;
        std::vector<float> peaks;
        for (const Onset &onset : m_early) {
            if (std::abs(m_grid.offsetFromNearest(double(onset.sample) - m_latencySamples)) <=
                msToSamples(kClusterMs))
                peaks.push_back(onset.peak);
        }
        std::nth_element(peaks.begin(), peaks.begin() + std::ptrdiff_t(peaks.size() / 2),
                         peaks.end());
        m_clickPeak = peaks[peaks.size() / 2];
    } else {
        m_source = LatencySource::fallback;
    }
}

void TimingCoach::place(const Onset &onset, std::vector<TimingHit> &out)
{
    if (m_grid.interval <= 0)
        return;
    const double heard = double(onset.sample) -
                         (m_source == LatencySource::heard ? m_latencySamples : m_fallbackSamples);
    if (heard < m_grid.firstClick - m_grid.interval / 2)
        return; // before anything played
    const double offset = m_grid.offsetFromNearest(heard);
    if (m_source == LatencySource::heard && std::abs(offset) <= msToSamples(kClickToleranceMs) &&
        onset.peak < kLouderThanClick * m_clickPeak) {
        followClick(offset); // the click itself
        return;
    }
    if (m_lastHit >= 0 && double(onset.sample - m_lastHit) < msToSamples(kNoteGapMs))
        return; // the same note going on
    m_lastHit = onset.sample;
    const TimingHit hit{onset.sample, samplesToMs(offset)};
    m_stats.add(hit.deviationMs);
    out.push_back(hit);
}

} // namespace taktora
