// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/trainer/trainer_settings.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace taktora {

int roundHalfAway(double value)
{
    return static_cast<int>(std::round(value));
}

PracticePlan buildPlan(const TrainerSettings &settings)
{
    return PracticePlan::generate(
        beats(settings.timeSignature), roundHalfAway(settings.practiceRange.first),
        roundHalfAway(settings.practiceRange.second),
        std::chrono::minutes{settings.practiceMinutes}, settings.smoothness);
}

QString formatSeconds(long long seconds)
{
    // Without this, % would keep the minus sign and put it into the text; a negative time now
    // reads 0:00.
    if (seconds < 0)
        seconds = 0;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::pair<double, double> rangeWithStart(std::pair<double, double> range, int v)
{
    const double start = std::clamp(v, PracticePlan::minBpm, PracticePlan::maxBpm);
    return {start, std::max(range.second, start)};
}

std::pair<double, double> rangeWithEnd(std::pair<double, double> range, int v)
{
    const double end = std::clamp(v, PracticePlan::minBpm, PracticePlan::maxBpm);
    return {std::min(range.first, end), end};
}

int smoothnessBand(double smoothness)
{
    if (smoothness < 0.34)
        return 0;
    return smoothness >= 0.67 ? 2 : 1;
}

int countInMs(int beatsPerMeasure, int bpm)
{
    // 60000.0 keeps the division in floating point: 4 beats at 90 give 2666.67 and so 2667, where
    // integers would cut to 2666. bpm must not be 0.
    return roundHalfAway(beatsPerMeasure * 60000.0 / bpm);
}

} // namespace taktora
