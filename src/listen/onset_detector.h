// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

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
// Made by the listening library (listen/listen_module.h).
class OnsetDetector
{
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kWindow = 256;
    static constexpr int kHop = 64;
    // Two starts closer than this are one. Short enough for a note played just after a click
    // that the input also hears; the coach merges a note's own later starts (a strum, a flam).
    static constexpr double kMinGapMs = 5;
    // A note start raises the level: the RMS of the first 10 ms after it must exceed that of
    // the 40 ms before by this factor. Steady sounds (mains hum with its harmonics, noise)
    // make the spectrum flicker without ever rising.
    static constexpr float kRise = 1.5F;
    // The peak and the level after the start are taken over this span, the level before it
    // over kBeforeSpan ending kBeforeGap before it (aubio places starts within about 1.5 ms).
    static constexpr int kPeakSpan = 441;
    static constexpr int kBeforeSpan = 1764;
    static constexpr int kBeforeGap = 132;

    OnsetDetector() = default;
    virtual ~OnsetDetector() = default;
    OnsetDetector(const OnsetDetector &) = delete;
    OnsetDetector &operator=(const OnsetDetector &) = delete;

    // Takes samples in any amounts; calls `onOnset` for each note start, once its peak is known
    // (about 20 ms after the start).
    virtual void feed(std::span<const float> samples,
                      const std::function<void(const Onset &)> &onOnset) = 0;
    // Samples fed so far.
    virtual std::int64_t position() const = 0;
};

// Defined in the listening library, like makePitchDetector().
std::unique_ptr<OnsetDetector> makeOnsetDetector();

} // namespace taktora
