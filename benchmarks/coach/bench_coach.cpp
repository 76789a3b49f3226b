// The timing coach: what finding note starts and placing them costs per second of audio.

#include "audio/click_synth.h"
#include "coach/timing_coach.h"

#include <benchmark/benchmark.h>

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

// The detector alone on silence: the floor of listening while nobody plays.
void BM_DetectorSilencePerSecond(benchmark::State &state)
{
    const std::vector<float> audio(kRate, 0.0F);
    const std::unique_ptr<OnsetDetector> detector = makeOnsetDetector();
    for (auto _ : state)
        detector->feed(audio, [](const Onset &) {});
}
BENCHMARK(BM_DetectorSilencePerSecond)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
