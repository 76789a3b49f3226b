// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/click_synth.h"
#include "home/trainer/trainer_track.h"
#include "render_tool.h"

#include <QtTest>
#include <sstream>

using namespace taktora;

namespace {

// An image that can't be decoded gives an empty vector, which a later size comparison reports as a
// failure.
std::vector<std::int16_t> samplesOf(const WavImage &image)
{
    const auto decoded = decodeWav(image);
    return decoded ? decoded->samples : std::vector<std::int16_t>{};
}

struct Click
{
    // Sample index from the start of the whole track, at 44100 samples a second.
    std::int64_t at;
    std::vector<std::int16_t> shape; // the click's first samples, as rendered alone
};

// 60 → 61 BPM, one minute, steps of 10, 4/4: 8 bars at 60 (32000 ms), 8 bars at 61 (31475 ms).
PracticePlan sixtyToSixtyOne()
{
    // Each tempo gets half the minute, rounded up to whole bars. At 60 BPM, 30 s are 7.5 bars, so
    // 8 bars of 4000 ms; at 61 BPM, 8 * 4 * 60000 / 61 gives 31475 ms.
    return PracticePlan::generate(4, 60, 61, std::chrono::minutes(1), 0.0);
}

// About 7 ms at 44100 samples a second, enough to tell one sound from another at its onset.
constexpr int shapeLength = 300;

std::vector<std::int16_t> head(const std::vector<std::int16_t> &s, std::int64_t from)
{
    // The caller must leave at least shapeLength samples after from, as the range is not checked
    // here.
    return {s.begin() + from, s.begin() + from + shapeLength};
}

} // namespace

// Positions are worked out by hand from tempo and sample rate, while the sound of each click is
// taken from ClickSynth. A shift in timing and a change in sound therefore both show up in the
// track.
class TestTrainerTrack : public QObject
{
    Q_OBJECT

private slots:
    void timelineOfARun_data()
    {
        QTest::addColumn<bool>("countIn");
        QTest::addColumn<QList<long long>>("starts");
        // No count-in comes before the first stage. The one before the second is a bar at the new
        // tempo, 4 * 60000 / 61 = 3934 ms, so that stage starts at 32000 + 3934 = 35934.
        QTest::newRow("with count-in") << true << QList<long long>{0, 32000, 35934};
        QTest::newRow("without count-in") << false << QList<long long>{0, 32000};
    }

    void timelineOfARun()
    {
        QFETCH(bool, countIn);
        QFETCH(QList<long long>, starts);
        const auto segments = trainerTimeline(sixtyToSixtyOne(), 4, countIn);
        QList<long long> got;
        for (const auto &s : segments)
            got.push_back(s.startMs);
        QCOMPARE(got, starts);
        // The count-in is a segment of its own and adds nothing to the length of the stage after
        // it.
        QCOMPARE(segments.back().lengthMs, 31475);
    }

    // Every click and count-in beep of the run sits at its exact sample, with silence before it.
    void everyClickAtItsSample()
    {
        const auto track = samplesOf(renderTrainerTrack(sixtyToSixtyOne(), StageSound{}, true));
        // Reference images for the click shapes, one for each tempo. Only the first bar of each is
        // read, and its four clicks are expected in every bar of the stage.
        const auto sixty = samplesOf(ClickSynth::buildStepWav(ClickTimbre::beepHigh, 4, 60, 1, 1,
                                                              ClickTimbre::beepMid, 1, 1, 1,
                                                              ClickTimbre::beepLow));
        const auto sixtyOne = samplesOf(ClickSynth::buildStepWav(ClickTimbre::beepHigh, 4, 61, 1, 1,
                                                                 ClickTimbre::beepMid, 1, 1, 1,
                                                                 ClickTimbre::beepLow));
        const auto beeps = samplesOf(ClickSynth::buildCountInWav(4, 61));
        // Rounds each beat from the start of its bar rather than adding up rounded beats. Beat 1
        // falls on 43377 and beat 3 on 130131, and a whole bar takes 173508 samples.
        const auto at61 = [](int beat) {
            return std::llround(beat * 60.0 / 61 * 44100);
        };

        std::vector<Click> clicks;
        for (int bar = 0; bar < 8; ++bar)
            for (int beat = 0; beat < 4; ++beat)
                clicks.push_back({bar * 176400 + beat * 44100, head(sixty, beat * 44100)});
        // Milliseconds to samples: 44100 / 1000 is 441 / 10, which keeps the sum in integers.
        // 32000 ms give 1411200, the same as 8 bars of 176400.
        const std::int64_t countInStart = 32000 * 441 / 10;
        for (int beat = 0; beat < 4; ++beat)
            clicks.push_back({countInStart + at61(beat), head(beeps, at61(beat))});
        // Each sound starts on the sample after the last one of the sound before.
        const std::int64_t stageStart = countInStart + 173508;
        // Bars advance by the whole 173508 samples, so the fraction of a sample lost in one bar
        // does not build up over the stage.
        for (int bar = 0; bar < 8; ++bar)
            for (int beat = 0; beat < 4; ++beat)
                clicks.push_back(
                    {stageStart + bar * 173508 + at61(beat), head(sixtyOne, at61(beat))});

        // Checked before the loop, so that the ranges taken from the track below lie inside it.
        // The total is 1584708 + 1388064 = 2972772 samples.
        QCOMPARE(static_cast<std::int64_t>(track.size()), stageStart + 8 * 173508);
        for (const Click &c : clicks) {
            // Looks back up to 5000 samples, about 113 ms, and less where the track begins. For
            // the click at 0 the stretch is empty and passes.
            const auto silence = std::vector<std::int16_t>(
                track.begin() + std::max<std::int64_t>(0, c.at - 5000), track.begin() + c.at);
            QVERIFY2(std::all_of(silence.begin(), silence.end(), [](auto s) { return s == 0; }),
                     qPrintable(QString::number(c.at)));
            QVERIFY2(head(track, c.at) == c.shape, qPrintable(QString::number(c.at)));
        }
    }

    void longStageLoopsItsMeasureToTheEnd()
    {
        // 100 BPM for 3 minutes: one stage of 75 bars, 180000 ms, looped.
        const PracticePlan plan = PracticePlan::generate(4, 100, 100, std::chrono::minutes(3), 0.5);
        // Makes sure the plan really takes the looped path; a short stage would leave the rest of
        // the test proving nothing about it.
        QVERIFY(isLongStage(plan.steps().front()));
        const auto track = samplesOf(renderTrainerTrack(plan, StageSound{}, true));
        const auto measure = samplesOf(ClickSynth::buildMeasureWav(
            ClickTimbre::beepHigh, 4, 100, 1, ClickTimbre::beepMid, ClickTimbre::beepLow, 1, 1, 1));
        QCOMPARE(track.size(), std::size_t(180 * 44100));
        // A bar at 100 BPM is 2.4 s or 105840 samples. After 74 of them the last bar must match
        // the measure in full and end exactly at the end of the track.
        QVERIFY(std::equal(measure.begin(), measure.end(), track.begin() + 74 * measure.size()));
    }

    // Status 2 stands for arguments that are refused and 1 for a file that can't be written. The
    // total of 63475 is 32000 + 31475.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("tableOnErr");
        QTest::addColumn<QString>("errContains");
        QTest::newRow("to standard output")
            << QStringList{"--start",      "60", "--end",         "61", "--minutes", "1",
                           "--smoothness", "0",  "--no-count-in", "-o", "-"}
            << 0 << true << "total\t63475";
        QTest::newRow("clamped tempo warns once")
            << QStringList{"--start", "5", "--end", "20", "--minutes", "1", "-o", "-"} << 0 << true
            << "using 20";
        QTest::newRow("unknown sound")
            << QStringList{"--accent-sound", "gong", "-o", "-"} << 2 << false << "gong";
        QTest::newRow("bad minutes")
            << QStringList{"--minutes", "x", "-o", "-"} << 2 << false << "--minutes";
        QTest::newRow("no output") << QStringList{"--start", "60"} << 2 << false << "-o FILE";
        QTest::newRow("unwritable file")
            << QStringList{"--minutes", "1", "-o", "/nonexistent/dir/run.wav"} << 1 << false
            << "cannot write";
    }

    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(bool, tableOnErr);
        QFETCH(QString, errContains);
        // The tool expects the command word first, before the options.
        std::vector<std::string> words{"trainer"};
        for (const QString &a : args)
            words.push_back(a.toStdString());
        std::ostringstream out;
        std::ostringstream err;
        QCOMPARE(render::runRenderTool(words, out, err), status);
        QVERIFY2(QString::fromStdString(err.str()).contains(errContains), err.str().c_str());
        // With "-o -" the sound itself goes to standard output, so the plan table has to go to the
        // error stream to keep the WAV data intact.
        if (tableOnErr) {
            QVERIFY(out.str().starts_with("RIFF"));
            QVERIFY(err.str().find("1\t") != std::string::npos);
            // Both tempos of the "--start 5 --end 20" row end up at 20, yet only the one that was
            // changed may be reported.
            QVERIFY(QString::fromStdString(err.str()).count("warning") <= 1);
        }
    }

    void planTableGoesToOutputWithAFile()
    {
        const QString file = QDir::temp().filePath("taktora_trainer_track_test.wav");
        std::ostringstream out;
        std::ostringstream err;
        QCOMPARE(render::runRenderTool({"trainer", "--start", "60", "--end", "61", "--minutes", "1",
                                        "--smoothness", "0", "-o", file.toStdString()},
                                       out, err),
                 0);
        // Columns are stage number, BPM, bars and milliseconds, parted by tabs. The count-in is on
        // here, but its 3934 ms are not part of the total.
        QCOMPARE(out.str(), "1\t60\t8\t32000\n2\t61\t8\t31475\ntotal\t63475\n");
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The command gives no count-in option, so this also shows that the tool adds the count-in
        // by default.
        const WavImage expected = renderTrainerTrack(sixtyToSixtyOne(), StageSound{}, true);
        // A different size ends the test here, which keeps the byte comparison below within both
        // buffers.
        QCOMPARE(bytes.size(), static_cast<qsizetype>(expected.size()));
        QVERIFY(std::equal(expected.begin(), expected.end(),
                           reinterpret_cast<const std::uint8_t *>(bytes.constData())));
        f.remove();
    }
};

QTEST_GUILESS_MAIN(TestTrainerTrack)
#include "test_trainer_track.moc"
