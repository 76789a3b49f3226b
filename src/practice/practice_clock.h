// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/practice_seconds_map.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace taktora {

// Counts the seconds practised per local calendar day. It measures no time itself: the caller
// passes "now" to every operation (a QDateTime converts with
// `PracticeClock::TimePoint{std::chrono::milliseconds{dt.toMSecsSinceEpoch()}}`).
class PracticeClock
{
public:
    using TimePoint = std::chrono::system_clock::time_point;
    // The moment of a call on both clocks: the wall clock gives the calendar day, the monotonic
    // one (any fixed origin) measures idleness, so setting the wall clock moves no practice.
    struct Moment
    {
        TimePoint wall;
        std::chrono::microseconds monotonic;
        // Both clocks from one reading (tests that do not set the wall clock).
        static Moment fromWall(TimePoint t)
        {
            return {t, std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch())};
        }
    };

    static constexpr std::int64_t tickSeconds = 15;
    static constexpr std::int64_t practisedDaySeconds = 60;
    static constexpr std::chrono::seconds defaultIdleLimit{3600};

    explicit PracticeClock(PracticeSecondsMap secondsByDay = {},
                           std::chrono::seconds idleLimit = defaultIdleLimit);

    // Adds 15 s to today and to the session while running.
    void tick(Moment now);
    // The user did something: counting resumes.
    void touch(Moment now);
    // Running and at least the idle limit since the last activity, on the monotonic clock.
    bool isIdle(Moment now) const;
    // Takes the idle span back out of the day counts (newest day first, at most four days) and
    // stops counting. Only seconds counted since the last activity are taken back, so practice
    // from before it stays even when the computer slept through the idle span.
    void stopAndRollback(Moment now);
    // The same with one reading for both clocks.
    void tick(TimePoint now) { tick(Moment::fromWall(now)); }
    void touch(TimePoint now) { touch(Moment::fromWall(now)); }
    bool isIdle(TimePoint now) const { return isIdle(Moment::fromWall(now)); }
    void stopAndRollback(TimePoint now) { stopAndRollback(Moment::fromWall(now)); }

    // A copy for work that outlives the current event (saving, statistics): this clock's own
    // seconds, without the ones counted elsewhere.
    PracticeSecondsMap snapshot() const { return m_secondsByDay; }
    const PracticeSecondsMap &secondsByDay() const { return m_secondsByDay; }
    // Seconds practised per day on other computers: added to the day totals, the week, month
    // and streak below, never saved and never taken back by a rollback.
    void setElsewhere(PracticeSecondsMap elsewhere) { m_elsewhere = std::move(elsewhere); }

    std::int64_t secondsOn(TimePoint day) const;
    // Monday of this week up to and including today.
    std::int64_t weekSeconds(TimePoint now) const;
    // Day 1 of this month up to and including today.
    std::int64_t monthSeconds(TimePoint now) const;
    // Average over this month's practised days (at least 60 s) so far; 0 when there are none.
    std::int64_t monthDailyAvgSeconds(TimePoint now) const;
    // Consecutive practised days ending today, or yesterday while today is not practised yet.
    int streakDays(TimePoint now) const;

    bool running() const { return m_running; }
    std::optional<TimePoint> lastActivity() const { return m_lastActivity; }
    std::int64_t sessionSeconds() const { return m_sessionSeconds; }
    std::chrono::seconds idleLimit() const { return m_idleLimit; }

    // The local calendar date of t in the computer's time zone.
    static std::chrono::year_month_day localDate(TimePoint t);
    static std::string dayKey(TimePoint t);
    static std::string dayKey(std::chrono::year_month_day date);
    // Log text → map; no text, an empty text or any malformed text gives an empty map.
    static PracticeSecondsMap decode(std::optional<std::string_view> text);
    // As decode, but tells a malformed text (nullopt) apart from an empty log.
    static std::optional<PracticeSecondsMap> tryDecode(std::string_view text);
    // Compact JSON object in the map's order, e.g. {"2024-03-05":90}.
    static std::string encode(const PracticeSecondsMap &map);
    // Hours and minutes, seconds cut off: 3600 → "1:00", 45000 → "12:30".
    static std::string formatHm(std::int64_t seconds);

private:
    std::int64_t secondsOnDate(std::chrono::year_month_day date) const;

    std::chrono::seconds m_idleLimit;
    PracticeSecondsMap m_secondsByDay;
    PracticeSecondsMap m_elsewhere;
    std::optional<TimePoint> m_lastActivity;
    std::chrono::microseconds m_lastActivityMonotonic{0};
    bool m_running = true;
    std::int64_t m_sessionSeconds = 0;
    // Seconds counted by tick since the last activity: the most a rollback may take back.
    std::int64_t m_countedSinceActivity = 0;
};

} // namespace taktora
