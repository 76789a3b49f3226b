// SPDX-License-Identifier: GPL-3.0-or-later
#include "tuner/heard_pitch.h"

#include <algorithm>
#include <cmath>

namespace taktora {

namespace {

// Smooths detected pitches and names them as notes. A frame passes accept() and then joins, in
// cents, the history in add(), whose median is turned back into Hz as m_current; describePitch()
// keeps no state and works on one frequency. Frames must arrive in order, because the gate, the
// pending frame and the quiet count carry over from one to the next.
double centsAboveA440(double frequency)
{
    return 1200 * std::log2(frequency / 440.0);
}

// Works on its own copy, since nth_element reorders the values. There must be at least one.
double median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    const double upper = *middle;
    // Nothing before `middle` exceeds it, so the largest value there is the lower central one:
    // {10, 30, 20, 40} gives 20 and 30, hence 25.
    const double lower = *std::max_element(values.begin(), middle);
    return (lower + upper) / 2;
}

constexpr double kNewNoteCents = 50;

} // namespace

void PitchSmoother::reset()
{
    m_history.clear();
    m_pending.reset();
    m_current.reset();
    m_gateOpen = false;
    m_quietFrames = 0;
}

bool PitchSmoother::accept(const PitchFrame &frame)
{
    // The threshold depends on the previous state: −55 dB keeps an open gate open but does not
    // open a closed one.
    m_gateOpen = frame.level >= (m_gateOpen ? kGateCloseDb : kGateOpenDb);
    return m_gateOpen && frame.confidence >= kMinConfidence && frame.frequency >= kMinFrequency &&
           frame.frequency <= kMaxFrequency;
}

bool PitchSmoother::add(const PitchFrame &frame)
{
    const std::optional<double> before = m_current;
    if (!accept(frame)) {
        // Quiet frames count only while a reading is shown; an accepted frame starts the count
        // again.
        if (m_current && ++m_quietFrames >= kHoldFrames) {
            m_history.clear();
            m_pending.reset();
            m_current.reset();
        }
        return before != m_current;
    }
    m_quietFrames = 0;
    const double cents = centsAboveA440(frame.frequency);
    if (!m_history.empty() && std::abs(cents - median(m_history)) > kNewNoteCents) {
        // One stray frame is ignored; a second one near it starts the new note.
        if (m_pending && std::abs(cents - *m_pending) <= kNewNoteCents) {
            // The history restarts from the two agreeing frames, as the old note's values would
            // hold the median back.
            m_history = {*m_pending, cents};
            m_pending.reset();
        } else {
            m_pending = cents;
            return false;
        }
    } else {
        m_pending.reset();
        m_history.push_back(cents);
        if (m_history.size() > static_cast<std::size_t>(kMedianFrames))
            m_history.erase(m_history.begin());
    }
    m_current = 440.0 * std::exp2(median(m_history) / 1200);
    return before != m_current;
}

HeardPitch describePitch(double frequency, double referencePitch, const std::vector<int> &strings)
{
    HeardPitch heard;
    heard.frequency = frequency;
    const double semitones = 12 * std::log2(frequency / referencePitch);
    heard.note = 69 + static_cast<int>(std::lround(semitones));
    heard.cents = 100 * (semitones - (heard.note - 69));
    // Just above 300, so a string exactly three semitones away still passes the strict comparison.
    // On a tie the earlier string wins.
    double nearest = 300.0001;
    for (std::size_t i = 0; i < strings.size(); ++i) {
        const double away = 100 * (semitones - (strings[i] - 69));
        if (std::abs(away) < std::abs(nearest)) {
            nearest = away;
            heard.string = static_cast<int>(i);
            heard.stringCents = away;
        }
    }
    return heard;
}

} // namespace taktora
