// SPDX-License-Identifier: GPL-3.0-or-later
// The coach as the screen sees it: it listens only while playing with the switch on, shows the
// readings, keeps the coached stretch in the timing log and says so when there is no input; its
// calibration plays its clicks, stores the figure with how and when, and says why it failed.

#include "audio/sound_capture.h"
#include "calibration_clicks.h"
#include "coach/timing_log.h"
#include "fake_timers.h"
#include "home/coach_part.h"
#include "home/home_services.h"
#include "shell/localizer.h"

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
#include <limits>

using namespace taktora;
using taktora::test::calibrationClicks;

namespace {

constexpr int kRate = 44100;
constexpr std::int64_t kStartMicros = 3'000'000;
constexpr std::int64_t kLoopStartMicros = kStartMicros + 1'300'000;

// The device clock: time moves with the samples handed out. Timers never fire by themselves.
class DeviceTime : public TimeSource
{
public:
    std::atomic<std::int64_t> delivered{0};
    // The capture hands out no sample from here on.
    std::atomic<std::int64_t> gate{std::numeric_limits<std::int64_t>::max()};
    std::int64_t nowMicros() const override { return 1'772'400'000'000'000 + monotonicMicros(); }
    std::int64_t monotonicMicros() const override
    {
        return kStartMicros + delivered.load() * 1'000'000 / kRate;
    }
    std::unique_ptr<Timer> createTimer(std::function<void()> onTimeout, bool periodic) override
    {
        return m_clock.createTimer(std::move(onTimeout), periodic);
    }
    void fireTimers(long long ms) { m_clock.advance(ms); }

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
        const auto open =
            std::size_t(std::max<std::int64_t>(0, m_time.gate.load() - m_time.delivered));
        const std::size_t count =
            std::min<std::size_t>({441, m_audio.size() - std::min(at, m_audio.size()), open});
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
    // The calibration's clicks: asked for, and whether they sound (heard from the loop start).
    std::vector<SoundRequest> clickRequests;
    bool soundOutput = true;
    int clickStops = 0;
    // How far off each reading of where the loop is heard is.
    std::function<std::int64_t()> heardOffMicros = [] {
        return std::int64_t(0);
    };
    // How far off the player's first guess of where they are heard is, and what it reads once
    // they are (their true place, unless given).
    std::int64_t guessOffMicros = 0;
    std::function<std::int64_t()> clicksHeardMicros = [this] {
        return std::max<std::int64_t>(0, time->monotonicMicros() - kLoopStartMicros);
    };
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
            return CoachPart::HeardClicks{
                100, 1, 105840, time->monotonicMicros() - kLoopStartMicros + heardOffMicros()};
        };
        hooks.playing = [this] {
            return playing;
        };
        hooks.logDirectory = [this] {
            return dir.path();
        };
        hooks.playClicks = [this](SoundRequest clicks,
                                  const std::function<void(std::optional<std::int64_t>)> &started) {
            clickRequests.push_back(std::move(clicks));
            started(soundOutput
                        ? std::optional(kLoopStartMicros + guessOffMicros - time->monotonicMicros())
                        : std::nullopt);
        };
        hooks.stopClicks = [this] {
            ++clickStops;
        };
        hooks.clicksHeardMicros = [this] {
            return clicksHeardMicros();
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
    void measuringStoresTheLatency_data();
    void measuringStoresTheLatency();
    void measuringEndsWithoutAFigure_data();
    void measuringEndsWithoutAFigure();
    void sessionHearsTheClicksNearTheCalibration_data();
    void sessionHearsTheClicksNearTheCalibration();
    void calibrationSaysHowAndWhen_data();
    void calibrationSaysHowAndWhen();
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
// typed in, and once a session hears the clicks the one heard, which a typed figure no longer
// moves. A session never stores what it heard: only the calibration does.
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
    QCOMPARE(f.settings.coachMeasuredLatencyMs, -1);
    QCOMPARE(f.settings.coachCalibration, CoachCalibration::none);
    f.coach->stepManualLatency(2);
    QCOMPARE(f.coach->manualLatencyMs(), 10);
    QCOMPARE(f.coach->latencyText(), QStringLiteral("12 ms"));
}

void TestCoachPart::measuringStoresTheLatency_data()
{
    QTest::addColumn<bool>("headphones");
    QTest::addColumn<double>("roundTripMs");
    QTest::addColumn<bool>("wavering");
    QTest::newRow("speakers") << false << 80.0 << false;
    QTest::newRow("headphones") << true << 95.0 << false;
    // The first guess of where the clicks are heard is 40 ms off, and each reading of their
    // place once they are heard wavers by up to 25 ms: the median of the readings is used.
    QTest::newRow("speakers, place read wavering") << false << 80.0 << true;
    QTest::newRow("headphones, place read wavering") << true << 95.0 << true;
}

// The calibration's clicks sound from 1.3 s after the input opened; the input hears them (or,
// with headphones, the player's notes on them) `roundTripMs` late. The figure is stored with
// the way and the time, the drawer says so, and the next session starts from it.
void TestCoachPart::measuringStoresTheLatency()
{
    QFETCH(bool, headphones);
    QFETCH(double, roundTripMs);
    QFETCH(bool, wavering);
    if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
        QSKIP("sox is not installed");
    std::vector<float> audio(std::size_t(10 * kRate), 0.0F);
    const auto mix = [&audio](const std::vector<float> &sound, double seconds) {
        const auto at = std::size_t(std::lround(seconds * kRate));
        for (std::size_t k = 0; k < sound.size() && at + k < audio.size(); ++k)
            audio[at + k] += sound[k];
    };
    const double heard = 1.3 + roundTripMs / 1000;
    if (headphones) {
        const std::vector<float> note = pluck();
        for (int k = 0; k < LatencyCalibration::kClicks; ++k)
            mix(note, heard + k * 60.0 / LatencyCalibration::kBpm);
    } else {
        mix(calibrationClicks(), heard);
    }
    Fixture f(&audio);
    f.settings.coachEnabled = true;
    f.settings.coachLatencyMs = 20;
    QSignalSpy settingsChanged(f.coach.get(), &CoachPart::settingsChanged);
    const std::vector<std::int64_t> waver{25'000, -25'000, 1'000, -1'000, 0, 18'000, -18'000};
    std::size_t readings = 0;
    if (wavering) {
        f.guessOffMicros = 40'000;
        f.clicksHeardMicros = [&] {
            return f.time->monotonicMicros() - kLoopStartMicros + waver[readings++ % waver.size()];
        };
        // The capture waits just after the first click while the place is read.
        f.time->gate = std::int64_t(1.5 * kRate);
    }

    f.coach->measureLatency(headphones);
    QVERIFY(f.coach->measuring());
    QVERIFY(!f.coach->listening());
    QCOMPARE(f.coach->measureKey(), headphones ? QStringLiteral("coachMeasuringHeadphones")
                                               : QStringLiteral("coachMeasuringSpeakers"));
    QCOMPARE(f.clickRequests.size(), std::size_t(1));
    const SoundRequest &clicks = f.clickRequests[0];
    QVERIFY(clicks.isLoop());
    QCOMPARE(clicks.measure.bpm, LatencyCalibration::kBpm);
    QCOMPARE(clicks.measure.beats * clicks.passes, LatencyCalibration::kClicks);
    if (wavering) {
        QTRY_COMPARE_WITH_TIMEOUT(f.time->delivered.load(), f.time->gate.load(), 20000);
        while (readings < waver.size())
            f.time->fireTimers(250);
        f.time->gate = std::numeric_limits<std::int64_t>::max();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!f.coach->measuring(), 20000);

    QCOMPARE(f.coach->measureKey(), QString());
    QVERIFY2(std::abs(f.settings.coachMeasuredLatencyMs - roundTripMs) <= 2,
             qPrintable(QString::number(f.settings.coachMeasuredLatencyMs)));
    QCOMPARE(f.settings.coachCalibration,
             headphones ? CoachCalibration::headphones : CoachCalibration::speakers);
    QCOMPARE(f.settings.coachCalibratedAt, f.time->nowMicros() / 1'000'000);
    QCOMPARE(f.settings.coachLatencyMs, 20);
    QVERIFY(settingsChanged.size() >= 1);
    QCOMPARE(f.coach->latencySourceKey(), QStringLiteral("coachLatencyStored"));
    QCOMPARE(f.coach->latencyMs(), double(f.settings.coachMeasuredLatencyMs));
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    QCOMPARE(f.coach->calibrationText(),
             headphones ? l10n.coachCalibratedHeadphonesWhen(l10n.coachCalibratedToday())
                        : l10n.coachCalibratedSpeakersWhen(l10n.coachCalibratedToday()));
}

void TestCoachPart::measuringEndsWithoutAFigure_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("clickStops");
    // The input hears only silence: the clicks were not heard.
    QTest::newRow("clicks not heard") << "silence"
                                      << "coachMeasureFailedSpeakers" << 0;
    QTest::newRow("no sound output") << "no output"
                                     << "noSoundOutput" << 0;
    QTest::newRow("no input") << "no input"
                              << "coachNoInput" << 0;
    QTest::newRow("cancelled") << "cancel"
                               << "" << 1;
    // The metronome started meanwhile: its sound replaced the clicks.
    QTest::newRow("playing started") << "play"
                                     << "" << 0;
}

// However the calibration ends without a figure, the stored one stays as it was, the worker
// ends and the drawer says why.
void TestCoachPart::measuringEndsWithoutAFigure()
{
    QFETCH(QString, ending);
    QFETCH(QString, key);
    QFETCH(int, clickStops);
    const std::vector<float> silence(std::size_t(10 * kRate), 0.0F);
    Fixture f(ending == u"no input" ? nullptr : &silence);
    f.settings.coachEnabled = true;
    f.settings.coachMeasuredLatencyMs = 37;
    f.settings.coachCalibration = CoachCalibration::headphones;
    f.settings.coachCalibratedAt = 1'700'000'000;
    f.soundOutput = ending != u"no output";
    const MainSettings before = f.settings;

    f.coach->measureLatency(false);
    if (ending == u"cancel")
        f.coach->cancelMeasuring();
    if (ending == u"play")
        f.setPlaying(true);
    QTRY_VERIFY_WITH_TIMEOUT(!f.coach->measuring(), 20000);
    QCOMPARE(f.coach->measureKey(), key);
    QCOMPARE(f.clickStops, clickStops);
    QCOMPARE(f.settings.coachMeasuredLatencyMs, before.coachMeasuredLatencyMs);
    QCOMPARE(f.settings.coachCalibration, before.coachCalibration);
    QCOMPARE(f.settings.coachCalibratedAt, before.coachCalibratedAt);
    // Playing started: the session listens as ever.
    QCOMPARE(f.coach->listening(), ending == u"play");
    f.setPlaying(false);
}

void TestCoachPart::sessionHearsTheClicksNearTheCalibration_data()
{
    QTest::addColumn<QList<int>>("offsMs"); // each reading of where the loop is heard, in turn
    QTest::newRow("place read steadily") << QList<int>{0};
    // The first reading alone would put the clicks 14 ms from the calibration, out of reach.
    QTest::newRow("place read wavering") << QList<int>{14, -14, 1, -1, 0, 12, -12};
}

// Measured through the speakers at 80 ms, a session hears the clicks 80 ms late while the player
// is silent. However each reading of where the loop is heard wavers, the clicks are found near
// the calibration from the median of the readings, and none counts as a note.
void TestCoachPart::sessionHearsTheClicksNearTheCalibration()
{
    QFETCH(QList<int>, offsMs);
    const WavImage wav = ClickSynth::buildStepWav(
        ClickTimbre::beepHigh, 4, 100, 1, 4, ClickTimbre::beepMid, 1, 1, 1, ClickTimbre::beepLow);
    std::vector<float> audio(std::size_t(12 * kRate), 0.0F);
    const auto at = std::size_t(std::lround(1.38 * kRate));
    for (std::size_t i = 0; i + 1 < (wav.size() - ClickSynth::headerSize) / 2; ++i) {
        std::int16_t sample = 0;
        std::memcpy(&sample, wav.data() + ClickSynth::headerSize + 2 * i, 2);
        audio[at + i] += float(sample) / 32768.0F;
    }
    Fixture f(&audio);
    f.settings.coachEnabled = true;
    f.settings.coachMeasuredLatencyMs = 80;
    f.settings.coachCalibration = CoachCalibration::speakers;
    std::size_t readings = 0;
    f.heardOffMicros = [&] {
        return std::int64_t(offsMs[qsizetype(readings++ % std::size_t(offsMs.size()))]) * 1000;
    };
    // The capture waits before the first click while the place is read.
    f.time->gate = std::int64_t(1.2 * kRate);
    f.setPlaying(true);
    QTRY_COMPARE_WITH_TIMEOUT(f.time->delivered.load(), f.time->gate.load(), 20000);
    while (readings < std::size_t(offsMs.size()))
        f.time->fireTimers(250);
    f.time->gate = std::numeric_limits<std::int64_t>::max();
    QTRY_VERIFY_WITH_TIMEOUT(f.coach->latencyHeard(), 20000);
    QVERIFY2(std::abs(f.coach->latencyMs() - 80) <= 2,
             qPrintable(QString::number(f.coach->latencyMs())));
    QTRY_COMPARE_WITH_TIMEOUT(f.time->delivered.load(), std::int64_t(audio.size()), 20000);
    QCOMPARE(f.coach->hits(), 0);
    f.setPlaying(false);
}

void TestCoachPart::calibrationSaysHowAndWhen_data()
{
    QTest::addColumn<int>("measuredMs");
    QTest::addColumn<int>("way");                 // CoachCalibration
    QTest::addColumn<qint64>("secondsBeforeNow"); // -1: no time stored
    QTest::addColumn<QString>("expected");
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    const auto none = int(CoachCalibration::none);
    const auto speakers = int(CoachCalibration::speakers);
    const auto headphones = int(CoachCalibration::headphones);
    QTest::newRow("never measured") << -1 << none << qint64(-1) << l10n.coachNotMeasured();
    QTest::newRow("through the speakers, just now")
        << 80 << speakers << qint64(0)
        << l10n.coachCalibratedSpeakersWhen(l10n.coachCalibratedToday());
    QTest::newRow("with headphones, 3 days ago")
        << 95 << headphones << qint64(3 * 86400)
        << l10n.coachCalibratedHeadphonesWhen(l10n.coachDaysAgo(3));
    QTest::newRow("a day ago") << 80 << speakers << qint64(86400)
                               << l10n.coachCalibratedSpeakersWhen(l10n.coachDaysAgo(1));
    // Stored by an earlier version, from the clicks a session heard: no way, no time.
    QTest::newRow("stored before the way was kept")
        << 42 << none << qint64(-1) << l10n.coachCalibratedSpeakers();
    // The clock was set back since: when is not known.
    QTest::newRow("measured after today")
        << 80 << headphones << qint64(-5 * 86400) << l10n.coachCalibratedHeadphones();
}

void TestCoachPart::calibrationSaysHowAndWhen()
{
    QFETCH(int, measuredMs);
    QFETCH(int, way);
    QFETCH(qint64, secondsBeforeNow);
    QFETCH(QString, expected);
    Fixture f(nullptr);
    f.settings.coachMeasuredLatencyMs = measuredMs;
    f.settings.coachCalibration = CoachCalibration(way);
    const qint64 now = f.time->nowMicros() / 1'000'000;
    f.settings.coachCalibratedAt = secondsBeforeNow == -1 ? 0 : now - secondsBeforeNow;
    QSignalSpy changed(f.coach.get(), &CoachPart::calibrationChanged);
    emit f.coach->settingsChanged();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(f.coach->calibrationText(), expected);
}

QTEST_GUILESS_MAIN(TestCoachPart)
#include "test_coach_part.moc"
