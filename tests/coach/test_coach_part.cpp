// SPDX-License-Identifier: GPL-3.0-or-later
// The coach as the screen sees it: it listens only while playing with the switch on, shows the
// readings, keeps the coached stretch in the timing log and says so when there is no input.

#include "audio/sound_capture.h"
#include "coach/timing_log.h"
#include "fake_timers.h"
#include "home/coach_part.h"
#include "home/home_services.h"

#include <QDate>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <cmath>
#include <cstring>

using namespace taktora;

namespace {

constexpr int kRate = 44100;
constexpr std::int64_t kStartMicros = 3'000'000;
constexpr std::int64_t kLoopStartMicros = kStartMicros + 1'300'000;

// The device clock: time moves with the samples handed out. Timers never fire by themselves.
class DeviceTime : public TimeSource
{
public:
    std::atomic<std::int64_t> delivered{0};
    std::int64_t nowMicros() const override { return 1'772'400'000'000'000 + monotonicMicros(); }
    std::int64_t monotonicMicros() const override
    {
        return kStartMicros + delivered.load() * 1'000'000 / kRate;
    }
    std::unique_ptr<Timer> createTimer(std::function<void()> onTimeout, bool periodic) override
    {
        return m_clock.createTimer(std::move(onTimeout), periodic);
    }

private:
    test::FakeClock m_clock;
};

class ScriptedCapture : public SoundCapture
{
public:
    ScriptedCapture(const std::vector<float> &audio, DeviceTime &time, bool loseAtEnd)
        : m_audio(audio), m_time(time), m_loseAtEnd(loseAtEnd)
    {
    }
    bool start(int) override { return true; }
    bool read(std::vector<float> &out) override
    {
        const auto at = std::size_t(m_time.delivered.load());
        if (m_loseAtEnd && at >= m_audio.size())
            return false; // unplugged
        const std::size_t count =
            std::min<std::size_t>(441, m_audio.size() - std::min(at, m_audio.size()));
        out.insert(out.end(), m_audio.begin() + std::ptrdiff_t(at),
                   m_audio.begin() + std::ptrdiff_t(at + count));
        m_time.delivered += std::int64_t(count);
        return true;
    }
    void stop() override {}

private:
    const std::vector<float> &m_audio;
    DeviceTime &m_time;
    bool m_loseAtEnd;
};

std::vector<float> pluck()
{
    QProcess sox;
    sox.start(QStringLiteral("sox"),
              {"-n", "-r", "44100", "-e", "signed", "-b", "16", "-c", "1", "-t", "raw", "-",
               "synth", "0.35", "pluck", "147", "vol", "0.5"});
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

struct Fixture
{
    MainSettings settings = MainSettings::defaults();
    std::shared_ptr<DeviceTime> time = std::make_shared<DeviceTime>();
    bool playing = false;
    QTemporaryDir dir;
    std::unique_ptr<CoachPart> coach;

    explicit Fixture(const std::vector<float> *audio, bool loseAtEnd = false)
    {
        SettingsAccess access;
        access.read = [this]() -> const MainSettings & {
            return settings;
        };
        access.update = [this](const SettingsAccess::Change &change) {
            change(settings);
        };
        access.apply = access.update;
        access.flushSave = [] {
        };
        access.sounding = [this] {
            return playing;
        };
        CoachPart::Hooks hooks;
        // 100 BPM quarters in bars of four, heard from 1.3 s after the input opened.
        hooks.heardClicks = [this] {
            return CoachPart::HeardClicks{100, 1, 105840,
                                          time->monotonicMicros() - kLoopStartMicros};
        };
        hooks.playing = [this] {
            return playing;
        };
        hooks.logDirectory = [this] {
            return dir.path();
        };
        CoachListener::CaptureFactory capture;
        if (audio) {
            capture = [this, audio, loseAtEnd] {
                return std::make_unique<ScriptedCapture>(*audio, *time, loseAtEnd);
            };
        }
        coach = std::make_unique<CoachPart>(access, time, capture, hooks);
    }
    void setPlaying(bool on)
    {
        playing = on;
        coach->follow();
    }
};

} // namespace

class TestCoachPart : public QObject
{
    Q_OBJECT

private slots:
    void coachedStretchIsShownAndKept_data();
    void coachedStretchIsShownAndKept();
    void withoutInputTheMetronomeIsUntouched();
    void latencySaysWhereItCameFrom();
};

void TestCoachPart::coachedStretchIsShownAndKept_data()
{
    QTest::addColumn<bool>("inputLost");
    QTest::newRow("playing stopped") << false;
    // The microphone unplugged while the metronome plays on: what was coached is still kept.
    QTest::newRow("input went away") << true;
}

void TestCoachPart::coachedStretchIsShownAndKept()
{
    QFETCH(bool, inputLost);
    if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
        QSKIP("sox is not installed");
    const std::vector<double> offsets{-20, -10, -20, -10, -20, -10, -20, -10, -20, -10};
    const std::vector<float> note = pluck();
    std::vector<float> audio(std::size_t(10 * kRate), 0.0F);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const double seconds = 1.3 + 0.6 * double(i) + offsets[i] / 1000;
        const auto at = std::size_t(std::lround(seconds * kRate));
        for (std::size_t k = 0; k < note.size(); ++k)
            audio[at + k] += note[k];
    }
    Fixture f(&audio, inputLost);

    // The switch alone does not listen; playing does.
    f.coach->setEnabled(true);
    QVERIFY(f.settings.coachEnabled);
    QVERIFY(!f.coach->listening());
    f.setPlaying(true);
    QVERIFY(f.coach->listening());
    QTRY_COMPARE_WITH_TIMEOUT(f.coach->hits(), int(offsets.size()), 20000);
    QVERIFY(std::abs(f.coach->meanMs() + 15) <= 2);
    QVERIFY(std::abs(f.coach->spreadMs() - 5) <= 2);
    QCOMPARE(f.coach->recentHits().size(), offsets.size());
    QVERIFY(std::abs(f.coach->recentHits().back() + 10) <= 3);
    QVERIFY(f.coach->tightness() > 60);

    if (inputLost) {
        QTRY_VERIFY_WITH_TIMEOUT(f.coach->noInput(), 20000);
        QVERIFY(f.playing);
    } else {
        f.setPlaying(false);
    }
    QVERIFY(!f.coach->listening());
    const QDate today = QDateTime::fromMSecsSinceEpoch(f.time->nowMicros() / 1000).date();
    const TimingLogFiles log(f.dir.path());
    QTRY_COMPARE(log.loadYear(today.year()).size(), std::size_t(1));
    const std::vector<TimingSession> kept = log.loadYear(today.year());
    QCOMPARE(QString::fromStdString(kept[0].date), today.toString(Qt::ISODate));
    QCOMPARE(kept[0].bpm, 100);
    QCOMPARE(kept[0].subdivision, std::string("quarter"));
    QCOMPARE(kept[0].hits, int(offsets.size()));
    QVERIFY(std::abs(kept[0].meanMs + 15) <= 2);
    // Kept once: stopping afterwards adds nothing.
    f.setPlaying(false);
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(log.loadYear(today.year()).size(), std::size_t(1));
}

void TestCoachPart::withoutInputTheMetronomeIsUntouched()
{
    Fixture f(nullptr);
    f.settings.coachEnabled = true;
    QSignalSpy listening(f.coach.get(), &CoachPart::listeningChanged);
    f.setPlaying(true);
    QTRY_VERIFY(f.coach->noInput());
    QVERIFY(!f.coach->listening());
    QVERIFY(f.playing);
    // Stopping clears the line; nothing was coached, so nothing is kept.
    f.setPlaying(false);
    QVERIFY(!f.coach->noInput());
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(QDir(f.dir.path()).entryList(QDir::Files).isEmpty());
}

// The figure shown is the one in use: stored from an earlier measurement, then the manual one
// typed in, and once the clicks are heard the measured one, which a typed figure no longer moves.
void TestCoachPart::latencySaysWhereItCameFrom()
{
    Fixture f(nullptr);
    f.settings.coachMeasuredLatencyMs = 37;
    emit f.coach->settingsChanged();
    QCOMPARE(f.coach->latencySourceKey(), QStringLiteral("coachLatencyStored"));
    QCOMPARE(f.coach->latencyText(), QStringLiteral("37 ms"));

    f.coach->setManualLatencyMs(42);
    QCOMPARE(f.coach->latencySourceKey(), QStringLiteral("coachLatencyManual"));
    QCOMPARE(f.coach->latencyText(), QStringLiteral("42 ms"));
    f.coach->stepManualLatency(-20);
    QCOMPARE(f.coach->manualLatencyText(), QStringLiteral("0 ms"));

    auto *listener = f.coach->findChild<CoachListener *>();
    QVERIFY(listener);
    emit listener->latencyDecided(12.4, true);
    QCOMPARE(f.coach->latencySourceKey(), QStringLiteral("coachLatencyMeasured"));
    QCOMPARE(f.settings.coachMeasuredLatencyMs, 12);
    f.coach->stepManualLatency(2);
    QCOMPARE(f.coach->manualLatencyMs(), 10);
    QCOMPARE(f.coach->latencyText(), QStringLiteral("12 ms"));
}

QTEST_GUILESS_MAIN(TestCoachPart)
#include "test_coach_part.moc"
