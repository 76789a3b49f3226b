// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/click_synth.h"
#include "reference_synth.h"

#include <benchmark/benchmark.h>

using namespace taktora;

namespace {

// 120 s of 4/4 at 400 BPM with thirty-second clicks: the longest trainer stage at the densest
// setting (200 measures, 6400 clicks).
constexpr int stageMeasures = 200;

// One long bar instead of many short ones: 12 beats at 20 BPM last 12 * 60 / 20 = 36 s and carry
// 12 * 8 = 96 clicks, so nearly all of the image lies between clicks.
void worstSingleMeasure(benchmark::State &state)
{
    for (auto _ : state) {
        auto image = ClickSynth::buildMeasureWav(ClickTimbre::tick, 12, 20, 8, ClickTimbre::wood,
                                                 ClickTimbre::wood, 1, 1, 1);
        // Letting the pointer escape keeps the compiler from dropping a render whose result is
        // otherwise unused.
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(worstSingleMeasure)->Unit(benchmark::kMillisecond);

// The baseline for the two stage benchmarks below: keep beats, tempo, clicks and length equal in
// all three, or their times no longer compare.
void trainerStage400(benchmark::State &state)
{
    for (auto _ : state) {
        auto image = ClickSynth::buildStepWav(ClickTimbre::tick, 4, 400, 8, stageMeasures,
                                              ClickTimbre::wood, 1, 1, 1, ClickTimbre::beepLow);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(trainerStage400)->Unit(benchmark::kMillisecond);

// The same stage with every bar different (half the beats silenced at random), so no bar can
// be copied from the one before.
void trainerStage400RandomMute(benchmark::State &state)
{
    // Built before the loop, so its cost stays out of the timing.
    const MeasureSound sound{
        {ClickTimbre::tick, ClickTimbre::wood, ClickTimbre::beepLow, 1, 1, 1}, 4, 400, 8};
    for (auto _ : state) {
        // The pattern needs one letter for each of the 4 beats, as the parsed result is
        // dereferenced directly. Parsing is timed along with the render.
        auto image = ClickSynth::buildTrackWav(sound, *parseBeatPattern("ANSN", 4), stageMeasures,
                                               GapTraining{0, 0, 50, 1});
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(trainerStage400RandomMute)->Unit(benchmark::kMillisecond);

void trainerStage400Reference(benchmark::State &state)
{
    for (auto _ : state) {
        // Rendering and encoding are both timed, because buildStepWav also returns a finished
        // image.
        auto image = reference::encode(reference::renderStep(ClickTimbre::tick, 4, 400, 8,
                                                             stageMeasures, ClickTimbre::wood, 1, 1,
                                                             1, ClickTimbre::beepLow));
        benchmark::DoNotOptimize(image.data());
    }
}
// A fixed count of three replaces the library's own choice, which repeats until enough time has
// passed.
BENCHMARK(trainerStage400Reference)->Unit(benchmark::kMillisecond)->Iterations(3);

void bassPluck(benchmark::State &state)
{
    for (auto _ : state) {
        auto image = ClickSynth::buildPluckWav(0.32, 5.0, 5.0, 41.2);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(bassPluck)->Unit(benchmark::kMillisecond);

void cheer(benchmark::State &state)
{
    for (auto _ : state) {
        auto image = ClickSynth::buildCheerWav();
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(cheer)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main, which runs what the BENCHMARK lines registered during static initialisation.
BENCHMARK_MAIN();
