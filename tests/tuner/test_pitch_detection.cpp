// SPDX-License-Identifier: GPL-3.0-or-later
// The listening tuner's detector and smoother over tones made by an independent generator (sox):
// plucked and sine tones from B0 to E6, in tune and detuned, must read within ±1 cent, and each
// open string of every tuning must be recognised as itself.

#include "listen/pitch_detector.h"
#include "tuner/heard_pitch.h"
#include "tuner/tunings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cmath>
#include <cstring>
#include <map>

using namespace taktora;

Q_DECLARE_METATYPE(taktora::TunerInstrument)

namespace {

// `seconds` of a sox tone ("pluck", "sine" or "whitenoise") at `frequency` Hz, in −1…1.
std::vector<float> soxTone(const QString &kind, double frequency, double seconds = 2.0)
{
    QStringList arguments{"-n", "-r", "44100", "-e",  "signed", "-b",    "16",
                          "-c", "1",  "-t",    "raw", "-",      "synth", QString::number(seconds),
                          kind};
    if (frequency > 0)
        arguments << QString::number(frequency, 'f', 6);
    arguments << "vol"
              << "0.5";
    QProcess sox;
    sox.start(QStringLiteral("sox"), arguments);
    if (!sox.waitForFinished(20000) || sox.exitCode() != 0)
        qFatal("sox failed: %s", sox.readAllStandardError().constData());
    const QByteArray bytes = sox.readAllStandardOutput();
    std::vector<float> samples(static_cast<std::size_t>(bytes.size() / 2));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::int16_t s = 0;
        std::memcpy(&s, bytes.constData() + 2 * i, 2); // little-endian, as the machine
        samples[i] = static_cast<float>(s) / 32768.0F;
    }
    return samples;
}

// The steady readings, one per hop, in Hz (0 = nothing shown).
std::vector<double> readings(const std::vector<float> &audio)
{
    const std::unique_ptr<PitchDetector> detector = makePitchDetector();
    PitchSmoother smoother;
    std::vector<double> out;
    detector->feed(audio, [&](const PitchFrame &frame) {
        smoother.add(frame);
        out.push_back(smoother.frequency().value_or(0.0));
    });
    return out;
}

double centsBetween(double frequency, double reference)
{
    return 1200 * std::log2(frequency / reference);
}

bool haveSox()
{
    return !QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty();
}

} // namespace

class TestPitchDetection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!haveSox())
            QSKIP("sox is not installed");
    }
    void sustainedTonesReadWithinOneCent_data();
    void sustainedTonesReadWithinOneCent();
    void silenceShowsNothing();
    void openStringsAreRecognised_data();
    void openStringsAreRecognised();
    void namingFollowsTheReferencePitch();
};

void TestPitchDetection::sustainedTonesReadWithinOneCent_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("frequency");
    // B0, E1, A1, E2, A2, D3, G3, B3, E4, A4, E5, A5, E6
    const double notes[] = {30.87,  41.20,  55.00,  82.41,  110.00, 146.83, 196.00,
                            246.94, 329.63, 440.00, 659.26, 880.00, 1318.51};
    for (const char *kind : {"pluck", "sine"}) {
        for (double note : notes) {
            for (int detune : {0, -5, 5, -20, 20}) {
                const double f = note * std::exp2(detune / 1200.0);
                QTest::addRow("%s %.2f Hz %+d cents", kind, note, detune)
                    << QString::fromLatin1(kind) << f;
            }
        }
    }
}

void TestPitchDetection::sustainedTonesReadWithinOneCent()
{
    QFETCH(QString, kind);
    QFETCH(double, frequency);
    const std::vector<double> shown = readings(soxTone(kind, frequency));
    // Every reading from 0.3 s to 1.5 s, while the tone sustains.
    const std::size_t from = 300 * 44100 / 1000 / PitchDetector::kHop;
    const std::size_t to = 1500 * 44100 / 1000 / PitchDetector::kHop;
    QVERIFY(shown.size() > to);
    double worst = 0;
    for (std::size_t i = from; i < to; ++i) {
        QVERIFY2(shown[i] > 0, qPrintable(QStringLiteral("nothing shown at hop %1").arg(i)));
        const double cents = centsBetween(shown[i], frequency);
        if (std::abs(cents) > std::abs(worst))
            worst = cents;
    }
    QVERIFY2(std::abs(worst) <= 1.0, qPrintable(QStringLiteral("%1 cents").arg(worst, 0, 'f', 2)));
}

void TestPitchDetection::silenceShowsNothing()
{
    // A tone, then near silence with a little hiss: the reading goes away within half a second.
    std::vector<float> audio = soxTone(QStringLiteral("sine"), 110.0, 1.0);
    std::vector<float> hiss = soxTone(QStringLiteral("whitenoise"), 0, 1.0);
    for (float &s : hiss)
        s *= 0.001F;
    audio.insert(audio.end(), hiss.begin(), hiss.end());
    const std::vector<double> shown = readings(audio);
    QVERIFY(shown[44100 / PitchDetector::kHop - 4] > 0);
    QCOMPARE(shown.back(), 0.0);
    const std::vector<double> quiet = readings(hiss);
    QVERIFY(std::all_of(quiet.begin(), quiet.end(), [](double f) { return f == 0.0; }));
}

void TestPitchDetection::openStringsAreRecognised_data()
{
    QTest::addColumn<TunerInstrument>("instrument");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("tuning");
    for (TunerInstrument instrument : kTunerInstruments) {
        for (int count : stringCounts(instrument)) {
            const auto &tunings = tuningsFor(instrument, count);
            for (int t = 0; t < static_cast<int>(tunings.size()); ++t) {
                QTest::addRow("%s %d strings, %.*s", instrumentName(instrument).data(), count,
                              int(tunings[std::size_t(t)].name.size()),
                              tunings[std::size_t(t)].name.data())
                    << instrument << count << t;
            }
        }
    }
}

void TestPitchDetection::openStringsAreRecognised()
{
    // Each string plucked 20 cents sharp, then 20 cents flat, a second into the tone.
    QFETCH(TunerInstrument, instrument);
    QFETCH(int, count);
    QFETCH(int, tuning);
    static std::map<std::pair<int, int>, double> heardCache;
    const std::vector<int> &notes = tuningsFor(instrument, count)[std::size_t(tuning)].notes;
    for (std::size_t string = 0; string < notes.size(); ++string) {
        for (int detune : {20, -20}) {
            const auto key = std::make_pair(notes[string], detune);
            if (!heardCache.count(key)) {
                const double f = freqOf(notes[string]) * std::exp2(detune / 1200.0);
                heardCache[key] = readings(soxTone(QStringLiteral("pluck"), f, 1.2)).back();
            }
            const HeardPitch heard = describePitch(heardCache[key], 440.0, notes);
            QCOMPARE(heard.string, int(string));
            QCOMPARE(heard.note, notes[string]);
            QVERIFY2(std::abs(heard.stringCents - detune) <= 1.0,
                     qPrintable(QString::number(heard.stringCents)));
        }
    }
}

void TestPitchDetection::namingFollowsTheReferencePitch()
{
    // 432 Hz is A4 in tune against a 432 Hz reference and 31.8 cents flat against 440 Hz.
    const HeardPitch at432 = describePitch(432.0, 432.0, {69, 64});
    QCOMPARE(at432.note, 69);
    QVERIFY(std::abs(at432.cents) < 1e-9);
    QCOMPARE(at432.string, 0);
    const HeardPitch at440 = describePitch(432.0, 440.0, {});
    QCOMPARE(at440.note, 69);
    QVERIFY(std::abs(at440.cents + 31.77) < 0.01);
    QCOMPARE(at440.string, -1);
    // Halfway between two notes, and far from every string.
    const HeardPitch between = describePitch(440.0 * std::exp2(0.49 / 12), 440.0, {40});
    QCOMPARE(between.note, 69);
    QVERIFY(std::abs(between.cents - 49) < 1e-6);
    QCOMPARE(between.string, -1);
}

QTEST_GUILESS_MAIN(TestPitchDetection)
#include "test_pitch_detection.moc"
