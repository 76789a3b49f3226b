// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/practice_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

namespace taktora {

namespace {

using namespace std::chrono;

// Bounds a decoded entry so that sums over any log stay far from overflow.
constexpr std::int64_t maxEntrySeconds = std::int64_t{1} << 40;
// Upper bound for the session total when stopAndRollback recomputes it.
constexpr std::int64_t maxSessionSeconds = std::int64_t{1} << 31;

// Going through sys_days lets month ends, year ends and leap days roll over: 2024-03-01 gives
// 2024-02-29. No time of day is involved, so a clock change cannot skip or repeat a date.
year_month_day previousDay(year_month_day date)
{
    return year_month_day{sys_days{date} - days{1}};
}

// Clamps while the value is still a double, because casting one outside the integer's range is
// undefined. 90.7 gives 90, -5.0 gives 0 and 1e300 gives the bound. NaN would pass through the
// clamp, so the caller must reject it first.
std::int64_t boundedSeconds(double v)
{
    return static_cast<std::int64_t>(
        std::clamp(std::trunc(v), 0.0, static_cast<double>(maxEntrySeconds)));
}

// Reads a log object straight into the map: building a JSON object first would look every key
// up linearly, which a large damaged file turns into a long stall. Returning false stops the
// parse; any value other than a number inside the one top-level object is a failure.
class LogReader : public nlohmann::json_sax<nlohmann::json>
{
public:
    PracticeSecondsMap map;

    bool null() override { return false; }
    bool boolean(bool) override { return false; }
    bool number_integer(number_integer_t v) override
    {
        // The parser reports negative integers here, so -5 is stored as 0 and does not fail the
        // log.
        return member(std::clamp<std::int64_t>(v, 0, maxEntrySeconds));
    }
    bool number_unsigned(number_unsigned_t v) override
    {
        // Compared as unsigned before the cast, so a number above the signed range is capped
        // instead of turning negative.
        return member(static_cast<std::int64_t>(std::min<std::uint64_t>(v, maxEntrySeconds)));
    }
    bool number_float(number_float_t v, const string_t &) override
    {
        return !std::isnan(v) && member(boundedSeconds(v));
    }
    bool string(string_t &) override { return false; }
    bool binary(binary_t &) override { return false; }
    bool start_object(std::size_t) override
    {
        if (m_inObject)
            return false; // a nested object
        m_inObject = true;
        return true;
    }
    bool key(string_t &k) override
    {
        m_key = std::move(k);
        return true;
    }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return false; }
    bool end_array() override { return false; }
    // Ends the parse with false. Members read before the error are still in the map, and tryDecode
    // drops them with the reader.
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override
    {
        return false;
    }

private:
    bool member(std::int64_t seconds)
    {
        if (!m_inObject)
            return false;        // a bare number at the top level
        map.set(m_key, seconds); // a repeated key keeps its first place and its last value
        return true;
    }

    // Set by the first object and not cleared at its end.
    bool m_inObject = false;
    std::string m_key;
};

} // namespace

PracticeClock::PracticeClock(PracticeSecondsMap secondsByDay, std::chrono::seconds idleLimit)
    : m_idleLimit(idleLimit), m_secondsByDay(std::move(secondsByDay))
{
}

// Adds a fixed amount however much time has passed, so the caller has to call it at the pace of
// tickSeconds.
void PracticeClock::tick(Moment now)
{
    if (!m_running)
        return;
    // Without a touch so far, the first tick stands in for the activity. Otherwise isIdle would
    // stay false and a rollback would have no starting point.
    if (!m_lastActivity) {
        m_lastActivity = now.wall;
        m_lastActivityMonotonic = now.monotonic;
        m_countedSinceActivity = 0;
    }
    // The whole tick goes to the day it ends on, even when it began before midnight.
    m_secondsByDay.add(dayKey(now.wall), tickSeconds);
    m_sessionSeconds += tickSeconds;
    m_countedSinceActivity += tickSeconds;
}

void PracticeClock::touch(Moment now)
{
    m_lastActivity = now.wall;
    m_lastActivityMonotonic = now.monotonic;
    m_running = true;
    // Ticks counted up to here become permanent, since a rollback is limited to this counter.
    m_countedSinceActivity = 0;
}

bool PracticeClock::isIdle(Moment now) const
{
    // A stopped clock is not idle, so after a rollback this stays false until the next touch.
    return m_running && m_lastActivity && now.monotonic - m_lastActivityMonotonic >= m_idleLimit;
}

void PracticeClock::stopAndRollback(Moment now)
{
    if (m_lastActivity) {
        // The lower bound covers a reading earlier than the last activity, which fromWall can give
        // when the wall clock was set back.
        const std::int64_t idle = std::max<std::int64_t>(
            0, duration_cast<seconds>(now.monotonic - m_lastActivityMonotonic).count());
        // A sleeping computer stops the timer but not the wall clock: only what was really
        // counted since the last activity can be idle time.
        const std::int64_t take = std::min(idle, m_countedSinceActivity);
        m_sessionSeconds = std::clamp<std::int64_t>(m_sessionSeconds - take, 0, maxSessionSeconds);

        std::int64_t remaining = take;
        // Example: 3600 s to take just after midnight, with 1200 s on today and 5000 s on
        // yesterday. Today is removed, 2400 s remain, and yesterday becomes 2600. A day without an
        // entry still uses up one of the four visits.
        year_month_day date = localDate(now.wall);
        for (int visited = 0; visited < 4 && remaining > 0; ++visited) {
            const std::string key = dayKey(date);
            const std::int64_t entry = m_secondsByDay.value(key);
            if (entry > 0) {
                const std::int64_t taken = std::min(entry, remaining);
                if (entry - taken > 0)
                    m_secondsByDay.set(key, entry - taken);
                else
                    m_secondsByDay.remove(key);
                remaining -= taken;
            }
            date = previousDay(date);
        }
    }
    // With the counter at zero, a second call before new ticks takes nothing back.
    m_countedSinceActivity = 0;
    m_running = false;
}

std::int64_t PracticeClock::secondsOnDate(std::chrono::year_month_day date) const
{
    // The totals below go through this sum, so the week, month, average and streak agree on what a
    // day holds.
    const std::string key = dayKey(date);
    return m_secondsByDay.value(key) + m_elsewhere.value(key);
}

std::int64_t PracticeClock::secondsOn(TimePoint day) const
{
    return secondsOnDate(localDate(day));
}

std::int64_t PracticeClock::weekSeconds(TimePoint now) const
{
    year_month_day date = localDate(now);
    // The ISO encoding runs from Monday 1 to Sunday 7. Wednesday gives 2, so the loop adds
    // Wednesday, Tuesday and Monday.
    const unsigned sinceMonday = weekday{sys_days{date}}.iso_encoding() - 1;
    std::int64_t sum = 0;
    for (unsigned i = 0; i <= sinceMonday; ++i) {
        sum += secondsOnDate(date);
        date = previousDay(date);
    }
    return sum;
}

std::int64_t PracticeClock::monthSeconds(TimePoint now) const
{
    const year_month_day today = localDate(now);
    std::int64_t sum = 0;
    for (unsigned d = 1; d <= static_cast<unsigned>(today.day()); ++d)
        sum += secondsOnDate(today.year() / today.month() / day{d});
    return sum;
}

std::int64_t PracticeClock::monthDailyAvgSeconds(TimePoint now) const
{
    const year_month_day today = localDate(now);
    std::int64_t sum = 0;
    std::int64_t count = 0;
    for (unsigned d = 1; d <= static_cast<unsigned>(today.day()); ++d) {
        const std::int64_t s = secondsOnDate(today.year() / today.month() / day{d});
        // Shorter days count in neither the sum nor the divisor: 3600, 30 and 1800 give 5400 / 2 =
        // 2700.
        if (s >= practisedDaySeconds) {
            sum += s;
            ++count;
        }
    }
    return count == 0 ? 0 : sum / count;
}

int PracticeClock::streakDays(TimePoint now) const
{
    year_month_day date = localDate(now);
    // A short today is skipped rather than ending the streak; a short yesterday then gives 0.
    if (secondsOnDate(date) < practisedDaySeconds)
        date = previousDay(date);
    int streak = 0;
    while (secondsOnDate(date) >= practisedDaySeconds) {
        ++streak;
        date = previousDay(date);
    }
    return streak;
}

std::chrono::year_month_day PracticeClock::localDate(TimePoint t)
{
    // Rounded down rather than towards zero, so a fractional time before 1970 cannot slip into the
    // next second and perhaps the next day.
    const std::time_t seconds = system_clock::to_time_t(floor<std::chrono::seconds>(t));
    std::tm local{};
    localtime_r(&seconds, &local);
    return year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
           day{static_cast<unsigned>(local.tm_mday)};
}

std::string PracticeClock::dayKey(TimePoint t)
{
    return dayKey(localDate(t));
}

// The zero padding matters: PracticeLogFiles::yearOfKey takes the year from the first four
// characters.
std::string PracticeClock::dayKey(std::chrono::year_month_day date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

PracticeSecondsMap PracticeClock::decode(std::optional<std::string_view> text)
{
    if (!text || text->empty())
        return {};
    return tryDecode(*text).value_or(PracticeSecondsMap{});
}

std::optional<PracticeSecondsMap> PracticeClock::tryDecode(std::string_view text)
{
    if (text.empty())
        return PracticeSecondsMap{};
    LogReader reader;
    // The last argument makes the parse strict, so text after the closing brace is malformed too.
    if (!nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true))
        return std::nullopt;
    // A member of a local is not moved implicitly; without std::move the whole map would be
    // copied.
    return std::move(reader.map);
}

std::string PracticeClock::encode(const PracticeSecondsMap &map)
{
    // Written member by member: building an ordered_json object looks every key up linearly.
    std::string text = "{";
    for (const auto &[key, seconds] : map) {
        // Longer than the opening brace means a member is already there.
        if (text.size() > 1)
            text += ',';
        // Dumping the key escapes quotes and control characters. The replace handler substitutes
        // invalid UTF-8, where the default would throw.
        text += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += ':';
        text += std::to_string(seconds);
    }
    text += '}';
    return text;
}

// Hours are neither padded nor wrapped at a day: 5430 gives "1:30" and 360000 gives "100:00".
// Negative input gives "0:00".
std::string PracticeClock::formatHm(std::int64_t seconds)
{
    const std::int64_t minutes = std::max<std::int64_t>(0, seconds) / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(minutes / 60),
                  static_cast<long long>(minutes % 60));
    return text;
}

} // namespace taktora
