// SPDX-License-Identifier: GPL-3.0-or-later
// The timing coach: what finding note starts and placing them costs per second of audio, and
// the interface thread's longest turn while it coaches.

#include "audio/click_synth.h"
#include "audio/sound_capture.h"
#include "coach/click_tone_filter.h"
#include "coach/coach_listener.h"
#include "coach/timing_coach.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QList>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <ctime>

using namespace taktora;

namespace {

constexpr int kRate = TimingCoach::kSampleRate;

// Plucked notes every 300 ms (eighths at 100 BPM), the program's own pluck voice.
std::vector<float> eighthNotes(int seconds)
{
    const auto wav = decodeWav(ClickSynth::buildPluckWav(0.5, 0.3, 1.0, 196.0));
    std::vector<float> audio(std::size_t(seconds * kRate), 0.0F);
    for (std::size_t at = 0; at + wav->samples.size() < audio.size(); at += kRate * 3 / 10) {
        for (std::size_t i = 0; i < wav->samples.size(); ++i)
            audio[at + i] += static_cast<float>(wav->samples[i]) / 32768.0F;
    }
    return audio;
}

// One iteration is one second of audio: its CPU time is the share of a core coaching costs.
void BM_CoachPerSecondOfAudio(benchmark::State &state)
{
    const std::vector<float> audio = eighthNotes(1);
    TimingCoach coach(makeOnsetDetector(), {0, 0.3 * kRate}, 0);
    std::size_t hits = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < audio.size(); at += 441)
            hits += coach.feed(std::span(audio).subspan(at, 441)).size();
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_CoachPerSecondOfAudio)->Unit(benchmark::kMillisecond);

// Once the clicks are heard a second detector looks for the notes in the input without the
// click tones: coaching then costs one more detector and this filter.
void BM_ClickToneFilterPerSecond(benchmark::State &state)
{
    const std::vector<float> audio = eighthNotes(1);
    const std::vector<double> tones{1760, 1174.66, 880};
    ClickToneFilter filter(tones, kRate);
    std::vector<float> out;
    for (auto _ : state) {
        for (std::size_t at = 0; at < audio.size(); at += 441)
            filter.process(std::span(audio).subspan(at, 441), out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ClickToneFilterPerSecond)->Unit(benchmark::kMillisecond);

// The input also hears the clicks, and a note starts on every other one, from 8 ms before it
// to 14 ms after: both detectors, the filter, and each note's start looked for around its click.
// One iteration is one second of a stream that repeats every five bars (12 s), fed on from
// where the last one ended; the latency is decided before the timing starts.
void BM_CoachOnHeardClicksPerSecond(benchmark::State &state)
{
    const double beat = 0.6 * kRate;
    const auto clicks = decodeWav(ClickSynth::buildStepWav(ClickTimbre::beepHigh, 4, 100, 1, 5,
                                                           ClickTimbre::beepMid, 0.5, 0.5, 0.5,
                                                           ClickTimbre::beepLow));
    const auto note = decodeWav(ClickSynth::buildPluckWav(0.5, 0.3, 1.0, 196.0));
    std::vector<float> audio(std::size_t(12 * kRate), 0.0F);
    for (std::size_t i = 0; i < clicks->samples.size() && i < audio.size(); ++i)
        audio[i] += float(clicks->samples[i]) / 32768.0F;
    for (int click = 0; click < 20; click += 2) {
        const auto at =
            std::size_t(std::lround(click * beat + (click - 8) * 1.1e-3 * kRate)) % audio.size();
        for (std::size_t i = 0; i < note->samples.size(); ++i)
            audio[(at + i) % audio.size()] += float(note->samples[i]) / 32768.0F;
    }
    TimingCoach coach(makeOnsetDetector(), {0, beat}, 0, makeOnsetDetector());
    coach.setClickTones(toneFrequencies(ClickVoices{}));
    std::size_t fed = 0;
    const auto second = [&] {
        std::size_t hits = 0;
        for (std::size_t end = fed + kRate; fed < end; fed += 441)
            hits += coach.feed(std::span(audio).subspan(fed % audio.size(), 441)).size();
        return hits;
    };
    for (int s = 0; s < 12; ++s)
        second();
    std::size_t hits = 0;
    for (auto _ : state)
        hits += second();
    state.counters["heard"] = coach.latencySource() == LatencySource::heard ? 1 : 0;
    state.counters["hitsPerSecond"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_CoachOnHeardClicksPerSecond)->Unit(benchmark::kMillisecond);

// The detector alone on silence: the floor of listening while nobody plays.
void BM_DetectorSilencePerSecond(benchmark::State &state)
{
    const std::vector<float> audio(kRate, 0.0F);
    const std::unique_ptr<OnsetDetector> detector = makeOnsetDetector();
    for (auto _ : state)
        detector->feed(audio, [](const Onset &) {});
}
BENCHMARK(BM_DetectorSilencePerSecond)->Unit(benchmark::kMillisecond);

using Steady = std::chrono::steady_clock;

double microsSince(Steady::time_point from)
{
    return std::chrono::duration<double, std::micro>(Steady::now() - from).count();
}

// The interface thread's own time: other programs taking the processor meanwhile do not count.
double threadCpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

std::int64_t steadyMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Steady::now().time_since_epoch())
        .count();
}

// A device that hands out its audio as fast as real time passes, looping it.
class PacedCapture : public SoundCapture
{
public:
    explicit PacedCapture(const std::vector<float> &audio) : m_audio(audio) {}
    bool start(int) override
    {
        m_begin = Steady::now();
        return true;
    }
    bool read(std::vector<float> &out) override
    {
        const auto due = std::int64_t(microsSince(m_begin) * kRate / 1e6);
        for (; m_delivered < due; ++m_delivered)
            out.push_back(m_audio[std::size_t(m_delivered) % m_audio.size()]);
        return true;
    }
    void stop() override {}

private:
    const std::vector<float> &m_audio;
    Steady::time_point m_begin;
    std::int64_t m_delivered = 0;
};

// Long enough for the latency to be decided and the held notes to arrive together.
constexpr int kStretchMs = 7000;

// One iteration is a coached stretch of seven seconds as the screen drives it: the switch starts
// the worker, the grid is re-read every 250 ms as the transport does, readings arrive by queued
// calls and are kept, then it stops. The reported time is the interface thread's longest turn
// (from waking to waiting again, in its own CPU time); start and stop calls are counted alone
// too. With a real input
// (TAKTORA_BENCH_REAL_INPUT set, e.g. a PulseAudio null sink's monitor) it opens and closes it.
void BM_InterfaceStallWhileCoaching(benchmark::State &state)
{
    const bool realInput = qEnvironmentVariableIsSet("TAKTORA_BENCH_REAL_INPUT");
    const std::vector<float> audio = eighthNotes(2);
    CoachListener::CaptureFactory factory = [&audio]() -> std::unique_ptr<SoundCapture> {
        return std::make_unique<PacedCapture>(audio);
    };
    if (realInput)
        factory = &makeOpenAlCapture;
    auto *dispatcher = QAbstractEventDispatcher::instance();
    double longestTurn = 0;
    double longestStart = 0;
    double longestStop = 0;
    double longestStopWall = 0;
    std::size_t readings = 0;
    for (auto _ : state) {
        CoachListener listener(factory);
        QList<double> recent;
        QObject::connect(&listener, &CoachListener::reading, [&](const CoachReading &reading) {
            recent.append(reading.deviationMs);
            while (recent.size() > 12)
                recent.removeFirst();
            ++readings;
        });
        const std::int64_t loopStart = steadyMicros();
        const auto placeClicks = [&] {
            const double loopMicros = 4 * 600'000.0;
            const double intoLoop = std::fmod(double(steadyMicros() - loopStart), loopMicros);
            listener.setClicks(steadyMicros() - std::llround(intoLoop), 600'000);
        };
        QTimer place;
        QObject::connect(&place, &QTimer::timeout, placeClicks);
        double turn = 0;
        double awake = threadCpuMicros();
        const auto woke = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake,
                                           [&] { awake = threadCpuMicros(); });
        const auto blocks =
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                             [&] { turn = std::max(turn, threadCpuMicros() - awake); });
        QTimer::singleShot(0, [&] {
            const double from = threadCpuMicros();
            placeClicks();
            listener.start(0);
            place.start(250);
            longestStart = std::max(longestStart, threadCpuMicros() - from);
        });
        QTimer::singleShot(kStretchMs, [&] {
            const double from = threadCpuMicros();
            const auto wallFrom = Steady::now();
            place.stop();
            listener.stop();
            longestStop = std::max(longestStop, threadCpuMicros() - from);
            // Waiting for the worker costs no CPU time, only time.
            longestStopWall = std::max(longestStopWall, microsSince(wallFrom));
        });
        QTimer::singleShot(kStretchMs + 100, [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
        QObject::disconnect(woke);
        QObject::disconnect(blocks);
        longestTurn = std::max(longestTurn, turn);
        state.SetIterationTime(turn / 1e6);
    }
    state.counters["longest_turn_us"] = longestTurn;
    state.counters["start_us"] = longestStart;
    state.counters["stop_us"] = longestStop;
    state.counters["stop_wall_us"] = longestStopWall;
    state.counters["readings"] = double(readings);
    state.SetLabel(realInput ? "real input" : "paced input");
}
BENCHMARK(BM_InterfaceStallWhileCoaching)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the readings arrive through its event loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
