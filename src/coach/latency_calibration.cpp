// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/latency_calibration.h"

#include "coach/timing_coach.h"

#include <algorithm>
#include <cmath>

namespace taktora {

namespace {
double msToSamples(double ms)
{
    return ms * LatencyCalibration::kSampleRate / 1000.0;
}
} // namespace

LatencyCalibration::LatencyCalibration(std::unique_ptr<OnsetDetector> detector, CalibrationWay way)
    : m_detector(std::move(detector)), m_way(way)
{
}

void LatencyCalibration::setClicks(double firstClick, double interval)
{
    m_firstClick = firstClick;
    m_interval = interval;
}

void LatencyCalibration::feed(std::span<const float> samples)
{
    // Once decided the figure stands: later samples no longer reach the detector.
    if (m_decided)
        return;
    m_detector->feed(samples, [this](const Onset &onset) { m_onsets.push_back(onset); });
    // Starts found before setClicks stay in m_onsets and are matched later; without an interval
    // nothing is decided.
    if (m_interval <= 0)
        return;
    // With clicks 750 ms apart (33075 samples) this is 7 * 33075 + 22932 = 254457 samples past the
    // first click, about 5.8 s.
    const double end = m_firstClick + (kClicks - 1) * m_interval + msToSamples(kLongestMs);
    if (double(m_detector->position()) >= end)
        decide();
}

void LatencyCalibration::decide()
{
    m_decided = true;
    m_latencyMs = m_way == CalibrationWay::speakers ? heardClicks() : playedAlong();
}

std::optional<double> LatencyCalibration::heardClicks() const
{
    // Each start against its click: the clicks heard all share one delay.
    const double lead = m_interval / 3;
    const double last = (kClicks - 1) * m_interval + msToSamples(kLongestMs);
    std::vector<double> lags;
    for (const Onset &onset : m_onsets) {
        const double since = double(onset.sample) - m_firstClick;
        if (since < -lead || since > last)
            continue;
        // The clamp serves late starts after the last click: with 750 ms clicks, one 510 ms after
        // it gives (5250 + 510 + 250) / 750, which floors to 8, and is held at 7 for a lag of 510
        // ms.
        const double k =
            std::clamp(std::floor((since + lead) / m_interval), 0.0, double(kClicks - 1));
        lags.push_back(since - k * m_interval);
    }
    const std::optional<LagCluster> cluster = tightestCluster(lags, msToSamples(kClusterMs));
    if (!cluster || cluster->size < std::size_t(kEnough))
        return std::nullopt;
    return cluster->median * 1000.0 / kSampleRate;
}

std::optional<double> LatencyCalibration::playedAlong() const
{
    // The first start of each note near each click, against that click.
    const double lead = m_interval / 3;
    const double gap = msToSamples(kNoteGapMs);
    std::vector<double> offsets;
    // One note a click, so a second start near the same click cannot help reach kEnough.
    std::vector<bool> taken(kClicks, false);
    double lastNote = -1e18;
    for (const Onset &onset : m_onsets) {
        const double at = double(onset.sample);
        if (at - lastNote < gap)
            continue;
        // Moved only by starts that pass the gap: of starts at 0, 60 and 100 ms the second is
        // dropped and the third is a new note.
        lastNote = at;
        const double since = at - m_firstClick;
        const double k = std::floor((since + lead) / m_interval);
        // The sign is tested before k becomes an index. Without a clamp, a start two thirds of an
        // interval or more past the last click is dropped.
        if (k < 0 || k >= kClicks || taken[std::size_t(k)])
            continue;
        taken[std::size_t(k)] = true;
        offsets.push_back(since - k * m_interval);
    }
    const std::optional<LagCluster> cluster = tightestCluster(offsets, msToSamples(kPlayAlongMs));
    if (!cluster || cluster->size < std::size_t(kEnough))
        return std::nullopt;
    return cluster->median * 1000.0 / kSampleRate;
}

} // namespace taktora
