// How long the practice model's work takes on a full two-year log, the size the program holds.
#include "practice_clock.h"
#include "practice_log_files.h"
#include "practice_plan.h"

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
    const taktora::PracticeLogFiles files(dir.path());
    const auto map = twoYears();
    for (auto _ : state)
        files.save(map);
}
BENCHMARK(saveTwoYears)->Unit(benchmark::kMillisecond);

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
