// SPDX-License-Identifier: GPL-3.0-or-later
// The coach listening through a real sound server: a private PulseAudio with a null sink whose
// monitor is the default source. Into it paplay plays the program's own 100 BPM clicks with
// sox plucks at known offsets on top, starting whenever the server gets to it. The coach, given
// a grid of unknown phase, must find the round trip from the clicks, not count them, and read
// every pluck within ±3 ms of its offset.

#include "audio/click_synth.h"
#include "audio/sound_capture.h"
#include "coach/coach_listener.h"
#include "private_pulse.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <cmath>
#include <cstring>

using namespace Qt::Literals::StringLiterals;
using namespace taktora;

namespace {

const QString kSink = u"taktora_coach_test"_s;
constexpr int kRate = 44100;
constexpr double kBeat = 0.6 * kRate;
constexpr double kLead = 0.5 * kRate;
// The player joins on beat 12, after the clicks alone have been heard for three bars. Offsets
// keep 20 ms from the click: closer, the note and the heard click are one start.
constexpr int kFirstNoteBeat = 12;
const std::vector<double> kOffsets{-40, -25, 20, 30, 40, -30, 25, -20, 35, -35};

std::int64_t steadyMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool run(const QString &program, const QStringList &arguments, QByteArray *out = nullptr)
{
    return test::PrivatePulse::run(program, arguments, out);
}

void mixAt(std::vector<float> &into, const float *sound, std::size_t count, std::size_t at)
{
    for (std::size_t i = 0; i < count && at + i < into.size(); ++i)
        into[at + i] += sound[i];
}

std::vector<float> fromPcm16(const char *bytes, std::size_t count)
{
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::int16_t s = 0;
        std::memcpy(&s, bytes + 2 * i, 2);
        samples[i] = float(s) / 32768.0F;
    }
    return samples;
}

} // namespace

class TestCoachSoundServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString missing =
            test::PrivatePulse::missingTool({u"pulseaudio"_s, u"pactl"_s, u"paplay"_s, u"sox"_s});
        if (!missing.isEmpty())
            QSKIP(qPrintable(u"%1 is not installed"_s.arg(missing)));
        QVERIFY2(m_pulse.start({kSink}), "the private PulseAudio did not start");
    }

    void heardClicksCalibrateAndPlucksReadTrue()
    {
        // The performance: half a second of silence, then nine bars of clicks with plucks on
        // every other beat from beat 12.
        const WavImage wav =
            ClickSynth::buildStepWav(ClickTimbre::beepHigh, 4, 100, 1, 9, ClickTimbre::beepMid, 0.4,
                                     0.4, 0.4, ClickTimbre::beepLow);
        const std::vector<float> clicks =
            fromPcm16(reinterpret_cast<const char *>(wav.data()) + ClickSynth::headerSize,
                      (wav.size() - ClickSynth::headerSize) / 2);
        QByteArray pluckBytes;
        QVERIFY(run(u"sox"_s,
                    {u"-n"_s, u"-r"_s, u"44100"_s, u"-e"_s, u"signed"_s, u"-b"_s, u"16"_s, u"-c"_s,
                     u"1"_s, u"-t"_s, u"raw"_s, u"-"_s, u"synth"_s, u"0.35"_s, u"pluck"_s, u"196"_s,
                     u"vol"_s, u"0.6"_s},
                    &pluckBytes));
        const std::vector<float> pluck =
            fromPcm16(pluckBytes.constData(), std::size_t(pluckBytes.size() / 2));
        std::vector<float> performance(std::size_t(kLead) + clicks.size() + kRate, 0.0F);
        mixAt(performance, clicks.data(), clicks.size(), std::size_t(kLead));
        for (std::size_t i = 0; i < kOffsets.size(); ++i) {
            const double at =
                kLead + double(kFirstNoteBeat + 2 * int(i)) * kBeat + kOffsets[i] * kRate / 1000;
            mixAt(performance, pluck.data(), pluck.size(), std::size_t(std::lround(at)));
        }
        QByteArray raw(qsizetype(performance.size() * 2), Qt::Uninitialized);
        for (std::size_t i = 0; i < performance.size(); ++i) {
            const auto s =
                std::int16_t(std::lround(std::clamp(performance[i], -1.0F, 1.0F) * 32767));
            std::memcpy(raw.data() + 2 * i, &s, 2);
        }
        const QString file = m_pulse.filePath(u"performance.raw"_s);
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(raw);
        out.close();

        CoachListener listener(&makeOpenAlCapture);
        QSignalSpy readings(&listener, &CoachListener::reading);
        QSignalSpy latency(&listener, &CoachListener::latencyDecided);
        QSignalSpy failed(&listener, &CoachListener::failed);
        // A grid of 100 BPM quarters whose phase against the performance nobody knows.
        listener.setClicks(steadyMicros(), 600'000);
        QProcess player;
        player.start(u"paplay"_s, {u"--raw"_s, u"--format=s16le"_s, u"--rate=44100"_s,
                                   u"--channels=1"_s, u"-d"_s, kSink, file});
        QTest::qWait(250);
        listener.start(0);
        QTRY_COMPARE_WITH_TIMEOUT(latency.size(), 1, 15000);
        QVERIFY2(latency.at(0).at(1).toBool(), "the clicks were not heard");
        qInfo("round trip against the grid: %.2f ms", latency.at(0).at(0).toDouble());
        QTRY_COMPARE_WITH_TIMEOUT(readings.size(), qsizetype(kOffsets.size()), 20000);
        QVERIFY(player.waitForFinished(20000));
        QTest::qWait(300);
        listener.stop();
        QCOMPARE(failed.size(), 0);
        QCOMPARE(readings.size(), qsizetype(kOffsets.size()));

        double sum = 0;
        double worst = 0;
        for (std::size_t i = 0; i < kOffsets.size(); ++i) {
            const auto reading = readings.at(qsizetype(i)).at(0).value<CoachReading>();
            worst = std::max(worst, std::abs(reading.deviationMs - kOffsets[i]));
            sum += kOffsets[i];
            QVERIFY2(std::abs(reading.deviationMs - kOffsets[i]) <= 3.0,
                     qPrintable(u"note %1 at %2 ms read %3 ms"_s.arg(i)
                                    .arg(kOffsets[i])
                                    .arg(reading.deviationMs)));
        }
        const double mean = sum / double(kOffsets.size());
        double squares = 0;
        for (double offset : kOffsets)
            squares += (offset - mean) * (offset - mean);
        const double spread = std::sqrt(squares / double(kOffsets.size()));
        const auto last = readings.back().at(0).value<CoachReading>();
        qInfo("worst note %.2f ms off; mean %.2f ms (known %.2f), spread %.2f ms (known %.2f)",
              worst, last.meanMs, mean, last.spreadMs, spread);
        QVERIFY(std::abs(last.meanMs - mean) <= 2.0);
        QVERIFY(std::abs(last.spreadMs - spread) <= 2.0);
    }

private:
    test::PrivatePulse m_pulse;
};

QTEST_GUILESS_MAIN(TestCoachSoundServer)
#include "test_coach_sound_server.moc"
