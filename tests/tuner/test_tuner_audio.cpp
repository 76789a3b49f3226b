// SPDX-License-Identifier: GPL-3.0-or-later
// The tuner heard through the real engine on OpenAL Soft's loopback device: the pitch is
// measured from the mixed output, not taken from the tuning table.

#include "audio/metronome_engine.h"
#include "audio/openal_backend.h"
#include "fake_timers.h"
#include "platform/preference_store.h"
#include "tuner/tuner_page_state.h"

#include <QTest>
#include <cmath>
#include <numeric>

using namespace taktora;
using test::FakeTimerSource;

namespace {

// Period of the signal by autocorrelation, refined between lags by a parabola; in Hz.
double fundamentalOf(const std::vector<float> &signal, int skip)
{
    const int window = 16384;
    const int minLag = 44100 / 1000;
    const int maxLag = 44100 / 25;
    std::vector<double> r(static_cast<std::size_t>(maxLag + 2), 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double sum = 0;
        for (int i = 0; i < window; ++i)
            sum += double(signal[std::size_t(skip + i)]) * signal[std::size_t(skip + i + lag)];
        r[std::size_t(lag)] = sum;
    }
    int best = minLag;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        if (r[std::size_t(lag)] > r[std::size_t(best)])
            best = lag;
    }
    // Prefer the shortest lag with nearly the same correlation (guards against octave errors).
    for (int k = 4; k >= 2; --k) {
        const int sub = best / k;
        int peak = sub;
        for (int lag = std::max(minLag, sub - 3); lag <= sub + 3; ++lag) {
            if (r[std::size_t(lag)] > r[std::size_t(peak)])
                peak = lag;
        }
        if (peak > minLag && r[std::size_t(peak)] > 0.9 * r[std::size_t(best)]) {
            best = peak;
            break;
        }
    }
    const double a = r[std::size_t(best - 1)], b = r[std::size_t(best)],
                 c = r[std::size_t(best + 1)];
    const double shift = 0.5 * (a - c) / (a - 2 * b + c);
    return 44100.0 / (best + shift);
}

double rms(const std::vector<float> &signal)
{
    const double sum = std::accumulate(signal.begin(), signal.end(), 0.0,
                                       [](double s, float x) { return s + double(x) * x; });
    return std::sqrt(sum / double(signal.size()));
}

} // namespace

class TestTunerAudio : public QObject
{
    Q_OBJECT

private slots:
    void lowEStringSoundsAtOnceAndAfterThreeSeconds()
    {
        auto loopback = std::make_unique<OpenAlBackend>(OpenAlBackend::Output::loopback);
        OpenAlBackend *device = loopback.get();
        MetronomeEngine engine(std::move(loopback), MonotonicClock::system());
        auto ready = engine.init();
        QTRY_VERIFY(ready.isFinished());
        QVERIFY2(ready.result(), "OpenAL Soft's loopback device is not available");

        MemoryPreferenceStore store;
        auto timers = std::make_unique<FakeTimerSource>();
        auto clock = timers->clock();
        std::unique_ptr<TonePlayer> player = makeEngineTonePlayer(&engine);
        QVERIFY(player);
        TunerPageState page(&store, player.get(), &renderPluck, std::move(timers));
        // The device pulls a period at a time while the engine's feeder keeps its queue filled.
        const auto hear = [&](std::size_t frames) {
            std::vector<float> out(frames);
            constexpr std::size_t period = 1024;
            for (std::size_t at = 0; at < frames; at += period) {
                engine.feedNow();
                if (!device->render(std::span(out).subspan(at, std::min(period, frames - at))))
                    qFatal("loopback rendering failed");
            }
            return out;
        };

        page._selectString(5); // string 6 of a standard guitar
        QTRY_COMPARE(engine.loadCounter(), 1);
        QTRY_VERIFY(engine.hasVoice());
        const std::vector<float> first = hear(44100);
        const double f1 = fundamentalOf(first, 4410);
        QVERIFY2(std::abs(f1 - 82.41) < 0.25, qPrintable(QString::number(f1)));
        QVERIFY(rms(first) > 0.05);

        // Two more seconds of ringing, then the repetition replaces the tone with a fresh one.
        const std::vector<float> ringing = hear(2 * 44100);
        QVERIFY(rms(ringing) < rms(first));
        clock->advanceTo(3000);
        QTRY_COMPARE(engine.loadCounter(), 2);
        // The old tone rings until the new one takes its place on the stream.
        QTRY_COMPARE(engine.queuedNames(), std::vector<std::string>{"measure_2.wav"});
        const std::vector<float> second = hear(44100);
        const double f2 = fundamentalOf(second, 4410);
        QVERIFY2(std::abs(f2 - 82.41) < 0.25, qPrintable(QString::number(f2)));
        qInfo("measured fundamentals: %.3f Hz, %.3f Hz", f1, f2);
        // The same pluck again, from its start: the synthesis is deterministic.
        QCOMPARE(second, first);

        // Tapping string 6 again stops the repetition but lets the tone ring on.
        page._selectString(5);
        clock->advanceTo(9000);
        QTest::qWait(20);
        QCOMPARE(engine.loadCounter(), 2);
        QVERIFY(rms(hear(4410)) > 0.001);
    }
};

QTEST_GUILESS_MAIN(TestTunerAudio)
#include "test_tuner_audio.moc"
