// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/practice_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace taktora {

namespace {

// Keeps a pathological total (years) from overflowing the bar count.
constexpr double maxBars = 1'000'000.0;

double clampSmoothness(double smoothness)
{
    // std::clamp lets a NaN through, and stepBpmFor() would then cast it to int, which is
    // undefined; the middle value takes its place.
    if (std::isnan(smoothness))
        return 0.5;
    return std::clamp(smoothness, 0.0, 1.0);
}

} // namespace

// A smoothness of 0.5 gives 5.5, which rounds to a step of 6.
int PracticePlan::stepBpmFor(double smoothness)
{
    const double s = clampSmoothness(smoothness);
    // std::round rounds halves away from zero.
    return std::max(1, static_cast<int>(std::round((1.0 - s) * 9.0 + 1.0)));
}

PracticePlan PracticePlan::generate(int beatsPerMeasure, int startBpm, int endBpm,
                                    std::chrono::milliseconds total, double smoothness)
{
    const int d = stepBpmFor(smoothness);
    const int beats = std::max(1, beatsPerMeasure);
    const int start = std::clamp(startBpm, minBpm, maxBpm);
    const int end = std::clamp(endBpm, minBpm, maxBpm);

    std::vector<int> tempos;
    // The target is appended after the loop, so the last step may be shorter: 60 to 80 in steps of
    // 6 gives 60, 66, 72, 78, 80. A start at or above the target leaves the target alone, so the
    // division by the list's size is never by zero.
    for (int t = start; t < end; t += d)
        tempos.push_back(t);
    tempos.push_back(end);

    // The order of these operations decides how exact ties round; keep it.
    const double totalSeconds =
        static_cast<double>(std::max<std::int64_t>(0, total.count())) / 1000.0;
    const double share = totalSeconds / static_cast<double>(tempos.size());

    std::vector<PracticeStep> steps;
    steps.reserve(tempos.size());
    for (const int f : tempos) {
        const double measure = static_cast<double>(beats) * 60.0 / static_cast<double>(f);
        // With a share of 60 s, 4 beats at 80 BPM last 3 s, which makes 20 bars. Rounding to whole
        // bars lets totalDuration() differ from the requested total.
        const double bars = std::clamp(std::round(share / measure), 1.0, maxBars);
        const double ms = std::round(bars * measure * 1000.0);
        steps.push_back(
            {f, static_cast<int>(bars), std::chrono::milliseconds{static_cast<std::int64_t>(ms)}});
    }
    return PracticePlan(std::move(steps));
}

std::chrono::milliseconds PracticePlan::totalDuration() const
{
    std::chrono::milliseconds sum{0};
    for (const auto &step : m_steps)
        sum += step.duration;
    return sum;
}

} // namespace taktora
