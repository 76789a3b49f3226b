// SPDX-License-Identifier: GPL-3.0-or-later
// Practice-time tracking on the main screen, driven by a manual clock: the idle question and its
// rollback, the half-hour bounce, the hourly celebration and the statistics panel.
#include "home/home_page_state.h"
#include "home_harness.h"
#include "platform/platform_services.h"
#include "shell/localizer.h"

#include <QSignalSpy>
#include <QTest>
#include <ctime>
#include <set>

using namespace taktora;
using namespace taktora::test;
using Kind = FakePlayer::Request::Kind;

namespace {

constexpr std::int64_t minute = 60'000;
constexpr std::int64_t hour = 60 * minute;

struct Harness : HomeHarness
{
    explicit Harness(PracticeSecondsMap stored = {}) : HomeHarness({}, std::move(stored)) {}

    std::int64_t session() const { return state->tracker()->clock()->sessionSeconds(); }
    std::int64_t day(const char *key) const
    {
        return state->tracker()->clock()->secondsByDay().value(key);
    }
};

// What happened during a run, keyed by session seconds at the moment it happened.
struct Recorder
{
    std::vector<std::int64_t> bounces;
    std::vector<std::int64_t> celebrations;
    int questions = 0;

    explicit Recorder(Harness &h)
    {
        PracticeTracker *s = h.state->tracker();
        QObject::connect(s, &PracticeTracker::chipBounceChanged, s, [this, &h, s] {
            if (s->chipBouncing() && (bounces.empty() || bounces.back() != h.session()))
                bounces.push_back(h.session());
        });
        QObject::connect(s, &PracticeTracker::celebrationCountChanged, s,
                         [this, &h] { celebrations.push_back(h.session()); });
        QObject::connect(s, &PracticeTracker::askingStillThereChanged, s, [this, s] {
            if (s->askingStillThere())
                ++questions;
        });
    }
};

QStringList bodies(int hours)
{
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    return {l10n.congratsBody(hours),  l10n.congratsBody2(hours), l10n.congratsBody3(hours),
            l10n.congratsBody4(hours), l10n.congratsBody5(hours), l10n.congratsBody6(hours)};
}

} // namespace

class TestHomeTracking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Day boundaries are local; the manual clock starts at 2026-01-01 00:00 UTC.
        qputenv("TZ", "UTC");
        tzset();
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{"en"}; });
    }

    void playingForTwoHoursCelebratesEachHour()
    {
        Harness h;
        Recorder r(h);
        h.state->transport()->togglePlay();
        h.time->advance(5000); // past the count-in: the loop queued behind it is sounding
        const auto startsBefore = h.player->count(Kind::start) + h.player->count(Kind::next);
        const auto stopsBefore = h.player->count(Kind::stop);
        QCOMPARE(startsBefore, 1);
        h.time->advance(2 * hour - 5000);

        QCOMPARE(r.questions, 0);
        QCOMPARE(h.session(), 7200);
        QCOMPARE(r.bounces, (std::vector<std::int64_t>{1800, 3600, 5400, 7200}));
        QCOMPARE(r.celebrations, (std::vector<std::int64_t>{3600, 7200}));
        QCOMPARE(h.state->tracker()->celebrationCount(), 2);

        // The cheer plays over the metronome: its voice is neither stopped nor started again.
        QCOMPARE(h.player->count(Kind::effect), 2);
        QCOMPARE(h.player->count(Kind::stop), stopsBefore);
        QCOMPARE(h.player->count(Kind::start) + h.player->count(Kind::next), startsBefore);
        QVERIFY(h.player->last(Kind::effect)->wavBytes > 44);
        QVERIFY(h.state->transport()->isPlaying());

        // The congratulation follows the cheer after 600 ms, with the two-hour texts.
        QVERIFY(
            bodies(1).contains(h.state->tracker()->congratsBody())); // the first hour's, left open
        h.time->advance(600);
        QVERIFY(h.state->tracker()->congratsOpen());
        QVERIFY(bodies(2).contains(h.state->tracker()->congratsBody()));
        QVERIFY(h.state->tracker()->congratsTitle().endsWith(QStringLiteral(" \U0001F389")));
        h.state->tracker()->closeCongrats();
        QVERIFY(!h.state->tracker()->congratsOpen());

        // The log is asked to be saved about once a minute.
        h.log->saves.clear();
        h.time->advance(10 * minute);
        QVERIFY(h.log->saves.size() >= 9 && h.log->saves.size() <= 11);
    }

    void bounceEndsAfterFiveSeconds()
    {
        Harness h;
        h.state->tracker()->startChipBounce();
        QCOMPARE(h.state->tracker()->chipScale(), 1.12);
        h.time->setExtraMicros(500); // a quarter period: 112.5 ms
        h.time->advance(112);
        h.state->tracker()->onBounceFrame();
        QCOMPARE(h.state->tracker()->chipIconLift(), 3.5);
        QVERIFY(qAbs(h.state->tracker()->chipTextLift()) < 1e-9);
        QVERIFY(qAbs(h.state->tracker()->chipScale() - 1.17) < 1e-9);
        // A second mark restarts the five seconds.
        h.time->advance(3000);
        h.state->tracker()->startChipBounce();
        h.time->advance(4000);
        QVERIFY(h.state->tracker()->chipBouncing());
        h.time->advance(1000);
        QVERIFY(!h.state->tracker()->chipBouncing());
        QCOMPARE(h.state->tracker()->chipScale(), 1.0);
        QCOMPARE(h.state->tracker()->chipIconLift(), 0.0);
    }

    void idleQuestion_data()
    {
        QTest::addColumn<bool>("stay");
        QTest::newRow("unanswered") << false;
        QTest::newRow("still here") << true;
    }
    void idleQuestion()
    {
        QFETCH(bool, stay);
        Harness h;
        Recorder r(h);
        // Activity at start-up only: the question comes at the first tick an hour later.
        h.time->advance(hour - 15'000);
        QVERIFY(!h.state->tracker()->askingStillThere());
        h.time->advance(15'000);
        QVERIFY(h.state->tracker()->askingStillThere());
        QCOMPARE(h.session(), 3600);

        h.log->saves.clear();
        if (stay) {
            h.time->advance(90'000);
            h.state->tracker()->answerStillThere(true);
            QVERIFY(!h.state->tracker()->askingStillThere());
            QCOMPARE(h.session(), 3690);
            h.time->advance(minute);
            QCOMPARE(h.session(), 3750);
            // The time-out of the answered question never fires.
            h.time->advance(5 * minute);
            QCOMPARE(h.session(), 4050);
        } else {
            h.time->advance(300'000 - 1);
            QVERIFY(h.state->tracker()->askingStillThere());
            h.time->advance(1);
            QVERIFY(!h.state->tracker()->askingStillThere());
            QCOMPARE(h.session(), 0);
            QCOMPARE(h.day("2026-01-01"), 0);
            QCOMPARE(h.state->tracker()->sessionTime(), QStringLiteral("0:00"));
            h.time->advance(1000);
            QVERIFY(!h.log->saves.empty());
            QCOMPARE(h.log->saves.back().value("2026-01-01"), 0);
            // Counting stays paused, without further questions, until the next activity.
            h.time->advance(2 * hour);
            QCOMPARE(h.session(), 0);
            h.state->transport()->pointerActivity();
            h.time->advance(minute);
            QCOMPARE(h.session(), 60);
        }
        QCOMPARE(r.questions, 1);
    }

    // Closing the window while the question waits counts as away: the idle hour is taken back
    // before the log is written at once.
    void closingWhileAskedRollsBackBeforeSaving()
    {
        Harness h;
        h.state->transport()->spacePressed();
        h.time->advance(20 * minute);
        h.state->transport()->spacePressed();
        QCOMPARE(h.day("2026-01-01"), 1200);
        h.time->advance(hour);
        QVERIFY(h.state->tracker()->askingStillThere());
        QVERIFY(h.day("2026-01-01") > 1200);

        h.state->onWindowClose();
        QVERIFY(!h.state->tracker()->askingStillThere());
        QCOMPARE(h.log->waitedSaves.size(), std::size_t(1));
        QCOMPARE(h.log->waitedSaves.back().value("2026-01-01"), 1200);
        QCOMPARE(h.session(), 1200);
    }

    // Idleness is measured on the monotonic clock: setting the wall clock changes neither when
    // the question comes nor how much it takes back; day keys follow the wall clock.
    void wallClockChangesDoNotMoveIdleness_data()
    {
        QTest::addColumn<std::int64_t>("shiftMs");
        QTest::newRow("set back two hours") << -2 * hour;
        QTest::newRow("set forward two hours") << 2 * hour;
        QTest::newRow("set back a day") << -24 * hour;
    }
    void wallClockChangesDoNotMoveIdleness()
    {
        QFETCH(std::int64_t, shiftMs);
        Harness h;
        Recorder r(h);
        h.time->advance(10 * hour); // paused by the first question; resume at 10:00
        h.state->transport()->pointerActivity();
        h.time->advance(20 * minute);
        h.state->transport()->pointerActivity();
        const std::int64_t practised = h.session();
        QCOMPARE(practised, 1200);
        const int questionsBefore = r.questions;

        h.time->shiftWallClock(shiftMs * 1000);
        h.time->advance(hour - 15'000);
        QVERIFY(!h.state->tracker()->askingStillThere());
        QCOMPARE(r.questions, questionsBefore);
        h.time->advance(15'000);
        QVERIFY(h.state->tracker()->askingStillThere());
        h.time->advance(5 * minute);
        QVERIFY(!h.state->tracker()->askingStillThere());
        // Everything counted while nobody was there is gone again, from whichever days it went to.
        QCOMPARE(h.session(), practised);
        std::int64_t total = 0;
        for (const auto &[key, seconds] : h.state->tracker()->clock()->secondsByDay())
            total += seconds;
        QCOMPARE(total, practised);
    }

    void rollbackAcrossMidnightReachesYesterday()
    {
        Harness h;
        // Paused by the first hour's question; play from 22:00 to 23:10.
        h.time->advance(22 * hour);
        QCOMPARE(h.session(), 0);
        h.state->transport()->spacePressed();
        h.time->advance(70 * minute);
        h.state->transport()->spacePressed();
        QVERIFY(!h.state->transport()->isPlaying());
        QCOMPARE(h.day("2026-01-01"), 4200);

        // Idle across midnight: asked at 00:10, rolled back at 00:15.
        h.time->advance(60 * minute);
        QVERIFY(h.state->tracker()->askingStillThere());
        QCOMPARE(h.day("2026-01-02"), 615); // ticks 00:00:00 … 00:10:00
        h.time->advance(5 * minute);
        QVERIFY(!h.state->tracker()->askingStillThere());
        QCOMPARE(h.day("2026-01-01"), 4200);
        QCOMPARE(h.day("2026-01-02"), 0);
        QCOMPARE(h.session(), 4200);
    }

    void rolledBackSessionCelebratesAgain()
    {
        Harness h;
        Recorder r(h);
        h.time->advance(10 * minute);
        h.state->transport()->pointerActivity();
        h.time->advance(60 * minute);
        QCOMPARE(r.celebrations, (std::vector<std::int64_t>{3600}));
        h.time->advance(5 * minute); // the question at 70 min, unanswered until 75 min
        QCOMPARE(h.session(), 600);
        h.state->transport()->pointerActivity();
        h.time->advance(50 * minute);
        QCOMPARE(r.bounces, (std::vector<std::int64_t>{1800, 3600, 1800, 3600}));
        QCOMPARE(r.celebrations, (std::vector<std::int64_t>{3600, 3600}));
        h.time->advance(600);
        QVERIFY(bodies(1).contains(h.state->tracker()->congratsBody()));
    }

    void pluralForms_data()
    {
        QTest::addColumn<int>("hours");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one hour") << 1
                                  << QStringList{
                                         "A full hour of practice this session — keep it up!",
                                         "How are the fingers? A whole hour in — you mean "
                                         "business!",
                                         "The strings are smoking — one hour down!",
                                         "Somewhere a band just got nervous. One full hour!",
                                         "Muscle memory quietly leveled up. One solid hour!",
                                         "Pros are just people who made one hour a habit."};
        QTest::newRow("two hours")
            << 2
            << QStringList{"2 hours of practice this session — unstoppable!",
                           "How are the fingers? 2 hours in — you mean business!",
                           "The strings are smoking — 2 hours down!",
                           "Somewhere a band just got nervous. 2 hours!",
                           "Muscle memory quietly leveled up. 2 solid hours!",
                           "Pros are just people who made 2 hours a habit."};
    }
    void pluralForms()
    {
        QFETCH(int, hours);
        QFETCH(QStringList, expected);
        QCOMPARE(bodies(hours), expected);
        // Every celebration shows one of them, never the same body twice in a row.
        Harness h;
        QString previous;
        std::set<int> seen;
        for (int i = 0; i < 60; ++i) {
            h.state->tracker()->celebrateHour(hours);
            h.time->advance(600);
            const QString body = h.state->tracker()->congratsBody();
            QVERIFY(expected.contains(body));
            QVERIFY(body != previous);
            QCOMPARE(body, expected.at(h.state->tracker()->lastCongratsIndex()));
            seen.insert(h.state->tracker()->lastCongratsIndex());
            previous = body;
        }
        QVERIFY(seen.size() > 1);
    }

    // Another computer's practice joins today's time and the streak, is read again every
    // minute and on opening the statistics, and is never counted as this computer's own.
    void otherComputersCount()
    {
        PracticeSecondsMap stored;
        stored.set("2025-12-31", 3600);
        stored.set("2026-01-01", 59);
        Harness h(stored);
        QCOMPARE(h.log->elsewhereReads.size(), std::size_t(1));
        QCOMPARE(h.log->elsewhereReads.back(), (std::vector<int>{2025, 2026}));
        h.log->elsewhere.set("2026-01-01", 60);
        h.state->tracker()->openStatsDetails();
        QCOMPARE(h.state->tracker()->todayTime(), "0:01");
        const QVariantList rows = h.state->tracker()->statsRows();
        QCOMPARE(rows.at(5).toMap().value("value").toString(), "2 days");

        h.log->elsewhere.set("2026-01-01", 3600);
        h.time->advance(minute);
        QCOMPARE(h.log->elsewhereReads.size(), std::size_t(3));
        QCOMPARE(h.state->tracker()->todayTime(), "1:01"); // 59 + 60 counted here + 3600
        QCOMPARE(h.day("2026-01-01"), 119);
        h.state->flushSave();
        QVERIFY(!h.log->saves.empty());
        QCOMPARE(h.log->saves.back().value("2026-01-01"), 119);
    }

    void statsPanelRows()
    {
        // Today has 59 s: shown as 0:00 and not a practised day, so the streak ends yesterday.
        PracticeSecondsMap stored;
        stored.set("2025-12-30", 1800);
        stored.set("2025-12-31", 3600);
        stored.set("2026-01-01", 59);
        Harness h(stored);
        const QVariantList rows = h.state->tracker()->statsRows();
        QCOMPARE(rows.size(), 6);
        const QStringList labels{"This session", "Today",         "This week",
                                 "This month",   "Daily average", "Streak"};
        const QStringList values{"0:00", "0:00", "1:30", "0:00", "0:00", "2 days"};
        for (int i = 0; i < rows.size(); ++i) {
            const QVariantMap row = rows.at(i).toMap();
            QCOMPARE(row.value("label").toString(), labels.at(i));
            QCOMPARE(row.value("value").toString(), values.at(i));
            QCOMPARE(row.value("emphasised").toBool(), i == 0);
        }

        // "Details" closes the panel and asks for the page with a copy of the log.
        QSignalSpy pageRequests(h.state->tracker(), &PracticeTracker::statsPageRequested);
        h.state->tracker()->toggleStatsPanel();
        QVERIFY(h.state->tracker()->statsPanelOpen());
        h.state->tracker()->openStatsDetails();
        QVERIFY(!h.state->tracker()->statsPanelOpen());
        QCOMPARE(pageRequests.count(), 1);
        const auto copy = h.state->tracker()->statsSnapshot().value<PracticeSecondsMap>();
        QCOMPARE(copy.value("2025-12-31"), 3600);
    }
};

QTEST_GUILESS_MAIN(TestHomeTracking)
#include "test_home_tracking.moc"
