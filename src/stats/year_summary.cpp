// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/year_summary.h"

#include "stats/year_chart.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace taktora::stats {

// Derives a year's figures from log entries and works out which years can be selected and stepped
// through. Totals are summed from the entries as given, so a caller wanting one year filters with
// entriesOfYear first, whereas dailyMinutes checks each key against the year itself. Negative
// seconds count as zero in both. The stepping functions expect the newest-first order that
// selectableYears produces.
YearSummary summarize(const DayEntries &entries)
{
    YearSummary summary;
    for (const DayEntry &entry : entries) {
        const long long seconds = std::max(0LL, entry.seconds);
        summary.totalSeconds += seconds;
        if (seconds >= kPractisedDaySeconds)
            ++summary.activeDays;
        summary.bestDaySeconds = std::max(summary.bestDaySeconds, seconds);
    }
    return summary;
}

std::vector<double> dailyMinutes(const DayEntries &entries, int year)
{
    // Starts with 365 or 366 zeros, so days without an entry stay at 0.
    std::vector<double> minutes(static_cast<std::size_t>(daysInYear(year)), 0.0);
    for (const DayEntry &entry : entries) {
        // A repeated key overwrites the earlier value here, while summarize adds both. An entry of
        // 90 seconds becomes 1.5.
        if (const auto index = dayIndexInYear(entry.key, year))
            minutes[static_cast<std::size_t>(*index)] =
                static_cast<double>(std::max(0LL, entry.seconds)) / 60.0;
    }
    return minutes;
}

DayEntries entriesOfYear(const DayEntries &entries, int year)
{
    // The dash stops a longer number from matching: "2024-" does not fit "20245-01". Nothing after
    // it is checked, so "2024-99-99" passes here although dailyMinutes would skip it.
    const std::string prefix = std::to_string(year) + "-";
    DayEntries result;
    for (const DayEntry &entry : entries) {
        if (std::string_view(entry.key).starts_with(prefix))
            result.push_back(entry);
    }
    return result;
}

std::vector<int> selectableYears(std::vector<int> withFiles, int currentYear)
{
    if (std::find(withFiles.begin(), withFiles.end(), currentYear) == withFiles.end())
        withFiles.insert(withFiles.begin(), currentYear);
    // unique removes only adjacent repeats, so the sort has to come first; it also makes the
    // insert position above irrelevant. {2022, 2024, 2022} with 2025 as the current year becomes
    // {2025, 2024, 2022}.
    std::sort(withFiles.begin(), withFiles.end(), std::greater<>());
    withFiles.erase(std::unique(withFiles.begin(), withFiles.end()), withFiles.end());
    return withFiles;
}

namespace {

// Steps by list position, not by calendar year: in {2025, 2024, 2022}, offset +1 from 2024 gives
// 2022.
std::optional<int> neighbour(const std::vector<int> &years, int year, int offset)
{
    const auto it = std::find(years.begin(), years.end(), year);
    if (it == years.end())
        return std::nullopt;
    // The sum is signed, so stepping back from the first entry gives -1, which the range check
    // rejects.
    const auto index = (it - years.begin()) + offset;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(years.size()))
        return std::nullopt;
    return years[static_cast<std::size_t>(index)];
}

} // namespace

std::optional<int> olderYear(const std::vector<int> &years, int year)
{
    return neighbour(years, year, +1);
}

std::optional<int> newerYear(const std::vector<int> &years, int year)
{
    return neighbour(years, year, -1);
}

} // namespace taktora::stats
