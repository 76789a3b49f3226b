// SPDX-License-Identifier: GPL-3.0-or-later
// The coach against the real metronome: the engine plays 100 BPM quarters through OpenAL Soft
// into a private PulseAudio null sink whose monitor is the coach's input, and paplay plays a
// performance into the same sink, its beats landing well before the clicks, or on them, as
// paplay's start allows (nobody controls it to the millisecond). The truth comes from a
// recording of that monitor made with parec: the clicks, exactly periodic, are subtracted, and
// each click's and each note's start is where the signal first leaves the silence. The coach,
// measuring the round trip from the clicks it hears, must read every note within ±3 ms of its
// true offset from the nearest click, its mean and spread within ±2 ms, and the clicks alone
// must give no hits.

#include "audio/metronome_engine.h"
#include "audio/sound_capture.h"
#include "coach/coach_listener.h"
#include "private_pulse.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>

using namespace Qt::Literals::StringLiterals;
using namespace taktora;

namespace {

const QString kSink = u"taktora_coach_engine"_s;
constexpr int kRate = 44100;
constexpr std::int64_t kBeat = 26460; // 100 BPM
constexpr std::int64_t kBar = 4 * kBeat;
// Where a sound starts: the first sample this loud after a quiet stretch (about −46 dBFS, far
// above the mixer's rounding).
constexpr float kStartLevel = 0.005F;
constexpr std::int64_t kQuiet = kRate / 10;
// About how long paplay takes from its start to its first sample heard.
constexpr std::int64_t kPlayerDelayMicros = 50'000;
constexpr std::int64_t kBeforeClicksMicros = 150'000;

std::int64_t steadyMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::vector<float> fromPcm16(const QByteArray &bytes)
{
    std::vector<float> samples(std::size_t(bytes.size() / 2));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::int16_t s = 0;
        std::memcpy(&s, bytes.constData() + 2 * i, 2);
        samples[i] = float(s) / 32768.0F;
    }
    return samples;
}

QByteArray toPcm16(const std::vector<float> &samples)
{
    QByteArray bytes(qsizetype(samples.size() * 2), Qt::Uninitialized);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto s = std::int16_t(std::lround(std::clamp(samples[i], -1.0F, 1.0F) * 32767));
        std::memcpy(bytes.data() + 2 * i, &s, 2);
    }
    return bytes;
}

// Each start in `signal`: the first loud sample after kQuiet quiet ones.
std::vector<std::int64_t> starts(const std::vector<float> &signal)
{
    std::vector<std::int64_t> out;
    std::int64_t lastLoud = -kQuiet - 1;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        if (std::abs(signal[i]) < kStartLevel)
            continue;
        const auto at = std::int64_t(i);
        if (at - lastLoud > kQuiet)
            out.push_back(at);
        lastLoud = at;
    }
    return out;
}

// One note as sox or espeak-ng make it, from its first sound on.
std::vector<float> noteSound(const QString &kind, const QString &folder)
{
    QByteArray bytes;
    const QStringList raw{u"-r"_s, u"44100"_s, u"-e"_s, u"signed"_s, u"-b"_s,
                          u"16"_s, u"-c"_s,    u"1"_s,  u"-t"_s,     u"raw"_s};
    if (kind == u"pluck") {
        if (!test::PrivatePulse::run(u"sox"_s,
                                     QStringList{u"-n"_s} + raw +
                                         QStringList{u"-"_s, u"synth"_s, u"0.35"_s, u"pluck"_s,
                                                     u"196"_s, u"vol"_s, u"0.6"_s},
                                     &bytes))
            return {};
    } else {
        const QString spoken = folder + u"/ta.wav"_s;
        if (!test::PrivatePulse::run(u"espeak-ng"_s, {u"-w"_s, spoken, u"ta"_s}) ||
            !test::PrivatePulse::run(u"sox"_s, QStringList{spoken} + raw + QStringList{u"-"_s},
                                     &bytes))
            return {};
    }
    std::vector<float> sound = fromPcm16(bytes);
    const auto first = std::find_if(sound.begin(), sound.end(),
                                    [](float s) { return std::abs(s) >= kStartLevel; });
    sound.erase(sound.begin(), first);
    return sound;
}

struct Truth
{
    std::vector<double> offsetsMs; // each note's start against its nearest click
    double clickJitterMs = 0;      // the clicks' worst distance from their exact grid
    std::size_t clicksBefore = 0;  // clicks heard before the first note
};

} // namespace

class TestCoachRealEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void performanceReadsTrue_data();
    void performanceReadsTrue();

private:
    test::PrivatePulse m_pulse;
};

void TestCoachRealEngine::initTestCase()
{
    const QString missing = test::PrivatePulse::missingTool(
        {u"pulseaudio"_s, u"pactl"_s, u"paplay"_s, u"parec"_s, u"sox"_s});
    if (!missing.isEmpty())
        QSKIP(qPrintable(u"%1 is not installed"_s.arg(missing)));
    QVERIFY2(m_pulse.start({kSink}), "the private PulseAudio did not start");
}

void TestCoachRealEngine::performanceReadsTrue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<std::vector<double>>("offsets");
    // How long before the clicks paplay is aimed to start the performance's beats.
    QTest::addColumn<std::int64_t>("leadMicros");
    const std::vector<double> table{-40, -15, 0, 10, 30};
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> within(-20, 20);
    std::vector<double> series(10);
    for (double &offset : series)
        offset = std::round(within(random) * 10) / 10;
    for (const char *kind : {"pluck", "ta"}) {
        QTest::addRow("%s, offsets table", kind)
            << QString::fromLatin1(kind) << table << kBeforeClicksMicros;
        QTest::addRow("%s, random series", kind)
            << QString::fromLatin1(kind) << series << kBeforeClicksMicros;
    }
    // paplay's start is about this much later than kPlayerDelayMicros allows for: the beats
    // land on the clicks, give or take tens of ms, and so some notes just after them.
    for (const char *kind : {"pluck", "ta"}) {
        QTest::addRow("%s, on the clicks", kind)
            << QString::fromLatin1(kind) << table << std::int64_t(-36'000);
    }
}

void TestCoachRealEngine::performanceReadsTrue()
{
    QFETCH(QString, kind);
    QFETCH(std::vector<double>, offsets);
    QFETCH(std::int64_t, leadMicros);
    if (kind == u"ta" && !test::PrivatePulse::missingTool({u"espeak-ng"_s}).isEmpty())
        QSKIP("espeak-ng is not installed");

    // The performance: a note on every other beat, the grid's first beat a beat in.
    const std::vector<float> note = noteSound(kind, QFileInfo(m_pulse.filePath(u"x"_s)).path());
    QVERIFY(!note.empty());
    std::vector<float> performance(std::size_t(kBeat * (2 * offsets.size() + 2)), 0.0F);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const auto at =
            std::size_t(kBeat * std::int64_t(1 + 2 * i) + std::llround(offsets[i] * kRate / 1000));
        for (std::size_t k = 0; k < note.size() && at + k < performance.size(); ++k)
            performance[at + k] += note[k];
    }
    const QString file = m_pulse.filePath(u"performance.raw"_s);
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(toPcm16(performance));
    out.close();

    // Everything the sink's monitor hears, from before the first click on.
    QProcess recorder;
    recorder.start(u"parec"_s, {u"-d"_s, kSink + u".monitor"_s, u"--raw"_s, u"--format=s16le"_s,
                                u"--rate=44100"_s, u"--channels=1"_s, u"--latency-msec=20"_s});
    QVERIFY(recorder.waitForStarted());
    auto endRecording = qScopeGuard([&] {
        recorder.terminate();
        recorder.waitForFinished(5000);
    });

    MetronomeEngine engine;
    {
        QFutureWatcher<bool> opened;
        QSignalSpy done(&opened, &QFutureWatcherBase::finished);
        opened.setFuture(engine.init());
        QVERIFY(done.wait(10000));
        QVERIFY2(opened.result(), "the engine opened no output");
    }
    const MeasureSound quarters{{}, 4, 100, 1};
    engine.start(quarters);
    QTRY_VERIFY_WITH_TIMEOUT(
        engine.heard().serial == engine.lastSerial() && engine.heard().micros > 0, 5000);

    // The grid as the program hands it over: the sounding loop's start on the monotonic clock,
    // re-read every 250 ms.
    CoachListener listener(&makeOpenAlCapture);
    // The engine's default sounds, as the program hands them over.
    listener.setClickTones(toneFrequencies(ClickVoices{}));
    QSignalSpy readings(&listener, &CoachListener::reading);
    QSignalSpy latency(&listener, &CoachListener::latencyDecided);
    QSignalSpy failed(&listener, &CoachListener::failed);
    const auto placeClicks = [&] {
        const MetronomeEngine::Heard heard = engine.heard();
        listener.setClicks(steadyMicros() - heard.micros, 600'000);
    };
    QTimer place;
    connect(&place, &QTimer::timeout, this, placeClicks);
    placeClicks();
    place.start(250);
    listener.start(0);
    QTRY_COMPARE_WITH_TIMEOUT(latency.size(), 1, 15000);
    QVERIFY2(latency.at(0).at(1).toBool(), "the clicks were not heard");
    const double roundTrip = latency.at(0).at(0).toDouble();
    // The clicks alone: none of them is taken for the player.
    QCOMPARE(readings.size(), 0);

    // paplay is started so that the performance's beats fall about `leadMicros` before the
    // clicks (how long it takes to start sounding varies by tens of ms, and nobody controls
    // it). The recording tells where the notes really fell.
    const std::int64_t untilClick = 600'000 - engine.heard().micros % 600'000;
    const std::int64_t wait = untilClick - kPlayerDelayMicros - leadMicros;
    QTest::qWait(int((wait % 600'000 + 600'000) % 600'000 / 1000));
    QProcess player;
    player.start(u"paplay"_s, {u"--raw"_s, u"--format=s16le"_s, u"--rate=44100"_s,
                               u"--channels=1"_s, u"-d"_s, kSink, file});
    QVERIFY(player.waitForFinished(30000));
    QTRY_VERIFY_WITH_TIMEOUT(readings.size() >= qsizetype(offsets.size()), 3000);
    QTest::qWait(600);
    QCOMPARE(readings.size(), qsizetype(offsets.size()));
    place.stop();
    listener.stop();
    engine.stop();
    endRecording.dismiss();
    recorder.terminate();
    QVERIFY(recorder.waitForFinished(5000));
    QCOMPARE(failed.size(), 0);

    // The truth. The clicks repeat every bar to the sample: the first bar heard is their
    // image, taken off every later bar.
    const std::vector<float> heard = fromPcm16(recorder.readAllStandardOutput());
    const std::vector<std::int64_t> clicksAlone = starts(heard);
    QVERIFY(clicksAlone.size() > 8);
    const std::int64_t firstClick = clicksAlone.front();
    std::vector<float> residue = heard;
    for (std::int64_t bar = firstClick + kBar; bar < std::int64_t(heard.size()); bar += kBar) {
        for (std::int64_t i = 0; i < kBar && bar + i < std::int64_t(heard.size()); ++i)
            residue[std::size_t(bar + i)] -= heard[std::size_t(firstClick + i)];
    }
    for (std::int64_t i = 0; i < kBar; ++i)
        residue[std::size_t(firstClick + i)] = 0;
    const std::vector<std::int64_t> notes = starts(residue);
    QCOMPARE(notes.size(), offsets.size());
    // Every click's start: the first bar's, repeated.
    std::vector<std::int64_t> clicks;
    for (std::int64_t bar = firstClick; bar < std::int64_t(heard.size()); bar += kBar) {
        for (std::size_t beat = 0; beat < 4; ++beat)
            clicks.push_back(bar + clicksAlone[beat] - firstClick);
    }
    Truth truth;
    for (std::size_t i = 0; i < clicksAlone.size() && clicksAlone[i] < notes.front() - kBeat; ++i) {
        truth.clickJitterMs = std::max(truth.clickJitterMs,
                                       std::abs(double(clicksAlone[i] - clicks[i])) * 1000 / kRate);
        ++truth.clicksBefore;
    }
    for (std::int64_t at : notes) {
        const auto nearest = *std::min_element(clicks.begin(), clicks.end(), [at](auto a, auto b) {
            return std::abs(a - at) < std::abs(b - at);
        });
        truth.offsetsMs.push_back(double(at - nearest) * 1000 / kRate);
    }
    qInfo("round trip %.2f ms; %zu clicks before the notes, off their grid by %.3f ms at most",
          roundTrip, truth.clicksBefore, truth.clickJitterMs);
    QVERIFY2(truth.clickJitterMs < 0.05, "the clicks did not repeat to the sample");

    double sum = 0;
    double worst = 0;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const auto reading = readings.at(qsizetype(i)).at(0).value<CoachReading>();
        const double error = reading.deviationMs - truth.offsetsMs[i];
        qInfo("note %zu: placed %+.1f ms, true %+.2f ms, read %+.2f ms", i, offsets[i],
              truth.offsetsMs[i], reading.deviationMs);
        worst = std::max(worst, std::abs(error));
        sum += truth.offsetsMs[i];
    }
    const double mean = sum / double(offsets.size());
    double squares = 0;
    for (double offset : truth.offsetsMs)
        squares += (offset - mean) * (offset - mean);
    const double spread = std::sqrt(squares / double(offsets.size()));
    const auto last = readings.back().at(0).value<CoachReading>();
    qInfo("worst note %.2f ms off; mean %.2f ms (true %.2f), spread %.2f ms (true %.2f)", worst,
          last.meanMs, mean, last.spreadMs, spread);
    QVERIFY2(worst <= 3.0, "a note was read more than 3 ms off");
    QVERIFY(std::abs(last.meanMs - mean) <= 2.0);
    QVERIFY(std::abs(last.spreadMs - spread) <= 2.0);
}

QTEST_GUILESS_MAIN(TestCoachRealEngine)
#include "test_coach_real_engine.moc"
