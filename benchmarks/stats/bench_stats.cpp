// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the statistics page's charts when their data or size changes: the glow is stroked and
// blurred on the CPU while the interface waits for the painted item, so it bounds the stall of
// opening the page or stepping to another year.
#include "stats/led_glow.h"
#include "stats/timing_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <cmath>

using namespace taktora;

namespace {

// The charts' canvas on the page at its widest (640 wide window), at device pixel ratio 1.
const QSize kCanvas(620, 240);

void BM_YearChartGlow(benchmark::State &state)
{
    QPainterPath curve;
    for (int day = 0; day < 365; ++day) {
        const double x = 34 + day * 582.0 / 364;
        const double y = 120 + 80 * std::sin(day / 11.0);
        day == 0 ? curve.moveTo(x, y) : curve.lineTo(x, y);
    }
    for (auto _ : state) {
        QImage glow = ledGlow(kCanvas, 1.0, 5.0, [&](QPainter &p) {
            p.setPen(QPen(QColor(0x3E, 0xE7, 0xF2, 178), 2.5));
            p.drawPath(curve);
        });
        benchmark::DoNotOptimize(glow.constBits());
    }
}
BENCHMARK(BM_YearChartGlow)->Unit(benchmark::kMillisecond);

// A year of coached days in all four tempo ranges, laid out and glowing.
void BM_TimingChartLayoutAndGlow(benchmark::State &state)
{
    std::vector<TimingSession> sessions;
    for (int day = 1; day <= 28; ++day) {
        for (int month = 1; month <= 12; ++month) {
            const std::string date = QStringLiteral("2026-%1-%2")
                                         .arg(month, 2, 10, QLatin1Char('0'))
                                         .arg(day, 2, 10, QLatin1Char('0'))
                                         .toStdString();
            for (int bpm : {70, 100, 140, 180})
                sessions.push_back({date, bpm, "quarter", 60, 0.0, 10.0 + (day + bpm) % 20});
        }
    }
    for (auto _ : state) {
        const auto layout = stats::layoutSpreadChart(kCanvas.width(), kCanvas.height(),
                                                     stats::spreadByDay(sessions, 2026));
        QImage glow = ledGlow(kCanvas, 1.0, 4.0, [&](QPainter &p) {
            for (const stats::SpreadSeries &series : layout.series) {
                QPainterPath line;
                line.moveTo(series.points.front().x, series.points.front().y);
                for (const stats::Point &point : series.points)
                    line.lineTo(point.x, point.y);
                p.setPen(QPen(QColor(0x3E, 0xE7, 0xF2, 178), 2.5));
                p.drawPath(line);
            }
        });
        benchmark::DoNotOptimize(glow.constBits());
    }
}
BENCHMARK(BM_TimingChartLayoutAndGlow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
