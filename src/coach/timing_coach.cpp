// SPDX-License-Identifier: GPL-3.0-or-later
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
// The middle value (the upper of the two for an even count); 0 for none. Reorders `values`.
template <typename T> T middleOf(std::vector<T> &values)
{
    if (values.empty())
        return T{};
    const auto mid = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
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
                         double fallbackLatencyMs, std::unique_ptr<OnsetDetector> noteDetector)
    : m_detector(std::move(detector)), m_grid(grid),
      m_fallbackSamples(msToSamples(fallbackLatencyMs)), m_noteDetector(std::move(noteDetector))
{
}

void TimingCoach::setClickTones(std::span<const double> tones)
{
    if (std::equal(tones.begin(), tones.end(), m_tones.begin(), m_tones.end()))
        return;
    m_tones.assign(tones.begin(), tones.end());
    m_toneFilter = ClickToneFilter(m_tones, kSampleRate);
}

bool TimingCoach::notesWithoutTones() const
{
    return m_noteDetector && !m_tones.empty() && m_source == LatencySource::heard;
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
    // Fed while it may yet be used, tones or not, so it keeps in step with the other.
    if (m_noteDetector && m_source != LatencySource::fallback)
        feedNotes(samples, out);
    if (m_source == LatencySource::measuring && m_grid.interval > 0) {
        // Decided once the last measured click and the longest plausible latency have passed.
        const double end = std::max(m_grid.firstClick, double(m_measureFrom)) +
                           kMeasureClicks * m_grid.interval + msToSamples(500);
        if (double(m_detector->position()) >= end) {
            decideLatency();
            for (const Onset &onset : m_early)
                place(onset, out);
            m_early.clear();
            if (notesWithoutTones()) {
                for (const NoteStart &start : m_earlyNotes)
                    placeNote(start, out);
            }
            m_earlyNotes.clear();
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
    m_earlyNotes.clear();
    m_pendingNotes.clear();
    m_clickOffsets.clear();
}

float TimingCoach::NoteStart::at(std::int64_t sample) const
{
    const std::int64_t i = sample - from;
    return i < 0 || i >= std::int64_t(level.size()) ? 0.0F : level[std::size_t(i)];
}

void TimingCoach::feedNotes(std::span<const float> samples, std::vector<TimingHit> &out)
{
    // In pieces, so each start's surroundings are taken before the history wraps.
    constexpr std::size_t kPiece = 512;
    const auto size = std::int64_t(m_noteHistory.size());
    for (std::size_t at = 0; at < samples.size(); at += kPiece) {
        m_toneFilter.process(samples.subspan(at, std::min(kPiece, samples.size() - at)),
                             m_filtered);
        const std::int64_t from = m_noteDetector->position();
        for (std::size_t i = 0; i < m_filtered.size(); ++i)
            m_noteHistory[std::size_t((from + std::int64_t(i)) % size)] = m_filtered[i];
        m_noteDetector->feed(m_filtered,
                             [&](const Onset &onset) { m_pendingNotes.push_back(onset); });
        takeNoteStarts(out);
    }
}

void TimingCoach::takeNoteStarts(std::vector<TimingHit> &out)
{
    const std::int64_t end = m_noteDetector->position();
    const auto size = std::int64_t(m_noteHistory.size());
    const std::int64_t after = m_source == LatencySource::measuring ? kTraceAfter : kNoteAfter;
    std::size_t taken = 0;
    for (; taken < m_pendingNotes.size(); ++taken) {
        const Onset &onset = m_pendingNotes[taken];
        if (onset.sample + after > end)
            break;
        NoteStart start{
            onset, std::max<std::int64_t>({0, onset.sample - kNoteBefore, end - size}), {}};
        for (std::int64_t s = start.from; s < onset.sample + after; ++s)
            start.level.push_back(std::abs(m_noteHistory[std::size_t(s % size)]));
        if (m_source == LatencySource::measuring)
            m_earlyNotes.push_back(std::move(start));
        else if (notesWithoutTones())
            placeNote(start, out);
    }
    m_pendingNotes.erase(m_pendingNotes.begin(), m_pendingNotes.begin() + std::ptrdiff_t(taken));
}

std::int64_t TimingCoach::traceStart(const NoteStart &start, double click)
{
    // The click's own start is the sharpest thing left of it: found within ±1.5 ms of where
    // the grid puts it, which moves by a fraction of a ms as the clicks are re-read.
    const auto around = std::int64_t(std::lround(click));
    const auto reach = std::int64_t(std::lround(msToSamples(1.5)));
    std::int64_t sharpest = around;
    for (std::int64_t s = around - reach; s <= around + reach; ++s) {
        if (start.at(s) > start.at(sharpest))
            sharpest = s;
    }
    return sharpest - std::int64_t(std::lround(msToSamples(1)));
}

std::optional<double> TimingCoach::clickBefore(std::int64_t sample) const
{
    if (m_grid.interval <= 0)
        return std::nullopt;
    // A click heard a little after the detector's place still counts: its frame starts early.
    const double heard = double(sample) + msToSamples(kClickAfterStartMs) - m_latencySamples;
    const double k = std::floor((heard - m_grid.firstClick) / m_grid.interval);
    const double click = m_grid.firstClick + k * m_grid.interval + m_latencySamples;
    // Within the first half of the way to the next click.
    if (double(sample) - click > std::min(msToSamples(kNearClickMs), 0.45 * m_grid.interval))
        return std::nullopt;
    return click;
}

void TimingCoach::learnTrace()
{
    // The median level of each bin over the starts at the clicks of the first bars: a note
    // played on one of them now and then does not count. A click is read only up to the next
    // start after it: a player steadily a little behind the click would be taken for its tail.
    std::vector<std::vector<float>> bins(kTraceBins);
    const auto minGap = std::int64_t(msToSamples(OnsetDetector::kMinGapMs));
    for (const NoteStart &start : m_earlyNotes) {
        const double offset =
            m_grid.offsetFromNearest(double(start.onset.sample) - m_latencySamples);
        if (std::abs(offset) > msToSamples(kClickToleranceMs))
            continue;
        const std::int64_t first = traceStart(start, double(start.onset.sample) - offset);
        std::int64_t next = first + kTraceAfter;
        for (const NoteStart &other : m_earlyNotes) {
            if (other.onset.sample > start.onset.sample + minGap)
                next = std::min(next, other.onset.sample - 2 * minGap);
        }
        for (int b = 0; b < kTraceBins; ++b) {
            if (first + std::int64_t(b + 1) * kTraceBinSamples > next)
                break;
            float level = 0;
            for (int i = 0; i < kTraceBinSamples; ++i)
                level = std::max(level, start.at(first + std::int64_t(b) * kTraceBinSamples + i));
            bins[std::size_t(b)].push_back(level);
        }
    }
    m_tracePeak = 0;
    // Past what every click left in sight, its tail at the loudest of the last known ms.
    float tail = 0;
    for (int b = 0; b < kTraceBins; ++b) {
        std::vector<float> &levels = bins[std::size_t(b)];
        if (levels.empty()) {
            m_trace[std::size_t(b)] = tail;
            continue;
        }
        const float median = middleOf(levels);
        m_trace[std::size_t(b)] = median;
        m_tracePeak = std::max(m_tracePeak, median);
        tail = 0;
        for (int k = std::max(0, b - 1); k <= b; ++k)
            tail = std::max(tail, m_trace[std::size_t(k)]);
    }
}

void TimingCoach::followClick(double offsetSamples)
{
    m_clickOffsets.push_back(offsetSamples);
    if (m_clickOffsets.size() < kFollowClicks)
        return;
    // The median: a note played right on a click now and then does not move it.
    m_latencySamples += middleOf(m_clickOffsets);
    m_clickOffsets.clear();
}

std::optional<LagCluster> TimingCoach::clicksNearCalibration() const
{
    // Each start's distance from where the calibration puts the nearest click.
    std::vector<double> off;
    for (const Onset &onset : m_early) {
        const double since = double(onset.sample) - m_grid.firstClick;
        if (since < 0 || onset.sample < m_measureFrom)
            continue;
        const double d = std::remainder(since - m_fallbackSamples, m_grid.interval);
        if (std::abs(d) <= msToSamples(kCalibratedMs))
            off.push_back(d);
    }
    auto cluster = tightestCluster(off, msToSamples(kClusterMs));
    if (cluster)
        cluster->median += m_fallbackSamples;
    return cluster;
}

void TimingCoach::decideLatency()
{
    if (m_calibrated) {
        acceptClicks(clicksNearCalibration());
        return;
    }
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
    auto cluster = tightestCluster(lags, msToSamples(kClusterMs));
    // The grid handed over can be read a little late: a few ms "negative" is that, not a
    // round trip of nearly a whole click.
    if (cluster && cluster->median < -msToSamples(kEarliestMs))
        cluster->median += m_grid.interval;
    acceptClicks(cluster);
}

void TimingCoach::acceptClicks(std::optional<LagCluster> cluster)
{
    if (cluster && double(cluster->size) >= kHeardShare * kMeasureClicks) {
        m_source = LatencySource::heard;
        m_latencySamples = cluster->median;
        std::vector<float> peaks;
        for (const Onset &onset : m_early) {
            if (std::abs(m_grid.offsetFromNearest(double(onset.sample) - m_latencySamples)) <=
                msToSamples(kClusterMs))
                peaks.push_back(onset.peak);
        }
        m_clickPeak = middleOf(peaks);
        learnTrace();
    } else {
        m_source = LatencySource::fallback;
    }
}

bool TimingCoach::isClick(double offsetSamples, float peak) const
{
    return m_source == LatencySource::heard &&
           std::abs(offsetSamples) <= msToSamples(kClickToleranceMs) &&
           peak < kLouderThanClick * m_clickPeak;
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
    if (isClick(offset, onset.peak)) {
        // The click itself; without the tones its start is found more closely.
        if (!notesWithoutTones())
            followClick(offset);
        return;
    }
    if (!notesWithoutTones())
        count(onset, offset, out);
}

std::optional<std::int64_t> TimingCoach::startNearClick(const NoteStart &start, std::int64_t first,
                                                        std::int64_t from, std::int64_t end) const
{
    // The trace a bin wider each way, as its start is found to a fraction of a ms.
    const auto inBin = [&](std::int64_t bin) {
        return bin >= 0 && bin < kTraceBins ? m_trace[std::size_t(bin)] : 0.0F;
    };
    const auto trace = [&](std::int64_t s) {
        return inBin((s - first) / kTraceBinSamples);
    };
    const auto near = [&](std::int64_t s) {
        const std::int64_t bin = (s - first) / kTraceBinSamples;
        return std::max({inBin(bin - 1), inBin(bin), inBin(bin + 1)});
    };
    // What still rang before (an earlier note's tail) is the level to rise from.
    float ringing = 0;
    for (std::int64_t s = from - OnsetDetector::kPeakSpan; s < from; ++s)
        ringing = std::max(ringing, start.at(s));
    const auto ms = std::int64_t(msToSamples(1));
    const auto level = [&](std::int64_t s) {
        return std::max(0.0F, start.at(s) - 2 * near(s));
    };
    const auto above = [&](std::int64_t s) {
        return level(s) > ringing + kAboveTrace * std::max(near(s), kTraceFloor * m_tracePeak);
    };
    // Under the click's own start a note cannot be seen, only before and after it.
    const auto masked = [&](std::int64_t s) {
        return near(s) >= kMaskShare * m_tracePeak;
    };
    // Each ms from a start on holds something above the trace: a note, not a stray peak.
    const auto sustained = [&](std::int64_t s) {
        for (std::int64_t part = s + ms / 2; part < s + std::int64_t(msToSamples(kSustainMs));
             part += ms) {
            bool any = false;
            for (std::int64_t t = part; t < part + ms && !any; ++t)
                any = above(t) || masked(t);
            if (!any)
                return false;
        }
        return true;
    };
    std::int64_t rise = from;
    while (rise < end && !(above(rise) && sustained(rise)))
        ++rise;
    if (rise >= end)
        return std::nullopt;

    float attack = 0;
    for (std::int64_t s = rise; s < rise + std::int64_t(msToSamples(kAttackMs)); ++s)
        attack = std::max(attack, level(s));
    const float threshold = ringing + kAttackShare * (attack - ringing);
    // Where twice the trace is this loud, the start of a note this loud is out of sight.
    const auto hidden = [&](std::int64_t s) {
        return 2 * near(s) >= kHiddenShare * attack;
    };
    // Back over what adjoins the rise (no whole ms below the threshold in sight), then to
    // where it crossed the threshold.
    const auto loudWithinMsBefore = [&](std::int64_t s) {
        for (std::int64_t t = s - ms; t < s; ++t) {
            if (level(t) >= threshold || hidden(t))
                return true;
        }
        return false;
    };
    std::int64_t back = rise;
    while (back > from && loudWithinMsBefore(back))
        back -= ms / 4;
    std::int64_t at = std::max(back - ms, from);
    while (at < rise && (level(at) < threshold || hidden(at)))
        ++at;
    // Under the click's tail a start too quiet to clear twice the trace still shows as more
    // than the trace itself.
    const float floor = ringing + kAboveTrace * kTraceFloor * m_tracePeak;
    while (at - kTraceBinSamples >= from && !masked(at - 1)) {
        float loudest = 0;
        float traced = 0;
        for (std::int64_t s = at - kTraceBinSamples; s < at; ++s) {
            loudest = std::max(loudest, start.at(s));
            traced = std::max(traced, trace(s));
        }
        if (loudest <= std::max(floor, ringing + kOverTrace * traced))
            break;
        at -= kTraceBinSamples;
    }
    // Already sounding where the click's start hid it: it began somewhere under it.
    if (masked(at - 1) && hidden(at - 1)) {
        std::int64_t since = at - 1;
        while (since > from && masked(since - 1) && hidden(since - 1))
            --since;
        at = (since + at) / 2;
    }
    return at;
}

void TimingCoach::placeNote(const NoteStart &start, std::vector<TimingHit> &out)
{
    if (m_grid.interval <= 0)
        return;
    std::int64_t at = start.onset.sample;
    if (const std::optional<double> click = clickBefore(at)) {
        const std::int64_t first = traceStart(start, *click);
        // Looked for from a little before the click (a note may lead it by a hair), but not
        // in the note counted last.
        const auto gap = std::int64_t(msToSamples(kNoteGapWithoutTonesMs));
        const bool afterLast = m_lastPlaced >= 0 && m_lastPlaced + gap > first - kLeadSamples;
        const std::int64_t from = afterLast ? m_lastPlaced + gap : first - kLeadSamples;
        const std::optional<std::int64_t> found =
            startNearClick(start, first, from, at + OnsetDetector::kPeakSpan);
        if (!found) {
            // The click alone: where its start sits follows the drift, to the sample.
            if (!afterLast)
                followClick(double(first) + msToSamples(1) - *click);
            return;
        }
        at = *found;
    }
    const double heard = double(at) - m_latencySamples;
    if (heard < m_grid.firstClick - m_grid.interval / 2)
        return; // before anything played
    // A note's own later starts are measured from where the detector found it, as elsewhere.
    count(start.onset, m_grid.offsetFromNearest(heard), out, at);
}

void TimingCoach::count(const Onset &onset, double offset, std::vector<TimingHit> &out,
                        std::optional<std::int64_t> placed)
{
    // Without the tones a syllable's vowel is found a little later after its consonant.
    const double gap = notesWithoutTones() ? kNoteGapWithoutTonesMs : kNoteGapMs;
    if (m_lastHit >= 0 && double(onset.sample - m_lastHit) < msToSamples(gap))
        return; // the same note going on
    m_lastHit = onset.sample;
    m_lastPlaced = placed.value_or(onset.sample);
    const TimingHit hit{placed.value_or(onset.sample), samplesToMs(offset)};
    m_stats.add(hit.deviationMs);
    out.push_back(hit);
}

} // namespace taktora
