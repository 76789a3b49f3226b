// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/year_summary.h"

#include <QTest>

using namespace taktora::stats;

// Both types serve as data columns below. The QList<int> columns need no declaration, since Qt
// registers its own lists of known types.
Q_DECLARE_METATYPE(taktora::stats::DayEntries)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Copies the years in their order into the type of the expected column, so that QCOMPARE gets two
// equal types.
QList<int> toList(const std::vector<int> &years)
{
    return QList<int>(years.begin(), years.end());
}

} // namespace

// The year's figures and the choice of years.
class TestYearSummary : public QObject
{
    Q_OBJECT
private slots:
    void figures_data()
    {
        QTest::addColumn<DayEntries>("entries");
        QTest::addColumn<long long>("total");
        QTest::addColumn<int>("activeDays");
        QTest::addColumn<long long>("best");
        // The LL suffixes matter: QTest checks each value against its column's type, and a plain 0
        // would be an int in a long long column.
        QTest::newRow("empty") << DayEntries{} << 0LL << 0 << 0LL;
        // A day needs 60 seconds to count as practised, but shorter ones still enter the total and
        // the best day.
        QTest::newRow("59 s counts for total and best, not as a practised day")
            << DayEntries{{"2025-01-01", 59}} << 59LL << 0 << 59LL;
        QTest::newRow("60 s is a practised day")
            << DayEntries{{"2025-01-01", 60}} << 60LL << 1 << 60LL;
        // 7320 + 59 + 600 = 7979. The 59 seconds are in the total but not among the two practised
        // days.
        QTest::newRow("several days")
            << DayEntries{{"2025-03-02", 7320}, {"2025-01-01", 59}, {"2025-02-01", 600}} << 7979LL
            << 2 << 7320LL;
        // The -500 is treated as 0, not subtracted: the total is 120 rather than -380.
        QTest::newRow("negative entry counts as nothing")
            << DayEntries{{"2025-01-01", -500}, {"2025-01-02", 120}} << 120LL << 1 << 120LL;
    }

    void figures()
    {
        QFETCH(DayEntries, entries);
        QFETCH(long long, total);
        QFETCH(int, activeDays);
        QFETCH(long long, best);
        // The inner parentheses keep the macro from splitting its arguments at the commas between
        // the braces.
        QCOMPARE(summarize(entries), (YearSummary{total, activeDays, best}));
    }

    void dailyMinutesPlacesEachDateOfTheYear()
    {
        // Values are seconds and the results minutes. Only three entries are real dates of 2024:
        // 30 s at position 0, 90 s at 59 and 600 s at 365.
        const DayEntries entries{{"2024-12-31", 600}, {"2024-02-29", 90}, {"2023-01-01", 60},
                                 {"notes", 60},       {"2024-01-01", 30}, {"2024-02-30", 60}};
        const std::vector<double> minutes = dailyMinutes(entries, 2024);
        QCOMPARE(minutes.size(), std::size_t(366));
        QCOMPARE(minutes[0], 0.5); // not rounded
        QCOMPARE(minutes[59], 1.5);
        QCOMPARE(minutes[365], 10.0);
        // The sum covers the days not checked one by one: 0.5 + 1.5 + 10 = 12. A skipped entry of
        // 60 s landing anywhere would make it 13.
        double sum = 0;
        for (double m : minutes)
            sum += m;
        QCOMPARE(sum, 12.0); // other years, non-dates and impossible dates are skipped
    }

    void entriesOfYearKeepOrderAndPrefix()
    {
        // The last two keys begin with the right digits but have no hyphen directly after them, so
        // comparing four characters would wrongly accept them. The dates are unsorted to show that
        // the input order is kept.
        const DayEntries memory{{"2025-03-01", 30},
                                {"2024-12-31", 40},
                                {"2025-01-02", 50},
                                {"20250-01-01", 60},
                                {"2025", 70}};
        QCOMPARE(entriesOfYear(memory, 2025), (DayEntries{{"2025-03-01", 30}, {"2025-01-02", 50}}));
        QCOMPARE(entriesOfYear(memory, 2023), DayEntries{});
    }

    void yearList_data()
    {
        QTest::addColumn<std::vector<int>>("withFiles");
        QTest::addColumn<QList<int>>("years");
        QTest::addColumn<QList<int>>("older"); // per year in `years`, 0 = disabled
        QTest::addColumn<QList<int>>("newer");
        QTest::newRow("files for 2023 and 2025")
            << std::vector<int>{2025, 2023} << QList<int>{2025, 2023} << QList<int>{2023, 0}
            << QList<int>{0, 2025};
        // The current year is offered even without a file, and as the only year it has no
        // neighbour on either side.
        QTest::newRow("no files, or listing failed")
            << std::vector<int>{} << QList<int>{2025} << QList<int>{0} << QList<int>{0};
        // The current year is added and the whole list sorted from newest to oldest. Neighbours
        // skip missing years: 2021 comes directly below 2024.
        QTest::newRow("current year has no file yet")
            << std::vector<int>{2021, 2024} << QList<int>{2025, 2024, 2021}
            << QList<int>{2024, 2021, 0} << QList<int>{0, 2025, 2024};
        // A later year stays selectable above the current one, and 2025 appears once although it
        // has a file too.
        QTest::newRow("a file of a later year")
            << std::vector<int>{2026, 2025} << QList<int>{2026, 2025} << QList<int>{2025, 0}
            << QList<int>{0, 2026};
    }

    void yearList()
    {
        QFETCH(std::vector<int>, withFiles);
        QFETCH(QList<int>, years);
        QFETCH(QList<int>, older);
        QFETCH(QList<int>, newer);
        // 2025 stands in for the current year in all rows, so the result doesn't depend on the
        // real date.
        const std::vector<int> list = selectableYears(withFiles, 2025);
        QCOMPARE(toList(list), years);
        // The three expected lists are read in parallel and must be equally long. Years are
        // positive, so 0 can stand for no neighbour.
        for (qsizetype i = 0; i < years.size(); ++i) {
            QCOMPARE(olderYear(list, years[i]).value_or(0), older[i]);
            QCOMPARE(newerYear(list, years[i]).value_or(0), newer[i]);
        }
        QVERIFY(!olderYear({}, 2025) && !newerYear({}, 2025)); // before the list arrives
    }
};

QTEST_APPLESS_MAIN(TestYearSummary)
#include "test_year_summary.moc"
