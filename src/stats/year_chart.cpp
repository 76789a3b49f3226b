// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/year_chart.h"

#include <algorithm>
#include <cmath>

namespace taktora::stats {

// Supplies the calendar rules and pixel geometry of a chart with one value per day. The leap rule
// here (2024 and 2000 are leap years, 1900 is not) feeds the month lengths, which in turn serve
// both the checking of day keys and the placing of month marks. layoutChart scales the minutes to
// the plot and returns all positions in one struct. The functions share no state, so they can be
// called in any order.
bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInYear(int year)
{
    return isLeapYear(year) ? 366 : 365;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Answering 0 here keeps the table index below within bounds.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

namespace {

// Accepts only the characters 0 to 9, so a sign or a space fails. There is no overflow check:
// callers pass at most four characters.
std::optional<int> digits(std::string_view text)
{
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

int daysBeforeMonth(int year, int month)
{
    int days = 0;
    for (int m = 1; m < month; ++m)
        days += daysInMonth(year, m);
    return days;
}

} // namespace

std::optional<int> dayIndexInYear(std::string_view dayKey, int year)
{
    // The length is tested first, which makes positions 4 and 7 valid to read.
    if (dayKey.size() != 10 || dayKey[4] != '-' || dayKey[7] != '-')
        return std::nullopt;
    const auto y = digits(dayKey.substr(0, 4));
    const auto m = digits(dayKey.substr(5, 2));
    const auto d = digits(dayKey.substr(8, 2));
    // The order matters: each optional is tested before it is dereferenced, and the month is known
    // to be in range before its length is looked up.
    if (!y || !m || !d || *y != year || *m < 1 || *m > 12 || *d < 1 || *d > daysInMonth(year, *m))
        return std::nullopt;
    // For 2024-03-01 this is 31 + 29 + 1 - 1 = 60; in 2023 the same date gives 59.
    return daysBeforeMonth(year, *m) + *d - 1;
}

double chartScaleTop(const std::vector<double> &minutes)
{
    const double largest =
        minutes.empty() ? 0.0 : std::max(0.0, *std::max_element(minutes.begin(), minutes.end()));
    // A largest value of 20 gives 23 and is lifted to 30; 100 gives 115.
    return std::max(30.0, 1.15 * largest);
}

std::string minutesLabel(double minutes)
{
    // std::round rounds halves away from zero.
    return std::to_string(static_cast<long long>(std::round(minutes))) + "m";
}

ChartLayout layoutChart(double width, double height, const std::vector<double> &minutes, int year)
{
    ChartLayout layout;
    layout.plotLeft = kPlotLeft;
    layout.plotTop = kPlotTop;
    layout.plotWidth = width - kPlotLeft - kPlotRightMargin;
    layout.plotHeight = height - kPlotTop - kPlotBottomMargin;
    // Past this check there is at least one point, which painters rely on when they read the
    // curve's front and back.
    if (layout.plotWidth <= 0 || layout.plotHeight <= 0 || minutes.empty())
        return layout;
    layout.drawable = true;

    const double w = layout.plotWidth;
    const double h = layout.plotHeight;
    const double top = chartScaleTop(minutes);
    layout.scaleTop = top;
    const auto yOf = [&](double v) {
        // Canvas y grows downwards, so the ratio is inverted: 0 lands at the bottom of the plot
        // and the scale top at kPlotTop. The clamp puts negative values on the base line.
        return kPlotTop + (1.0 - std::clamp(v / top, 0.0, 1.0)) * h;
    };
    // The n points span n - 1 gaps, so the last day lands on the right edge: 365 days are w / 364
    // apart.
    const auto n = static_cast<double>(minutes.size());
    // A one-day list would divide by zero; its single point sits at the left edge.
    const double step = minutes.size() > 1 ? w / (n - 1) : 0.0;

    for (double f : {0.0, 0.5, 1.0})
        layout.gridLines.push_back({yOf(f * top), minutesLabel(f * top)});

    // Counts calendar days, not list entries, so the marks line up with the curve only when the
    // list holds one value for each day of the year.
    int before = 0;
    for (int month = 1; month <= 12; ++month) {
        const int days = daysInMonth(year, month);
        const double start = kPlotLeft + before * step;
        layout.months.push_back({month, start, start + days * w / n / 2.0});
        before += days;
    }
    layout.monthLabelTop = kPlotTop + h + kMonthLabelGap;

    layout.curve.reserve(minutes.size());
    for (std::size_t i = 0; i < minutes.size(); ++i)
        layout.curve.push_back({kPlotLeft + static_cast<double>(i) * step, yOf(minutes[i])});
    return layout;
}

} // namespace taktora::stats
