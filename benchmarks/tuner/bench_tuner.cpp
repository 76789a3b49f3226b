// SPDX-License-Identifier: GPL-3.0-or-later
// What one repetition of the reference tone costs on the interface thread: rendering the pluck
// of the instrument's lowest string and handing it over.

#include "fake_timers.h"
#include "platform/preference_store.h"
#include "tuner/tuner_page_state.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace taktora;

namespace {

class DiscardingPlayer : public TonePlayer
{
public:
    void playOnce(ToneImage wav) override { benchmark::DoNotOptimize(wav.data()); }
};

void BM_RepeatTick(benchmark::State &state)
{
    MemoryPreferenceStore store;
    DiscardingPlayer player;
    TunerPageState page(&store, &player, &renderPluck, std::make_unique<test::FakeTimerSource>());
    page._selectInstrument(static_cast<int>(state.range(0)));
    page._selectString(page.stringCount() - 1);
    for (auto _ : state)
        page._playActive();
}
BENCHMARK(BM_RepeatTick)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the page listens to the language singleton
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
