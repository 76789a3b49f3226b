// SPDX-License-Identifier: GPL-3.0-or-later
// How long the practice model's work takes on a full two-year log, the size the program holds.
#include "practice/practice_clock.h"
#include "practice/practice_log_files.h"
#include "practice/practice_plan.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace std::chrono;
using taktora::PracticeClock;
using taktora::PracticeSecondsMap;

PracticeSecondsMap twoYears()
{
    PracticeSecondsMap map;
    const sys_days first{year{2024} / 1 / 1};
    for (int d = 0; d < 731; ++d)
        map.set(PracticeClock::dayKey(year_month_day{first + days{d}}), 900 + d);
    return map;
}

void decodeTwoYears(benchmark::State &state)
{
    const std::string text = PracticeClock::encode(twoYears());
    for (auto _ : state)
        benchmark::DoNotOptimize(PracticeClock::decode(text));
}
BENCHMARK(decodeTwoYears);

void encodeTwoYears(benchmark::State &state)
{
    const auto map = twoYears();
    for (auto _ : state)
        benchmark::DoNotOptimize(PracticeClock::encode(map));
}
BENCHMARK(encodeTwoYears);

// Includes the flush to disk of both year files.
void saveTwoYears(benchmark::State &state)
{
    QTemporaryDir dir;
    taktora::PracticeLogFiles files(dir.path(), QStringLiteral("pc000001"));
    const auto map = twoYears();
    for (auto _ : state)
        files.save(map);
}
BENCHMARK(saveTwoYears)->Unit(benchmark::kMillisecond);

PracticeSecondsMap oneYear(std::int64_t todaySeconds)
{
    PracticeSecondsMap map;
    const sys_days first{year{2025} / 1 / 1};
    for (int d = 0; d < 365; ++d)
        map.set(PracticeClock::dayKey(year_month_day{first + days{d}}), 900 + d);
    map.set("2025-12-31", todaySeconds);
    return map;
}

// The merge a save does for a full year: memory against the file as read, every day known and
// already counted in the file, today moved on by this run.
void mergeOnSaveOneYear(benchmark::State &state)
{
    const auto disk = oneYear(900);
    const auto memory = oneYear(915);
    const auto base = disk;
    for (auto _ : state)
        benchmark::DoNotOptimize(taktora::PracticeLogFiles::mergeForSave(memory, disk, base));
}
BENCHMARK(mergeOnSaveOneYear)->Unit(benchmark::kMicrosecond);

// The whole periodic save of a 365-day year whose today moved on: read and decode the file,
// merge, encode, write and flush it.
void saveOneYearWithMerge(benchmark::State &state)
{
    QTemporaryDir dir;
    taktora::PracticeLogFiles files(dir.path(), QStringLiteral("pc000001"));
    files.save(oneYear(0));
    std::int64_t today = 0;
    for (auto _ : state)
        files.save(oneYear(today += 15));
}
BENCHMARK(saveOneYearWithMerge)->Unit(benchmark::kMillisecond);

// A data folder shared by ten computers, each with a full year of practice (and the year
// before, and the single-computer file of earlier versions): what the statistics page reads for
// a year (goal: under 50 ms), and what the main screen reads once a minute for the other
// computers' seconds.
void writeTenComputers(const QString &dir)
{
    for (int c = 0; c < 10; ++c) {
        const taktora::PracticeLogFiles files(
            dir, QStringLiteral("pc%1").arg(c, 6, 10, QLatin1Char('0')));
        for (const int y : {2024, 2025}) {
            PracticeSecondsMap map;
            const sys_days first{year{y} / 1 / 1};
            for (int d = 0; d < 365; ++d)
                map.set(PracticeClock::dayKey(year_month_day{first + days{d}}), 900 + d + c);
            taktora::writeFileAtomically(files.fileFor(y), PracticeClock::encode(map));
        }
    }
    taktora::writeFileAtomically(dir + QStringLiteral("/practice_log_2025.json"),
                                 PracticeClock::encode(oneYear(60)));
}

void statisticsYearOfTenComputers(benchmark::State &state)
{
    QTemporaryDir dir;
    writeTenComputers(dir.path());
    const taktora::PracticeLogFiles files(dir.path(), QStringLiteral("pc000000"));
    for (auto _ : state)
        benchmark::DoNotOptimize(files.loadYear(2025));
}
BENCHMARK(statisticsYearOfTenComputers)->Unit(benchmark::kMillisecond);

void elsewhereOfTenComputers(benchmark::State &state)
{
    QTemporaryDir dir;
    writeTenComputers(dir.path());
    taktora::PracticeLogFiles files(dir.path(), QStringLiteral("pc000000"));
    files.loadInitial(std::nullopt, 2025);
    for (auto _ : state) {
        files.mergeConflictCopies();
        benchmark::DoNotOptimize(files.loadElsewhere({2024, 2025}));
    }
}
BENCHMARK(elsewhereOfTenComputers)->Unit(benchmark::kMillisecond);

void statisticsOfTwoYears(benchmark::State &state)
{
    const PracticeClock clock(twoYears());
    const auto now = system_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(clock.weekSeconds(now) + clock.monthSeconds(now) +
                                 clock.monthDailyAvgSeconds(now) + clock.streakDays(now));
    }
}
BENCHMARK(statisticsOfTwoYears);

void tick(benchmark::State &state)
{
    PracticeClock clock(twoYears());
    const auto now = system_clock::now();
    for (auto _ : state)
        clock.tick(now);
}
BENCHMARK(tick);

// The largest plan the settings allow: 20 → 400 BPM in steps of 1.
void generateLargestPlan(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(taktora::PracticePlan::generate(4, 20, 400, minutes(30), 1.0));
}
BENCHMARK(generateLargestPlan);

} // namespace

BENCHMARK_MAIN();
