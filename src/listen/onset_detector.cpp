// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/onset_detector.h"

#include <algorithm>
#include <aubio/aubio.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace taktora {

namespace {

// Enough history for the detector's delay plus the peak span.
constexpr std::size_t kHistory = 4096;

// Owns the aubio detector with its two vectors, one hop of input and a single output value.
// Copying is ruled out because the destructor frees the pointers, and two copies would free them
// twice.
struct Aubio
{
    aubio_onset_t *onset = nullptr;
    fvec_t *hop = nullptr;
    fvec_t *out = nullptr;

    Aubio()
    {
        onset = new_aubio_onset("hfc", OnsetDetector::kWindow, OnsetDetector::kHop,
                                OnsetDetector::kSampleRate);
        aubio_onset_set_threshold(onset, 0.3F);
        aubio_onset_set_minioi_ms(onset, OnsetDetector::kMinGapMs);
        aubio_onset_set_silence(onset, -60);
        hop = new_fvec(OnsetDetector::kHop);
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

class AubioOnsetDetector final : public OnsetDetector
{
public:
    void feed(std::span<const float> samples,
              const std::function<void(const Onset &)> &onOnset) override;
    std::int64_t position() const override { return m_position; }

private:
    // A recent sample; 0 before the first and beyond the history.
    float at(std::int64_t sample) const;
    void finishPending(const std::function<void(const Onset &)> &onOnset);

    std::unique_ptr<Aubio> m_aubio = std::make_unique<Aubio>();
    // Between calls of feed() this stays within 0 to 63, so a hop may be filled by several calls.
    int m_filled = 0;
    std::int64_t m_position = 0;
    // The recent signal, to measure each start's peak.
    std::vector<float> m_history = std::vector<float>(kHistory, 0.0F);
    std::vector<Onset> m_pending;
};

float AubioOnsetDetector::at(std::int64_t sample) const
{
    // The ring holds the samples from m_position - 4096 up to m_position - 1; older ones are
    // overwritten. Samples not fed yet are not caught here, so finishPending() waits until its
    // whole span has arrived.
    if (sample < 0 || m_position - sample > std::int64_t(kHistory))
        return 0;
    return m_history[std::size_t(sample % std::int64_t(kHistory))];
}

void AubioOnsetDetector::finishPending(const std::function<void(const Onset &)> &onOnset)
{
    // A start at 10000 needs the samples up to 10440. As this runs at the end of a hop, 10432 is
    // too early and it is measured at 10496.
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
        // For a start at 10000 the level before comes from samples 8104 to 9867, and the ringing
        // peak from the last 441 of them, 9427 to 9867.
        for (std::int64_t s = onset.sample - kBeforeGap - kBeforeSpan;
             s < onset.sample - kBeforeGap; ++s) {
            before += double(at(s)) * at(s);
            if (s >= onset.sample - kBeforeGap - kPeakSpan)
                ringing = std::max(ringing, std::abs(at(s)));
        }
        // The sums hold squares, so the RMS factor is squared too: the mean square must grow by
        // more than 2.25 times. After pure silence a single nonzero sample is enough.
        const double rise = kRise * kRise;
        if (after / kPeakSpan > rise * (before / kBeforeSpan)) {
            // What this start adds over a note still ringing: a click heard while a note
            // sounds stays a click.
            onset.peak = std::max(0.0F, peak - ringing);
            onOnset(onset);
        }
    }
}

void AubioOnsetDetector::feed(std::span<const float> samples,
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
            // aubio counts in 32 bits, which wrap after 27 hours of listening: its start lies
            // a little behind (or a hair ahead of) this position.
            const auto last = std::uint32_t(aubio_onset_get_last(m_aubio->onset));
            // The difference is taken in 32 bits and read as signed, so it survives the wrap: at
            // position 2^32 + 100 with a start reported at 2^32 - 6 it is 106. A start ahead of
            // the position gives a negative value, which std::min then cuts back to the position.
            const auto behind = std::int32_t(std::uint32_t(m_position) - last);
            m_pending.push_back({std::min(m_position - behind, m_position), 0});
        }
        // Runs after each full hop, also one without a start, because earlier starts may still be
        // waiting for their samples.
        finishPending(onOnset);
    }
}

} // namespace

std::unique_ptr<OnsetDetector> makeOnsetDetector()
{
    return std::make_unique<AubioOnsetDetector>();
}

} // namespace taktora
