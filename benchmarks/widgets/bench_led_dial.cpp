// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of painting one picture of the dial body at size 340: twice per beat (at rest and at the
// flash's peak), blended on the GPU for the frames between. With the glow program the knob glow
// is left to the GPU; the fallback strokes and blurs it on the CPU.
#include "widgets/confetti_model.h"
#include "widgets/led_dial_painter.h"
#include "widgets/led_glow_image.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

using namespace taktora;

namespace {

void paintFrames(benchmark::State &state, bool shaderGlow, int currentBeat, double boost)
{
    dial::Frame f;
    f.size = 340;
    f.exposure = 1.0;
    f.currentBeat = currentBeat;
    f.boost = boost;
    f.knobShader = shaderGlow;
    f.beatShader = shaderGlow;
    const double m = dial::margin(f.size);
    QImage image(int(f.size + 2 * m), int(f.size + 2 * m), QImage::Format_ARGB32_Premultiplied);
    dial::DialPainter painter;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        painter.paint(p, f, QPointF(m, m));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
        f.boost = f.boost > 0 ? 1.0 - f.boost * 0.5 : 0.0; // a flash level that moves
    }
}

void BM_DialShaderGlow_Downbeat(benchmark::State &s)
{
    paintFrames(s, true, 0, 1.0);
}
void BM_DialShaderGlow_Idle(benchmark::State &s)
{
    paintFrames(s, true, -1, 0.0);
}
void BM_DialFallbackGlow_Downbeat(benchmark::State &s)
{
    paintFrames(s, false, 0, 1.0);
}
void BM_DialFallbackGlow_Idle(benchmark::State &s)
{
    paintFrames(s, false, -1, 0.0);
}

// The glow's light, computed once per shape and flash level (a first flash or a new tempo dial
// size pays it; every other frame shows it as a texture).
void glowImages(benchmark::State &state, bool beat)
{
    dial::Frame f;
    f.size = 340;
    f.exposure = 1.0;
    f.currentBeat = 0;
    f.boost = 1.0;
    f.knobShader = f.beatShader = true;
    const dial::Bloom bloom = beat ? *dial::beatBloom(f) : *dial::knobBloom(f);
    for (auto _ : state) {
        const QImage image = dial::glowImage(bloom, int(std::ceil(2 * bloom.halfSide())));
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_GlowImage_Knob(benchmark::State &s)
{
    glowImages(s, false);
}
void BM_GlowImage_Beat(benchmark::State &s)
{
    glowImages(s, true);
}

void BM_ConfettiPlace(benchmark::State &state)
{
    confetti::SystemUniformSource random;
    const auto strips = confetti::launch(random);
    double t = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(confetti::place(strips, t, 640, 780));
        t = t > 3.1 ? 0.1 : t + 0.016;
    }
}

} // namespace

BENCHMARK(BM_DialShaderGlow_Downbeat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialShaderGlow_Idle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialFallbackGlow_Downbeat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialFallbackGlow_Idle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlowImage_Knob)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlowImage_Beat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConfettiPlace)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
