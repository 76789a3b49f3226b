// SPDX-License-Identifier: GPL-3.0-or-later
// The metronome with beat levels and gaps played in real time into OpenAL Soft's wave writer:
// what is heard must be the render tool's track for the same settings, sample for sample.
#include "audio/metronome_engine.h"
#include "audio/sound_file.h"
#include "sound_fixtures.h"
#include "wave_writer.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace taktora;
using taktora::test::firstNonZero;
using taktora::test::readWave;

// QTest stores column values by meta type, so GapTraining has to be known to Qt before addColumn
// and QFETCH use it. The macro belongs at global scope, outside the namespaces.
Q_DECLARE_METATYPE(taktora::GapTraining)

namespace {

// Runs the event loop until the request has completed.
PlayOutcome await(const QFuture<PlayOutcome> &future)
{
    // The deadline turns a request that never completes into a failed comparison instead of a hung
    // test: after 60 s the result is overtaken, which equals neither the played nor the stopped
    // that callers compare with.
    QDeadlineTimer deadline(60'000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.isFinished() ? future.result() : PlayOutcome::overtaken;
}

} // namespace

// Each test renders the expected samples with ClickSynth, plays the same settings through a
// MetronomeEngine in real time, then compares the recording out.wav in m_dir with the rendering.
// The engine lives in an inner scope so that it is destroyed before the recording is read. The two
// sides start at different offsets, so they are lined up on their first non-zero sample.
class TestEngineWave : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // A struck tone, 0.6 s long after a little silence, at 48000 Hz in stereo.
    std::shared_ptr<const SoundSample> m_file;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Done here, before any test creates an engine, because both tests read their recording
        // from this directory.
        QVERIFY(test::useWaveWriter(m_dir));
        std::vector<float> frames;
        // Frames are interleaved left, right. The right channel has half the level, so the two
        // channels of the file differ.
        for (const float x : test::struckTone(300, 28800, 48000, 520)) {
            frames.push_back(x);
            frames.push_back(x * 0.5F);
        }
        const std::string file = m_dir.filePath("struck.wav").toStdString();
        QVERIFY(test::writeSoundFile(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, frames));
        m_file = loadSoundFile(file).sample;
        QVERIFY(m_file);
    }

    // The letters in levels must match beats in number, as in ANANANN for 7. The gap rows span
    // whole cycles: 2 on 1 off over 6 bars is two cycles, 1 on 2 off over 9 bars is three.
    void liveEqualsRender_data()
    {
        QTest::addColumn<int>("beats");
        QTest::addColumn<int>("bpm");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("levels");
        QTest::addColumn<GapTraining>("gaps");
        QTest::addColumn<int>("bars");
        QTest::addColumn<int>("poly");
        QTest::addColumn<double>("swing");
        QTest::addColumn<bool>("soundFile"); // the file on the beats and the polyrhythm
        QTest::newRow("7/8 as 2+2+3, 2 on 1 off")
            << 7 << 400 << 2 << "ANANANN" << GapTraining{2, 1, 0, 0} << 6 << 0 << 50.0 << false;
        QTest::newRow("soft and muted beats, 1 on 2 off, 25 % at random")
            << 4 << 300 << 1 << "ASMN" << GapTraining{1, 2, 25, 1234} << 9 << 0 << 50.0 << false;
        QTest::newRow("levels only")
            << 5 << 360 << 3 << "SNANM" << GapTraining{} << 4 << 0 << 50.0 << false;
        QTest::newRow("5 against 7/8, swung eighths, 2 on 1 off")
            << 7 << 400 << 2 << "ANANANN" << GapTraining{2, 1, 0, 0} << 6 << 5 << 62.0 << false;
        QTest::newRow("3 against 4, triplet-swung sixteenths")
            << 4 << 240 << 4 << "ANSN" << GapTraining{} << 4 << 3 << 66.7 << false;
        QTest::newRow("a sound file, 3 against 4, swung eighths")
            << 4 << 240 << 2 << "ANSN" << GapTraining{} << 4 << 3 << 58.0 << true;
        QTest::newRow("a sound file ringing past the bar, 5 against 3/4 at 400, 2 on 1 off")
            << 3 << 400 << 2 << "ANN" << GapTraining{2, 1, 0, 0} << 6 << 5 << 62.0 << true;
    }

    // The voice starts, runs past the bars compared and stops; the bars heard from its first
    // click on are the rendered track's.
    void liveEqualsRender()
    {
        QFETCH(int, beats);
        QFETCH(int, bpm);
        QFETCH(int, clicks);
        QFETCH(QString, levels);
        QFETCH(GapTraining, gaps);
        QFETCH(int, bars);
        QFETCH(int, poly);
        QFETCH(double, swing);
        QFETCH(bool, soundFile);
        MeasureSound sound{{ClickTimbre::beepHigh, ClickTimbre::wood, ClickTimbre::tick, 1.0, 0.8,
                            0.6, ClickTimbre::beepLow, 0.7},
                           beats,
                           bpm,
                           clicks,
                           poly,
                           swing};
        // Only the normal and polyrhythm voices get the file; the other voices keep what the
        // initializer above gave them.
        if (soundFile)
            sound.voices.normalSample = sound.voices.polySample = m_file;
        // The result is dereferenced unchecked, so a new row needs letters that parse for its
        // number of beats.
        const BeatPattern pattern = *parseBeatPattern(levels.toStdString(), beats);
        // The gaps go both to this rendering and to startPattern, so bars muted at random must be
        // the same ones on both sides.
        const auto rendered = decodeWav(ClickSynth::buildTrackWav(sound, pattern, bars, gaps));
        QVERIFY(rendered);
        {
            MetronomeEngine engine;
            QFuture<bool> opened = engine.init();
            QTRY_VERIFY(opened.isFinished());
            QVERIFY2(opened.result(), "the wave writer did not open");
            // The comparison is for equal sample values, so the engine must not scale what it
            // plays.
            engine.setMasterVolume(1.0);
            QFuture<PlayOutcome> started = engine.startPattern(sound, pattern, gaps);
            QTRY_VERIFY(started.isFinished());
            QCOMPARE(started.result(), PlayOutcome::played);
            // A bar more than compared, and the device's latency.
            const auto ms = static_cast<int>(
                (bars + 1) * ClickSynth::samplesPerMeasure(beats, bpm) * 1000LL / 44100 + 500);
            // With a bar of 44100 samples and 4 bars compared, the wait is 5 * 1000 + 500 = 5500
            // ms.
            QTest::qWait(ms);
            QFuture<PlayOutcome> stopped = engine.stop();
            QTRY_VERIFY(stopped.isFinished());
        }
        const auto track = readWave(m_dir.filePath("out.wav"));
        const auto &expected = rendered->samples;
        // This is where the rendering's sample 0 lies in the recording. If the recording first
        // sounds at 5000 and the rendering at 3, first is 4997.
        const std::int64_t first = firstNonZero(track) - firstNonZero(expected);
        QVERIFY(first >= 0);
        const auto length = static_cast<std::int64_t>(expected.size());
        // Keeps the index first + k in the loop below inside the recording.
        QVERIFY2(first + length <= static_cast<std::int64_t>(track.size()),
                 "the voice was cut short");
        // Stays -1 while all samples agree; the loop ends at the first difference, whose position
        // goes into the message.
        std::int64_t differ = -1;
        for (std::int64_t k = 0; k < length && differ < 0; ++k)
            if (track[static_cast<std::size_t>(first + k)] != expected[static_cast<std::size_t>(k)])
                differ = k;
        QVERIFY2(
            differ < 0,
            qPrintable(
                QStringLiteral("first difference at sample %1 of %2").arg(differ).arg(length)));
    }

    void changesWhilePlayingKeepTheGrid_data()
    {
        QTest::addColumn<int>("bpm");
        QTest::addColumn<bool>("countIn");
        QTest::addColumn<QStringList>("levels");
        QTest::newRow("240, beat 2 muted") << 240 << false << QStringList{"AMNN"};
        QTest::newRow("120 after a count-in, beat 2 soft then muted")
            << 120 << true << QStringList{"ASNN", "AMNN"};
    }

    // 4/4 played, its levels changed while playing (each change a moment after the one before,
    // as keys are pressed), then gaps with random muting turned on. Each change joins at a bar
    // line of the one grid that started with the first click, and the gap cycle and dice count
    // the bars from there: what is heard is the plain track up to a bar line, then the track of
    // a later change up to a later bar line, and so on, sample for sample.
    void changesWhilePlayingKeepTheGrid()
    {
        QFETCH(int, bpm);
        QFETCH(bool, countIn);
        QFETCH(QStringList, levels);
        const MeasureSound sound{
            {ClickTimbre::beepHigh, ClickTimbre::wood, ClickTimbre::tick, 1.0, 0.8, 0.6},
            4,
            bpm,
            1};
        const GapTraining gaps{1, 1, 30, 77};
        constexpr int bars = 8;
        const std::int64_t bar = ClickSynth::samplesPerMeasure(4, bpm);
        // The first entry stands for what start plays without a pattern given; the row's levels
        // follow in the order they are applied.
        std::vector<BeatPattern> patterns{defaultBeatPattern(4)};
        for (const QString &letters : levels)
            patterns.push_back(*parseBeatPattern(letters.toStdString(), 4));
        std::vector<std::vector<std::int16_t>> tracks;
        for (const BeatPattern &pattern : patterns)
            tracks.push_back(
                decodeWav(ClickSynth::buildTrackWav(sound, pattern, bars, {}))->samples);
        // The last track has the final levels plus the gaps, so there is one track more than
        // patterns. All are rendered from bar 0, which keeps their bars aligned on the one grid.
        tracks.push_back(
            decodeWav(ClickSynth::buildTrackWav(sound, patterns.back(), bars, gaps))->samples);
        const WavImage countInWav = ClickSynth::buildCountInWav(4, bpm);
        const auto countInTrack = decodeWav(countInWav)->samples;
        const auto countInLength = countIn ? static_cast<std::int64_t>(countInTrack.size()) : 0;
        // Gives the engine time at which n bars have played, counted after any count-in. With a
        // bar of 88200 samples, 1.3 bars is 2,600,000 µs, or 4,600,000 µs after a count-in of
        // 88200 samples.
        const auto barMicros = [bar, countInLength](double n) {
            return static_cast<std::int64_t>(
                (n * static_cast<double>(bar) + static_cast<double>(countInLength)) * 1e6 / 44100);
        };
        {
            MetronomeEngine engine;
            QFuture<bool> opened = engine.init();
            QTRY_VERIFY(opened.isFinished());
            QVERIFY2(opened.result(), "the wave writer did not open");
            engine.setMasterVolume(1.0);
            if (countIn) {
                QCOMPARE(await(engine.playOnce(countInWav)), PlayOutcome::played);
                QCOMPARE(await(engine.startNext(sound)), PlayOutcome::played);
            } else {
                QCOMPARE(await(engine.start(sound)), PlayOutcome::played);
            }
            // The first change is requested inside the second bar, so the plain track is heard
            // first and the change has to wait for a bar line.
            QTRY_VERIFY_WITH_TIMEOUT(engine.elapsedUs() > barMicros(1.3), 20'000);
            for (std::size_t i = 1; i < patterns.size(); ++i) {
                const std::int64_t pressed = engine.elapsedUs();
                QCOMPARE(await(engine.change(sound, ChangeAt::bar, patterns[i], {})),
                         PlayOutcome::played);
                // Spaces the changes by 200 ms, less than a bar, so two of them can fall within
                // the same bar.
                QTRY_VERIFY(engine.elapsedUs() > pressed + 200'000);
            }
            // Leaves the last levels time to join before the gaps are requested.
            QTRY_VERIFY_WITH_TIMEOUT(engine.elapsedUs() > barMicros(3.3), 20'000);
            QCOMPARE(await(engine.change(sound, ChangeAt::bar, patterns.back(), gaps)),
                     PlayOutcome::played);
            // One bar more than the 8 compared, so that the recording covers the full length.
            QTRY_VERIFY_WITH_TIMEOUT(engine.elapsedUs() > barMicros(bars + 1), 40'000);
            QCOMPARE(await(engine.stop()), PlayOutcome::stopped);
        }
        const auto track = readWave(m_dir.filePath("out.wav"));
        // The first sound is the count-in's when there is one, so its length is added to reach the
        // metronome's first sample.
        const std::int64_t first =
            firstNonZero(track) - firstNonZero(countIn ? countInTrack : tracks[0]) + countInLength;
        QVERIFY(first >= countInLength);
        const auto length = static_cast<std::int64_t>(tracks[0].size());
        QVERIFY2(first + length <= static_cast<std::int64_t>(track.size()),
                 "the voice was cut short");
        // A negative offAt means that every sample fitted; otherwise it counts from the first
        // metronome sample, so 132300 with a bar of 88200 is reported as bar 1.5.
        const test::TrackWalk walk = test::walkTracks(track, first, tracks, bar);
        QVERIFY2(walk.offAt < 0, qPrintable(QStringLiteral("sample %1 (bar %2) is off every track")
                                                .arg(walk.offAt)
                                                .arg(double(walk.offAt) / double(bar))));
        // Matching alone would also pass if the changes were never heard. The first row has three
        // tracks and expects 2, the second has four and expects 3.
        QCOMPARE(walk.heard, tracks.size() - 1);
    }
};

// Supplies a QCoreApplication, whose event loop await and the QTRY macros run, without needing a
// display.
QTEST_GUILESS_MAIN(TestEngineWave)
#include "test_engine_wave.moc"
