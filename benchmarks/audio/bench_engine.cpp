// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's own costs while it plays: what the feeder does per minute of sound, and how
// long the interface thread is held at each kind of hand-over (the goal is under 1 ms).
#include "audio/metronome_engine.h"
#include "audio/openal_backend.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace taktora;

namespace {

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Player
{
    Player()
    {
        auto loopback = std::make_unique<OpenAlBackend>(OpenAlBackend::Output::loopback);
        backend = loopback.get();
        engine = std::make_unique<MetronomeEngine>(std::move(loopback), MonotonicClock::system());
        opened = wait(engine->init());
    }
    // Runs the event loop until the request is done; the longest single turn of the loop is
    // the longest time the interface thread was held. Counted in the thread's own CPU time, so
    // that other programs taking the processor meanwhile do not count.
    template <typename T> T wait(const QFuture<T> &future)
    {
        longestTurnMs = 0.0;
        while (!future.isFinished()) {
            const double before = threadCpuMs();
            QCoreApplication::processEvents();
            longestTurnMs = std::max(longestTurnMs, threadCpuMs() - before);
        }
        return future.result();
    }

    OpenAlBackend *backend = nullptr;
    std::unique_ptr<MetronomeEngine> engine;
    bool opened = false;
    double longestTurnMs = 0.0;
};

const MeasureSound busyMeasure{
    {ClickTimbre::tick, ClickTimbre::wood, ClickTimbre::beepLow, 1, 1, 1}, 4, 200, 8};

// The feeder's work for one minute of a looping measure: every piece cut from the loop and
// handed to the device, plus the position reads between them.
void feederPerMinuteOfPlayback(benchmark::State &state)
{
    Player player;
    if (!player.opened) {
        state.SkipWithError("no loopback device");
        return;
    }
    player.wait(player.engine->start(busyMeasure));
    std::vector<float> period(1024);
    constexpr int periodsPerMinute = 60 * ClickSynth::sampleRate / 1024;
    for (auto _ : state) {
        double feederMs = 0.0;
        for (int i = 0; i < periodsPerMinute; ++i) {
            const double before = threadCpuMs();
            player.engine->feedNow();
            feederMs += threadCpuMs() - before;
            player.backend->render(period);
        }
        state.counters["feeder_cpu_ms_per_min"] = feederMs;
    }
}
BENCHMARK(feederPerMinuteOfPlayback)->Unit(benchmark::kMillisecond)->Iterations(3);

// The longest turn of the interface thread while a hand-over is requested and committed.
void handOverStall(benchmark::State &state)
{
    Player player;
    if (!player.opened) {
        state.SkipWithError("no loopback device");
        return;
    }
    const WavImage countIn = ClickSynth::buildCountInWav(4, 120);
    const WavImage stage = ClickSynth::buildStepWav(
        ClickTimbre::beepHigh, 4, 60, 1, 30, ClickTimbre::beepMid, 1, 1, 1, ClickTimbre::beepLow);
    std::vector<float> period(1024);
    for (auto _ : state) {
        double worst = 0.0;
        switch (state.range(0)) {
        case 0: // play with count-in: the count-in now, the loop queued behind it
            player.wait(player.engine->playOnce(countIn));
            worst = player.longestTurnMs;
            player.wait(player.engine->startNext(busyMeasure));
            break;
        case 1: // a trainer stage of two minutes queued behind what sounds
            player.wait(player.engine->playNext(stage));
            break;
        case 2: // a restart with new settings
            player.wait(player.engine->start(busyMeasure));
            break;
        case 4: // a trainer hand-over: count-in and a two-minute stage queued behind the stage
            player.wait(player.engine->playNext(countIn));
            worst = player.longestTurnMs;
            player.wait(player.engine->playNext(stage));
            break;
        case 5: // the same with a looped stage of many measures
            player.wait(player.engine->playNext(countIn));
            worst = player.longestTurnMs;
            player.wait(player.engine->startNext(busyMeasure, 300));
            break;
        case 3: { // a new tempo on the next beat of the loop that sounds
            MeasureSound faster = busyMeasure;
            faster.bpm = busyMeasure.bpm + 1 + int(player.engine->loadCounter() % 5);
            player.wait(player.engine->change(faster, ChangeAt::beat));
            break;
        }
        }
        worst = std::max(worst, player.longestTurnMs);
        player.backend->render(period);
        state.counters["longest_stall_ms"] = worst;
    }
}
BENCHMARK(handOverStall)
    ->ArgName("countIn0_stage1_restart2_beatChange3_trainer4_trainerLoop5")
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
