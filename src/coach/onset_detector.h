#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace taktora {

// A note's start heard in the input.
struct Onset
{
    std::int64_t sample = 0; // counted from the first sample fed
    // The largest magnitude in the 10 ms after it, less that of the 10 ms before it.
    float peak = 0;
};

// Note starts in a mono 44100 Hz signal by aubio's high-frequency-content detector, with a hop
// of 64 samples. Measured over plucked notes placed at known times, it found every note within
// 1.5 ms and nothing in 50 Hz hum, white or pink noise, where spectral difference fired on hum
// and energy on pink noise; larger hops cost up to 3 ms. A start also has to raise the level.
class OnsetDetector
{
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kWindow = 256;
    static constexpr int kHop = 64;
    // Two note starts closer than this are one (a strum, a flam). Short enough for a note
    // played just after a click that the input also hears.
    static constexpr double kMinGapMs = 15;
    // A note start raises the level: the RMS of the first 10 ms after it must exceed that of
    // the 40 ms before by this factor. Steady sounds (mains hum with its harmonics, noise)
    // make the spectrum flicker without ever rising.
    static constexpr float kRise = 1.5F;
    // The peak and the level after the start are taken over this span, the level before it
    // over kBeforeSpan ending kBeforeGap before it (aubio places starts within about 1.5 ms).
    static constexpr int kPeakSpan = 441;
    static constexpr int kBeforeSpan = 1764;
    static constexpr int kBeforeGap = 132;

    OnsetDetector();
    ~OnsetDetector();
    OnsetDetector(const OnsetDetector &) = delete;
    OnsetDetector &operator=(const OnsetDetector &) = delete;

    // Takes samples in any amounts; calls `onOnset` for each note start, once its peak is known
    // (about 20 ms after the start).
    void feed(std::span<const float> samples, const std::function<void(const Onset &)> &onOnset);
    // Samples fed so far.
    std::int64_t position() const { return m_position; }

private:
    struct Aubio;
    // A recent sample; 0 before the first and beyond the history.
    float at(std::int64_t sample) const;
    void finishPending(const std::function<void(const Onset &)> &onOnset);

    std::unique_ptr<Aubio> m_aubio;
    int m_filled = 0;
    std::int64_t m_position = 0;
    // The recent signal, to measure each start's peak.
    std::vector<float> m_history;
    std::vector<Onset> m_pending;
};

} // namespace taktora
