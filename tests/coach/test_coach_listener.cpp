// SPDX-License-Identifier: GPL-3.0-or-later
// The coach's worker: a performance read through a capture device reaches the owner's thread as
// readings placed on the grid it was given; the calibration's clicks give the latency; a missing
// or lost device is reported once.

#include "audio/click_synth.h"
#include "audio/sound_capture.h"
#include "calibration_clicks.h"
#include "coach/coach_listener.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>

using namespace taktora;
using taktora::test::calibrationClicks;

namespace {

constexpr int kRate = 44100;
constexpr std::int64_t kStartMicros = 7'000'000;

// Hands out its audio in pieces of 441 samples, as a device does every 10 ms; `delivered`
// stands for the device clock. From `dropAt` on, `dropCount` samples are never handed out (the
// reader stalled and the device's ring ran over) while the clock goes on.
class ScriptedCapture : public SoundCapture
{
public:
    ScriptedCapture(std::vector<float> audio, std::atomic<std::int64_t> &delivered, bool loseAtEnd,
                    std::size_t dropAt = 0, std::size_t dropCount = 0)
        : m_audio(std::move(audio)), m_delivered(delivered), m_loseAtEnd(loseAtEnd),
          m_dropAt(dropAt), m_dropCount(dropCount)
    {
    }
    bool start(int sampleRate) override { return sampleRate == kRate; }
    bool read(std::vector<float> &out) override
    {
        if (m_dropCount > 0 && std::size_t(m_delivered.load()) >= m_dropAt) {
            m_delivered += std::int64_t(m_dropCount);
            m_dropCount = 0;
        }
        const std::size_t at = std::size_t(m_delivered.load());
        if (at >= m_audio.size())
            return !m_loseAtEnd;
        const std::size_t count = std::min<std::size_t>(441, m_audio.size() - at);
        out.insert(out.end(), m_audio.begin() + std::ptrdiff_t(at),
                   m_audio.begin() + std::ptrdiff_t(at + count));
        m_delivered += std::int64_t(count);
        return true;
    }
    void stop() override {}

private:
    std::vector<float> m_audio;
    std::atomic<std::int64_t> &m_delivered;
    bool m_loseAtEnd;
    std::size_t m_dropAt;
    std::size_t m_dropCount;
};

// A device whose closing waits until the test lets it: a sound server that is slow to answer.
struct SlowClose
{
    std::mutex mutex;
    std::condition_variable released;
    bool mayClose = false;
    std::atomic<int> opened{0};
    std::atomic<int> open{0};
    std::atomic<int> mostOpen{0};

    class Capture : public SoundCapture
    {
    public:
        explicit Capture(SlowClose &owner) : m_owner(owner) {}
        bool start(int) override
        {
            const int now = ++m_owner.open;
            m_owner.mostOpen = std::max(m_owner.mostOpen.load(), now);
            ++m_owner.opened;
            return true;
        }
        bool read(std::vector<float> &) override { return true; }
        void stop() override
        {
            std::unique_lock lock(m_owner.mutex);
            m_owner.released.wait(lock, [this] { return m_owner.mayClose; });
            --m_owner.open;
        }

    private:
        SlowClose &m_owner;
    };

    void release()
    {
        {
            std::lock_guard lock(mutex);
            mayClose = true;
        }
        released.notify_all();
    }
};

std::vector<float> pluck()
{
    QProcess sox;
    sox.start(QStringLiteral("sox"),
              {"-n", "-r", "44100", "-e", "signed", "-b", "16", "-c", "1", "-t", "raw", "-",
               "synth", "0.35", "pluck", "247", "vol", "0.5"});
    if (!sox.waitForFinished(20000) || sox.exitCode() != 0)
        qFatal("sox failed");
    const QByteArray bytes = sox.readAllStandardOutput();
    std::vector<float> samples(std::size_t(bytes.size() / 2));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::int16_t s = 0;
        std::memcpy(&s, bytes.constData() + 2 * i, 2);
        samples[i] = float(s) / 32768.0F;
    }
    return samples;
}

} // namespace

class TestCoachListener : public QObject
{
    Q_OBJECT

private slots:
    void performanceIsPlacedOnTheGivenGrid_data();
    void performanceIsPlacedOnTheGivenGrid();
    void calibrationMeasuresTheLatency_data();
    void calibrationMeasuresTheLatency();
    void missingOrLostInputIsReportedOnce_data();
    void missingOrLostInputIsReportedOnce();
    void stopLeavesTheDeviceToCloseOnTheWorker();
};

void TestCoachListener::performanceIsPlacedOnTheGivenGrid_data()
{
    QTest::addColumn<double>("dropAtSeconds");
    QTest::addColumn<double>("dropMs");
    QTest::addColumn<int>("lostNote");
    QTest::newRow("whole capture") << 0.0 << 0.0 << -1;
    // 300 ms never captured from 4.0 s: the note inside is lost, the later ones stay in place.
    QTest::newRow("300 ms dropped") << 4.0 << 300.0 << 5;
    // Within a note's tail: nothing lost, nothing added where the capture comes back.
    QTest::newRow("100 ms dropped in a tail") << 3.9 << 100.0 << -1;
}

void TestCoachListener::performanceIsPlacedOnTheGivenGrid()
{
    QFETCH(double, dropAtSeconds);
    QFETCH(double, dropMs);
    QFETCH(int, lostNote);
    if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
        QSKIP("sox is not installed");
    // 100 BPM quarters whose first click is heard 1.3 s after the capture began; the input
    // does not hear the clicks, so the stored 25 ms round trip is taken off.
    const std::vector<double> offsets{-40, -15, 0, 10, 30, -40, -15, 0, 10, 30, 12, -8};
    const double latencyMs = 25;
    const std::vector<float> note = pluck();
    std::vector<float> audio(std::size_t(12 * kRate), 0.0F);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const double seconds = 1.3 + 0.6 * double(i) + (offsets[i] + latencyMs) / 1000;
        const auto at = std::size_t(std::lround(seconds * kRate));
        for (std::size_t k = 0; k < note.size(); ++k)
            audio[at + k] += note[k];
    }
    std::atomic<std::int64_t> delivered{0};
    const auto dropAt = std::size_t(std::lround(dropAtSeconds * kRate));
    const auto dropCount = std::size_t(std::lround(dropMs * kRate / 1000));
    CoachListener listener(
        [&] {
            return std::make_unique<ScriptedCapture>(audio, delivered, false, dropAt, dropCount);
        },
        [&] { return kStartMicros + delivered.load() * 1'000'000 / kRate; });
    QSignalSpy readings(&listener, &CoachListener::reading);
    QSignalSpy latency(&listener, &CoachListener::latencyDecided);
    // A grid anchored on a click some bars later: the same grid.
    listener.setClicks(kStartMicros + 1'300'000 + 8 * 600'000, 600'000);
    listener.start(latencyMs);
    std::vector<double> heard = offsets;
    if (lostNote >= 0)
        heard.erase(heard.begin() + lostNote);
    QTRY_VERIFY_WITH_TIMEOUT(delivered.load() >= std::int64_t(audio.size()), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(readings.size(), qsizetype(heard.size()), 20000);
    listener.stop();

    QCOMPARE(latency.size(), 1);
    QCOMPARE(latency.at(0).at(0).toDouble(), latencyMs);
    QCOMPARE(latency.at(0).at(1).toBool(), false);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const auto reading = readings.at(qsizetype(i)).at(0).value<CoachReading>();
        QVERIFY2(std::abs(reading.deviationMs - heard[i]) <= 3.0,
                 qPrintable(QStringLiteral("note %1 read %2 ms").arg(i).arg(reading.deviationMs)));
        QCOMPARE(reading.hits, i + 1);
    }
}

void TestCoachListener::calibrationMeasuresTheLatency_data()
{
    QTest::addColumn<bool>("headphones");
    QTest::addColumn<double>("roundTripMs"); // how late the input hears what sounds
    // Headphones: where the player's notes fall against each click as heard; NaN: no note.
    QTest::addColumn<QList<double>>("notes");
    QTest::addColumn<bool>("clicksHeard");
    QTest::addColumn<double>("expectedMs"); // NaN: no figure
    const double none = std::nan("");
    QTest::newRow("speakers, 80 ms") << false << 80.0 << QList<double>{} << true << 80.0;
    QTest::newRow("speakers, 310 ms") << false << 310.0 << QList<double>{} << true << 310.0;
    QTest::newRow("speakers, right away") << false << 0.0 << QList<double>{} << true << 0.0;
    // A stray sound (a cough, a string touched) in the room while the clicks play.
    QTest::newRow("speakers, a stray note")
        << false << 80.0 << QList<double>{none, none, none, 200, none, none, none, none} << true
        << 80.0;
    QTest::newRow("speakers, clicks not heard")
        << false << 80.0 << QList<double>{} << false << none;
    // The median of the notes' offsets: −6 −4 −2 0 3 4 5 7 gives 1.5.
    QTest::newRow("headphones, player around the click")
        << true << 80.0 << QList<double>{-6, 4, -2, 7, 0, -4, 3, 5} << false << 81.5;
    QTest::newRow("headphones, player leading")
        << true << 60.0 << QList<double>{-25, -20, -22, -18, -20, -21, -19, -23} << false << 39.5;
    QTest::newRow("headphones, a note missed")
        << true << 120.0 << QList<double>{0, 2, none, -2, 1, 0, -1, 3} << false << 120.0;
    QTest::newRow("headphones, too few notes")
        << true << 80.0 << QList<double>{0, none, 0, none, 0, none, 0, none} << false << none;
    QTest::newRow("headphones, nothing played") << true << 80.0 << QList<double>{} << false << none;
}

// The calibration's 8 clicks heard 1.3 s after the input opened: through the speakers the
// silent player leaves only the clicks, each `roundTripMs` late; with headphones the player's
// notes fall `notes` after each click as the input hears it. The figure is within 2 ms.
void TestCoachListener::calibrationMeasuresTheLatency()
{
    QFETCH(bool, headphones);
    QFETCH(double, roundTripMs);
    QFETCH(QList<double>, notes);
    QFETCH(bool, clicksHeard);
    QFETCH(double, expectedMs);
    if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
        QSKIP("sox is not installed");
    constexpr double kFirstClickSeconds = 1.3;
    const double interval = 60.0 / LatencyCalibration::kBpm;
    std::vector<float> audio(std::size_t(10 * kRate), 0.0F);
    const auto mix = [&audio](const std::vector<float> &sound, double seconds) {
        const auto at = std::size_t(std::lround(seconds * kRate));
        for (std::size_t k = 0; k < sound.size() && at + k < audio.size(); ++k)
            audio[at + k] += sound[k];
    };
    if (clicksHeard)
        mix(calibrationClicks(), kFirstClickSeconds + roundTripMs / 1000);
    const std::vector<float> note = pluck();
    for (qsizetype k = 0; k < notes.size(); ++k) {
        if (!std::isnan(notes[k]))
            mix(note, kFirstClickSeconds + double(k) * interval + (roundTripMs + notes[k]) / 1000);
    }
    std::atomic<std::int64_t> delivered{0};
    CoachListener listener(
        [&] { return std::make_unique<ScriptedCapture>(audio, delivered, false); },
        [&] { return kStartMicros + delivered.load() * 1'000'000 / kRate; });
    QSignalSpy calibrated(&listener, &CoachListener::calibrated);
    QSignalSpy readings(&listener, &CoachListener::reading);
    QSignalSpy latency(&listener, &CoachListener::latencyDecided);
    // The first of the clicks, as the player's start tells.
    listener.setClicks(kStartMicros + std::int64_t(kFirstClickSeconds * 1e6), interval * 1e6);
    listener.startCalibration(headphones ? CalibrationWay::headphones : CalibrationWay::speakers);
    QTRY_COMPARE_WITH_TIMEOUT(calibrated.size(), 1, 20000);
    listener.stop();

    const bool found = calibrated.at(0).at(1).toBool();
    QCOMPARE(found, !std::isnan(expectedMs));
    if (found) {
        const double measured = calibrated.at(0).at(0).toDouble();
        QVERIFY2(std::abs(measured - expectedMs) <= 2.0,
                 qPrintable(QStringLiteral("measured %1 ms").arg(measured)));
    }
    // A calibration is no session: nothing read, nothing decided.
    QCOMPARE(readings.size(), 0);
    QCOMPARE(latency.size(), 0);
}

void TestCoachListener::missingOrLostInputIsReportedOnce_data()
{
    QTest::addColumn<bool>("device");
    QTest::addColumn<bool>("detector");
    QTest::addColumn<bool>("lost");
    QTest::newRow("no input device") << false << true << false;
    QTest::newRow("input lost while listening") << true << true << true;
    // The listening library could not be loaded: shown as no input, the device left closed.
    QTest::newRow("no detector") << true << false << false;
}

void TestCoachListener::missingOrLostInputIsReportedOnce()
{
    QFETCH(bool, device);
    QFETCH(bool, detector);
    QFETCH(bool, lost);
    std::atomic<std::int64_t> delivered{0};
    std::atomic<int> opened{0};
    CoachListener listener([&]() -> std::unique_ptr<SoundCapture> {
        if (!device)
            return nullptr;
        ++opened;
        return std::make_unique<ScriptedCapture>(std::vector<float>(4410, 0.0F), delivered, true);
    });
    if (!detector)
        listener.setDetectorSource([] { return nullptr; });
    QSignalSpy failed(&listener, &CoachListener::failed);
    listener.start(0);
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toBool(), lost);
    QCOMPARE(opened.load(), device && detector ? 1 : 0);
    listener.stop();
    QTest::qWait(50);
    QCOMPARE(failed.size(), 1);
}

void TestCoachListener::stopLeavesTheDeviceToCloseOnTheWorker()
{
    SlowClose device;
    CoachListener listener([&] { return std::make_unique<SlowClose::Capture>(device); });
    // Whatever fails below, the workers can end.
    const auto releaseAtEnd = qScopeGuard([&] { device.release(); });
    listener.start(0);
    QTRY_COMPARE(device.opened.load(), 1);
    // Returns while the device is still closing.
    listener.stop();
    QVERIFY(!listener.isRunning());
    QCOMPARE(device.open.load(), 1);
    // Started again at once, the new worker waits for the old device to be closed.
    listener.start(0);
    QTest::qWait(50);
    QCOMPARE(device.opened.load(), 1);
    device.release();
    QTRY_COMPARE(device.opened.load(), 2);
    QCOMPARE(device.mostOpen.load(), 1);
    listener.stop();
}

QTEST_GUILESS_MAIN(TestCoachListener)
#include "test_coach_listener.moc"
