// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/trainer/stage_tightness.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace taktora {

// Turns both readings back into sums, subtracts them and takes mean and spread of the difference:
// 4 hits at mean 10, then 6 at mean 12, give 2 hits at (72 - 40) / 2 = 16 ms.
CoachFigures figuresSince(const CoachFigures &before, const CoachFigures &now)
{
    if (now.hits < before.hits)
        return now;
    const auto sums = [](const CoachFigures &f) {
        const auto n = static_cast<double>(f.hits);
        // Sum and sum of squares back from mean and (population) spread.
        return std::pair{n * f.meanMs, n * (f.spreadMs * f.spreadMs + f.meanMs * f.meanMs)};
    };
    CoachFigures out;
    out.hits = now.hits - before.hits;
    if (out.hits == 0)
        return out;
    const auto [sumBefore, squaresBefore] = sums(before);
    const auto [sumNow, squaresNow] = sums(now);
    const auto n = static_cast<double>(out.hits);
    out.meanMs = (sumNow - sumBefore) / n;
    const double variance = (squaresNow - squaresBefore) / n - out.meanMs * out.meanMs;
    // Rounding can leave a tiny negative variance when the hits are nearly equal; without the
    // clamp the square root would be NaN.
    out.spreadMs = out.hits < 2 ? 0.0 : std::sqrt(std::max(0.0, variance));
    return out;
}

StageVerdict judgeStage(const CoachFigures &stage, int limitMs)
{
    StageVerdict verdict;
    verdict.hits = stage.hits;
    verdict.spreadMs = stage.spreadMs;
    verdict.limitMs = limitMs;
    // The negated comparison also repeats the stage when the spread is NaN.
    verdict.again = verdict.tooFewHits() || !(stage.spreadMs < limitMs);
    return verdict;
}

} // namespace taktora
