// SPDX-License-Identifier: GPL-3.0-or-later
// The longest stall of the interface thread around a stage change: a 120-s stage at 400 BPM
// with thirty-second clicks (about 10 MB of samples), the engine on OpenAL Soft's null output.
// Reported as manual time (the worst gap between 1-ms heartbeats); goal: under 16 ms.
#include "audio/metronome_engine.h"
#include "home/trainer/stage_sound.h"
#include "home/trainer/trainer_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace taktora;

namespace {

// A timer fired by hand, so the stage change happens at once instead of after 120 s.
class HandTimer : public Timer
{
public:
    explicit HandTimer(std::function<void()> onTimeout) : m_onTimeout(std::move(onTimeout)) {}
    void start(int) override { m_active = true; }
    void cancel() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void fire()
    {
        if (!m_active)
            return;
        m_active = false;
        m_onTimeout();
    }

private:
    std::function<void()> m_onTimeout;
    bool m_active = false;
};

class EngineAudio : public TrainerAudio
{
public:
    // Without queueing, each hand-over stops, loads and plays, as before the sounds were queued.
    EngineAudio(MetronomeEngine &engine, bool queues) : m_engine(engine), m_queues(queues) {}
    void startLoop(const StageSound &s, Started started) override
    {
        m_engine.start(MeasureSound{s.voices, s.beats, s.bpm, s.clicks}, s.measures)
            .then(&m_engine, [started](PlayOutcome) { started(); });
    }
    void queueLoop(const StageSound &s, Started queued) override
    {
        if (m_queues)
            m_engine.startNext(MeasureSound{s.voices, s.beats, s.bpm, s.clicks}, s.measures)
                .then(&m_engine, [queued](PlayOutcome) { queued(); });
    }
    void queueOnce(WavImage wav, Started queued) override
    {
        if (m_queues)
            m_engine.playNext(std::move(wav)).then(&m_engine, [queued](PlayOutcome) { queued(); });
    }
    void playOnce(WavImage wav, Started started) override
    {
        m_engine.playOnce(std::move(wav)).then(&m_engine, [started](PlayOutcome) { started(); });
    }
    void stop() override { m_engine.stop(); }
    std::int64_t elapsedMicros() const override { return m_engine.elapsedUs(); }

private:
    MetronomeEngine &m_engine;
    bool m_queues = true;
};

// For comparison: renders on the interface thread, as a plain implementation would.
class InlineRenderer : public StageRenderer
{
public:
    void prepare(const StageSound &) override {}
    void render(const StageSound &sound, Done done) override
    {
        WavImage wav = renderStageSound(sound);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [done = std::move(done), wav = std::move(wav)]() mutable { done(std::move(wav)); },
            Qt::QueuedConnection);
    }
};

template <typename Pred> bool spinUntil(Pred pred, int timeoutMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Worst gap between heartbeats while `during` runs the event loop, in milliseconds.
template <typename Action> double worstStall(Action during)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 worst = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
    });
    heartbeat.start(1);
    during();
    return static_cast<double>(worst) / 1e6;
}

void stageChange(benchmark::State &state, bool background, bool countIn, bool queues)
{
    MetronomeEngine engine;
    QFuture<bool> opened = engine.init();
    spinUntil([&] { return opened.isFinished(); });
    std::vector<HandTimer *> timers;
    TrainerSettings settings;
    settings.practiceRange = {390, 400};
    settings.practiceMinutes = 4;
    settings.smoothness = 0.0;
    settings.subdivision = Subdivision::thirtySecond;
    settings.countInEnabled = countIn;
    TrainerServices services;
    services.createTimer = [&timers](std::function<void()> onTimeout) {
        auto timer = std::make_unique<HandTimer>(std::move(onTimeout));
        timers.push_back(timer.get());
        return timer;
    };
    services.audio = std::make_shared<EngineAudio>(engine, queues);
    services.renderer =
        background ? std::shared_ptr<StageRenderer>(std::make_shared<BackgroundStageRenderer>())
                   : std::make_shared<InlineRenderer>();
    services.settings = [&settings] {
        return settings;
    };
    TrainerRun run(std::move(services));
    HandTimer *stepTimer = timers.front();

    double worstOfAll = 0.0; // the counter reports the worst iteration, the time their mean
    for (auto _ : state) {
        run.start();
        if (!spinUntil([&] { return run.soundStarted(); })) {
            state.SkipWithError("the first stage never started");
            return;
        }
        // The next stage renders while this one plays; queued, it is on the stream before the
        // hand-over.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        if (queues)
            spinUntil([&] { return engine.queuedNames().size() >= (countIn ? 3u : 2u); }, 10000);
        const double stall = worstStall([&] {
            spinUntil([] { return false; }, 50);
            stepTimer->fire();
            if (countIn) {
                spinUntil([&] { return run.soundStarted(); });
                stepTimer->fire();
            }
            spinUntil([&] { return run.stepIndex() == 1 && run.soundStarted(); });
            spinUntil([] { return false; }, 100);
        });
        state.SetIterationTime(stall / 1000.0);
        worstOfAll = std::max(worstOfAll, stall);
        state.counters["worst_stall_ms"] = worstOfAll;
        run.stop();
        spinUntil([] { return false; }, 50);
    }
}

} // namespace

BENCHMARK_CAPTURE(stageChange, queued, true, false, true)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stageChange, queued_count_in, true, true, true)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stageChange, stop_load_play, true, false, false)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stageChange, stop_load_play_count_in, true, true, false)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stageChange, interface_thread_render, false, false, false)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // A silent output that still mixes, so loading the stage into OpenAL is measured too.
    qputenv("ALSOFT_DRIVERS", "null");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
