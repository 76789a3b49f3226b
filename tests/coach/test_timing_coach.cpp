// SPDX-License-Identifier: GPL-3.0-or-later
// The timing coach over performances made by an independent generator: sox plucks placed at
// known offsets from a 100 BPM grid must read within ±3 ms each and give mean and spread within
// ±2 ms; steady sounds and the clicks alone must give no hits.

#include "audio/click_synth.h"
#include "coach/timing_coach.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

using namespace taktora;

namespace {

constexpr int kRate = 44100;
constexpr double kBeat = 0.6 * kRate; // 100 BPM
constexpr double kFirstClick = 1.0 * kRate;

std::vector<float> fromPcm16(const char *bytes, std::size_t count)
{
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::int16_t s = 0;
        std::memcpy(&s, bytes + 2 * i, 2); // little-endian, as the machine
        samples[i] = static_cast<float>(s) / 32768.0F;
    }
    return samples;
}

// A sox-made sound: `synth` arguments after the length.
std::vector<float> sox(double seconds, const QStringList &synth)
{
    // -R: the noises are seeded the same every run, so a row gives the same answer each time.
    QStringList arguments{"-R",     "-n",  "-r", "44100", "-e",
                          "signed", "-b",  "16", "-c",    "1",
                          "-t",     "raw", "-",  "synth", QString::number(seconds)};
    arguments << synth;
    QProcess process;
    process.start(QStringLiteral("sox"), arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        qFatal("sox failed: %s", process.readAllStandardError().constData());
    const QByteArray bytes = process.readAllStandardOutput();
    return fromPcm16(bytes.constData(), std::size_t(bytes.size() / 2));
}

std::vector<float> pluck(double frequency, double seconds = 0.35)
{
    return sox(seconds, {"pluck", QString::number(frequency), "vol", "0.5"});
}

// "ta" as espeak-ng says it, from its first audible sample.
std::vector<float> spokenTa()
{
    QTemporaryDir folder;
    const QString spoken = folder.filePath(QStringLiteral("ta.wav"));
    QProcess speak;
    speak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), spoken, QStringLiteral("ta")});
    if (!speak.waitForFinished(20000) || speak.exitCode() != 0)
        qFatal("espeak-ng failed: %s", speak.readAllStandardError().constData());
    QProcess convert;
    convert.start(QStringLiteral("sox"),
                  {spoken, "-r", "44100", "-e", "signed", "-b", "16", "-c", "1", "-t", "raw", "-"});
    if (!convert.waitForFinished(20000) || convert.exitCode() != 0)
        qFatal("sox failed: %s", convert.readAllStandardError().constData());
    const QByteArray bytes = convert.readAllStandardOutput();
    std::vector<float> sound = fromPcm16(bytes.constData(), std::size_t(bytes.size() / 2));
    const auto first =
        std::find_if(sound.begin(), sound.end(), [](float s) { return std::abs(s) >= 0.005F; });
    sound.erase(sound.begin(), first);
    return sound;
}

// The program's own clicks: `bars` of 4/4 at 100 BPM, `clicksPerBeat` to a beat.
std::vector<float> clicks(int bars, int clicksPerBeat = 1)
{
    const WavImage wav =
        ClickSynth::buildStepWav(ClickTimbre::beepHigh, 4, 100, clicksPerBeat, bars,
                                 ClickTimbre::beepMid, 0.5, 0.5, 0.5, ClickTimbre::beepLow);
    return fromPcm16(reinterpret_cast<const char *>(wav.data()) + ClickSynth::headerSize,
                     (wav.size() - ClickSynth::headerSize) / 2);
}

void mixAt(std::vector<float> &into, const std::vector<float> &sound, std::int64_t at)
{
    if (into.size() < std::size_t(at) + sound.size())
        into.resize(std::size_t(at) + sound.size(), 0.0F);
    for (std::size_t i = 0; i < sound.size(); ++i)
        into[std::size_t(at) + i] += sound[i];
}

// The first hit read more than `tolerance` ms off its note's offset, as a message; empty if
// none is. `worst` gets the largest error.
QString firstMisread(const std::vector<TimingHit> &hits, const std::vector<double> &offsets,
                     double &worst, double tolerance = 3.0)
{
    QString misread;
    worst = 0;
    for (std::size_t i = 0; i < hits.size() && i < offsets.size(); ++i) {
        const double error = std::abs(hits[i].deviationMs - offsets[i]);
        worst = std::max(worst, error);
        if (error > tolerance && misread.isEmpty())
            misread = QStringLiteral("note %1 at %2 ms read %3 ms")
                          .arg(i)
                          .arg(offsets[i])
                          .arg(hits[i].deviationMs);
    }
    return misread;
}

// Fed in pieces of the size a capture device delivers.
std::vector<TimingHit> run(TimingCoach &coach, const std::vector<float> &audio)
{
    std::vector<TimingHit> hits;
    for (std::size_t at = 0; at < audio.size(); at += 441) {
        const std::size_t count = std::min<std::size_t>(441, audio.size() - at);
        for (const TimingHit &hit : coach.feed(std::span(audio).subspan(at, count)))
            hits.push_back(hit);
    }
    // Enough silence after the end for the last decisions.
    const std::vector<float> tail(std::size_t(2 * kRate), 0.0F);
    for (const TimingHit &hit : coach.feed(tail))
        hits.push_back(hit);
    return hits;
}

std::vector<double> fixedOffsets()
{
    std::vector<double> offsets;
    for (int round = 0; round < 4; ++round)
        offsets.insert(offsets.end(), {-40, -15, 0, 10, 30});
    return offsets;
}

// Far off the click, up to a sixth of the way to the next one at 100 BPM.
std::vector<double> wideOffsets()
{
    return {45, 60, 100, -100, -45, -60, 45, 60, 100, -100, 0, 30};
}

std::vector<double> randomOffsets()
{
    std::mt19937 random(22);
    std::uniform_real_distribution<double> within(-20, 20);
    std::vector<double> offsets(24);
    for (double &offset : offsets)
        offset = within(random);
    return offsets;
}

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return sum / double(values.size());
}

double spread(const std::vector<double> &values)
{
    const double m = mean(values);
    double sum = 0;
    for (double v : values)
        sum += (v - m) * (v - m);
    return std::sqrt(sum / double(values.size()));
}

} // namespace

class TestTimingCoach : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
            QSKIP("sox is not installed");
    }
    void knownOffsetsAreMeasured_data();
    void knownOffsetsAreMeasured();
    void steadySoundsGiveNoHits_data();
    void steadySoundsGiveNoHits();
    void heldNoteCountsOnce();
    void heardClicksGiveTheLatency_data();
    void heardClicksGiveTheLatency();
    void driftingClicksAreFollowed_data();
    void driftingClicksAreFollowed();
    void figures_data();
    void figures();
    void notesOnHeardClicks_data();
    void notesOnHeardClicks();
    void steadyPlayerFromTheFirstBeat_data();
    void steadyPlayerFromTheFirstBeat();
    void notesSweptPastAClick_data();
    void notesSweptPastAClick();
};

void TestTimingCoach::knownOffsetsAreMeasured_data()
{
    QTest::addColumn<QList<double>>("offsets");
    QTest::addColumn<int>("clicksPerBeat");
    QTest::addColumn<double>("latencyMs");
    QTest::addColumn<double>("pitch");
    const auto list = [](const std::vector<double> &v) {
        return QList<double>(v.begin(), v.end());
    };
    QTest::newRow("fixed offsets, quarters") << list(fixedOffsets()) << 1 << 0.0 << 220.0;
    QTest::newRow("fixed offsets, stored latency 137 ms")
        << list(fixedOffsets()) << 1 << 137.0 << 220.0;
    QTest::newRow("fixed offsets, low string") << list(fixedOffsets()) << 1 << 0.0 << 82.41;
    QTest::newRow("fixed offsets, high string") << list(fixedOffsets()) << 1 << 0.0 << 659.26;
    QTest::newRow("random ±20 ms series") << list(randomOffsets()) << 1 << 0.0 << 220.0;
    QTest::newRow("random ±20 ms series, latency 310 ms")
        << list(randomOffsets()) << 1 << 310.0 << 330.0;
    // Notes on every other eighth: some on the beat, some on the "and".
    QTest::newRow("fixed offsets, eighths") << list(fixedOffsets()) << 2 << 0.0 << 220.0;
    QTest::newRow("wide offsets, latency 85 ms") << list(wideOffsets()) << 1 << 85.0 << 220.0;
}

void TestTimingCoach::knownOffsetsAreMeasured()
{
    QFETCH(QList<double>, offsets);
    QFETCH(int, clicksPerBeat);
    QFETCH(double, latencyMs);
    QFETCH(double, pitch);
    const std::vector<float> note = pluck(pitch);
    const double interval = kBeat / clicksPerBeat;
    std::vector<float> audio;
    std::vector<std::int64_t> starts;
    for (qsizetype i = 0; i < offsets.size(); ++i) {
        // Every third click, so each note lands on beats and subdivisions alike.
        const double click = kFirstClick + double(3 * i) * interval;
        const auto at = std::int64_t(std::lround(click + (offsets[i] + latencyMs) * kRate / 1000));
        starts.push_back(at);
        mixAt(audio, note, at);
    }

    TimingCoach coach(makeOnsetDetector(), {kFirstClick, interval}, latencyMs);
    const std::vector<TimingHit> hits = run(coach, audio);
    QCOMPARE(coach.latencySource(), LatencySource::fallback);
    QCOMPARE(hits.size(), std::size_t(offsets.size()));
    std::vector<double> known;
    double worst = 0;
    for (qsizetype i = 0; i < offsets.size(); ++i) {
        const double off = offsets[i];
        known.push_back(off);
        worst = std::max(worst, std::abs(hits[std::size_t(i)].deviationMs - off));
        QVERIFY2(std::abs(hits[std::size_t(i)].deviationMs - off) <= 3.0,
                 qPrintable(QStringLiteral("note %1 at %2 ms read %3 ms")
                                .arg(i)
                                .arg(off)
                                .arg(hits[std::size_t(i)].deviationMs)));
    }
    QCOMPARE(coach.stats().hits(), std::size_t(offsets.size()));
    qInfo("worst note %.2f ms off, mean %.2f ms off, spread %.2f ms off", worst,
          coach.stats().meanMs() - mean(known), coach.stats().spreadMs() - spread(known));
    QVERIFY2(
        std::abs(coach.stats().meanMs() - mean(known)) <= 2.0,
        qPrintable(
            QStringLiteral("mean %1 instead of %2").arg(coach.stats().meanMs()).arg(mean(known))));
    QVERIFY2(std::abs(coach.stats().spreadMs() - spread(known)) <= 2.0,
             qPrintable(QStringLiteral("spread %1 instead of %2")
                            .arg(coach.stats().spreadMs())
                            .arg(spread(known))));
}

void TestTimingCoach::steadySoundsGiveNoHits_data()
{
    QTest::addColumn<QStringList>("synth");
    // Each sound is already there when the metronome starts, and lasts through eight bars.
    QTest::newRow("silence") << QStringList{"sine", "440", "vol", "0"};
    QTest::newRow("50 Hz hum") << QStringList{"sine", "50", "vol", "0.5"};
    QTest::newRow("mains hum with harmonics")
        << QStringList{"square", "50", "vol", "0.2", "lowpass", "1000"};
    QTest::newRow("white noise") << QStringList{"whitenoise", "vol", "0.1"};
    QTest::newRow("pink noise") << QStringList{"pinknoise", "vol", "0.3"};
    QTest::newRow("brown noise") << QStringList{"brownnoise", "vol", "0.5"};
}

void TestTimingCoach::steadySoundsGiveNoHits()
{
    QFETCH(QStringList, synth);
    const std::vector<float> audio = sox(21, synth);
    TimingCoach coach(makeOnsetDetector(), {kFirstClick, kBeat}, 0);
    QCOMPARE(run(coach, audio).size(), std::size_t(0));
}

void TestTimingCoach::heldNoteCountsOnce()
{
    // Rings through four beats.
    std::vector<float> audio;
    mixAt(audio, pluck(110, 2.4), std::int64_t(kFirstClick + 4 * kBeat));
    TimingCoach coach(makeOnsetDetector(), {kFirstClick, kBeat}, 0);
    const std::vector<TimingHit> hits = run(coach, audio);
    QCOMPARE(hits.size(), std::size_t(1));
    QVERIFY(std::abs(hits[0].deviationMs) <= 3.0);
}

void TestTimingCoach::heardClicksGiveTheLatency_data()
{
    QTest::addColumn<double>("roundTripMs");
    QTest::addColumn<bool>("withPlayer");
    QTest::newRow("clicks alone, 0 ms") << 0.0 << false;
    QTest::newRow("clicks alone, 85 ms") << 85.0 << false;
    QTest::newRow("clicks alone, 420 ms") << 420.0 << false;
    QTest::newRow("player after a count-in, 85 ms") << 85.0 << true;
    QTest::newRow("player after a count-in, 230 ms") << 230.0 << true;
}

void TestTimingCoach::heardClicksGiveTheLatency()
{
    QFETCH(double, roundTripMs);
    QFETCH(bool, withPlayer);
    const auto delay = std::int64_t(std::lround(roundTripMs * kRate / 1000));
    std::vector<float> audio;
    mixAt(audio, clicks(8), std::int64_t(kFirstClick) + delay);
    // The player joins after two bars, between the clicks and a little off them.
    const std::vector<double> offsets{-40, 30, -25, 20, 40, -30, 25, -20};
    if (withPlayer) {
        const std::vector<float> note = pluck(196);
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            const double click = kFirstClick + double(8 + 2 * i) * kBeat;
            mixAt(audio, note,
                  std::int64_t(std::lround(click + offsets[i] * kRate / 1000)) + delay);
        }
    }
    // A stale stored figure, which the heard clicks replace. As in the program, the notes are
    // found without the click tones once the clicks are heard.
    TimingCoach coach(makeOnsetDetector(), {kFirstClick, kBeat}, 50, makeOnsetDetector());
    coach.setClickTones(toneFrequencies(ClickVoices{}));
    const std::vector<TimingHit> hits = run(coach, audio);
    QCOMPARE(coach.latencySource(), LatencySource::heard);
    QVERIFY2(std::abs(coach.latencyMs() - roundTripMs) <= 2.0,
             qPrintable(QStringLiteral("latency %1 ms").arg(coach.latencyMs())));
    QCOMPARE(hits.size(), withPlayer ? offsets.size() : std::size_t(0));
    for (std::size_t i = 0; i < hits.size(); ++i)
        QVERIFY2(std::abs(hits[i].deviationMs - offsets[i]) <= 3.0,
                 qPrintable(QStringLiteral("note %1 read %2 ms").arg(i).arg(hits[i].deviationMs)));
}

void TestTimingCoach::driftingClicksAreFollowed_data()
{
    QTest::addColumn<double>("driftMsPerBar");
    // Over the 40 bars the clicks end 16 ms from where they were first heard, well past the
    // width within which a start counts as a click.
    QTest::newRow("input clock slow") << 0.4;
    QTest::newRow("input clock fast") << -0.4;
}

// The input's clock runs a hair off the output's: the clicks heard move slowly against the grid,
// and the player with them. The notes still read as played, and no click counts as a note.
void TestTimingCoach::driftingClicksAreFollowed()
{
    QFETCH(double, driftMsPerBar);
    const double roundTripMs = 85;
    const std::vector<float> bar = clicks(1);
    const auto beatLength = std::size_t(std::lround(kBeat));
    const auto heardAt = [&](int beat) {
        const double ms = roundTripMs + driftMsPerBar * beat / 4.0;
        return std::int64_t(std::lround(kFirstClick + beat * kBeat + ms * kRate / 1000));
    };
    std::vector<float> audio;
    constexpr int kBeats = 160;
    for (int beat = 0; beat < kBeats; ++beat) {
        const auto from = bar.begin() + std::ptrdiff_t(std::size_t(beat % 4) * beatLength);
        mixAt(audio, std::vector<float>(from, from + std::ptrdiff_t(beatLength)), heardAt(beat));
    }
    const std::vector<double> pattern{-40, 30, -25, 20, 40, -30, 25, -20};
    std::vector<double> offsets;
    const std::vector<float> note = pluck(196);
    for (int beat = 8; beat + 1 < kBeats; beat += 2) {
        offsets.push_back(pattern[offsets.size() % pattern.size()]);
        mixAt(audio, note, heardAt(beat) + std::lround(offsets.back() * kRate / 1000));
    }

    TimingCoach coach(makeOnsetDetector(), {kFirstClick, kBeat}, 0, makeOnsetDetector());
    coach.setClickTones(toneFrequencies(ClickVoices{}));
    const std::vector<TimingHit> hits = run(coach, audio);
    QCOMPARE(coach.latencySource(), LatencySource::heard);
    QCOMPARE(hits.size(), offsets.size());
    for (std::size_t i = 0; i < hits.size(); ++i)
        QVERIFY2(std::abs(hits[i].deviationMs - offsets[i]) <= 3.0,
                 qPrintable(QStringLiteral("note %1 read %2 ms").arg(i).arg(hits[i].deviationMs)));
    const double drifted = roundTripMs + driftMsPerBar * kBeats / 4.0;
    QVERIFY2(std::abs(coach.latencyMs() - drifted) <= 2.0,
             qPrintable(QStringLiteral("latency %1 ms at the end").arg(coach.latencyMs())));
}

void TestTimingCoach::notesOnHeardClicks_data()
{
    QTest::addColumn<double>("pitch"); // 0: no player, the clicks alone; -1: a spoken "ta"
    QTest::addColumn<int>("clicksPerBeat");
    QTest::addColumn<QList<double>>("table"); // the notes' offsets in turn
    const QList<double> near{0, 3, 6, 10, 15, -3, -6, -10, -15, 1, 5, 8, 12, 14, -1, 2};
    const std::vector<double> wide = wideOffsets();
    const QList<double> far(wide.begin(), wide.end());
    QTest::newRow("clicks alone") << 0.0 << 1 << near;
    QTest::newRow("pluck") << 196.0 << 1 << near;
    QTest::newRow("pluck on the beat's own tone") << 1174.66 << 1 << near;
    QTest::newRow("pluck, low string") << 82.41 << 1 << near;
    // Its t is far softer than a click's first 2 ms.
    QTest::newRow("spoken ta") << -1.0 << 1 << near;
    QTest::newRow("eighths, three kinds of click") << 330.0 << 2 << near;
    QTest::newRow("pluck, wide offsets") << 196.0 << 1 << far;
}

// The microphone hears the clicks 85 ms late and the player near them: notes up to 15 ms either
// side of a click the input also hears, and 45 to 100 ms off it, read true, and no click counts
// as a note.
void TestTimingCoach::notesOnHeardClicks()
{
    QFETCH(double, pitch);
    QFETCH(int, clicksPerBeat);
    QFETCH(QList<double>, table);
    const double interval = kBeat / clicksPerBeat;
    const auto delay = std::int64_t(std::lround(85.0 * kRate / 1000));
    const int bars = 12;
    std::vector<float> audio;
    mixAt(audio, clicks(bars, clicksPerBeat), std::int64_t(kFirstClick) + delay);
    std::vector<double> offsets;
    if (pitch < 0 && QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty())
        QSKIP("espeak-ng is not installed");
    if (pitch != 0) {
        const std::vector<float> note = pitch > 0 ? pluck(pitch) : spokenTa();
        // After the first two bars, on every third click: beats and subdivisions alike.
        for (int click = 8 * clicksPerBeat; offsets.size() < std::size_t(table.size());
             click += 3) {
            offsets.push_back(table[qsizetype(offsets.size())]);
            mixAt(audio, note,
                  std::int64_t(
                      std::lround(kFirstClick + click * interval + offsets.back() * kRate / 1000)) +
                      delay);
        }
    }

    TimingCoach coach(makeOnsetDetector(), {kFirstClick, interval}, 0, makeOnsetDetector());
    coach.setClickTones(toneFrequencies(ClickVoices{}));
    const std::vector<TimingHit> hits = run(coach, audio);
    QCOMPARE(coach.latencySource(), LatencySource::heard);
    QCOMPARE(hits.size(), offsets.size());
    double worst = 0;
    const QString misread = firstMisread(hits, offsets, worst);
    QVERIFY2(misread.isEmpty(), qPrintable(misread));
    qInfo("worst note %.2f ms off", worst);
}

void TestTimingCoach::steadyPlayerFromTheFirstBeat_data()
{
    QTest::addColumn<double>("offsetMs");
    QTest::addColumn<double>("pitch");
    // False: headphones, the input hears only the player.
    QTest::addColumn<bool>("clicksHeard");
    for (const bool heard : {true, false}) {
        const char *how = heard ? "clicks heard" : "headphones";
        QTest::addRow("30 ms late, pluck, %s", how) << 30.0 << 196.0 << heard;
        QTest::addRow("30 ms early, pluck, %s", how) << -30.0 << 196.0 << heard;
        QTest::addRow("on the click, pluck, %s", how) << 0.0 << 196.0 << heard;
    }
    QTest::newRow("20 ms late, low string, clicks heard") << 20.0 << 82.41 << true;
}

// The microphone hears the clicks 85 ms late, as measured before (or, with headphones, hears
// no clicks and the player 85 ms late), and the player is steadily off the clicks from the
// very first beat: every note reads as played within 2 ms, none added, none lost, the clicks
// are still told from the notes, and the latency is never taken from the notes.
void TestTimingCoach::steadyPlayerFromTheFirstBeat()
{
    QFETCH(double, offsetMs);
    QFETCH(double, pitch);
    QFETCH(bool, clicksHeard);
    const double roundTripMs = 85;
    const auto delay = std::int64_t(std::lround(roundTripMs * kRate / 1000));
    const int bars = 8;
    std::vector<float> audio;
    if (clicksHeard)
        mixAt(audio, clicks(bars), std::int64_t(kFirstClick) + delay);
    const std::vector<float> note = pluck(pitch);
    std::vector<double> offsets;
    for (int beat = 0; beat < 4 * bars; ++beat) {
        offsets.push_back(offsetMs);
        mixAt(audio, note,
              std::int64_t(std::lround(kFirstClick + beat * kBeat + offsetMs * kRate / 1000)) +
                  delay);
    }

    TimingCoach coach(makeOnsetDetector(), {kFirstClick, kBeat}, roundTripMs, makeOnsetDetector());
    coach.setCalibrated(true);
    if (!clicksHeard)
        coach.setClicksUnheard();
    coach.setClickTones(toneFrequencies(ClickVoices{}));
    const std::vector<TimingHit> hits = run(coach, audio);
    // Either way the round trip stays the calibrated one (the clicks under early notes' ringing
    // may go unheard).
    QVERIFY2(std::abs(coach.latencyMs() - roundTripMs) <= 2.0,
             qPrintable(QStringLiteral("latency %1 ms").arg(coach.latencyMs())));
    if (!clicksHeard)
        QCOMPARE(coach.latencySource(), LatencySource::fallback);
    // Each click's trace without its tones is learned from the first bars' clicks heard alone;
    // with a note on every one of them from the first beat there is none to learn from.
    QEXPECT_FAIL("on the click, pluck, clicks heard",
                 "no click heard alone: its trace is not known, every note taken for a click",
                 Abort);
    QCOMPARE(hits.size(), offsets.size());
    double worst = 0;
    const QString misread = firstMisread(hits, offsets, worst, 2.0);
    QVERIFY2(misread.isEmpty(), qPrintable(misread));
    QVERIFY2(std::abs(coach.stats().meanMs() - offsetMs) <= 2.0,
             qPrintable(QStringLiteral("mean %1 ms").arg(coach.stats().meanMs())));
    qInfo("worst note %.2f ms off", worst);
}

void TestTimingCoach::notesSweptPastAClick_data()
{
    QTest::addColumn<double>("pitch"); // -1: a spoken "ta"
    QTest::newRow("spoken ta") << -1.0;
    QTest::newRow("pluck") << 196.0;
    QTest::newRow("pluck, low string") << 82.41;
}

// The microphone hears the clicks 85 ms late, and a note on every third click starts 0.37 ms
// later than the one before, from 8 ms before its click to 35 ms after: under the click's own
// start, in its tail, and (for "ta") with the vowel, found far more easily, 75 ms later. Every
// phase against the detector's frames comes round; each note reads true.
void TestTimingCoach::notesSweptPastAClick()
{
    QFETCH(double, pitch);
    if (pitch < 0 && QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty())
        QSKIP("espeak-ng is not installed");
    const std::vector<float> note = pitch > 0 ? pluck(pitch) : spokenTa();
    std::vector<double> offsets;
    for (double offset = -8; offset <= 35; offset += 0.37)
        offsets.push_back(offset);
    const auto delay = std::int64_t(std::lround(85.0 * kRate / 1000));
    const int firstNoteClick = 8;
    const int bars = (firstNoteClick + 3 * int(offsets.size())) / 4 + 2;
    std::vector<float> audio;
    mixAt(audio, clicks(bars), std::int64_t(kFirstClick) + delay);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const double click = kFirstClick + double(firstNoteClick + 3 * int(i)) * kBeat;
        mixAt(audio, note, std::int64_t(std::lround(click + offsets[i] * kRate / 1000)) + delay);
    }

    TimingCoach coach(makeOnsetDetector(), {kFirstClick, kBeat}, 0, makeOnsetDetector());
    coach.setClickTones(toneFrequencies(ClickVoices{}));
    const std::vector<TimingHit> hits = run(coach, audio);
    QCOMPARE(hits.size(), offsets.size());
    double worst = 0;
    const QString misread = firstMisread(hits, offsets, worst);
    QVERIFY2(misread.isEmpty(), qPrintable(misread));
    qInfo("%zu notes, worst %.2f ms off", hits.size(), worst);
}

void TestTimingCoach::figures_data()
{
    QTest::addColumn<QList<double>>("deviations");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("spread");
    QTest::addColumn<int>("tightness");
    QTest::newRow("none") << QList<double>{} << 0.0 << 0.0 << 0;
    QTest::newRow("one on the click") << QList<double>{0} << 0.0 << 0.0 << 100;
    QTest::newRow("steadily 10 ms early") << QList<double>{-10, -10, -10} << -10.0 << 0.0 << 80;
    QTest::newRow("even around the click") << QList<double>{-6, 6, -6, 6} << 0.0 << 6.0 << 88;
    QTest::newRow("rushing and uneven")
        << QList<double>{-30, -10, -20, -40} << -25.0 << std::sqrt(125.0) << 45;
    QTest::newRow("far off: no tightness") << QList<double>{60, 80} << 70.0 << 10.0 << 0;
}

void TestTimingCoach::figures()
{
    QFETCH(QList<double>, deviations);
    QFETCH(double, mean);
    QFETCH(double, spread);
    QFETCH(int, tightness);
    TimingStats stats;
    for (double d : deviations)
        stats.add(d);
    QCOMPARE(stats.hits(), std::size_t(deviations.size()));
    QVERIFY(std::abs(stats.meanMs() - mean) < 1e-9);
    QVERIFY(std::abs(stats.spreadMs() - spread) < 1e-9);
    QCOMPARE(stats.tightness(), tightness);
}

QTEST_GUILESS_MAIN(TestTimingCoach)
#include "test_timing_coach.moc"
