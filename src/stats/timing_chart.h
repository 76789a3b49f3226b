// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "coach/timing_log.h"
#include "stats/year_chart.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// Arithmetic of the timing chart: the spread of coached playing per day and tempo range, and
// where the painter puts it. No drawing here, so it tests without a window.
namespace taktora::stats {

// Tempo ranges of the chart, by their lowest tempo: up to 79, 80–119, 120–159, 160 and up.
inline constexpr std::array<int, 4> kTempoRangeFloors = {0, 80, 120, 160};
inline constexpr int kTempoRangeCount = int(kTempoRangeFloors.size());

int tempoRangeOf(int bpm);
// The range as the legend writes it ("≤79", "80–119", "≥160"), UTF-8.
std::string tempoRangeLabel(int range);

// One day with coached playing: per tempo range, the spread of that day's sessions in it.
struct SpreadDay
{
    std::string date; // YYYY-MM-DD
    std::array<std::optional<double>, kTempoRangeCount> spreadMs;

    bool operator==(const SpreadDay &) const = default;
};

// The days of `year` with coached playing, in date order. A day's figure per range is the
// pooled spread of its sessions there, sqrt(Σ hits·spread² / Σ hits): each session's spread
// weighted by its hits, without counting the offset between sessions as unevenness. Sessions
// of other years, with fewer than two hits or with an impossible date are left out.
std::vector<SpreadDay> spreadByDay(const std::vector<TimingSession> &sessions, int year);

// The top of the millisecond scale: at least 10, else 15 % above the largest spread, rounded up
// to tens.
double spreadScaleTop(const std::vector<SpreadDay> &days);

// A grid label in whole milliseconds ("25 ms").
std::string millisecondsLabel(double ms);

struct SpreadSeries
{
    int range = 0;
    std::string label;
    std::vector<Point> points; // the range's days in order; the line joins them
};

// x is the boundary before the month's first coached day (drawn after the first), labelCenterX
// the middle of the month's coached days.
using DayMonthMark = MonthMark;

// Everything the painter draws, in canvas pixels. The days stand side by side at equal steps,
// each in the middle of its own slot.
struct SpreadChartLayout
{
    bool drawable = false; // false when the canvas is too small or there are no days
    double plotLeft = 0;
    double plotTop = 0;
    double plotWidth = 0;
    double plotHeight = 0;
    double scaleTop = 0;
    std::vector<GridLine> gridLines; // 0 at the bottom, half and the top of the scale
    std::vector<DayMonthMark> months;
    std::vector<SpreadSeries> series; // only ranges with playing, slowest first
    double monthLabelTop = 0;
};

inline constexpr double kSpreadPlotLeft = 44;
inline constexpr double kSpreadGridLabelRight = 40;
inline constexpr double kSpreadPlotTop = 22; // room for the legend above the plot

SpreadChartLayout layoutSpreadChart(double width, double height,
                                    const std::vector<SpreadDay> &days);

} // namespace taktora::stats
