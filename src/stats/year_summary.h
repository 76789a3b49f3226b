// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

// The figures of one year of the practice log, and the choice of years the page can show.
namespace taktora::stats {

// One day of the practice log, as the page holds it: day key and whole seconds, in log order.
struct DayEntry
{
    std::string key;
    long long seconds = 0;

    friend bool operator==(const DayEntry &, const DayEntry &) = default;
};

using DayEntries = std::vector<DayEntry>;

inline constexpr long long kPractisedDaySeconds = 60;

struct YearSummary
{
    long long totalSeconds = 0;
    int activeDays = 0; // days of at least a minute
    long long bestDaySeconds = 0;

    friend bool operator==(const YearSummary &, const YearSummary &) = default;
};

// A negative entry can only come from a hand-edited file; it counts as nothing.
YearSummary summarize(const DayEntries &entries);

// Minutes per day of `year` (index 0 = 1 January); keys that are not dates of that year are
// skipped.
std::vector<double> dailyMinutes(const DayEntries &entries, int year);

// The entries whose key begins with the year and a "-", in their order.
DayEntries entriesOfYear(const DayEntries &entries, int year);

// The years the selector offers: those with a log file plus the current one, newest first.
std::vector<int> selectableYears(std::vector<int> withFiles, int currentYear);

// The neighbours of `year` in a newest-first list; nothing at either end or when it is absent.
std::optional<int> olderYear(const std::vector<int> &years, int year);
std::optional<int> newerYear(const std::vector<int> &years, int year);

} // namespace taktora::stats
