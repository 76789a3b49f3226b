// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/year_summary.h"

#include <string>
#include <vector>

// The whole practice history as a CSV table for spreadsheets.
namespace taktora::stats {

// Joins the year files with the log in memory. Memory wins for the days it holds, as the next
// save would make it so; days only on disk are kept. Keys that are not dates and days without
// practice are left out. The result is in date order.
DayEntries mergeHistory(const std::vector<DayEntries> &yearFiles, const DayEntries &inMemory);

// "date,seconds,minutes" and one row per day; minutes with two decimals and a decimal point, so
// the file reads the same whatever the user's language. Lines end in CRLF as CSV expects.
std::string historyCsv(const DayEntries &days);

} // namespace taktora::stats
