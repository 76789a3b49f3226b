// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/pitch_detector.h"

#include <aubio/aubio.h>
#include <cmath>

namespace taktora {

namespace {

// Cuts the incoming signal into hops of 512 samples, about 11.6 ms each, and turns every full hop
// into a PitchFrame. The frequency and confidence come from aubio, the level from the hop's own
// energy. A partly filled hop waits in the buffer for the next feed(). The aubio objects belong to
// one owner that cannot be copied, since its destructor frees them.
struct Aubio
{
    aubio_pitch_t *pitch = nullptr;
    fvec_t *hop = nullptr;
    fvec_t *out = nullptr;

    Aubio()
    {
        pitch = new_aubio_pitch("yinfast", PitchDetector::kWindow, PitchDetector::kHop,
                                PitchDetector::kSampleRate);
        aubio_pitch_set_unit(pitch, "Hz");
        // The page's own gate decides what is silence; aubio reports every hop.
        aubio_pitch_set_silence(pitch, -120);
        hop = new_fvec(PitchDetector::kHop);
        out = new_fvec(1);
    }
    ~Aubio()
    {
        del_aubio_pitch(pitch);
        del_fvec(hop);
        del_fvec(out);
    }
    Aubio(const Aubio &) = delete;
    Aubio &operator=(const Aubio &) = delete;
};

class AubioPitchDetector final : public PitchDetector
{
public:
    void feed(std::span<const float> samples,
              const std::function<void(const PitchFrame &)> &onFrame) override;
    void reset() override
    {
        // The old detector goes with the audio it still holds, and the partly filled hop is
        // dropped too.
        m_aubio = std::make_unique<Aubio>();
        m_filled = 0;
    }

private:
    std::unique_ptr<Aubio> m_aubio = std::make_unique<Aubio>();
    int m_filled = 0;
};

void AubioPitchDetector::feed(std::span<const float> samples,
                              const std::function<void(const PitchFrame &)> &onFrame)
{
    // This pointer is kept for the whole call, so onFrame must not call reset(), which frees the
    // buffer.
    smpl_t *hop = m_aubio->hop->data;
    for (float sample : samples) {
        hop[m_filled++] = sample;
        if (m_filled < kHop)
            continue;
        m_filled = 0;
        double energy = 0;
        for (int i = 0; i < kHop; ++i)
            energy += double(hop[i]) * hop[i];
        aubio_pitch_do(m_aubio->pitch, m_aubio->hop, m_aubio->out);
        PitchFrame frame;
        frame.frequency = std::max(0.0, double(m_aubio->out->data[0]));
        frame.confidence = aubio_pitch_get_confidence(m_aubio->pitch);
        // The small addend keeps the logarithm finite: a hop of zeros gives -120, a constant 0.5
        // about -6.
        frame.level = 10 * std::log10(energy / kHop + 1e-12);
        onFrame(frame);
    }
}

} // namespace

std::unique_ptr<PitchDetector> makePitchDetector()
{
    return std::make_unique<AubioPitchDetector>();
}

} // namespace taktora
