// SPDX-License-Identifier: GPL-3.0-or-later
// What the text catalog adds to start-up: reading one language's file from the resources and
// turning its messages into templates (done once per language, on first use), and the first
// text read through a fresh variant afterwards.

#include "shell/l10n/app_localizations.h"
#include "shell/l10n/arb_catalog.h"

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace taktora;

namespace {

void loadLanguage(benchmark::State &state, const QString &locale)
{
    for (auto _ : state) {
        auto texts = loadCatalogTexts(locale);
        benchmark::DoNotOptimize(texts);
    }
}

void BM_LoadEnglish(benchmark::State &state)
{
    loadLanguage(state, u"en"_s);
}
BENCHMARK(BM_LoadEnglish)->Unit(benchmark::kMicrosecond);

// The largest file: four plural forms in many messages.
void BM_LoadRussian(benchmark::State &state)
{
    loadLanguage(state, u"ru"_s);
}
BENCHMARK(BM_LoadRussian)->Unit(benchmark::kMicrosecond);

void BM_LoadTraditionalChinese(benchmark::State &state)
{
    loadLanguage(state, u"zh_Hant"_s);
}
BENCHMARK(BM_LoadTraditionalChinese)->Unit(benchmark::kMicrosecond);

// A variant of a language already read: what every later catalog switch back costs.
void BM_CachedVariant(benchmark::State &state)
{
    const AppLocalizationsDe warm;
    for (auto _ : state) {
        const AppLocalizationsDe catalog;
        benchmark::DoNotOptimize(catalog.tabMetronome());
    }
}
BENCHMARK(BM_CachedVariant)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
