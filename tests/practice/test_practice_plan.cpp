// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/practice_plan.h"

#include <QTest>
#include <cmath>
#include <limits>

using taktora::PracticePlan;
using taktora::PracticeStep;
using namespace std::chrono_literals;

// Checks the practice plan generator with tables of inputs and exact results. Smoothness becomes a
// tempo step, then a tempo range, a beat count and a total time become stages with whole bars and
// millisecond durations. Slots ending in _data fill the rows that the slot of the same name
// fetches by column name, so names and types must agree on both sides. The tests that generate a
// plan also pass it to checkInvariants, which holds the rules that do not depend on exact numbers.
// The metatype declaration lets a list of stages be a column.
Q_DECLARE_METATYPE(std::vector<PracticeStep>)

namespace {

// Pairs both lists by position. The durations need at least as many entries as the tempos, because
// the iterator advances without looking at the end. A duration is bars × beats × 60000 / bpm: 7
// bars of 4 beats at 60 bpm give 28000 ms.
std::vector<PracticeStep> steps(std::initializer_list<std::pair<int, int>> bpmBars,
                                std::initializer_list<long long> durations)
{
    std::vector<PracticeStep> out;
    auto d = durations.begin();
    for (const auto &[bpm, bars] : bpmBars)
        out.push_back({bpm, bars, std::chrono::milliseconds{*d++}});
    return out;
}

} // namespace

class TestPracticePlan : public QObject
{
    Q_OBJECT

private slots:
    void stepBpmFor_data()
    {
        QTest::addColumn<double>("smoothness");
        QTest::addColumn<int>("step");
        // The rows fit 10 − 9 × smoothness rounded to the nearest whole number, and neighbours sit
        // on both sides of a rounding edge: 0.05 gives 9.55, so 10, while 0.06 gives 9.46, so 9.
        const std::pair<double, int> rows[] = {
            {0, 10},
            {0.05, 10},
            {0.06, 9},
            {0.1, 9},
            {0.25, 8},
            {0.34, 7},
            {0.5, 6},
            {0.67, 4},
            {0.75, 3},
            {0.9, 2},
            {0.94, 2},
            {0.95, 1},
            {1, 1},
            // Outside 0…1 clamps; NaN falls back to the default smoothness 0.5.
            {-3, 10},
            {1.7, 1},
            {std::numeric_limits<double>::quiet_NaN(), 6},
        };
        for (const auto &[s, step] : rows)
            QTest::addRow("%g", s) << s << step;
    }
    void stepBpmFor()
    {
        QFETCH(double, smoothness);
        QFETCH(int, step);
        QCOMPARE(PracticePlan::stepBpmFor(smoothness), step);
    }

    void generate_data()
    {
        QTest::addColumn<int>("beats");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("smoothness");
        QTest::addColumn<std::vector<PracticeStep>>("expected");
        QTest::addColumn<qint64>("totalMs");

        // Stage 2 is an exact tie (7.5 bars) that must round up.
        QTest::newRow("worked example")
            << 4 << 60 << 120 << 5 << 0.5
            << steps({{60, 7},
                      {66, 8},
                      {72, 8},
                      {78, 9},
                      {84, 10},
                      {90, 10},
                      {96, 11},
                      {102, 12},
                      {108, 12},
                      {114, 13},
                      {120, 14}},
                     {28000, 29091, 26667, 27692, 28571, 26667, 27500, 28235, 26667, 27368, 28000})
            << qint64(304458);
        QTest::newRow("stepped")
            << 4 << 60 << 120 << 5 << 0.0
            << steps({{60, 11}, {70, 13}, {80, 14}, {90, 16}, {100, 18}, {110, 20}, {120, 21}},
                     {44000, 44571, 42000, 42667, 43200, 43636, 42000})
            << qint64(302074);
        // Equal ends leave one stage: 60000 ms / 1800 ms per bar is 33.3, so 33 bars, which last
        // 59400 ms.
        QTest::newRow("same tempo")
            << 3 << 100 << 100 << 1 << 0.3 << steps({{100, 33}}, {59400}) << qint64(59400);
        // A start above the end also leaves one stage, at the end tempo. 300000 ms holds 112.5
        // bars of four beats at 90 bpm, and the tie rounds up to 113.
        QTest::newRow("never descends")
            << 4 << 150 << 90 << 5 << 0.5 << steps({{90, 113}}, {301333}) << qint64(301333);
        QTest::newRow("one bpm apart")
            << 4 << 60 << 61 << 1 << 0.0 << steps({{60, 8}, {61, 8}}, {32000, 31475})
            << qint64(63475);
        // Step 7 reaches 116 after eight increases; another 7 would pass 120, so the last one is
        // cut to 4.
        QTest::newRow("last increase is smaller")
            << 4 << 60 << 120 << 5 << 0.34
            << steps({{60, 8},
                      {67, 8},
                      {74, 9},
                      {81, 10},
                      {88, 11},
                      {95, 12},
                      {102, 13},
                      {109, 14},
                      {116, 14},
                      {120, 15}},
                     {32000, 28657, 29189, 29630, 30000, 30316, 30588, 30826, 28966, 30000})
            << qint64(300172);
        // The empty list means the stages are not compared, only the total and the invariants.
        // From 20 to 400 in steps of 10 there are 39 stages.
        QTest::newRow("tempos clamped to 20…400")
            << 1 << 5 << 900 << 1 << 0.0 << std::vector<PracticeStep>{} << qint64(62039);
    }
    void generate()
    {
        QFETCH(int, beats);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, minutes);
        QFETCH(double, smoothness);
        QFETCH(std::vector<PracticeStep>, expected);
        QFETCH(qint64, totalMs);

        const auto plan =
            PracticePlan::generate(beats, start, end, std::chrono::minutes(minutes), smoothness);
        if (!expected.empty())
            QCOMPARE(plan.steps(), expected);
        if (totalMs >= 0)
            QCOMPARE(plan.totalDuration().count(), totalMs);
        // The plan works with clamped tempos, so its ends must be compared with clamped values
        // too: 5 and 900 become 20 and 400.
        checkInvariants(plan, std::clamp(start, 20, 400), std::clamp(end, 20, 400));
    }

    void smoothestPlanHasShortStages()
    {
        // Step 1 gives 61 stages of about 4918 ms each. That is 1.2 bars at 60 bpm and 2.5 bars at
        // 120 bpm, hence one or two bars after rounding.
        const auto plan = PracticePlan::generate(4, 60, 120, 5min, 1.0);
        QCOMPARE(plan.steps().size(), std::size_t(61));
        QCOMPARE(plan.totalDuration(), 288003ms);
        for (const auto &step : plan.steps())
            QVERIFY(step.bars == 1 || step.bars == 2);
        checkInvariants(plan, 60, 120);
    }

    // Too little time for the stages: each still lasts one whole measure.
    void degenerateTotals_data()
    {
        QTest::addColumn<qint64>("totalMs");
        QTest::addColumn<int>("beats");
        QTest::newRow("one second") << qint64(1000) << 4;
        QTest::newRow("zero") << qint64(0) << 4;
        QTest::newRow("negative") << qint64(-60000) << 4;
        QTest::newRow("zero beats") << qint64(60000) << 0;
    }
    void degenerateTotals()
    {
        QFETCH(qint64, totalMs);
        QFETCH(int, beats);
        const auto plan =
            PracticePlan::generate(beats, 40, 400, std::chrono::milliseconds(totalMs), 1.0);
        QCOMPARE(plan.steps().size(), std::size_t(361));
        checkInvariants(plan, 40, 400);
        // Leaves out the row with zero beats, whose total is a full minute. In the others 361
        // whole measures must overrun the requested time.
        if (totalMs <= 1000)
            QVERIFY(plan.totalDuration() > std::chrono::milliseconds(totalMs));
    }

private:
    // A failing check returns from this helper only, so the caller runs on, but the test is still
    // marked as failed.
    static void checkInvariants(const PracticePlan &plan, int start, int end)
    {
        const auto &s = plan.steps();
        QVERIFY(!s.empty());
        QCOMPARE(s.back().bpm, end);
        // With start at or above end the single stage has the end tempo, so the first tempo says
        // nothing about start.
        if (start < end)
            QCOMPARE(s.front().bpm, start);
        for (std::size_t i = 0; i < s.size(); ++i) {
            QVERIFY(s[i].bars >= 1);
            QVERIFY(s[i].duration.count() > 0);
            if (i > 0)
                QVERIFY(s[i].bpm > s[i - 1].bpm);
        }
    }
};

// No application object is created, as these tests need no event loop.
QTEST_APPLESS_MAIN(TestPracticePlan)
#include "test_practice_plan.moc"
