// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <vector>

namespace taktora {

// What the trainer is doing right now; `playing` is also the value while no run is active.
enum class PracticePhase
{
    countIn,
    playing
};

// One stage of a trainer run: a whole number of measures at one tempo.
struct PracticeStep
{
    int bpm = 0;
    int bars = 1;
    std::chrono::milliseconds duration{0};

    friend bool operator==(const PracticeStep &, const PracticeStep &) = default;
};

// The stages of a trainer run, from the start tempo up to the target tempo. Never empty.
class PracticePlan
{
public:
    static constexpr int minBpm = 20;
    static constexpr int maxBpm = 400;

    // Tempo increase between stages: 10 BPM at smoothness 0 down to 1 BPM at smoothness 1.
    static int stepBpmFor(double smoothness);

    // Tempos are clamped to 20…400, smoothness to 0…1 and beatsPerMeasure to at least 1;
    // a negative total counts as zero (every stage still lasts one measure).
    static PracticePlan generate(int beatsPerMeasure, int startBpm, int endBpm,
                                 std::chrono::milliseconds total, double smoothness);

    const std::vector<PracticeStep> &steps() const { return m_steps; }
    std::chrono::milliseconds totalDuration() const;

private:
    explicit PracticePlan(std::vector<PracticeStep> steps) : m_steps(std::move(steps)) {}

    std::vector<PracticeStep> m_steps;
};

} // namespace taktora
