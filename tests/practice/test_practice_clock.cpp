// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/practice_clock.h"

#include <QTest>
#include <ctime>

using taktora::PracticeClock;
using taktora::PracticeSecondsMap;
using namespace std::chrono_literals;
using TimePoint = PracticeClock::TimePoint;

// Checks how PracticeClock counts practice seconds per local day, takes back idle time, reads and
// writes its map as JSON, and derives streaks, week and month sums. The tests pass each time in as
// an argument, so hours of ticking run at once and no timer is needed. Helpers turn Berlin
// calendar times or UTC seconds into time points, and tickThrough plays the part of the timer. In
// the rollback tests the order is touch, ticks, then stopAndRollback, since the last touch decides
// what is taken back. The metatype declarations let the map and time point serve as test data
// columns.
Q_DECLARE_METATYPE(PracticeSecondsMap)
Q_DECLARE_METATYPE(TimePoint)

namespace {

// A local wall-clock time in the test's time zone (Europe/Berlin, which has daylight saving).
TimePoint local(int y, int mo, int d, int h = 12, int mi = 0, int s = 0)
{
    // std::tm counts years from 1900 and months from 0, so 2025-03-30 becomes 125, 2, 30.
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value lets mktime work out whether daylight saving applies. A fixed 0 would move
    // summer times by an hour and could put times near midnight on the wrong day.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// Bypasses the time zone, for moments that a local time cannot name without doubt, such as the
// hour that occurs twice in autumn.
TimePoint utc(std::int64_t epochSeconds)
{
    return TimePoint{std::chrono::seconds{epochSeconds}};
}

std::string key(int y, int mo, int d)
{
    return PracticeClock::dayKey(std::chrono::year{y} / mo / d);
}

// Comparing the encoded text checks the order of the entries too, and a failure prints both maps
// in readable form.
QString dump(const PracticeSecondsMap &map)
{
    return QString::fromStdString(PracticeClock::encode(map));
}

// Ticks every 15 s after `from` up to and including `until`, as the caller's timer would.
void tickThrough(PracticeClock &clock, TimePoint from, TimePoint until)
{
    // The first tick comes 15 s after the start, so a full hour gives 240 ticks, or 3600 counted
    // seconds.
    for (TimePoint t = from + 15s; t <= until; t += 15s)
        clock.tick(t);
}

} // namespace

class TestPracticeClock : public QObject
{
    Q_OBJECT

private slots:
    // The expected days hold only in this zone, so the variable must be set before the program
    // starts. Qt Test runs this first and skips the other tests if it fails.
    void initTestCase() { QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin")); }

    void dayKey_data()
    {
        QTest::addColumn<TimePoint>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new year, first second") << local(2025, 1, 1, 0, 0, 0) << "2025-01-01";
        QTest::newRow("old year, last second") << local(2024, 12, 31, 23, 59, 59) << "2024-12-31";
        // 2024-12-31 23:30 UTC is already 00:30 on New Year's Day in Berlin.
        QTest::newRow("local, not UTC, calendar") << utc(1735687800) << "2025-01-01";
        // This row and the next are one second apart: the local clock jumps from 01:59:59 to
        // 03:00:00.
        QTest::newRow("before spring gap") << local(2025, 3, 30, 1, 59, 59) << "2025-03-30";
        QTest::newRow("after spring gap") << local(2025, 3, 30, 3, 0, 0) << "2025-03-30";
        // 2025-03-29 23:00 UTC is midnight CET; 2025-03-30 22:00 UTC is midnight CEST.
        QTest::newRow("midnight before gap") << utc(1743289200) << "2025-03-30";
        // The two midnights are 82800 s apart, a day of 23 hours. Finding a day by adding or
        // subtracting 24 hours would go wrong here.
        QTest::newRow("midnight after gap") << utc(1743372000) << "2025-03-31";
        // This is 01:30 UTC, the second 02:30 of that night in Berlin, after the clocks went back.
        // The day must not change.
        QTest::newRow("second midnight hour in autumn") << utc(1761442200) << "2025-10-26";
        QTest::newRow("leap day") << local(2024, 2, 29) << "2024-02-29";
    }
    void dayKey()
    {
        QFETCH(TimePoint, time);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(PracticeClock::dayKey(time)), expected);
    }

    // Years are padded to four digits, but a longer year is not cut.
    void dayKeyPadsYear()
    {
        QCOMPARE(key(987, 6, 5), std::string("0987-06-05"));
        QCOMPARE(key(12025, 1, 1), std::string("12025-01-01"));
    }

    // The limit is one hour and includes its end: one millisecond less is still active.
    void idleLimit_data()
    {
        QTest::addColumn<std::int64_t>("msAfterTouch");
        QTest::addColumn<bool>("idle");
        QTest::newRow("3599.999 s") << std::int64_t(3599999) << false;
        QTest::newRow("3600 s") << std::int64_t(3600000) << true;
        QTest::newRow("a day") << std::int64_t(86400000) << true;
    }
    void idleLimit()
    {
        QFETCH(std::int64_t, msAfterTouch);
        QFETCH(bool, idle);
        const TimePoint t0 = local(2025, 5, 5, 9);
        const TimePoint now = t0 + std::chrono::milliseconds(msAfterTouch);
        PracticeClock clock;
        QVERIFY(!clock.isIdle(now)); // no activity yet
        clock.touch(t0);
        QCOMPARE(clock.isIdle(now), idle);
        // If a tick renewed the activity, a running timer would keep the clock from ever becoming
        // idle.
        clock.tick(now); // ticks do not count as activity
        QCOMPARE(clock.isIdle(now), idle);
        clock.stopAndRollback(now);
        QVERIFY(!clock.isIdle(now + 24h)); // stopped clocks are never idle
    }

    void tickCountsOnlyWhileRunning()
    {
        const TimePoint t0 = local(2025, 5, 5, 9);
        // A new clock is already running, so the first tick counts without a touch before it.
        PracticeClock clock({{"2025-05-04", 100}});
        clock.tick(t0); // the first tick also marks the first activity
        QCOMPARE(clock.lastActivity(), std::optional<TimePoint>(t0));
        clock.tick(t0 + 15s);
        QCOMPARE(dump(clock.secondsByDay()), QString(R"({"2025-05-04":100,"2025-05-05":30})"));
        QCOMPARE(clock.sessionSeconds(), 30);

        clock.stopAndRollback(t0 + 15s); // takes back the 15 s since the first activity
        const auto stopped = clock.snapshot();
        clock.tick(t0 + 30s);
        QCOMPARE(clock.secondsByDay(), stopped);
        QCOMPARE(clock.sessionSeconds(), 15);

        // A touch restarts a stopped clock. Ticks alone do not, as the unchanged snapshot above
        // shows.
        clock.touch(t0 + 45s);
        QVERIFY(clock.running());
        clock.tick(t0 + 60s);
        QCOMPARE(clock.secondsOn(t0), 30);
    }

    // Each row gives the map before the last activity and the map expected after rollback. A tick
    // at exactly 00:00 belongs to the new day: from 23:25 to 00:30 there are 139 ticks before
    // midnight (2085 s) and 121 from midnight on (1815 s).
    void rollback_data()
    {
        QTest::addColumn<PracticeSecondsMap>("before");
        QTest::addColumn<TimePoint>("lastActivity");
        QTest::addColumn<TimePoint>("ticksUntil");
        QTest::addColumn<TimePoint>("now");
        QTest::addColumn<PracticeSecondsMap>("after");

        QTest::newRow("idle hour today")
            << PracticeSecondsMap{{key(2025, 6, 10), 600}} << local(2025, 6, 10, 10)
            << local(2025, 6, 10, 11) << local(2025, 6, 10, 11)
            << PracticeSecondsMap{{key(2025, 6, 10), 600}};
        // Idle since 23:25, 1815 s counted after midnight and 2085 s before it.
        QTest::newRow("across midnight")
            << PracticeSecondsMap{{key(2025, 6, 9), 5100}} << local(2025, 6, 9, 23, 25)
            << local(2025, 6, 10, 0, 30) << local(2025, 6, 10, 0, 30)
            << PracticeSecondsMap{{key(2025, 6, 9), 5100}};
        // 40 s before the activity yesterday; 45 s counted yesterday and 45 s today after it.
        QTest::newRow("today emptied, yesterday reduced")
            << PracticeSecondsMap{{key(2025, 6, 9), 40}} << local(2025, 6, 9, 23, 59)
            << local(2025, 6, 10, 0, 0, 30) << local(2025, 6, 10, 0, 0, 40)
            << PracticeSecondsMap{{key(2025, 6, 9), 40}};
        // Ticks run from 27 March 23:00 to 31 March 01:00 (across the spring gap): the four
        // newest days are emptied; the 3585 s counted on 27 March are beyond them and stay.
        QTest::newRow("four days at most")
            << PracticeSecondsMap{{key(2025, 3, 26), 500}, {key(2025, 3, 27), 1000}}
            << local(2025, 3, 27, 23) << local(2025, 3, 31, 1) << local(2025, 3, 31, 1)
            << PracticeSecondsMap{{key(2025, 3, 26), 500}, {key(2025, 3, 27), 1000 + 3585}};
        // The timer stopped while the computer slept: 10 minutes were counted since the last
        // activity, 4 hours passed. Only those 10 minutes go; earlier practice stays.
        QTest::newRow("computer slept")
            << PracticeSecondsMap{{key(2025, 6, 9), 5000}, {key(2025, 6, 10), 3000}}
            << local(2025, 6, 10, 10) << local(2025, 6, 10, 10, 10) << local(2025, 6, 10, 14)
            << PracticeSecondsMap{{key(2025, 6, 9), 5000}, {key(2025, 6, 10), 3000}};
        // Nothing was counted today, so the 1800 s have to come off yesterday although the
        // rollback happens at 08:00 the next morning.
        QTest::newRow("slept across midnight")
            << PracticeSecondsMap{{key(2025, 6, 9), 5000}} << local(2025, 6, 9, 23)
            << local(2025, 6, 9, 23, 30) << local(2025, 6, 10, 8)
            << PracticeSecondsMap{{key(2025, 6, 9), 5000}};
    }
    void rollback()
    {
        QFETCH(PracticeSecondsMap, before);
        QFETCH(TimePoint, lastActivity);
        QFETCH(TimePoint, ticksUntil);
        QFETCH(TimePoint, now);
        QFETCH(PracticeSecondsMap, after);

        PracticeClock clock(before);
        // The touch must come before the ticks. Without it the first tick would mark the activity
        // itself, 15 s later than the row says.
        clock.touch(lastActivity);
        tickThrough(clock, lastActivity, ticksUntil);
        // Guards the test itself: if the ticks had counted nothing, most rows would pass without
        // any rollback.
        QVERIFY(clock.secondsByDay() != before);

        clock.stopAndRollback(now);
        QCOMPARE(dump(clock.secondsByDay()), dump(after));
        // The session drops to zero in the four-day row as well, where 3585 s stay in the map, so
        // session time and day totals can differ.
        QCOMPARE(clock.sessionSeconds(), 0);
        QVERIFY(!clock.running());
        QCOMPARE(clock.lastActivity(), std::optional<TimePoint>(lastActivity));

        // A second rollback finds nothing counted since and takes nothing.
        clock.stopAndRollback(now + 1h);
        QCOMPARE(dump(clock.secondsByDay()), dump(after));
    }

    void rollbackKeepsEarlierSessionTime()
    {
        const TimePoint t0 = local(2025, 6, 10, 9);
        PracticeClock clock;
        clock.touch(t0);
        tickThrough(clock, t0, t0 + 20min); // 1200 s of practice
        // This touch separates practice from idleness. The 80 ticks before it are kept, and the
        // 240 after it, 3600 s, are taken back.
        clock.touch(t0 + 20min);
        tickThrough(clock, t0 + 20min, t0 + 80min); // then an idle hour
        clock.stopAndRollback(t0 + 80min);
        QCOMPARE(clock.sessionSeconds(), 1200);
        QCOMPARE(clock.secondsOn(t0), 1200);
    }

    // The wall clock set during an idle span: idleness and the amount taken back follow the
    // monotonic clock, the days follow the calendar of the wall clock.
    void wallClockSetDuringIdleSpan_data()
    {
        // Both shifts keep the wall clock within 10 June, so one day is expected in each row.
        QTest::addColumn<int>("shiftMinutes");
        QTest::addColumn<QString>("expected");
        // 20 min of practice from 10:00; 65 min idle, ticking; the clock is set at 10:30.
        QTest::newRow("unchanged") << 0 << R"({"2025-06-10":1200})";
        QTest::newRow("set back two hours") << -120 << R"({"2025-06-10":1200})";
        QTest::newRow("set forward two hours") << 120 << R"({"2025-06-10":1200})";
    }
    void wallClockSetDuringIdleSpan()
    {
        QFETCH(int, shiftMinutes);
        QFETCH(QString, expected);
        const TimePoint start = local(2025, 6, 10, 10, 0);
        auto at = [&](std::chrono::seconds sinceStart) {
            // Before 10:30 the wall clock is right; from then on it is shifted.
            const auto shift = sinceStart >= 30min ? std::chrono::minutes(shiftMinutes) : 0min;
            // A Moment pairs the wall time with a monotonic reading. The 7 h offset keeps the
            // monotonic values from starting at zero, and the shift is left out of them.
            return PracticeClock::Moment{start + sinceStart + shift,
                                         std::chrono::microseconds(sinceStart) + 7h};
        };
        PracticeClock clock;
        clock.touch(at(0s));
        for (auto t = 15s; t <= 20min; t += 15s)
            clock.tick(at(t));
        clock.touch(at(20min));
        // With the clock set forward, the wall shows 12:30 at minute 30, 130 minutes after the
        // touch at 10:20. Only 10 monotonic minutes have passed, so the clock must not be idle
        // yet.
        for (auto t = 20min + 15s; t < 80min; t += 15s) {
            clock.tick(at(t));
            QVERIFY(!clock.isIdle(at(t)));
        }
        QVERIFY(clock.isIdle(at(80min)));
        clock.tick(at(80min));
        // The last tick was at minute 80, so 3600 s were counted in the 65 minutes since the
        // touch. Only the counted time is taken back, which leaves the 1200 s of practice.
        clock.stopAndRollback(at(85min));
        QCOMPARE(dump(clock.secondsByDay()), expected);
        QCOMPARE(clock.sessionSeconds(), 1200);
    }

    // With no touch and no tick there is no activity to roll back to, so the stored 500 s stay
    // whole.
    void rollbackWithoutActivityOnlyStops()
    {
        PracticeClock clock({{"2025-06-10", 500}});
        clock.stopAndRollback(local(2025, 6, 10, 23));
        QVERIFY(!clock.running());
        QCOMPARE(clock.secondsOn(local(2025, 6, 10)), 500);
        QCOMPARE(clock.sessionSeconds(), 0);
    }

    void decode_data()
    {
        QTest::addColumn<bool>("absent");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("expected");

        // Missing text and empty text both mean an empty log and are valid, while text of
        // whitespace alone, in the last row, is an error.
        QTest::newRow("no text") << true << QByteArray() << true << "{}";
        QTest::newRow("empty text") << false << QByteArray("") << true << "{}";
        QTest::newRow("empty object") << false << QByteArray("{}") << true << "{}";
        QTest::newRow("fraction cut off")
            << false << QByteArray(R"({"2024-03-05":90.9})") << true << R"({"2024-03-05":90})";
        QTest::newRow("order kept, keys unchecked")
            << false << QByteArray(R"( {"2025-01-02":5, "x":7, "2024-01-01":12.0} )") << true
            << R"({"2025-01-02":5,"x":7,"2024-01-01":12})";
        // The key keeps its first place but takes its last value, so "a" stays ahead of "b".
        QTest::newRow("duplicate key keeps last value")
            << false << QByteArray(R"({"a":1,"b":2,"a":3})") << true << R"({"a":3,"b":2})";
        QTest::newRow("negative reads as zero")
            << false << QByteArray(R"({"a":-30,"b":-0.5})") << true << R"({"a":0,"b":0})";
        // Values are capped at 2 to the power of 40. The second number would not even fit a 64-bit
        // integer.
        QTest::newRow("huge value bounded")
            << false << QByteArray(R"({"a":1e300,"b":99999999999999999999})") << true
            << R"({"a":1099511627776,"b":1099511627776})";
        QTest::newRow("text value")
            << false << QByteArray(R"({"2024-03-05":"90"})") << false << "{}";
        // Decoding is all or nothing: the valid "a" is dropped too, so a damaged file is not
        // mistaken for a shorter log.
        QTest::newRow("one bad member discards all")
            << false << QByteArray(R"({"a":1,"b":true})") << false << "{}";
        QTest::newRow("null value") << false << QByteArray(R"({"a":null})") << false << "{}";
        QTest::newRow("nested object") << false << QByteArray(R"({"a":{"b":1}})") << false << "{}";
        QTest::newRow("top-level array") << false << QByteArray("[1,2]") << false << "{}";
        QTest::newRow("top-level number") << false << QByteArray("42") << false << "{}";
        QTest::newRow("not JSON") << false << QByteArray("practice") << false << "{}";
        QTest::newRow("truncated") << false << QByteArray(R"({"2024-03-05":9)") << false << "{}";
        QTest::newRow("trailing garbage") << false << QByteArray(R"({"a":1} x)") << false << "{}";
        QTest::newRow("invalid UTF-8 key")
            << false << QByteArray("{\"\xff\xfe\":1}") << false << "{}";
        QTest::newRow("whitespace only") << false << QByteArray(" \n") << false << "{}";
    }
    void decode()
    {
        QFETCH(bool, absent);
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QFETCH(QString, expected);

        const std::string s = text.toStdString();
        // decode gives an empty map for broken text as well as for an empty log. Only tryDecode
        // tells the two apart, so a caller that must not overwrite a damaged log needs it.
        const auto map = absent ? PracticeClock::decode(std::nullopt) : PracticeClock::decode(s);
        QCOMPARE(dump(map), expected);
        if (!absent)
            QCOMPARE(PracticeClock::tryDecode(s).has_value(), valid);
    }

    void encodeIsCompactInMapOrder()
    {
        // The third key holds a quote and a backslash, to check that keys are escaped on writing
        // and restored on reading.
        PracticeSecondsMap map{{"2025-01-02", 5}, {"2024-12-31", 3600}, {"q\"\\", 1}};
        map.remove("2025-01-02");
        map.set("2025-01-02", 6); // re-added keys go last
        QCOMPARE(PracticeClock::encode(map),
                 std::string("{\"2024-12-31\":3600,\"q\\\"\\\\\":1,\"2025-01-02\":6}"));
        QCOMPARE(PracticeClock::decode(PracticeClock::encode(map)), map);
    }

    // Removing from the middle must keep later keys pointing at their own entries.
    void mapUpdatesAfterRemoval()
    {
        // After "b" goes, "c" and "d" move up one place. Setting "d" to 9 and adding 5 to "c" must
        // still reach their own entries, giving 8 and 9. Removing a missing key does nothing, and
        // adding to one creates it.
        PracticeSecondsMap map{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
        map.remove("b");
        map.remove("missing");
        map.set("d", 9);
        map.add("c", 5);
        map.remove("a");
        map.add("e", 15);
        QCOMPARE(dump(map), QString(R"({"c":8,"d":9,"e":15})"));
        QVERIFY(!map.contains("a") && map.contains("d"));
        QCOMPARE(map.value("a"), 0);
    }

    void snapshotIsIndependent()
    {
        const TimePoint t0 = local(2025, 6, 10);
        PracticeClock clock({{"2025-06-09", 60}});
        // The copy is taken before the tick, so it must not gain the 15 s of the new day.
        const auto copy = clock.snapshot();
        clock.tick(t0);
        QCOMPARE(dump(copy), QString(R"({"2025-06-09":60})"));
        QCOMPARE(dump(clock.snapshot()), QString(R"({"2025-06-09":60,"2025-06-10":15})"));
    }

    // A day counts from 60 s on. Today may still be unfinished: if it falls short, the count
    // starts at yesterday instead of ending at 0.
    void streak_data()
    {
        QTest::addColumn<PracticeSecondsMap>("map");
        QTest::addColumn<int>("streak");
        // Today is 2025-03-02; the month boundary and the gap of 2024 lie behind it.
        QTest::newRow("unfinished today, yesterday counts")
            << PracticeSecondsMap{{"2025-03-02", 59}, {"2025-03-01", 60}} << 1;
        QTest::newRow("today practised, yesterday not")
            << PracticeSecondsMap{{"2025-03-02", 60}, {"2025-02-27", 600}} << 1;
        // 28 February is two days back. With today and yesterday both empty, older practice does
        // not count.
        QTest::newRow("neither") << PracticeSecondsMap{{"2025-02-28", 600}} << 0;
        QTest::newRow("across month end") << PracticeSecondsMap{{"2025-02-27", 60},
                                                                {"2025-02-28", 60},
                                                                {"2025-03-01", 60},
                                                                {"2025-03-02", 100}}
                                          << 4;
        // Only 1 March counts: the 59 s of 28 February end the run before the 900 s of the 27th
        // are reached.
        QTest::newRow("a short day breaks it")
            << PracticeSecondsMap{{"2025-02-27", 900}, {"2025-02-28", 59}, {"2025-03-01", 60}} << 1;
    }
    void streak()
    {
        QFETCH(PracticeSecondsMap, map);
        QFETCH(int, streak);
        QCOMPARE(PracticeClock(map).streakDays(local(2025, 3, 2, 20)), streak);
    }

    // Another computer's seconds join the day totals and the streak, but are never saved here
    // and never taken back by this clock's rollback.
    void secondsElsewhereCountButStayTheirs()
    {
        const TimePoint evening = local(2025, 3, 2, 20);
        PracticeClock clock({{"2025-03-02", 30}, {"2025-02-28", 600}});
        clock.setElsewhere({{"2025-03-02", 40}, {"2025-03-01", 300}});
        QCOMPARE(clock.secondsOn(evening), std::int64_t(70));
        QCOMPARE(clock.streakDays(evening), 3); // 30 + 40 makes today a practised day
        // 2 March 2025 is a Sunday, so the week includes 28 February: 600 + 300 + 70 = 970.
        QCOMPARE(clock.weekSeconds(evening), std::int64_t(970));
        clock.touch(evening);
        // Two hours of ticks add 7200 s to this clock's own day, and the rollback must remove
        // exactly those, leaving 30 s here and 40 s elsewhere.
        tickThrough(clock, evening, evening + 2h);
        clock.stopAndRollback(evening + 2h);
        QCOMPARE(dump(clock.snapshot()), QString(R"({"2025-03-02":30,"2025-02-28":600})"));
        QCOMPARE(clock.secondsOn(evening), std::int64_t(70));
    }

    // Weeks begin on Monday. Stepping back 24 hours from Monday 00:05 lands on Saturday 23:05,
    // because that Sunday had 23 hours, so the days have to be walked by calendar date.
    void week_data()
    {
        QTest::addColumn<TimePoint>("now");
        QTest::addColumn<std::int64_t>("seconds");
        // 2025-03-31 is a Monday, right after the spring change on Sunday 30 March.
        QTest::newRow("Monday: today alone") << local(2025, 3, 31, 0, 5) << std::int64_t(1);
        QTest::newRow("Sunday: seven days") << local(2025, 3, 30, 23, 59) << std::int64_t(7000);
        QTest::newRow("Wednesday") << local(2025, 4, 2) << std::int64_t(1 + 200 + 30000);
    }
    void week()
    {
        QFETCH(TimePoint, now);
        QFETCH(std::int64_t, seconds);
        PracticeSecondsMap map;
        // The 23rd belongs to the week before. If it were included, the Sunday row would give 8000
        // instead of 7000.
        for (int d = 23; d <= 30; ++d) // Sunday 23rd to Sunday 30th
            map.set(key(2025, 3, d), 1000);
        map.set(key(2025, 3, 31), 1);
        map.set(key(2025, 4, 1), 200);
        map.set(key(2025, 4, 2), 30000);
        map.set(key(2025, 4, 3), 999999); // later days are not looked at
        QCOMPARE(PracticeClock(map).weekSeconds(now), seconds);
    }

    void month()
    {
        const PracticeSecondsMap map{{"2025-04-30", 7000}, {"2025-05-01", 120},
                                     {"2025-05-02", 30},   {"2025-05-09", 600},
                                     {"2025-05-11", 5000}, {"2024-05-05", 800}};
        const PracticeClock clock(map);
        const TimePoint tenth = local(2025, 5, 10, 8);
        // Sums 1 May up to the given day: 120 + 30 + 600. The 11th is later, and the entries of
        // April and May 2024 belong to other months.
        QCOMPARE(clock.monthSeconds(tenth), 750);
        // The average covers practised days only. The 30 s of 2 May are left out of both the sum
        // and the number of days, so the result is 360, not 750 / 3 = 250.
        QCOMPARE(clock.monthDailyAvgSeconds(tenth), (120 + 600) / 2);
        QCOMPARE(clock.monthDailyAvgSeconds(local(2025, 5, 8)), 120);
        // A month without practised days gives 0 and must not lead to a division by zero.
        QCOMPARE(clock.monthDailyAvgSeconds(local(2025, 6, 8)), 0);
        QCOMPARE(clock.monthSeconds(local(2025, 6, 8)), 0);
        // 7 s average of 10 s and 4 s is cut, not rounded: (61 + 62) / 2 = 61.
        QCOMPARE(PracticeClock({{"2025-05-01", 61}, {"2025-05-02", 62}})
                     .monthDailyAvgSeconds(local(2025, 5, 31)),
                 61);
    }

    // Seconds are cut, so 3599 shows 0:59. Hours are neither padded nor wrapped at a day, so 90000
    // shows 25:00, and negative input shows as zero.
    void formatHm_data()
    {
        QTest::addColumn<std::int64_t>("seconds");
        QTest::addColumn<QString>("text");
        const std::pair<std::int64_t, const char *> rows[] = {
            {0, "0:00"},       {59, "0:00"},         {60, "0:01"},     {3599, "0:59"},
            {3600, "1:00"},    {45000, "12:30"},     {90000, "25:00"}, {-5, "0:00"},
            {359999, "99:59"}, {3600000, "1000:00"},
        };
        // Each row is named after its seconds. The cast is needed because std::int64_t is plain
        // long on some platforms, which would not match %lld.
        for (const auto &[s, text] : rows)
            QTest::addRow("%lld", static_cast<long long>(s)) << s << QString(text);
    }
    void formatHm()
    {
        QFETCH(std::int64_t, seconds);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(PracticeClock::formatHm(seconds)), text);
    }
};

QTEST_APPLESS_MAIN(TestPracticeClock)
#include "test_practice_clock.moc"
