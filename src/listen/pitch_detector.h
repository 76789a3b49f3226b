// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <span>

namespace taktora {

// What the detector heard in one hop of audio.
struct PitchFrame
{
    double frequency = 0;  // Hz; 0 when no pitch was found
    double confidence = 0; // 0…1
    double level = -120;   // dBFS, RMS of the hop
};

// Pitch of a mono 44100 Hz signal by aubio's YIN (its fast variant), one estimate per hop.
// Measured over plucked and sine tones from B0 to E6 it was the most exact of aubio's methods
// here: YIN-FFT jumps an octave on high sines and misses low sines, the comb methods drift on
// low plucks. The window holds two periods of B0.
// Made by the listening library (listen/listen_module.h); the program reaches it only through
// these virtual members, so it starts without aubio and all it loads.
class PitchDetector
{
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kWindow = 4096;
    static constexpr int kHop = 512;

    PitchDetector() = default;
    virtual ~PitchDetector() = default;
    PitchDetector(const PitchDetector &) = delete;
    PitchDetector &operator=(const PitchDetector &) = delete;

    // Takes samples in any amounts; calls `onFrame` for every hop completed.
    virtual void feed(std::span<const float> samples,
                      const std::function<void(const PitchFrame &)> &onFrame) = 0;
    // Forgets the audio heard so far.
    virtual void reset() = 0;
};

// Defined in the listening library: only code linked to it calls this directly.
std::unique_ptr<PitchDetector> makePitchDetector();

} // namespace taktora
