// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/year_chart.h"
#include "stats/year_summary.h"

#include <QTest>

using namespace taktora::stats;

namespace {

// Makes one value per day of the year, all zero except the day at the zero-based index. A negative
// index leaves the whole year empty. The index isn't checked against the end, so it must stay
// below daysInYear(year): 364 is the last in a common year.
std::vector<double> yearWithBestDay(int year, int index, double minutes)
{
    std::vector<double> days(static_cast<std::size_t>(daysInYear(year)), 0.0);
    if (index >= 0)
        days[static_cast<std::size_t>(index)] = minutes;
    return days;
}

// Keeps the order of the grid lines, which runs from zero up to the top of the scale.
QStringList gridLabels(const ChartLayout &layout)
{
    QStringList labels;
    for (const GridLine &line : layout.gridLines)
        labels << QString::fromStdString(line.label);
    return labels;
}

} // namespace

// Needed for the column of daily minutes in scaleAndGrid_data(), and placed at global scope as the
// macro requires.
Q_DECLARE_METATYPE(std::vector<double>)

// The chart's arithmetic: scale, grid, positions of days and months.
class TestYearChart : public QObject
{
    Q_OBJECT
private slots:
    void scaleAndGrid_data()
    {
        QTest::addColumn<std::vector<double>>("minutes");
        QTest::addColumn<double>("top");
        QTest::addColumn<QStringList>("labels");
        // A year without practice is still drawn, with the smallest scale. Only a missing list of
        // days prevents drawing, as tooSmallOrEmptyDrawsNothing() shows.
        QTest::newRow("empty year")
            << yearWithBestDay(2025, -1, 0) << 30.0 << QStringList{"0m", "15m", "30m"};
        // The top is the best day plus 15 percent: 60 gives 69. Half of that is 34.5, shown as
        // 35m.
        QTest::newRow("60-minute best day, 34.5 rounds up")
            << yearWithBestDay(2025, 100, 60) << 69.0 << QStringList{"0m", "35m", "69m"};
        // 20 minutes with headroom would be 23, below the floor of 30.
        QTest::newRow("small day keeps the 30-minute floor")
            << yearWithBestDay(2025, 3, 20) << 30.0 << QStringList{"0m", "15m", "30m"};
        // 27 × 1.15 = 31.05. The scale keeps the fraction and only the labels are rounded: 31.05
        // to 31m and its half, 15.525, to 16m.
        QTest::newRow("27 minutes lifts the top above 30")
            << yearWithBestDay(2025, 3, 27) << 31.05 << QStringList{"0m", "16m", "31m"};
        QTest::newRow("long day") << yearWithBestDay(2025, 364, 200) << 230.0
                                  << QStringList{"0m", "115m", "230m"};
    }

    void scaleAndGrid()
    {
        QFETCH(std::vector<double>, minutes);
        QFETCH(double, top);
        QFETCH(QStringList, labels);
        // The margins take 38 of the width and 26 of the height, so the plot measures 600 by 200.
        const ChartLayout layout = layoutChart(638, 226, minutes, 2025);
        QVERIFY(layout.drawable);
        QCOMPARE(layout.scaleTop, top);
        QCOMPARE(gridLabels(layout), labels);
        // Lines at 0, half and top: from the baseline (6 + h) up to y = 6.
        QCOMPARE(layout.gridLines[0].y, 6.0 + 200.0);
        QCOMPARE(layout.gridLines[1].y, 6.0 + 100.0);
        QCOMPARE(layout.gridLines[2].y, 6.0);
    }

    void valuesAboveTheScaleStayAtTheTop()
    {
        std::vector<double> minutes = yearWithBestDay(2025, 10, 60);
        minutes[11] = -5; // cannot come from the log, but must not draw below the baseline
        const ChartLayout layout = layoutChart(638, 226, minutes, 2025);
        // The best day reaches 60/69 of the height, about 173.9 of 200, which puts it near y =
        // 32.1.
        QCOMPARE(layout.curve[10].y, 6.0 + (1 - 60.0 / 69.0) * 200.0);
        // The negative day lands on the baseline, 6 + 200, just like the day without practice
        // after it.
        QCOMPARE(layout.curve[11].y, 206.0);
        QCOMPARE(layout.curve[12].y, 206.0);
    }

    // Positions count from 0, and -1 in a row means that no position is expected.
    void dayPositions_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("index");
        QTest::newRow("1 January") << 2025 << "2025-01-01" << 0;
        // 31 days of January and 28 of February come before it, hence 59. In a common year the
        // same position belongs to 1 March.
        QTest::newRow("leap 29 February") << 2024 << "2024-02-29" << 59;
        QTest::newRow("leap 1 March") << 2024 << "2024-03-01" << 60;
        QTest::newRow("common 1 March") << 2025 << "2025-03-01" << 59;
        QTest::newRow("leap 31 December") << 2024 << "2024-12-31" << 365;
        QTest::newRow("common 31 December") << 2025 << "2025-12-31" << 364;
        // Years divisible by 100 are leap years only if 400 divides them too, which separates 2000
        // from 1900.
        QTest::newRow("2000 is leap") << 2000 << "2000-12-31" << 365;
        QTest::newRow("1900 is not") << 1900 << "1900-12-31" << 364;
        // From here on the keys have no position: dates that don't exist, a date of another year
        // and text that isn't exactly a padded year, month and day.
        QTest::newRow("29 February of a common year") << 2025 << "2025-02-29" << -1;
        QTest::newRow("other year") << 2025 << "2024-05-05" << -1;
        QTest::newRow("month 13") << 2025 << "2025-13-01" << -1;
        QTest::newRow("day 0") << 2025 << "2025-01-00" << -1;
        QTest::newRow("not padded") << 2025 << "2025-1-01" << -1;
        QTest::newRow("trailing text") << 2025 << "2025-01-01x" << -1;
        QTest::newRow("letters") << 2025 << "2025-0a-01" << -1;
        QTest::newRow("empty") << 2025 << "" << -1;
    }

    void dayPositions()
    {
        QFETCH(int, year);
        QFETCH(QString, key);
        QFETCH(int, index);
        // Replacing an absent result by -1 can't hide a real one, as positions start at 0.
        QCOMPARE(dayIndexInYear(key.toStdString(), year).value_or(-1), index);
    }

    void curveSpansThePlotAndMonthsFollowTheCalendar_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("marchStart");
        QTest::addColumn<int>("decemberStart");
        QTest::addColumn<int>("februaryDays");
        // March starts after 31 + 28 = 59 days and December 31 days before the end, at 365 - 31 =
        // 334. A leap year moves both by one.
        QTest::newRow("common") << 2025 << 59 << 334 << 28;
        QTest::newRow("leap") << 2024 << 60 << 335 << 29;
    }

    void curveSpansThePlotAndMonthsFollowTheCalendar()
    {
        QFETCH(int, year);
        QFETCH(int, marchStart);
        QFETCH(int, decemberStart);
        QFETCH(int, februaryDays);
        const int n = daysInYear(year);
        const double w = 600, h = 200;
        // The margins are added so that the plot is exactly w by h. An empty year keeps the whole
        // curve on the baseline.
        const ChartLayout layout = layoutChart(w + 38, h + 26, yearWithBestDay(year, -1, 0), year);
        QCOMPARE(int(layout.curve.size()), n);
        QCOMPARE(layout.curve.front().x, 34.0);
        QCOMPARE(layout.curve.back().x, 34.0 + w); // 31 December is the last position
        QCOMPARE(layout.curve.back().y, 6.0 + h);
        QCOMPARE(int(layout.months.size()), 12);
        QCOMPARE(layout.months[0].x, 34.0);
        // Two divisors are in play. Positions divide the width by n - 1, because the first and
        // last day sit on the edges; half a month's length divides it by n. For January 2025 the
        // half is 31 × 600 / 365 / 2, about 25.5, so the label is centred near 59.5.
        QCOMPARE(layout.months[0].labelCenterX, 34.0 + 31 * w / n / 2);
        // February begins at 31 × w / (n - 1) and adds half its own length: in 2025 about 34 +
        // 51.1 + 23.0 = 108.1.
        QCOMPARE(layout.months[1].labelCenterX, 34.0 + 31 * w / (n - 1) + februaryDays * w / n / 2);
        QCOMPARE(layout.months[2].x, 34.0 + marchStart * w / (n - 1));
        QCOMPARE(layout.months[11].x, 34.0 + decemberStart * w / (n - 1));
        QCOMPARE(layout.monthLabelTop, 6.0 + h + 4);
    }

    void tooSmallOrEmptyDrawsNothing_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("withDays");
        // 38 and 26 are exactly the margins, so these two rows leave a plot of zero width or zero
        // height.
        QTest::newRow("no width") << 38.0 << 200.0 << true;
        QTest::newRow("no height") << 400.0 << 26.0 << true;
        QTest::newRow("no days") << 400.0 << 200.0 << false;
    }

    void tooSmallOrEmptyDrawsNothing()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, withDays);
        // An all-zero year is drawable at a sufficient size, so in the rows with days the size
        // alone is the reason.
        const auto minutes = withDays ? yearWithBestDay(2025, -1, 0) : std::vector<double>{};
        const ChartLayout layout = layoutChart(width, height, minutes, 2025);
        QVERIFY(!layout.drawable);
        // The lists must be empty too, so that code looping over them without asking for drawable
        // draws nothing.
        QVERIFY(layout.curve.empty() && layout.gridLines.empty() && layout.months.empty());
    }
};

// The tests only calculate, so main() runs without any application object.
QTEST_APPLESS_MAIN(TestYearChart)
#include "test_year_chart.moc"
