// SPDX-License-Identifier: GPL-3.0-or-later
// The listening tuner: what the detector costs per second of audio, how long the needle takes to
// settle after a tone starts, and what an open page costs while it does not listen.

#include "audio/click_synth.h"
#include "fake_timers.h"
#include "listen/pitch_detector.h"
#include "platform/preference_store.h"
#include "tuner/heard_pitch.h"
#include "tuner/tuner_page_state.h"
#include "tuner/tunings.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <numbers>

using namespace taktora;

namespace {

constexpr int kRate = PitchDetector::kSampleRate;

// Half a second of silence, then a tone: the instrument's reference pluck, or a sine.
std::vector<float> toneAfterSilence(bool pluck, double frequency)
{
    std::vector<float> audio(kRate / 2, 0.0F);
    if (pluck) {
        const PluckVoice voice = pluckVoice(TunerInstrument::guitar);
        const auto wav =
            decodeWav(ClickSynth::buildPluckWav(voice.smoothing, 2.0, voice.decayTime, frequency));
        for (std::int16_t s : wav->samples)
            audio.push_back(static_cast<float>(s) / 32768.0F);
    } else {
        for (int i = 0; i < 2 * kRate; ++i)
            audio.push_back(
                static_cast<float>(0.4 * std::sin(2 * std::numbers::pi * frequency * i / kRate)));
    }
    return audio;
}

// One iteration is one second of audio: its CPU time is the share of a core listening costs.
void BM_DetectorPerSecondOfAudio(benchmark::State &state)
{
    const std::vector<float> audio = toneAfterSilence(true, 110.0);
    const std::span<const float> second(audio.data() + kRate / 2, kRate);
    const std::unique_ptr<PitchDetector> detector = makePitchDetector();
    PitchSmoother smoother;
    for (auto _ : state)
        detector->feed(second, [&](const PitchFrame &frame) { smoother.add(frame); });
}
BENCHMARK(BM_DetectorPerSecondOfAudio)->Unit(benchmark::kMillisecond);

// Audio time from the tone's start until the reading is within ±3 cents and stays there for the
// next 20 readings (about a quarter second), as the worker sees it (one reading per hop). Not a
// CPU time: reported as a counter, −1 when it never settles.
void BM_NeedleSettling(benchmark::State &state)
{
    const bool pluck = state.range(0) == 1;
    const int note = static_cast<int>(state.range(1));
    const double frequency = freqOf(note);
    const std::vector<float> audio = toneAfterSilence(pluck, frequency);
    constexpr std::size_t kSteady = 20;
    double settledMs = -1;
    for (auto _ : state) {
        const std::unique_ptr<PitchDetector> detector = makePitchDetector();
        PitchSmoother smoother;
        std::vector<bool> within;
        detector->feed(audio, [&](const PitchFrame &frame) {
            smoother.add(frame);
            const auto f = smoother.frequency();
            within.push_back(f && std::abs(1200 * std::log2(*f / frequency)) <= 3);
        });
        settledMs = -1;
        for (std::size_t i = 0; i + kSteady <= within.size(); ++i) {
            if (std::all_of(within.begin() + static_cast<std::ptrdiff_t>(i),
                            within.begin() + static_cast<std::ptrdiff_t>(i + kSteady),
                            [](bool w) { return w; })) {
                const double heardAt = static_cast<double>((i + 1) * PitchDetector::kHop);
                settledMs = 1000.0 * (heardAt - kRate / 2.0) / kRate;
                break;
            }
        }
    }
    state.counters["settle_ms"] = settledMs;
    state.SetLabel(std::string(pluck ? "pluck " : "sine ") + noteName(note));
}
BENCHMARK(BM_NeedleSettling)
    ->ArgsProduct({{1, 0}, {23, 28, 40, 45, 55, 64, 69, 88}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// An open page that is not listening: the process's CPU time over 200 ms of wall time.
void BM_IdlePageNotListening(benchmark::State &state)
{
    MemoryPreferenceStore store;
    TunerPageState page(&store, nullptr, &renderPluck, std::make_unique<test::FakeTimerSource>());
    double cpuMs = 0;
    for (auto _ : state) {
        timespec before{}, after{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
        QThread::msleep(200);
        QCoreApplication::processEvents();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
        cpuMs += (after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) / 1e6;
    }
    state.counters["cpu_ms_per_s"] = cpuMs / (0.2 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_IdlePageNotListening)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the page listens to the language singleton
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
