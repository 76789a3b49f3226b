// SPDX-License-Identifier: GPL-3.0-or-later
// Every open string's reference tone is measured from the rendered audio and must sound within
// half a cent of its note. The estimate is independent of the synthesis: the frequency where the
// Hann-windowed spectrum of the ringing string peaks.

#include "audio/click_synth.h"
#include "tuner/tunings.h"

#include <QTest>
#include <cmath>
#include <complex>
#include <numbers>
#include <set>

using namespace taktora;

Q_DECLARE_METATYPE(taktora::TunerInstrument)

namespace {

constexpr double kRate = 44100.0;

// Magnitude of the Hann-windowed spectrum of `x` at `frequency` Hz.
double magnitudeAt(const std::vector<double> &x, double frequency)
{
    const double w = 2 * std::numbers::pi * frequency / kRate;
    const std::complex<double> step = std::polar(1.0, -w);
    std::complex<double> turn = 1.0, sum = 0.0;
    const double n = static_cast<double>(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / n);
        sum += hann * x[i] * turn;
        turn *= step;
    }
    return std::abs(sum);
}

// The spectral peak within ±60 cents of `expected`: a coarse scan, then a golden-section search.
double measuredPitch(const std::vector<double> &x, double expected)
{
    const double low = expected * std::pow(2.0, -60 / 1200.0);
    const double high = expected * std::pow(2.0, 60 / 1200.0);
    const double coarse = 0.2; // Hz; the window's main lobe is ±2 Hz wide
    double best = low, bestMagnitude = -1;
    for (double f = low; f <= high; f += coarse) {
        const double m = magnitudeAt(x, f);
        if (m > bestMagnitude) {
            bestMagnitude = m;
            best = f;
        }
    }
    double a = best - coarse, b = best + coarse;
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double mc = magnitudeAt(x, c), md = magnitudeAt(x, d);
    while (b - a > 1e-4) {
        if (mc > md) {
            b = d;
            d = c;
            md = mc;
            c = b - ratio * (b - a);
            mc = magnitudeAt(x, c);
        } else {
            a = c;
            c = d;
            mc = md;
            d = a + ratio * (b - a);
            md = magnitudeAt(x, d);
        }
    }
    return (a + b) / 2;
}

} // namespace

class TestReferencePitch : public QObject
{
    Q_OBJECT

private slots:
    void everyOpenStringIsInTune_data();
    void everyOpenStringIsInTune();
};

void TestReferencePitch::everyOpenStringIsInTune_data()
{
    QTest::addColumn<TunerInstrument>("instrument");
    QTest::addColumn<int>("note");

    // Each note an instrument's tunings hold, once; B0 is the lowest and A4 the highest of all.
    for (TunerInstrument instrument : kTunerInstruments) {
        std::set<int> notes;
        for (int count : stringCounts(instrument)) {
            for (const Tuning &tuning : tuningsFor(instrument, count))
                notes.insert(tuning.notes.begin(), tuning.notes.end());
        }
        for (int note : notes) {
            const std::string name = std::string(instrumentName(instrument)) + " " + noteName(note);
            QTest::newRow(name.c_str()) << instrument << note;
        }
    }
}

void TestReferencePitch::everyOpenStringIsInTune()
{
    QFETCH(TunerInstrument, instrument);
    QFETCH(int, note);
    const PluckVoice voice = pluckVoice(instrument);
    const double expected = freqOf(note);
    const auto wav = decodeWav(
        ClickSynth::buildPluckWav(voice.smoothing, voice.toneLength, voice.decayTime, expected));
    QVERIFY(wav);
    // One second of the ringing string, after the attack.
    std::vector<double> ringing(wav->samples.begin() + 4410, wav->samples.begin() + 4410 + 44100);
    const double measured = measuredPitch(ringing, expected);
    const double cents = 1200 * std::log2(measured / expected);
    QVERIFY2(std::abs(cents) <= 0.5,
             qPrintable(
                 QStringLiteral("%1 Hz, %2 cents").arg(measured, 0, 'f', 4).arg(cents, 0, 'f', 3)));
}

QTEST_APPLESS_MAIN(TestReferencePitch)
#include "test_reference_pitch.moc"
