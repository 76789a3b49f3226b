// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/click_synth.h"
#include "audio/sound_file.h"
#include "home/trainer/trainer_track.h"
#include "practice/practice_plan.h"
#include "render_tool.h"
#include "sound_fixtures.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <sstream>

using namespace taktora;
using taktora::render::runRenderTool;

namespace {

// Checks the command-line renderer by comparing its output, byte for byte, with sound built
// directly through the library. Most tests call the tool inside this process through run(), which
// gathers status, output and messages in a Run; the last one starts the built program.
// initTestCase() first writes the sound files that later rows name or load. Table-driven slots
// take their rows from the function of the same name ending in _data, so a new option usually
// needs a row there and a word in the help test.
struct Run
{
    int status = 0;
    std::string out;
    std::string err;
};

// Passes the arguments without a program name in front, and keeps standard output and standard
// error apart, so a test can tell WAV bytes from messages.
Run run(const QStringList &args)
{
    std::vector<std::string> words;
    for (const QString &a : args)
        words.push_back(a.toStdString());
    std::ostringstream out;
    std::ostringstream err;
    Run r;
    r.status = runRenderTool(words, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Sound files every test may use: a struck tone at 48000 Hz in stereo after some silence, one
// at 22050 Hz as FLAC, a text file and an empty file.
QTemporaryDir &fixtures()
{
    // Created on first use and kept until the program exits, so the data functions and the tests
    // see the same paths. The folder and its files are removed with it.
    static QTemporaryDir dir;
    return dir;
}

QString fixture(const char *name)
{
    return fixtures().filePath(QString::fromLatin1(name));
}

// Ends the whole program when a fixture does not load. QVERIFY is no help here, as it returns
// without a value and this function has to return a sample.
std::shared_ptr<const SoundSample> loaded(const char *name)
{
    auto sample = loadSoundFile(fixture(name).toStdString()).sample;
    if (!sample)
        qFatal("fixture %s did not load", name);
    return sample;
}

// The size is passed explicitly because WAV data holds zero bytes, at which a plain C string would
// end.
QByteArray bytes(const WavImage &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.data()), qsizetype(image.size()));
}

// Counts line ends, not lines of text: a message without a final newline counts as 0 and fails a
// test that expects 1.
int lineCount(const std::string &text)
{
    return int(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

// Qt Test runs initTestCase() before the other slots and their data functions, which is why rows
// can load fixtures while the tables are being built.
class TestRenderTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rendersWhatTheProgramRenders_data();
    void rendersWhatTheProgramRenders();
    void badUsageIsOneLineAndStatus2_data();
    void badUsageIsOneLineAndStatus2();
    void trainerPlaysThePlanItPrints_data();
    void trainerPlaysThePlanItPrints();
    void trainerTakesLevelsAndGaps();
    void writesFiles();
    void helpListsEverything();
    void installedProgramWritesStandardOutput();
};

// A failed QVERIFY here makes Qt Test skip the remaining tests, so none of them runs on
// half-written fixtures.
void TestRenderTool::initTestCase()
{
    using taktora::test::struckTone;
    using taktora::test::writeSoundFile;
    QVERIFY(fixtures().isValid());
    std::vector<float> stereo;
    // The two channels differ on purpose of the comparison: the tone's first frame is 0.8 and
    // -0.4, so taking the left channel (0.8) and averaging both (0.2) give different sounds. The
    // 960 zero frames in front last 20 ms at 48000 Hz.
    for (const float x : struckTone(960, 4800, 48000)) {
        stereo.push_back(x);
        stereo.push_back(-x / 2);
    }
    QVERIFY(writeSoundFile(fixture("stereo48k.wav").toStdString(), SF_FORMAT_WAV | SF_FORMAT_PCM_24,
                           48000, 2, stereo));
    // 30050 samples at 22050 Hz last about 1.36 s, longer than a whole 3/4 bar at 400 BPM (0.45
    // s). The row that cuts a file at the bar depends on this length.
    QVERIFY(writeSoundFile(fixture("wood.flac").toStdString(), SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                           22050, 1, struckTone(50, 30000, 22050, 400)));
    // The name ends in .wav but the content is text, so the matching error row shows that the
    // extension alone does not make a sound file.
    QFile text(fixture("notes.wav"));
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("practice notes\n") > 0);
    text.close();
    // Opening for writing is enough to create the file, which stays at zero bytes.
    QFile empty(fixture("empty.flac"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
}

// Each row gives the arguments, the exact bytes expected and a piece of the warning, empty for
// none. The expected bytes come from the same synthesizer the tool can use, so the rows test how
// options turn into parameters, not how the clicks sound.
void TestRenderTool::rendersWhatTheProgramRenders_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("warning");
    using T = ClickTimbre;
    QTest::newRow("measure, defaults")
        << QStringList{"measure", "-o", "-"}
        << bytes(
               ClickSynth::buildMeasureWav(T::beepHigh, 4, 120, 1, T::beepMid, T::beepLow, 1, 1, 1))
        << "";
    // Sets values away from the defaults, so an option that is ignored or swapped with another
    // changes the bytes: sevenEight becomes 7 beats, thirtySecond 8 steps per beat, and the three
    // volumes all differ.
    QTest::newRow("measure, every option")
        << QStringList{"measure",
                       "--time-signature",
                       "sevenEight",
                       "--subdivision",
                       "thirtySecond",
                       "--bpm",
                       "400",
                       "--measures",
                       "3",
                       "--accent-sound",
                       "wood",
                       "--weak-sound",
                       "tick",
                       "--sub-sound",
                       "beepLow",
                       "--accent-volume",
                       "0.5",
                       "--weak-volume",
                       "0.25",
                       "--sub-volume",
                       "0",
                       "-o",
                       "-"}
        << bytes(ClickSynth::buildStepWav(T::wood, 7, 400, 8, 3, T::tick, 0.5, 0.25, 0, T::beepLow))
        << "";
    // An out-of-range tempo is no error: 500 is rendered as 400, with a warning. Compare the
    // malformed tempos in the bad-usage table, which end with status 2.
    QTest::newRow("tempo above range is clamped")
        << QStringList{"measure", "--bpm", "500", "-o", "-"}
        << bytes(
               ClickSynth::buildMeasureWav(T::beepHigh, 4, 400, 1, T::beepMid, T::beepLow, 1, 1, 1))
        << "--bpm 500 is outside 20 to 400; using 400";
    QTest::newRow("tempo below range is clamped")
        << QStringList{"count-in", "--bpm", "3", "-o", "-"}
        << bytes(ClickSynth::buildCountInWav(4, 20)) << "--bpm 3 is outside 20 to 400; using 20";
    // The row looks for the weak volume's warning; the accent's clamp from 1.5 to 1 is held by the
    // expected bytes. It also shows that a word starting with a minus, here -2, can be an option's
    // value.
    QTest::newRow("volumes out of range are clamped")
        << QStringList{"measure", "--accent-volume", "1.5", "--weak-volume", "-2", "-o", "-"}
        << bytes(
               ClickSynth::buildMeasureWav(T::beepHigh, 4, 120, 1, T::beepMid, T::beepLow, 1, 0, 1))
        << "--weak-volume -2 is outside 0 to 1; using 0";
    // Accents on beats 1, 3 and 5 give the grouping 2+2+3. Nine measures hold three full cycles of
    // two bars on and one off, and the fixed seed makes the random beats repeatable.
    QTest::newRow("measure, 7/8 as 2+2+3, two on and one off, random beats")
        << QStringList{"measure",    "--time-signature",
                       "sevenEight", "--levels",
                       "ANANANN",    "--bpm",
                       "180",        "--measures",
                       "9",          "--gap",
                       "2:1",        "--random-mute",
                       "30",         "--seed",
                       "42",         "-o",
                       "-"}
        << bytes(ClickSynth::buildTrackWav({{}, 7, 180, 1}, *parseBeatPattern("ANANANN", 7), 9,
                                           GapTraining{2, 1, 30, 42}))
        << "";
    // The letters are lower case here and upper case in the expected pattern, so both spellings
    // must mean the same. Without --seed the tool has to use 1, and without --gap both bar counts
    // are 0.
    QTest::newRow("measure, soft and muted beats, default seed 1")
        << QStringList{"measure", "--levels", "asmn", "--random-mute", "20", "--measures",
                       "4",       "-o",       "-"}
        << bytes(ClickSynth::buildTrackWav({{}, 4, 120, 1}, *parseBeatPattern("ASMN", 4), 4,
                                           GapTraining{0, 0, 20, 1}))
        << "";
    // The tail of the expected sound reads 4 beats, 120 BPM, 4 steps per beat, 3 poly clicks and a
    // swing of 66.7 percent, in the order the struct takes them.
    QTest::newRow("measure, 3 against 4 with swung sixteenths")
        << QStringList{"measure",   "--subdivision",
                       "sixteenth", "--poly",
                       "3",         "--poly-sound",
                       "tick",      "--poly-volume",
                       "0.5",       "--swing",
                       "66.7",      "--measures",
                       "2",         "-o",
                       "-"}
        << bytes(ClickSynth::buildTrackWav(
               {{T::beepHigh, T::beepMid, T::beepLow, 1, 1, 1, T::tick, 0.5}, 4, 120, 4, 3, 66.7},
               {}, 2))
        << "";
    QTest::newRow("measure, 5 against 7/8 at 400, swing 58, default poly sound")
        << QStringList{"measure", "--time-signature", "sevenEight", "--bpm",
                       "400",     "--subdivision",    "eighth",     "--poly",
                       "5",       "--swing",          "58",         "-o",
                       "-"}
        << bytes(ClickSynth::buildTrackWav({{}, 7, 400, 2, 5, 58.0}, {}, 1)) << "";
    {
        // Each fixture goes to two voices, in the order stereo, wood, wood, stereo. Exchanging the
        // accent and weak files, or the sub and poly files, would therefore change the result.
        MeasureSound sound{{}, 4, 180, 2, 3, 62.0};
        sound.voices.accentSample = loaded("stereo48k.wav");
        sound.voices.normalSample = loaded("wood.flac");
        sound.voices.subSample = loaded("wood.flac");
        sound.voices.polySample = loaded("stereo48k.wav");
        QTest::newRow("measure, every voice from a sound file")
            << QStringList{"measure",
                           "--bpm",
                           "180",
                           "--subdivision",
                           "eighth",
                           "--poly",
                           "3",
                           "--swing",
                           "62",
                           "--measures",
                           "3",
                           "--accent-sound-file",
                           fixture("stereo48k.wav"),
                           "--weak-sound-file",
                           fixture("wood.flac"),
                           "--sub-sound-file",
                           fixture("wood.flac"),
                           "--poly-sound-file",
                           fixture("stereo48k.wav"),
                           "-o",
                           "-"}
            << bytes(ClickSynth::buildTrackWav(sound, {}, 3)) << "";
        // A file in place of one sound; the named sound of another voice still counts.
        MeasureSound one{{T::beepHigh, T::tick, T::beepLow, 1, 0.5, 1}, 3, 400, 1};
        // Only the accent voice gets a file; tick at volume 0.5 stays on the weak beats. The file
        // lasts about 1.36 s against a 0.45 s bar, so its ringing would reach past the next
        // downbeat if it were not cut.
        one.voices.accentSample = loaded("wood.flac");
        QTest::newRow("measure, a file on the downbeat at 400, cut at the bar")
            << QStringList{"measure",
                           "--time-signature",
                           "threeFour",
                           "--bpm",
                           "400",
                           "--weak-sound",
                           "tick",
                           "--weak-volume",
                           "0.5",
                           "--measures",
                           "4",
                           "--accent-sound-file",
                           fixture("wood.flac"),
                           "-o",
                           "-"}
            << bytes(ClickSynth::buildTrackWav(one, {}, 4)) << "";
    }
    QTest::newRow("count-in, defaults")
        << QStringList{"count-in", "-o", "-"} << bytes(ClickSynth::buildCountInWav(4, 120)) << "";
    QTest::newRow("count-in, 7 beats at 90")
        << QStringList{"count-in", "--beats", "7", "--bpm", "90", "-o", "-"}
        << bytes(ClickSynth::buildCountInWav(7, 90)) << "";
    QTest::newRow("preview") << QStringList{"preview", "--sound", "wood", "-o", "-"}
                             << bytes(ClickSynth::buildPreviewWav(T::wood)) << "";
    // No instrument is named, so the guitar's three shape values must be the default.
    QTest::newRow("pluck by frequency, guitar")
        << QStringList{"pluck", "--frequency", "82.41", "-o", "-"}
        << bytes(ClickSynth::buildPluckWav(0.55, 4.2, 4.0, 82.41)) << "";
    // MIDI note 69 is A4 at 440 Hz and each semitone is a factor of 2^(1/12). Note 28 lies 41
    // semitones below, which gives about 41.2 Hz.
    QTest::newRow("pluck by note, bass")
        << QStringList{"pluck", "--note", "28", "--instrument", "bass", "-o", "-"}
        << bytes(ClickSynth::buildPluckWav(0.32, 5.0, 5.0, 440.0 * std::pow(2.0, -41 / 12.0)))
        << "";
    QTest::newRow("pluck, ukulele A4")
        << QStringList{"pluck", "--note", "69", "--instrument", "ukulele", "-o", "-"}
        << bytes(ClickSynth::buildPluckWav(0.42, 2.8, 2.5, 440.0)) << "";
    QTest::newRow("cheer") << QStringList{"cheer", "-o", "-"} << bytes(ClickSynth::buildCheerWav())
                           << "";
}

void TestRenderTool::rendersWhatTheProgramRenders()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, expected);
    QFETCH(QString, warning);
    const Run r = run(args);
    // Clamped values still count as success, so rows with a warning expect status 0 as well.
    QCOMPARE(r.status, 0);
    QCOMPARE(QByteArray::fromStdString(r.out), expected);
    // Rows without a warning demand an empty error stream, so a stray message fails them even when
    // the sound is right.
    if (warning.isEmpty()) {
        QCOMPARE(r.err, std::string());
    } else {
        QVERIFY2(QString::fromStdString(r.err).contains(warning), r.err.c_str());
        QVERIFY(QString::fromStdString(r.err).contains("warning"));
    }
}

// Each row pairs arguments the tool must refuse with a piece of the message. Pieces are matched by
// contains(), so the wording around them may change without touching the table.
void TestRenderTool::badUsageIsOneLineAndStatus2_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("says");
    QTest::newRow("no command") << QStringList{} << "accepted: measure, count-in";
    QTest::newRow("unknown command") << QStringList{"metronome"} << "unknown command 'metronome'";
    QTest::newRow("unknown option") << QStringList{"measure", "--tempo", "90", "-o", "-"}
                                    << "unknown option '--tempo' (accepted: --time-signature";
    QTest::newRow("missing value at the end")
        << QStringList{"measure", "-o", "-", "--bpm"} << "--bpm needs a value";
    // The word after --bpm is itself an option, so it must not be swallowed as the value;
    // otherwise the message would complain about '-o' as a number.
    QTest::newRow("missing value before an option")
        << QStringList{"measure", "--bpm", "-o", "-"} << "--bpm needs a value";
    QTest::newRow("option twice") << QStringList{"measure", "--bpm", "90", "--bpm", "91", "-o", "-"}
                                  << "--bpm is given twice";
    // Digits at the start are not enough: the whole word has to be a number, or 12x would pass as
    // 12.
    QTest::newRow("malformed tempo") << QStringList{"measure", "--bpm", "12x", "-o", "-"}
                                     << "--bpm expects a whole number from 20 to 400, not '12x'";
    QTest::newRow("fractional tempo")
        << QStringList{"count-in", "--bpm", "120.5", "-o", "-"} << "--bpm expects a whole number";
    QTest::newRow("malformed volume") << QStringList{"measure", "--sub-volume", "loud", "-o", "-"}
                                      << "--sub-volume expects a number from 0 to 1";
    QTest::newRow("volume not a number")
        << QStringList{"measure", "--sub-volume", "nan", "-o", "-"} << "--sub-volume expects";
    QTest::newRow("unknown time signature")
        << QStringList{"measure", "--time-signature", "7/8", "-o", "-"}
        << "unknown time signature '7/8' for --time-signature (accepted: oneFour";
    QTest::newRow("unknown subdivision")
        << QStringList{"measure", "--subdivision", "Eighth", "-o", "-"}
        << "(accepted: quarter, eighth, triplet";
    QTest::newRow("unknown sound") << QStringList{"measure", "--sub-sound", "bell", "-o", "-"}
                                   << "(accepted: beepHigh, beepMid, beepLow, wood, tick)";
    QTest::newRow("no measures") << QStringList{"measure", "--measures", "0", "-o", "-"}
                                 << "--measures expects a whole number from 1";
    // At 20 BPM a beat lasts 3 s, so a bar of twelve lasts 36 s. 100 bars make exactly 3600 s, and
    // 101 are the first count past the hour.
    QTest::newRow("longer than an hour")
        << QStringList{"measure", "--time-signature", "twelveEight", "--bpm",
                       "20",      "--measures",       "101",         "-o",
                       "-"}
        << "longer than one hour";
    // Unlike tempo and volume, a beat count out of range is refused and not clamped.
    QTest::newRow("count-in beats") << QStringList{"count-in", "--beats", "13", "-o", "-"}
                                    << "--beats expects a whole number from 1 to 12";
    QTest::newRow("preview without sound")
        << QStringList{"preview", "-o", "-"} << "--sound NAME is required (accepted: beepHigh";
    QTest::newRow("pluck without pitch")
        << QStringList{"pluck", "-o", "-"} << "--frequency HZ or --note MIDI is required";
    QTest::newRow("pluck with both")
        << QStringList{"pluck", "--note", "40", "--frequency", "82", "-o", "-"} << "not both";
    QTest::newRow("pluck at 0 Hz") << QStringList{"pluck", "--frequency", "0", "-o", "-"}
                                   << "--frequency expects a number from 1 to 22050";
    QTest::newRow("pluck, unknown instrument")
        << QStringList{"pluck", "--note", "40", "--instrument", "banjo", "-o", "-"}
        << "(accepted: guitar, bass, ukulele)";
    QTest::newRow("no output") << QStringList{"cheer"} << "-o FILE is required";
    QTest::newRow("levels one short")
        << QStringList{"measure", "--time-signature", "sevenEight", "--levels", "ANANAN", "-o", "-"}
        << "--levels expects one letter per beat, 7 for sevenEight";
    QTest::newRow("levels with an unknown letter")
        << QStringList{"measure", "--levels", "ANXN", "-o", "-"} << "A accent, N normal, S soft";
    QTest::newRow("trainer levels for another meter")
        << QStringList{"trainer", "--time-signature", "fiveEight", "--levels", "ANAN", "-o", "-"}
        << "5 for fiveEight";
    QTest::newRow("gap without a colon")
        << QStringList{"measure", "--gap", "2", "-o", "-"} << "--gap expects ON:OFF";
    // The silent part needs at least one bar, so 2:0 is refused even though it has the right form;
    // leaving out --gap is the way to have no silent bars.
    QTest::newRow("gap of no bars")
        << QStringList{"measure", "--gap", "2:0", "-o", "-"} << "each 1 to 8 (e.g. 2:1), not '2:0'";
    QTest::newRow("gap too long") << QStringList{"measure", "--gap", "9:1", "-o", "-"}
                                  << "--gap expects ON:OFF";
    QTest::newRow("random mute above half")
        << QStringList{"measure", "--random-mute", "51", "-o", "-"}
        << "--random-mute expects a whole number from 0 to 50";
    // 1 lies between the accepted 0 and 2 and gets a message of its own, while 17 in the next row
    // fails the general range check.
    QTest::newRow("polyrhythm of one")
        << QStringList{"measure", "--poly", "1", "-o", "-"} << "--poly expects 0 (none) or 2 to 16";
    QTest::newRow("polyrhythm above 16")
        << QStringList{"measure", "--poly", "17", "-o", "-"} << "--poly expects a whole number";
    QTest::newRow("unknown polyrhythm sound")
        << QStringList{"measure", "--poly", "3", "--poly-sound", "bell", "-o", "-"}
        << "--poly-sound";
    QTest::newRow("swing beyond dotted")
        << QStringList{"measure", "--swing", "80", "-o", "-"} << "--swing expects";
    // 60.5 is inside the range of 50 to 75 but is no whole percent; 66.7 is the one fraction the
    // message allows.
    QTest::newRow("swing in tenths")
        << QStringList{"measure", "--swing", "60.5", "-o", "-"}
        << "--swing expects a whole percent from 50 to 75 or 66.7, not '60.5'";
    // The expected text is put together at run time because the temporary folder's path differs
    // from run to run.
    QTest::newRow("accent sound file not audio")
        << QStringList{"measure", "--accent-sound-file", fixture("notes.wav"), "-o", "-"}
        << fixture("notes.wav") + "' is not a sound file";
    // An empty file has its own message, distinct from the one for a file whose content is not
    // audio.
    QTest::newRow("weak sound file empty")
        << QStringList{"measure", "--weak-sound-file", fixture("empty.flac"), "-o", "-"}
        << "--weak-sound-file: '" + fixture("empty.flac") + "' holds no sound";
    QTest::newRow("sub sound file missing")
        << QStringList{"measure", "--sub-sound-file", fixture("gone.wav"), "-o", "-"}
        << fixture("gone.wav") + "' cannot be read";
    // A folder exists and can be opened on some systems, yet it must be reported in the same words
    // as a missing file.
    QTest::newRow("poly sound file a folder")
        << QStringList{"measure", "--poly", "3", "--poly-sound-file", fixtures().path(), "-o", "-"}
        << "--poly-sound-file: '" + fixtures().path() + "' cannot be read";
    // -3 is taken as the seed's value and then refused as a number, so the message is not that
    // --seed needs a value.
    QTest::newRow("seed not a number")
        << QStringList{"trainer", "--random-mute", "10", "--seed", "-3", "-o", "-"}
        << "--seed expects a whole number";
}

void TestRenderTool::badUsageIsOneLineAndStatus2()
{
    QFETCH(QStringList, args);
    QFETCH(QString, says);
    const Run r = run(args);
    // Status 2 stands for bad usage; a file that cannot be written gives 1 instead, as
    // writesFiles() checks.
    QCOMPARE(r.status, 2);
    // With -o - the sound goes to standard output, so a refused command must leave nothing there
    // for a program reading the pipe.
    QVERIFY(r.out.empty());
    QCOMPARE(lineCount(r.err), 1);
    QVERIFY2(QString::fromStdString(r.err).contains(says), r.err.c_str());
}

void TestRenderTool::trainerPlaysThePlanItPrints_data()
{
    QTest::addColumn<QStringList>("planArgs");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("startBpm");
    // The columns are stage, tempo, bars and milliseconds. At 100 BPM a bar of 4 beats lasts 2400
    // ms, so 13 bars take 31200 ms; at 101 BPM they take 30891.09, printed as 30891. Whole bars
    // bring the total to 62091 ms, a little over the minute asked for.
    QTest::addColumn<int>("endBpm");
    // `plan` keeps the last of a repeated option; the trainer's table and track follow it alike.
    QTest::newRow("start given twice")
        << QStringList{"--start", "80", "--start", "100", "--end", "101", "--minutes", "1"}
        << "1\t100\t13\t31200\n2\t101\t13\t30891\ntotal\t62091\n"
        << 100 << 101;
}

// Checks one plan in three ways: the table from `plan`, the table and track from `trainer`, and a
// track joined here from the printed rows. The last check does not use renderTrainerTrack(), so it
// would notice a mistake shared by the tool and that function.
void TestRenderTool::trainerPlaysThePlanItPrints()
{
    QFETCH(QStringList, planArgs);
    QFETCH(QString, table);
    QFETCH(int, startBpm);
    QFETCH(int, endBpm);

    const Run planned = run(QStringList{"plan"} + planArgs);
    QCOMPARE(planned.status, 0);
    QCOMPARE(QString::fromStdString(planned.out), table);

    // Here the sound takes up standard output, so the trainer's table is expected on standard
    // error. The count-in is left out so that the first sample belongs to stage 1.
    const Run trainer =
        run(QStringList{"trainer"} + planArgs + QStringList{"--no-count-in", "-o", "-"});
    QCOMPARE(trainer.status, 0);
    QCOMPARE(QString::fromStdString(trainer.err), table);
    const PracticePlan plan =
        PracticePlan::generate(4, startBpm, endBpm, std::chrono::minutes(1), 0.5);
    QVERIFY(QByteArray::fromStdString(trainer.out) ==
            bytes(renderTrainerTrack(plan, StageSound{}, false)));

    // The same run put together by hand from the printed stages: each stage's measures of the
    // default clicks, whole, from the sample after the last one of the stage before (as the
    // program queues them).
    std::vector<std::int16_t> expected;
    // Sums the printed stage lengths for the check of the total row, 31200 + 30891 = 62091. It
    // does not place any sound.
    long long startMs = 0;
    for (const QString &line : table.split('\n', Qt::SkipEmptyParts)) {
        const QStringList cells = line.split('\t');
        if (cells.first() == "total") {
            QCOMPARE(cells.at(1).toLongLong(), startMs);
            break;
        }
        const int bpm = cells.at(1).toInt();
        const int bars = cells.at(2).toInt();
        const long long ms = cells.at(3).toLongLong();
        // Decoding strips the WAV header, so the stages can be joined as bare samples and compared
        // whatever the header holds.
        const auto stage = decodeWav(ClickSynth::buildStepWav(ClickTimbre::beepHigh, 4, bpm, 1,
                                                              bars, ClickTimbre::beepMid, 1, 1, 1,
                                                              ClickTimbre::beepLow));
        QVERIFY(stage);
        // Stages are joined by sample count, not by the rounded milliseconds: 13 bars of 104792
        // samples make 1362296, while 30891 ms at 44100 Hz would be about 1362293 and leave the
        // track 3 samples short.
        expected.insert(expected.end(), stage->samples.begin(), stage->samples.end());
        startMs += ms;
    }
    const WavImage played(trainer.out.begin(), trainer.out.end());
    const auto heard = decodeWav(played);
    QVERIFY(heard);
    // The sizes are compared first, so a wrong length is reported with both numbers before the
    // samples are looked at.
    QCOMPARE(heard->samples.size(), expected.size());
    QVERIFY(heard->samples == expected);
}

// First matches the tool's track with one rendered from the same settings, then looks into the
// samples to see that the on and off bars keep counting across a change of tempo.
void TestRenderTool::trainerTakesLevelsAndGaps()
{
    // Two stages of 13 bars: 100 BPM for 31200 ms, then 101 BPM.
    const QStringList plan{"--start", "100", "--end", "101", "--minutes", "1"};
    const Run r = run(QStringList{"trainer"} + plan +
                      QStringList{"--levels", "ANSN", "--gap", "1:1", "--random-mute", "25",
                                  "--seed", "5", "--no-count-in", "-o", "-"});
    QCOMPARE(r.status, 0);
    StageSound sounds;
    sounds.levels = *parseBeatPattern("ANSN", 4);
    sounds.gaps = GapTraining{1, 1, 25, 5};
    const WavImage expected = renderTrainerTrack(
        PracticePlan::generate(4, 100, 101, std::chrono::minutes(1), 0.5), sounds, false);
    // Once this holds, the checks below on the expected track speak for the tool's output too.
    QVERIFY(QByteArray::fromStdString(r.out) == bytes(expected));

    // The cycle runs on across stages: the second stage opens with the run's bar 14, silent.
    const auto heard = decodeWav(expected);
    QVERIFY(heard);
    // 31200 ms at 44.1 samples per ms. It is also 13 bars of 105840 samples, so the offset falls
    // exactly on the bar line.
    const std::size_t secondStage = 1375920; // 31200 ms
    // One beat is 44100 * 60 / 101 = 26198.02 samples, taken as 26198, and four of them make
    // 104792.
    const std::size_t bar = 104792;          // 4 beats at 101 BPM
    const auto begin = heard->samples.begin() + qsizetype(secondStage);
    // With 1:1, odd bars sound and even bars are silent. Stage 1 has 13 bars, so stage 2 opens
    // with bar 14, which is silent; a cycle restarted at the stage would make it sound.
    QVERIFY(std::all_of(begin, begin + qsizetype(bar), [](std::int16_t x) { return x == 0; }));
    // Bar 15 is on again. Random muting may take some of its beats, so one sample that is not zero
    // is enough, and the fixed seed keeps the outcome the same in each run.
    QVERIFY(std::any_of(begin + qsizetype(bar), begin + qsizetype(2 * bar),
                        [](std::int16_t x) { return x != 0; }));
}

void TestRenderTool::writesFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("count-in.wav");
    const Run r = run({"count-in", "--beats", "3", "-o", path});
    QCOMPARE(r.status, 0);
    // With a file as the target, standard output stays empty; the sound must not go to both.
    QVERIFY(r.out.empty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes(ClickSynth::buildCountInWav(3, 120)));

    // The parent folders do not exist and the tool is not to create them. The arguments are valid,
    // so this is status 1 with a single line, not the 2 of bad usage.
    const Run failed = run({"cheer", "-o", dir.filePath("missing/folder/cheer.wav")});
    QCOMPARE(failed.status, 1);
    QCOMPARE(lineCount(failed.err), 1);
    QVERIFY(QString::fromStdString(failed.err).contains("cannot write"));
}

void TestRenderTool::helpListsEverything()
{
    // Help after a command must list as much as the general help. It also has to win over the
    // missing -o, which would otherwise end `measure` with status 2.
    for (const QStringList &args : {QStringList{"--help"}, QStringList{"measure", "--help"}}) {
        const Run r = run(args);
        QCOMPARE(r.status, 0);
        const QString help = QString::fromStdString(r.out);
        for (const char *word : {"measure",
                                 "count-in",
                                 "preview",
                                 "pluck",
                                 "cheer",
                                 "plan",
                                 "--accent-volume",
                                 "--levels",
                                 "--gap ON:OFF",
                                 "--random-mute",
                                 "--seed",
                                 "12 dB",
                                 "--poly M",
                                 "--poly-sound NAME",
                                 "--poly-volume X",
                                 "--swing PERCENT",
                                 "--accent-sound-file PATH",
                                 "--weak-sound-file PATH",
                                 "--sub-sound-file PATH",
                                 "--poly-sound-file PATH",
                                 "FLAC",
                                 "66.7",
                                 "--instrument",
                                 "twelveEight",
                                 "thirtySecond",
                                 "tick",
                                 "ukulele",
                                 "-o -"})
            QVERIFY2(help.contains(QLatin1String(word)), word);
    }
}

// Starts the built program as a separate process, which covers what run() passes by: its main
// function, the real argument list and binary data on the real standard output.
void TestRenderTool::installedProgramWritesStandardOutput()
{
    QProcess process;
    process.start(QStringLiteral(TAKTORA_RENDER_PATH), {"pluck", "--note", "40", "-o", "-"});
    // False after 60 s and also when the program cannot be started, so a wrong path fails here and
    // not at the comparison.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    // Note 40 is 29 semitones below A4, about 82.41 Hz, with the guitar's values as the default
    // instrument.
    QCOMPARE(process.readAllStandardOutput(),
             bytes(ClickSynth::buildPluckWav(0.55, 4.2, 4.0, 440.0 * std::pow(2.0, -29 / 12.0))));
}

// Creates a QCoreApplication without the GUI part, so these tests need no display.
QTEST_GUILESS_MAIN(TestRenderTool)
#include "test_render_tool.moc"
