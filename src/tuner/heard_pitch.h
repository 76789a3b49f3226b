// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listen/pitch_detector.h"
#include "tuner/tunings.h"

#include <optional>
#include <vector>

namespace taktora {

// Turns the detector's frames into a steady pitch: a noise gate (level with hysteresis, and the
// detector's confidence), the median of the last frames so the needle does not flicker, a single
// stray frame (an octave slip) ignored, and a new note taken as soon as two frames agree on it.
class PitchSmoother
{
public:
    static constexpr double kGateOpenDb = -50;
    static constexpr double kGateCloseDb = -58;
    static constexpr double kMinConfidence = 0.85;
    static constexpr double kMinFrequency = 25;
    static constexpr double kMaxFrequency = 1500;
    // Frames of silence before the reading disappears: about 0.4 s.
    static constexpr int kHoldFrames = 35;
    static constexpr int kMedianFrames = 7;

    // Adds one frame; true when the reading changed.
    bool add(const PitchFrame &frame);
    // The steady frequency in Hz, or nothing while the gate is closed.
    std::optional<double> frequency() const { return m_current; }
    void reset();

private:
    bool accept(const PitchFrame &frame);
    std::vector<double> m_history; // cents above A4 = 440 Hz, oldest first
    std::optional<double> m_pending;
    std::optional<double> m_current;
    bool m_gateOpen = false;
    int m_quietFrames = 0;
};

// A frequency named against the reference pitch, and matched to a tuning's strings.
struct HeardPitch
{
    double frequency = 0;
    int note = 0;           // nearest MIDI note
    double cents = 0;       // deviation from that note, −50…+50
    int string = -1;        // 0-based index of the nearest string, or −1 when none is close
    double stringCents = 0; // deviation from that string's note
};

// `strings` holds the open strings' MIDI notes, string 1 first; empty in chromatic use. A string
// is recognised within three semitones of its note.
HeardPitch describePitch(double frequency, double referencePitch, const std::vector<int> &strings);

} // namespace taktora
