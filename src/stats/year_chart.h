// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Calendar and chart arithmetic of the yearly practice chart. Plain C++ so it tests without a
// window; the painter only turns these numbers into strokes.
namespace taktora::stats {

bool isLeapYear(int year);
int daysInYear(int year);
// month 1..12
int daysInMonth(int year, int month);

// The 0-based position of a day key's date within `year` (1 January = 0), or nothing when the
// key is not a valid YYYY-MM-DD date of that year.
std::optional<int> dayIndexInYear(std::string_view dayKey, int year);

// The largest minute value, or 0; the top of the scale: at least 30 minutes, else 15 % headroom.
double chartScaleTop(const std::vector<double> &minutes);

// A grid label: the whole number of minutes nearest to `minutes` (halves away from zero) + "m".
std::string minutesLabel(double minutes);

struct Point
{
    double x = 0;
    double y = 0;
};

struct GridLine
{
    double y = 0;
    std::string label;
};

struct MonthMark
{
    int month = 1;
    double x = 0;            // where the month starts; its line is drawn after the first mark
    double labelCenterX = 0; // middle of the month
};

// Everything the painter draws, in canvas pixels.
struct ChartLayout
{
    bool drawable = false; // false when the canvas is too small or there are no days
    double plotLeft = 0;
    double plotTop = 0;
    double plotWidth = 0;
    double plotHeight = 0;
    double scaleTop = 0;
    std::vector<GridLine> gridLines; // at 0, half and the top of the scale
    std::vector<MonthMark> months;   // January to December
    std::vector<Point> curve;        // one point per day of the year
    double monthLabelTop = 0;
};

inline constexpr double kPlotLeft = 34;
inline constexpr double kPlotTop = 6;
inline constexpr double kPlotRightMargin = 4;
inline constexpr double kPlotBottomMargin = 20;
inline constexpr double kGridLabelRight = 30;
inline constexpr double kMonthLabelGap = 4;

ChartLayout layoutChart(double width, double height, const std::vector<double> &minutes, int year);

} // namespace taktora::stats
