// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's own costs while it plays: what the feeder does per minute of sound, and how
// long the interface thread is held at each kind of request (the goal is under 1 ms). Every
// request goes in as the main screen and the trainer send it: one SoundRequest.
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
    player.wait(player.engine->play(SoundRequest::loop(busyMeasure)));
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

// A loop of the busy measure with beat levels, gaps or neither, as the transport asks for it.
SoundRequest busyLoop(SoundRequest::Where where, int passes = 0, bool levels = false,
                      bool gaps = false)
{
    SoundRequest request = SoundRequest::loop(busyMeasure, where);
    request.passes = passes;
    if (levels)
        request.levels = {BeatLevel::accent, BeatLevel::muted, BeatLevel::soft, BeatLevel::normal};
    if (gaps)
        request.gaps = GapTraining{2, 1, 20, 7};
    return request;
}

// The longest turn of the interface thread while a request is sent and committed.
void requestStall(benchmark::State &state)
{
    Player player;
    if (!player.opened) {
        state.SkipWithError("no loopback device");
        return;
    }
    using Where = SoundRequest::Where;
    const WavImage countIn = ClickSynth::buildCountInWav(4, 120);
    const WavImage stage = ClickSynth::buildStepWav(
        ClickTimbre::beepHigh, 4, 60, 1, 30, ClickTimbre::beepMid, 1, 1, 1, ClickTimbre::beepLow);
    std::vector<float> period(1024);
    std::int64_t bar = 0;
    for (auto _ : state) {
        double worst = 0.0;
        switch (state.range(0)) {
        case 0: // play with count-in: the count-in now, the loop queued behind it
            player.wait(player.engine->play(SoundRequest::once(countIn)));
            worst = player.longestTurnMs;
            player.wait(player.engine->play(busyLoop(Where::next)));
            break;
        case 1: // a trainer stage of two minutes queued behind what sounds
            player.wait(player.engine->play(SoundRequest::once(stage, Where::next)));
            break;
        case 2: // a restart with new settings
            player.wait(player.engine->play(busyLoop(Where::now)));
            break;
        case 3: { // a new tempo on the next beat of the loop that sounds
            SoundRequest faster = busyLoop(Where::beat);
            faster.measure.bpm = busyMeasure.bpm + 1 + int(player.engine->loadCounter() % 5);
            player.wait(player.engine->play(faster));
            break;
        }
        case 4: // a trainer hand-over: count-in and a two-minute stage queued behind the stage
            player.wait(player.engine->play(SoundRequest::once(countIn, Where::next)));
            worst = player.longestTurnMs;
            player.wait(player.engine->play(SoundRequest::once(stage, Where::next)));
            break;
        case 5: // the same with a looped stage of many measures
            player.wait(player.engine->play(SoundRequest::once(countIn, Where::next)));
            worst = player.longestTurnMs;
            player.wait(player.engine->play(busyLoop(Where::next, 300)));
            break;
        case 6: { // beat levels changed while playing: the loop changes at its next bar line
            SoundRequest levels = busyLoop(Where::bar, 0, (bar % 2) == 0);
            levels.firstBar = ++bar;
            player.wait(player.engine->play(levels));
            break;
        }
        case 7: { // gap training changed while playing, at the next bar line
            SoundRequest gaps = busyLoop(Where::bar, 0, false, (bar % 2) == 0);
            gaps.firstBar = ++bar;
            player.wait(player.engine->play(gaps));
            break;
        }
        }
        worst = std::max(worst, player.longestTurnMs);
        player.backend->render(period);
        state.counters["longest_stall_ms"] = worst;
    }
}
BENCHMARK(requestStall)
    ->ArgName("countIn0_stage1_restart2_beat3_trainer4_trainerLoop5_levels6_gaps7")
    ->DenseRange(0, 7)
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
