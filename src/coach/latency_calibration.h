// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listen/onset_detector.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace taktora {

// How the latency was measured: the microphone heard the clicks from the speakers, or the
// player played along with clicks heard in headphones.
enum class CalibrationWay
{
    speakers,
    headphones,
};

// The calibration step, apart from any session: kClicks clicks play and the input is heard.
// Through the speakers the player stays silent and the clicks' own delay in the input is the
// round trip; with headphones the player plays one note on each click and the median of
// their offsets is the figure a session subtracts.
class LatencyCalibration
{
public:
    static constexpr int kSampleRate = OnsetDetector::kSampleRate;
    static constexpr int kClicks = 8;
    // The clicks' tempo: one click every 750 ms leaves room for any stored round trip
    // (up to 500 ms) and for a player who leads the click.
    static constexpr int kBpm = 80;
    // A figure needs this many of the clicks heard (or played along with).
    static constexpr int kEnough = 6;
    // The clicks heard share one delay to within this, as in a session.
    static constexpr double kClusterMs = 4;
    // The notes played along lie within this of each other (a player's own spread).
    static constexpr double kPlayAlongMs = 80;
    // A start this soon after a note is that note going on (the vowel after a consonant).
    static constexpr double kNoteGapMs = 80;
    // Each start belongs to the click up to a third of the way before it: a note may lead its
    // click, and the first click's place as handed over is read with tens of ms of jitter.
    // After the last click, the longest round trip and a margin pass before deciding.
    static constexpr double kLongestMs = 520;

    // `detector`: from the listening library, not null.
    LatencyCalibration(std::unique_ptr<OnsetDetector> detector, CalibrationWay way);

    // Where the first click sounds in the captured signal, as if there were no latency (it may
    // lie before the capture began), and the samples between two clicks.
    void setClicks(double firstClick, double interval);
    // Takes captured samples in any amounts.
    void feed(std::span<const float> samples);
    bool decided() const { return m_decided; }
    // Once decided: the figure in ms, or none when the clicks (or the notes) were not heard
    // well enough.
    std::optional<double> latencyMs() const { return m_latencyMs; }
    CalibrationWay way() const { return m_way; }

private:
    void decide();
    std::optional<double> heardClicks() const;
    std::optional<double> playedAlong() const;

    std::unique_ptr<OnsetDetector> m_detector;
    CalibrationWay m_way;
    double m_firstClick = 0;
    double m_interval = 0;
    std::vector<Onset> m_onsets;
    bool m_decided = false;
    std::optional<double> m_latencyMs;
};

} // namespace taktora
