// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/timing_log.h"
#include "stats/timing_chart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace taktora;
using namespace taktora::stats;

namespace {

using Sessions = std::vector<TimingSession>;

// Builds the input shared by most cases here: sessions go through spreadByDay() and, in the layout
// tests, its days go on to layoutSpreadChart(). Only date, tempo, hits and spread vary between
// rows.
TimingSession session(const char *date, int bpm, int hits, double spreadMs)
{
    // The values fill the struct by position, so their order must follow its fields. The
    // subdivision and the 0.0 before the spread stay fixed.
    return TimingSession{date, bpm, "quarter", hits, 0.0, spreadMs};
}

// A day as "date: r0 r1 r2 r3" with "-" for a range without playing, one decimal each.
QStringList describe(const std::vector<SpreadDay> &days)
{
    QStringList lines;
    for (const SpreadDay &day : days) {
        QString line = QString::fromStdString(day.date) + QLatin1Char(':');
        // The test asks whether a value is present, not whether it is non-zero: a range played
        // with a spread of 0 prints "0.0", and only an absent one prints "-". With one decimal
        // kept, smaller differences don't show in a comparison.
        for (const auto &spread : day.spreadMs)
            line += spread ? QStringLiteral(" %1").arg(*spread, 0, 'f', 1) : QStringLiteral(" -");
        lines << line;
    }
    return lines;
}

} // namespace

// QTest keeps data columns as meta-type values, so the vector type is declared to Qt before a
// column uses it. The macro specialises a Qt template and has to stand outside the namespaces.
Q_DECLARE_METATYPE(Sessions)

// The timing chart's figures: the log's sessions grouped into days and tempo ranges, read from
// real files, and placed on the canvas.
class TestTimingChart : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this before groupsSessions() and then calls that slot once per row. The values of
    // a row must follow the columns in order and type.
    void groupsSessions_data()
    {
        QTest::addColumn<Sessions>("sessions");
        QTest::addColumn<QStringList>("days");
        QTest::newRow("no sessions") << Sessions{} << QStringList{};
        // 100 bpm lies in the second range, 80 to 119, so the value takes the second of the four
        // places.
        QTest::newRow("one session") << Sessions{session("2026-03-02", 100, 40, 12.5)}
                                     << QStringList{"2026-03-02: - 12.5 - -"};
        // sqrt((10·3² + 30·5²) / 40) = sqrt(21): the longer stretch counts more.
        QTest::newRow("same day and range pooled by hits")
            << Sessions{session("2026-03-02", 90, 10, 3), session("2026-03-02", 110, 30, 5)}
            << QStringList{"2026-03-02: - 4.6 - -"};
        // Both sides of each boundary, at 80, 120 and 160 bpm. Each session has its own date, so
        // nothing is pooled and the spread printed identifies the session.
        QTest::newRow("range edges")
            << Sessions{session("2026-01-01", 79, 8, 1),  session("2026-01-02", 80, 8, 2),
                        session("2026-01-03", 119, 8, 3), session("2026-01-04", 120, 8, 4),
                        session("2026-01-05", 159, 8, 5), session("2026-01-06", 160, 8, 6)}
            << QStringList{"2026-01-01: 1.0 - - -", "2026-01-02: - 2.0 - -",
                           "2026-01-03: - 3.0 - -", "2026-01-04: - - 4.0 -",
                           "2026-01-05: - - 5.0 -", "2026-01-06: - - - 6.0"};
        // The later date comes first in the input, yet the result is sorted. The two sessions of
        // 20 May are not pooled because 60 and 170 bpm lie in different ranges: they share one
        // line, with 11.0 in the first place and 9.0 in the last.
        QTest::newRow("two ranges on one day, days in date order")
            << Sessions{session("2026-05-20", 170, 50, 9), session("2026-02-01", 60, 20, 15),
                        session("2026-05-20", 60, 20, 11)}
            << QStringList{"2026-02-01: 15.0 - - -", "2026-05-20: 11.0 - - 9.0"};
        // Sessions with one hit or none leave no trace of 1 April, not even a day of four dashes.
        // Two hits are the smallest number that counts, as 2 April shows.
        QTest::newRow("other year, impossible date and under two hits left out")
            << Sessions{session("2025-12-31", 100, 40, 10), session("2026-02-30", 100, 40, 10),
                        session("2026-04-01", 100, 1, 0), session("2026-04-01", 100, 0, 0),
                        session("2026-04-02", 100, 2, 7)}
            << QStringList{"2026-04-02: - 7.0 - -"};
    }

    void groupsSessions()
    {
        QFETCH(Sessions, sessions);
        QFETCH(QStringList, days);
        // The year is fixed at 2026, which is why the row dated 2025-12-31 expects that session to
        // vanish.
        QCOMPARE(describe(spreadByDay(sessions, 2026)), days);
    }

    // What TimingLogFiles makes of missing, empty and damaged files reaches the chart as days.
    void readsLogFiles_data()
    {
        QTest::addColumn<QByteArray>("fileText"); // null: no file
        QTest::addColumn<QStringList>("days");
        // One complete entry without the enclosing brackets, so that rows can wrap it, cut it off
        // or append to it. Its 130 bpm puts the 8.0 in the third range.
        const QByteArray good = R"({"date":"2026-06-01","bpm":130,"subdivision":"quarter",)"
                                R"("hits":24,"meanMs":-3.0,"spreadMs":8.0})";
        QTest::newRow("no file") << QByteArray() << QStringList{};
        // An empty byte array made from "" is not null, so this row does create a file, of zero
        // bytes, unlike the row before.
        QTest::newRow("empty file") << QByteArray("") << QStringList{};
        QTest::newRow("empty log") << QByteArray("[]\n") << QStringList{};
        // Well-formed JSON, but an object where the log is an array, so it yields no sessions.
        QTest::newRow("not a log") << QByteArray(R"({"bpm":120})") << QStringList{};
        QTest::newRow("whole log") << "[" + good + "]" << QStringList{"2026-06-01: - - 8.0 -"};
        // The text ends inside the second entry, so the array never closes. The complete entry
        // before the cut must still be read.
        QTest::newRow("cut off after one session")
            << "[" + good + R"(,{"date":"2026-06-02","bpm":13)"
            << QStringList{"2026-06-01: - - 8.0 -"};
        // The array itself is well formed and only the tempo is text instead of a number. That
        // entry alone is dropped, and its neighbour stays.
        QTest::newRow("entry of the wrong type skipped")
            << "[" + good +
                   R"(,{"date":"2026-06-03","bpm":"fast","subdivision":"quarter","hits":9,)"
                   R"("meanMs":0,"spreadMs":4}])"
            << QStringList{"2026-06-01: - - 8.0 -"};
        // The length is passed explicitly because the data starts with a zero byte. Read as a C
        // string it would be empty and merely repeat the empty file row.
        QTest::newRow("binary junk") << QByteArray("\x00\xff[{\x01", 5) << QStringList{};
    }

    void readsLogFiles()
    {
        QFETCH(QByteArray, fileText);
        QFETCH(QStringList, days);
        // Each row gets a fresh directory, removed at the end of the call, so a file written for
        // one row can't be found by the next.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const TimingLogFiles files(dir.path(), QStringLiteral("pc000001"));
        if (!fileText.isNull()) {
            // The path comes from the object under test, so the file lies where loadYear() looks
            // for it. The QFile closes at the end of this block, which flushes the text before it
            // is read back.
            QFile file(files.fileFor(2026));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fileText);
        }
        QCOMPARE(describe(spreadByDay(files.loadYear(2026), 2026)), days);
    }

    void rangeLabels()
    {
        // The labels are UTF-8. An escape of this form takes exactly four hex digits, so the
        // digits that follow it belong to the label. The numbers match the range edges tested
        // above: 79 and 80, 119 and 120, 159 and 160.
        QCOMPARE(QString::fromStdString(tempoRangeLabel(0)), QStringLiteral("\u226479"));
        QCOMPARE(QString::fromStdString(tempoRangeLabel(1)), QStringLiteral("80\u2013119"));
        QCOMPARE(QString::fromStdString(tempoRangeLabel(2)), QStringLiteral("120\u2013159"));
        QCOMPARE(QString::fromStdString(tempoRangeLabel(3)), QStringLiteral("\u2265160"));
    }

    void scale_data()
    {
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("top");
        QTest::addColumn<QString>("labels");
        QTest::newRow("tight playing keeps the 10 ms floor") << 4.0 << 10.0 << "0 ms,5 ms,10 ms";
        QTest::newRow("17.4 ms gets headroom to 20") << 17.0 << 20.0 << "0 ms,10 ms,20 ms";
        QTest::newRow("26.1 rounds up to 30") << 22.7 << 30.0 << "0 ms,15 ms,30 ms";
        // The one row that rounding up to a multiple of ten can't explain alone, as 61 would then
        // give 70. With 15 percent of headroom it is 70.15, hence 80.
        QTest::newRow("loose playing") << 61.0 << 80.0 << "0 ms,40 ms,80 ms";
    }

    void scale()
    {
        QFETCH(double, largest);
        QFETCH(double, top);
        QFETCH(QString, labels);
        // The two days lie in the slowest and the fastest range, so the scale has to consider all
        // the lines together. The 1.0 is always the smaller value and must not decide the top.
        const auto days = spreadByDay(
            {session("2026-01-05", 60, 10, 1.0), session("2026-01-06", 200, 10, largest)}, 2026);
        const SpreadChartLayout layout = layoutSpreadChart(600, 200, days);
        QVERIFY(layout.drawable);
        QCOMPARE(layout.scaleTop, top);
        QStringList got;
        // Joining the labels checks their text, number and order in one comparison.
        for (const GridLine &line : layout.gridLines)
            got << QString::fromStdString(line.label);
        QCOMPARE(got.join(QLatin1Char(',')), labels);
    }

    // Days stand in equal slots, spread rises upward from the bottom, each range is its own line
    // and months are marked where they begin.
    void placesDaysAndLines()
    {
        // 2 April has two ranges, and one of them has a spread of 0, which must still give a
        // point.
        const auto days =
            spreadByDay({session("2026-03-30", 100, 20, 10), session("2026-03-31", 100, 20, 5),
                         session("2026-04-02", 170, 20, 20), session("2026-04-02", 100, 20, 0)},
                        2026);
        // Adding the margins leaves a plot of exactly 300 by 100. Three days then get slots 100
        // wide, with their points in the middle at 50, 150 and 250.
        const double width = kSpreadPlotLeft + 300 + kPlotRightMargin;
        const double height = kSpreadPlotTop + 100 + kPlotBottomMargin;
        const SpreadChartLayout layout = layoutSpreadChart(width, height, days);
        QVERIFY(layout.drawable);
        // The largest spread is 20; with headroom it is 23, which rounds up to 30.
        QCOMPARE(layout.scaleTop, 30.0);
        const double bottom = kSpreadPlotTop + 100;

        // The two ranges nobody played in get no empty series.
        QCOMPARE(layout.series.size(), std::size_t(2));
        const SpreadSeries &medium = layout.series[0];
        QCOMPARE(medium.range, 1);
        QCOMPARE(medium.points.size(), std::size_t(3));
        QCOMPARE(medium.points[0].x, kSpreadPlotLeft + 50);
        QCOMPARE(medium.points[1].x, kSpreadPlotLeft + 150);
        QCOMPARE(medium.points[2].x, kSpreadPlotLeft + 250);
        // 10 of 30 ms is a third of the height of 100. It is subtracted because y grows downward.
        QCOMPARE(medium.points[0].y, bottom - 100.0 / 3);
        QVERIFY(medium.points[1].y > medium.points[0].y); // tighter is lower
        QCOMPARE(medium.points[2].y, bottom);
        const SpreadSeries &fast = layout.series[1];
        QCOMPARE(fast.range, 3);
        QCOMPARE(fast.label, tempoRangeLabel(3));
        QCOMPARE(fast.points.size(), std::size_t(1));
        // The only point of this line still stands in the third slot: x follows the day's place
        // among all days, not the point's place in its series.
        QCOMPARE(fast.points[0].x, kSpreadPlotLeft + 250);
        QCOMPARE(fast.points[0].y, bottom - 200.0 / 3);

        QCOMPARE(layout.months.size(), std::size_t(2));
        QCOMPARE(layout.months[0].month, 3);
        // March covers the first two slots, 0 to 200, and April the third, 200 to 300. The labels
        // are centred at 100 and 250.
        QCOMPARE(layout.months[0].labelCenterX, kSpreadPlotLeft + 100);
        QCOMPARE(layout.months[1].month, 4);
        QCOMPARE(layout.months[1].x, kSpreadPlotLeft + 200);
        QCOMPARE(layout.months[1].labelCenterX, kSpreadPlotLeft + 250);
    }

    void notDrawable()
    {
        // These days can be drawn at a sufficient size, so the last two checks fail on size alone.
        const auto days = spreadByDay({session("2026-03-30", 100, 20, 10)}, 2026);
        QVERIFY(!layoutSpreadChart(600, 200, {}).drawable);
        QVERIFY(!layoutSpreadChart(kSpreadPlotLeft, 200, days).drawable);
        // A height equal to both margins leaves a plot of zero height, which already counts as too
        // small.
        QVERIFY(!layoutSpreadChart(600, kSpreadPlotTop + kPlotBottomMargin, days).drawable);
    }
};

// Generates a main() with a core application but no GUI, so no display is needed. The moc output
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTimingChart)
#include "test_timing_chart.moc"
