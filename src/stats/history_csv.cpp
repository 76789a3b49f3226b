// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/history_csv.h"

#include "stats/year_chart.h"

#include <charconv>
#include <cstdio>
#include <map>

namespace taktora::stats {

namespace {

// Joins day entries from several lists into one list in date order and formats such a list as CSV
// text. mergeHistory() drops the keys isDayKey() refuses: the first four characters must parse as
// a whole number, and dayIndexInYear() must find the key in that year.
bool isDayKey(const std::string &key)
{
    int year = 0;
    const auto [end, error] =
        std::from_chars(key.data(), key.data() + std::min<std::size_t>(key.size(), 4), year);
    return error == std::errc() && end == key.data() + 4 && dayIndexInYear(key, year).has_value();
}

} // namespace

DayEntries mergeHistory(const std::vector<DayEntries> &yearFiles, const DayEntries &inMemory)
{
    std::map<std::string, long long> byDay; // day keys sort in date order
    for (const DayEntries &file : yearFiles) {
        // Assigned, not added: where two files hold the same day, the later file in the list wins.
        for (const DayEntry &entry : file)
            byDay[entry.key] = entry.seconds;
    }
    for (const DayEntry &entry : inMemory)
        byDay[entry.key] = entry.seconds;

    DayEntries merged;
    for (const auto &[key, seconds] : byDay) {
        if (seconds > 0 && isDayKey(key))
            merged.push_back({key, seconds});
    }
    return merged;
}

std::string historyCsv(const DayEntries &days)
{
    std::string csv = "date,seconds,minutes\r\n";
    char row[96];
    for (const DayEntry &day : days) {
        // Hundredths of a minute, rounded half up, in integers so no float noise reaches the file.
        const long long hundredths = (day.seconds * 100 + 30) / 60;
        // 63 seconds give (6300 + 30) / 60 = 105, printed as 1.05; %02lld keeps the zero, without
        // which it would read 1.5.
        std::snprintf(row, sizeof row, "%s,%lld,%lld.%02lld\r\n", day.key.c_str(), day.seconds,
                      hundredths / 100, hundredths % 100);
        csv += row;
    }
    return csv;
}

} // namespace taktora::stats
