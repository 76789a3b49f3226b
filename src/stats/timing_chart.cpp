// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/timing_chart.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace taktora::stats {

// Turns timing sessions into the layout of a chart of spread per day and tempo range.
// spreadByDay() groups sessions by date and by the range tempoRangeOf() picks; layoutSpreadChart()
// places those days at equal steps, whatever the gaps between their dates. Grid lines and points
// share the scale from spreadScaleTop(). The layout needs days in date order with valid keys, as
// spreadByDay() delivers them, because it cuts the month out of the key text.
int tempoRangeOf(int bpm)
{
    int range = 0;
    // The first floor is never compared, so a tempo below the second one, even zero, stays in
    // range 0.
    while (range + 1 < kTempoRangeCount && bpm >= kTempoRangeFloors[std::size_t(range) + 1])
        ++range;
    return range;
}

std::string tempoRangeLabel(int range)
{
    if (range <= 0)
        return "\u2264" + std::to_string(kTempoRangeFloors[1] - 1);
    if (range >= kTempoRangeCount - 1)
        return "\u2265" + std::to_string(kTempoRangeFloors.back());
    // The upper end is one below the next floor, so neighbours don't overlap: floors of 80 and 100
    // would give 80–99.
    return std::to_string(kTempoRangeFloors[std::size_t(range)]) + "\u2013" +
           std::to_string(kTempoRangeFloors[std::size_t(range) + 1] - 1);
}

// Pools a day's sessions as a root mean square weighted by hits: 100 hits at 10 ms and 300 at 20
// ms give sqrt((10000 + 120000) / 400), about 18 ms.
std::vector<SpreadDay> spreadByDay(const std::vector<TimingSession> &sessions, int year)
{
    struct Sums
    {
        double hits = 0;
        double squares = 0; // Σ hits·spread²
    };
    std::map<std::string, std::array<Sums, kTempoRangeCount>> byDay;
    for (const TimingSession &session : sessions) {
        // A single hit has no spread, and one NaN or infinite value would spoil the sums of its
        // whole day.
        if (session.hits < 2 || !std::isfinite(session.spreadMs) || session.spreadMs < 0 ||
            !dayIndexInYear(session.date, year))
            continue;
        Sums &sums = byDay[session.date][std::size_t(tempoRangeOf(session.bpm))];
        sums.hits += session.hits;
        sums.squares += session.hits * session.spreadMs * session.spreadMs;
    }
    std::vector<SpreadDay> days;
    days.reserve(byDay.size());
    for (const auto &[date, ranges] : byDay) {
        SpreadDay day{date, {}};
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            // A range without hits stays unset, which also avoids a division by zero; a spread of
            // 0 ms is kept as a value.
            if (ranges[r].hits > 0)
                day.spreadMs[r] = std::sqrt(ranges[r].squares / ranges[r].hits);
        }
        days.push_back(std::move(day));
    }
    return days;
}

double spreadScaleTop(const std::vector<SpreadDay> &days)
{
    double largest = 0;
    for (const SpreadDay &day : days) {
        for (const auto &spread : day.spreadMs) {
            if (spread)
                largest = std::max(largest, *spread);
        }
    }
    // Leaves 15 % headroom and rounds up to a full ten: 18 ms gives 20.7 and so 30. Without data
    // the top is 10, so yOf() never divides by zero.
    return std::max(10.0, 10.0 * std::ceil(1.15 * largest / 10.0));
}

std::string millisecondsLabel(double ms)
{
    return std::to_string(static_cast<long long>(std::round(ms))) + " ms";
}

SpreadChartLayout layoutSpreadChart(double width, double height, const std::vector<SpreadDay> &days)
{
    SpreadChartLayout layout;
    layout.plotLeft = kSpreadPlotLeft;
    layout.plotTop = kSpreadPlotTop;
    layout.plotWidth = width - kSpreadPlotLeft - kPlotRightMargin;
    layout.plotHeight = height - kSpreadPlotTop - kPlotBottomMargin;
    // Returns before drawable is set and before the division by days.size().
    if (layout.plotWidth <= 0 || layout.plotHeight <= 0 || days.empty())
        return layout;
    layout.drawable = true;

    const double h = layout.plotHeight;
    const double top = spreadScaleTop(days);
    layout.scaleTop = top;
    // Screen y grows downwards, so 0 ms lies on the plot's bottom edge and the scale's top value
    // on its top edge.
    const auto yOf = [&](double ms) {
        return kSpreadPlotTop + (1.0 - std::clamp(ms / top, 0.0, 1.0)) * h;
    };
    const double step = layout.plotWidth / double(days.size());
    const auto xOf = [&](std::size_t i) {
        return kSpreadPlotLeft + (double(i) + 0.5) * step;
    };

    for (double f : {0.0, 0.5, 1.0})
        layout.gridLines.push_back({yOf(f * top), millisecondsLabel(f * top)});

    // Dates are checked YYYY-MM-DD keys of one year: the month is the sixth and seventh character.
    const auto monthOf = [&](std::size_t i) {
        return std::stoi(days[i].date.substr(5, 2));
    };
    // Each round takes one run of days in the same month. With a step of 100 and three days in the
    // first month, its mark lies at 0 and its label at (50 + 250) / 2 = 150 from the plot's left
    // edge.
    for (std::size_t first = 0; first < days.size();) {
        const int month = monthOf(first);
        std::size_t last = first;
        while (last + 1 < days.size() && monthOf(last + 1) == month)
            ++last;
        layout.months.push_back(
            {month, kSpreadPlotLeft + double(first) * step, (xOf(first) + xOf(last)) / 2.0});
        first = last + 1;
    }
    layout.monthLabelTop = kSpreadPlotTop + h + kMonthLabelGap;

    for (int range = 0; range < kTempoRangeCount; ++range) {
        SpreadSeries series{range, tempoRangeLabel(range), {}};
        for (std::size_t i = 0; i < days.size(); ++i) {
            if (const auto &spread = days[i].spreadMs[std::size_t(range)])
                series.points.push_back({xOf(i), yOf(*spread)});
        }
        // Empty ranges are left out, so an index in layout.series is not a range number; each
        // series carries its own.
        if (!series.points.empty())
            layout.series.push_back(std::move(series));
    }
    return layout;
}

} // namespace taktora::stats
