// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>

namespace taktora {

// The coach's running figures since it began listening: hits, their mean and spread (standard
// deviation), in ms.
struct CoachFigures
{
    std::size_t hits = 0;
    double meanMs = 0;
    double spreadMs = 0;

    friend bool operator==(const CoachFigures &, const CoachFigures &) = default;
};

// The figures of the hits heard between two readings of the coach's running figures. When the
// coach began listening anew in between (fewer hits now), everything it heard counts.
CoachFigures figuresSince(const CoachFigures &before, const CoachFigures &now);

// Whether a stage was played tight enough to move on.
struct StageVerdict
{
    bool again = false;
    std::size_t hits = 0;
    double spreadMs = 0;
    int limitMs = 0;

    // Too few hits to judge the spread: the stage is repeated.
    bool tooFewHits() const { return hits < minHits; }
    static constexpr std::size_t minHits = 4;
};

// A stage advances when at least minHits were heard and their spread is under `limitMs`.
StageVerdict judgeStage(const CoachFigures &stage, int limitMs);

inline constexpr int minTightSpreadMs = 5;
inline constexpr int maxTightSpreadMs = 50;
inline constexpr int defaultTightSpreadMs = 20;

} // namespace taktora
