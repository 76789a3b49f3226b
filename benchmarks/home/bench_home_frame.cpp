// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the per-frame callback while the metronome plays: the beat, blink and flash derived
// from the heard position, with the engine and timers replaced by fakes.
#include "home/home_page_state.h"
#include "home_fakes.h"
#include "platform/platform_services.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace taktora;

static void BM_FramePlaying(benchmark::State &st)
{
    auto prefs = std::make_unique<MemoryPreferenceStore>();
    prefs->setBool(QStringLiteral("countInEnabled"), false);
    prefs->setBool(QStringLiteral("flashEnabled"), true);
    PlatformServices::instance().setPreferences(std::move(prefs));
    auto player = std::make_shared<test::FakePlayer>();
    HomePageState state(homeServicesOnPlatform(std::make_shared<test::ManualTime>(), player,
                                               std::make_shared<test::FakePracticeLog>()));
    state.setUp();
    state.transport()->togglePlay();
    std::int64_t us = 0;
    for (auto _ : st) {
        us += 16'667; // one frame at 60 Hz
        player->heardUs = player->elapsedUs = us;
        state.transport()->tick();
    }
    PlatformServices::instance().reset();
}
BENCHMARK(BM_FramePlaying);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
