// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/preference_store.h"
#include "practice/practice_seconds_variant.h"
#include "practice/practice_store.h"
#include "stats/stats_page_state.h"

#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace taktora;
using State = StatsPageState::ExportState;

namespace {

// Runs StatsPageState over a real PracticeStore in a temporary folder, with the date fixed to 15
// June 2025. A test writes its log files, opens the page with a handed-over log, and checks it
// both before and after the store's results arrive. The current year comes from the handed-over
// log and is there at once, while the list of years and older years come from files and need
// settle() first. The timing chart and the export finish on their own, so the tests poll for them
// with QTRY macros. writeFile() closes its file on return, so the content is complete before a
// page reads it.
void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Runs queued results of the store to completion.
void settle(PracticeStore &store)
{
    // The order matters: waiting first makes sure the worker has posted its results, and
    // sendPostedEvents() then delivers them on this thread. The other way round, a result posted
    // after the delivery would stay in the queue.
    store.waitForPendingWork();
    QCoreApplication::sendPostedEvents();
}

} // namespace

// The page's state: which year it shows, where that year comes from, and the CSV export.
class TestStatsPageState : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The store keeps a pointer to these preferences, so they are declared before it and outlive
    // it.
    MemoryPreferenceStore m_prefs;
    std::unique_ptr<PracticeStore> m_store;
    std::unique_ptr<StatsPageState> m_state;

    // A page opened on 15 June 2025 over the given log folder and handed-over log.
    StatsPageState &open(const PracticeSecondsMap &handedOver)
    {
        // Assigning here destroys the page of an earlier open(), so a reference returned by that
        // call must not be used again.
        m_state = std::make_unique<StatsPageState>();
        // Date, store and log are all in place before start(), which begins the loading from them.
        m_state->setToday([] { return QDate(2025, 6, 15); });
        m_state->setStore(m_store.get());
        m_state->setSecondsByDay(wrapSecondsByDay(handedOver));
        m_state->start();
        return *m_state;
    }

    QString path(const QString &name) const { return m_dir->filePath(name); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The same id appears in the log file names that the tests write. It is set before the
        // store is built.
        m_prefs.setString(QStringLiteral("deviceId"), QStringLiteral("pc000001"));
        m_store = std::make_unique<PracticeStore>(m_dir->path(), &m_prefs);
    }

    void cleanup()
    {
        // Users go before what they use: the page points to the store, and the store works in the
        // folder.
        m_state.reset();
        m_store.reset();
        m_dir.reset();
    }

    void currentYearComesFromTheCopyAndOlderYearsFromFiles()
    {
        writeFile(path("practice_log_2025.pc000001.json"), R"({"2025-01-01":60})");
        writeFile(path("practice_log_2023.pc000001.json"),
                  R"({"2023-02-01":59,"2023-12-31":7320,"2023-07-04":600})");
        writeFile(path("notes.txt"), "2024");
        // Unsaved seconds of today are in the copy only; last year's days are not this year's.
        const PracticeSecondsMap handedOver{
            {"2024-12-31", 900}, {"2025-01-01", 60}, {"2025-06-15", 135}};
        StatsPageState &state = open(handedOver);

        QCOMPARE(state.year(), 2025);
        QCOMPARE(state.yearData(), (stats::DayEntries{{"2025-01-01", 60}, {"2025-06-15", 135}}));
        // 60 + 135 = 195 s is 3 min 15 s, and the text drops the seconds. The best day, 135 s,
        // shows as 0:02 in the same way.
        QCOMPARE(state.yearTotalText(), "0:03");
        QCOMPARE(state.activeDaysText(), "2");
        QCOMPARE(state.bestDayText(), "0:02");
        QCOMPARE(state.dailyMinutes().size(), 365);
        // The list starts with 1 January at index 0. 15 June 2025 is day 166, hence index 165, and
        // 135 / 60 = 2.25 minutes.
        QCOMPARE(state.dailyMinutes()[165], 2.25);
        QVERIFY(!state.canShowOlder() && !state.canShowNewer()); // the list is not there yet

        settle(*m_store);
        // Newest first, with the current year listed once. 2024 is absent although the handed-over
        // log has a day in it and notes.txt contains the number: older years come from the names
        // of log files.
        QCOMPARE(state.years(), (QList<int>{2025, 2023}));
        QVERIFY(state.canShowOlder() && !state.canShowNewer());

        state.showOlder();
        QCOMPARE(state.year(), 2025); // a file load finishes later
        settle(*m_store);
        QCOMPARE(state.year(), 2023);
        // 7320 + 600 = 7920 s is exactly 2:12, and the further 59 s would not reach the next
        // minute.
        QCOMPARE(state.yearTotalText(), "2:12");
        QCOMPARE(state.activeDaysText(), "2"); // 59 s is no practised day
        QCOMPARE(state.bestDayText(), "2:02");
        // 31 December is the last index of a 365-day year, and 7320 / 60 = 122.
        QCOMPARE(state.dailyMinutes()[364], 122.0);
        QVERIFY(!state.canShowOlder() && state.canShowNewer());

        state.showNewer();
        // No settle() is needed on the way back, since the current year does not come from a file.
        QCOMPARE(state.year(), 2025);
        QCOMPARE(state.yearTotalText(), "0:03");
    }

    void unreadableOrMissingYearShowsEmpty()
    {
        writeFile(path("practice_log_2022.pc000001.json"), "{not json");
        StatsPageState &state = open({{"2025-03-03", 3600}});
        settle(*m_store);
        // The year is listed on the strength of its file name. That the content cannot be parsed
        // shows up later, when the year is loaded as empty.
        QCOMPARE(state.years(), (QList<int>{2025, 2022}));
        state.showOlder();
        settle(*m_store);
        QCOMPARE(state.year(), 2022);
        QCOMPARE(state.yearData(), stats::DayEntries{});
        QCOMPARE(state.yearTotalText(), "0:00");
        QCOMPARE(state.activeDaysText(), "0");
        // An empty year still has one entry per day, so the chart keeps its full width.
        QCOMPARE(state.dailyMinutes().size(), 365);
    }

    void noFilesLeavesOnlyTheCurrentYear()
    {
        StatsPageState &state = open({});
        settle(*m_store);
        QCOMPARE(state.years(), QList<int>{2025});
        QVERIFY(!state.canShowOlder() && !state.canShowNewer());
        QCOMPARE(state.yearTotalText(), "0:00");
    }

    void loadsFinishingAfterCloseChangeNothing()
    {
        writeFile(path("practice_log_2024.pc000001.json"), R"({"2024-05-05":7200})");
        StatsPageState &state = open({{"2025-06-01", 120}});
        settle(*m_store);
        state.showOlder();
        // The load of 2024 has been asked for but not delivered, so closing has to make the page
        // ignore its result.
        state.close();
        // The spies start after close(), so they count just what late results would cause.
        QSignalSpy figures(&state, &StatsPageState::figuresChanged);
        QSignalSpy year(&state, &StatsPageState::yearChanged);
        settle(*m_store);
        QCOMPARE(state.year(), 2025);
        QCOMPARE(state.yearTotalText(), "0:02");
        QCOMPARE(figures.count(), 0);
        QCOMPARE(year.count(), 0);

        // A page torn down before its loads finish: the results are dropped without harm.
        open({});
        // This page has not received any results yet. The store outlives it and finishes the work
        // without a receiver.
        m_state.reset();
        settle(*m_store);
    }

    void theYearAskedForLastWins()
    {
        writeFile(path("practice_log_2023.pc000001.json"), R"({"2023-01-01":600})");
        writeFile(path("practice_log_2021.pc000001.json"), R"({"2021-01-01":900})");
        StatsPageState &state = open({{"2025-01-01", 60}});
        settle(*m_store);
        state.showOlder();
        settle(*m_store);
        QCOMPARE(state.year(), 2023);
        state.showOlder(); // 2021 is still loading when the user goes back to 2025
        // The step is taken from the year shown, still 2023, and not from the pending 2021, so
        // newer means 2025. The late result for 2021 must then not replace it.
        state.showNewer();
        settle(*m_store);
        QCOMPARE(state.year(), 2025);
        QCOMPARE(state.yearTotalText(), "0:01");
    }

    // The timing chart is read with the year; the last year asked for is the one it shows.
    void timingChartFollowsTheYearAskedForLast()
    {
        writeFile(path("practice_log_2023.pc000001.json"), R"({"2023-01-01":600})");
        writeFile(path("practice_log_2021.pc000001.json"), R"({"2021-01-01":900})");
        // Builds a log with one session. The date fills %1 first and contains no percent sign, so
        // the second arg() finds %2 untouched.
        const auto session = [](const char *date, int spread) {
            return QStringLiteral(R"([{"date":"%1","bpm":100,"subdivision":"quarter","hits":20,)"
                                  R"("meanMs":0,"spreadMs":%2}])")
                .arg(QLatin1String(date))
                .arg(spread)
                .toUtf8();
        };
        writeFile(path("timing_log_2025.pc000001.json"), session("2025-03-01", 12));
        writeFile(path("timing_log_2021.pc000001.json"), session("2021-03-01", 30));
        StatsPageState &state = open({{"2025-01-01", 60}});
        TimingSpreadView &timing = *state.timing();
        using Status = TimingSpreadView::Status;
        QCOMPARE(timing.status(), Status::Loading);
        QTRY_COMPARE(timing.status(), Status::Shown);
        const auto days2025 = timing.spreadDays();
        QCOMPARE(days2025.size(), std::size_t(1));
        // 100 BPM belongs to the second tempo range, index 1. With a single session that day the
        // spread is its own value, 12 ms.
        QCOMPARE(days2025.front().spreadMs[1], std::optional(12.0));

        settle(*m_store);
        state.showOlder();
        QTRY_COMPARE(timing.status(), Status::Empty); // 2023 has no timing log
        // The chart's result and the year's figures arrive separately. The year has to be 2023
        // before the next showOlder(), or that step would start from the wrong place.
        settle(*m_store);
        QCOMPARE(state.year(), 2023);

        // The spy starts with the chart empty, so the one change it may count is the return to
        // 2025.
        QSignalSpy changed(&timing, &TimingSpreadView::daysChanged);
        state.showOlder(); // 2021 is still being read when the user goes back to 2025
        state.showNewer();
        QTRY_COMPARE(timing.status(), Status::Shown);
        QCOMPARE(timing.spreadDays(), days2025);
        // One worker reads in order, so 2021's result came first and was dropped.
        QCOMPARE(changed.count(), 1);
    }

    void wrongHandOverReadsAsEmptyLog()
    {
        m_state = std::make_unique<StatsPageState>();
        m_state->setStore(m_store.get());
        // A string in place of the map must read back as an empty log rather than fail. start() is
        // not called, so no loading is involved.
        m_state->setSecondsByDay(QVariant(QStringLiteral("2025-01-01")));
        QVERIFY(m_state->secondsByDay().value<PracticeSecondsMap>().empty());
    }

    void exportWritesTheWholeHistory()
    {
        // December stands before February here, while the export has to come out in date order.
        writeFile(path("practice_log_2024.pc000001.json"), R"({"2024-12-31":600,"2024-02-29":90})");
        writeFile(path("practice_log_2025.pc000001.json"), R"({"2025-01-02":30,"2025-01-01":120})");
        // Memory wins for its days (2025-01-01 counted on), adds unsaved ones, drops non-dates.
        StatsPageState &state =
            open({{"2025-01-01", 185}, {"2025-06-15", 45}, {"notes", 5}, {"2024-12-31", 600}});
        const QString out = path("history.csv");
        QSignalSpy done(&state, &StatsPageState::exportStateChanged);
        state.exportCsv(QUrl::fromLocalFile(out));
        // The export runs in the background, so the state is already Exporting when the call
        // returns and is polled from then on.
        QCOMPARE(state.exportState(), State::Exporting);
        QTRY_COMPARE_WITH_TIMEOUT(state.exportState(), State::Done, 30000);

        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Minutes are seconds / 60 with two decimals: 185 / 60 gives 3.08, where the file's 120 s
        // would have given 2.00. 2024-12-31 is in both sources and appears once.
        QCOMPARE(file.readAll(), QByteArray("date,seconds,minutes\r\n"
                                            "2024-02-29,90,1.50\r\n"
                                            "2024-12-31,600,10.00\r\n"
                                            "2025-01-01,185,3.08\r\n"
                                            "2025-01-02,30,0.50\r\n"
                                            "2025-06-15,45,0.75\r\n"));
    }

    void exportFailureIsReported_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("folder missing") << "missing/history.csv";
        // The empty text is a marker that makes the test below use a web address in place of a
        // path in the folder.
        QTest::newRow("not a local file") << "";
    }

    void exportFailureIsReported()
    {
        QFETCH(QString, target);
        StatsPageState &state = open({{"2025-01-01", 60}});
        state.exportCsv(target.isEmpty() ? QUrl("https://example.org/x.csv")
                                         : QUrl::fromLocalFile(path(target)));
        // Both kinds of failure end in the same state, and a missing folder is not created for the
        // export.
        QTRY_COMPARE_WITH_TIMEOUT(state.exportState(), State::Failed, 30000);
    }
};

QTEST_GUILESS_MAIN(TestStatsPageState)
#include "test_stats_page_state.moc"
