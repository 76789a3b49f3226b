/*
 * Finds note starts in two stages: aubio proposes them and a level test confirms them. feed()
 * copies each sample into a ring and a hop buffer, runs aubio on each full hop and queues what it
 * reports. finishPending() then takes the queued starts whose following samples have arrived,
 * measures them from the ring and passes on those that raise the level. Both share m_position, the
 * count of samples fed, which also indexes the ring.
 */
#include "coach/onset_detector.h"

#include <algorithm>
#include <aubio/aubio.h>
#include <cmath>

namespace taktora {

namespace {
// Enough history for the detector's delay plus the peak span.
constexpr std::size_t kHistory = 4096;
} // namespace

struct OnsetDetector::Aubio
{
    aubio_onset_t *onset = nullptr;
    fvec_t *hop = nullptr;
    fvec_t *out = nullptr;

    Aubio()
    {
        onset = new_aubio_onset("hfc", kWindow, kHop, kSampleRate);
        aubio_onset_set_threshold(onset, 0.3F);
        aubio_onset_set_minioi_ms(onset, kMinGapMs);
        aubio_onset_set_silence(onset, -60);
        hop = new_fvec(kHop);
        out = new_fvec(1);
    }
    ~Aubio()
    {
        del_aubio_onset(onset);
        del_fvec(hop);
        del_fvec(out);
    }
    Aubio(const Aubio &) = delete;
    Aubio &operator=(const Aubio &) = delete;
};

OnsetDetector::OnsetDetector() : m_aubio(std::make_unique<Aubio>()), m_history(kHistory, 0.0F) {}

OnsetDetector::~OnsetDetector() = default;

float OnsetDetector::at(std::int64_t sample) const
{
    // Older samples are overwritten and read as 0. `sample` must lie below m_position: a later one
    // would read a stale slot.
    if (sample < 0 || m_position - sample > std::int64_t(kHistory))
        return 0;
    return m_history[std::size_t(sample % std::int64_t(kHistory))];
}

void OnsetDetector::finishPending(const std::function<void(const Onset &)> &onOnset)
{
    // A start at 1000 needs 1441 samples fed; checked at hop ends, it is measured at 1472.
    while (!m_pending.empty() && m_pending.front().sample + kPeakSpan <= m_position) {
        Onset onset = m_pending.front();
        m_pending.erase(m_pending.begin());
        float peak = 0;
        double after = 0;
        for (std::int64_t s = onset.sample; s < onset.sample + kPeakSpan; ++s) {
            const float v = at(s);
            peak = std::max(peak, std::abs(v));
            after += double(v) * v;
        }
        double before = 0;
        float ringing = 0;
        for (std::int64_t s = onset.sample - kBeforeGap - kBeforeSpan;
             s < onset.sample - kBeforeGap; ++s) {
            before += double(at(s)) * at(s);
            if (s >= onset.sample - kBeforeGap - kPeakSpan)
                ringing = std::max(ringing, std::abs(at(s)));
        }
        // Mean squares are compared, so the factor is squared too: 1.5 becomes 2.25. The strict
        // test turns away a start in pure silence.
        const double rise = kRise * kRise;
        if (after / kPeakSpan > rise * (before / kBeforeSpan)) {
            // What this start adds over a note still ringing: a click heard while a note
            // sounds stays a click.
            onset.peak = std::max(0.0F, peak - ringing);
            onOnset(onset);
        }
    }
}

void OnsetDetector::feed(std::span<const float> samples,
                         const std::function<void(const Onset &)> &onOnset)
{
    smpl_t *hop = m_aubio->hop->data;
    for (float sample : samples) {
        m_history[std::size_t(m_position % std::int64_t(kHistory))] = sample;
        ++m_position;
        hop[m_filled++] = sample;
        if (m_filled < kHop)
            continue;
        m_filled = 0;
        aubio_onset_do(m_aubio->onset, m_aubio->hop, m_aubio->out);
        if (m_aubio->out->data[0] > 0) {
            const auto at = std::int64_t(aubio_onset_get_last(m_aubio->onset));
            m_pending.push_back({std::min(at, m_position), 0});
        }
        // Runs after each hop, new start or not: queued starts wait for these samples, and in a
        // long feed the ring would wrap past them.
        finishPending(onOnset);
    }
}

} // namespace taktora
