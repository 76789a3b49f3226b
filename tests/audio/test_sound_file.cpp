// SPDX-License-Identifier: GPL-3.0-or-later
// Sound files as clicks: read, mixed, converted and trimmed once, then played by any voice with
// the file's attack on the grid.
#include "audio/bar_feed.h"
#include "audio/click_synth.h"
#include "audio/sound_file.h"
#include "sound_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace taktora;
using taktora::test::struckTone;
using taktora::test::writeSoundFile;

// addColumn and QFETCH carry table values by their meta type, so badFilesSayWhy can only have a
// column of this enum if Qt knows it. The macro has to stay outside every namespace.
Q_DECLARE_METATYPE(taktora::SoundFileError)

namespace {

// Container and sample encoding are or'ed together, as libsndfile expects. Float files keep each
// sample as it is, which lets tests compare with no tolerance; 16-bit and Vorbis files don't.
constexpr int kWavFloat = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kFlac = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
constexpr int kOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;

// Unwraps a rendered WAV image for sample-by-sample comparison. QVERIFY returns from its function
// without a value and so can't be used here; an image that doesn't decode ends the whole run
// through qFatal.
std::vector<std::int16_t> samplesOf(const WavImage &image)
{
    auto wav = decodeWav(image);
    if (!wav)
        qFatal("not a 16-bit mono WAV image");
    return wav->samples;
}

// The 16-bit value a mixed level should come out as: 0.5 gives 16383.5, rounded away from zero to
// 16384. Clamping comes before the cast, so a sum of 1.2 becomes 32767 instead of overflowing, and
// the lowest value is -32767.
std::int16_t encoded(double x)
{
    return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 32767));
}

// Stereo frames: the tone on the left, a quarter of it on the right.
std::vector<float> stereoOf(const std::vector<float> &mono)
{
    // Interleaved, left before right. The channels differ on purpose: their average is 0.625 of
    // the tone, so a reader that took one channel or added both without halving would be caught.
    std::vector<float> frames;
    for (const float x : mono) {
        frames.push_back(x);
        frames.push_back(x * 0.25F);
    }
    return frames;
}

} // namespace

// Writes sound files into a temporary folder, loads them with loadSoundFile and checks the result,
// first by itself and then as played by ClickSynth. initTestCase makes the two samples that the
// playing tests share and don't change, while the loading tests write a fresh file for each table
// row. Expected sound is worked out here by plain sums or taken from buildTrackWav, and most
// comparisons are exact to the sample.
class TestSoundFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // A struck tone after 200 samples of silence, 3000 samples long, at 44100 Hz.
    std::shared_ptr<const SoundSample> m_click;
    // The same tone lasting two seconds.
    std::shared_ptr<const SoundSample> m_long;

    std::string path(const char *name) const { return m_dir.filePath(name).toStdString(); }

private slots:
    // QTest calls this before the other slots and runs none of them if it fails, so they may use
    // m_click and m_long without checking for null.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(
            writeSoundFile(path("click.wav"), kWavFloat, 44100, 1, struckTone(200, 3000, 44100)));
        // Has to outlast a bar in the tests that use it: a beat at 400 bpm is 6615 samples, so a
        // bar of three is 19845.
        QVERIFY(writeSoundFile(path("long.wav"), kWavFloat, 44100, 1, struckTone(0, 88200, 44100)));
        m_click = loadSoundFile(path("click.wav")).sample;
        m_long = loadSoundFile(path("long.wav")).sample;
        QVERIFY(m_click && m_long);
    }

    void readsAClick_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("silence"); // leading samples at the file's rate
        QTest::addColumn<int>("length");  // samples of tone after them
        // 0: the samples are the tone's, exactly; above: the most a converted sample may be
        // off the tone sampled at 44100 Hz; below: lossy, only the length and level count.
        QTest::addColumn<double>("tolerance");
        QTest::newRow("44100 Hz mono, 300 samples of silence")
            << kWavFloat << 44100 << 1 << 300 << 5000 << 0.0;
        QTest::newRow("stereo mixed down") << kWavFloat << 44100 << 2 << 10 << 4000 << 0.0;
        QTest::newRow("no leading silence") << kWavFloat << 44100 << 1 << 0 << 500 << 0.0;
        QTest::newRow("longer than a second, cut")
            << kWavFloat << 44100 << 2 << 1000 << 70000 << 0.0;
        QTest::newRow("48000 Hz 16-bit, converted") << kWav16 << 48000 << 1 << 480 << 9600 << 0.02;
        QTest::newRow("22050 Hz stereo FLAC, converted")
            << kFlac << 22050 << 2 << 100 << 6000 << 0.02;
        QTest::newRow("96000 Hz, two seconds, converted and cut")
            << kWavFloat << 96000 << 1 << 5000 << 192000 << 0.02;
        QTest::newRow("Ogg Vorbis") << kOgg << 44100 << 2 << 2000 << 20000 << -1.0;
    }

    // The click starts at the tone's first sample, mixed to mono, at 44100 Hz, at most a second.
    void readsAClick()
    {
        QFETCH(int, format);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, silence);
        QFETCH(int, length);
        QFETCH(double, tolerance);
        const std::vector<float> tone = struckTone(silence, length, rate);
        // The FLAC row gets a .wav name too, so the loader has to go by the content, not by the
        // extension.
        const std::string file = path("fixture") + (format == kOgg ? ".ogg" : ".wav");
        QVERIFY(
            writeSoundFile(file, format, rate, channels, channels == 2 ? stereoOf(tone) : tone));
        const SoundFileResult loaded = loadSoundFile(file);
        // Compared first so that a failed load reports its reason rather than just a null sample.
        QCOMPARE(loaded.error, SoundFileError::none);
        QVERIFY(loaded.sample);
        const std::vector<float> &got = loaded.sample->samples;
        QCOMPARE(loaded.sample->name, std::string(format == kOgg ? "fixture.ogg" : "fixture.wav"));

        // The tone's length carried over to 44100 Hz, then capped: 9600 samples at 48000 Hz become
        // 8820, and 6000 at 22050 Hz become 12000. The leading silence doesn't count, as it should
        // be trimmed.
        const auto expectedLength = std::min<qsizetype>(
            maxSoundFileSamples, qsizetype(std::llround(double(length) * 44100 / rate)));
        // Nothing is converted in these rows, so floats are compared with no tolerance. That works
        // only while the mix is computed with the same float steps as the loader's; a different
        // order of operations could round differently.
        if (tolerance == 0.0) {
            QCOMPARE(qsizetype(got.size()), expectedLength);
            for (qsizetype i = 0; i < expectedLength; ++i) {
                // Skips the silence written ahead of the tone, so a trim that is one sample off
                // already shows at the start.
                const float x = tone[std::size_t(silence + i)];
                const float mixed = channels == 2 ? (x + x * 0.25F) / 2 : x;
                if (got[std::size_t(i)] != mixed)
                    QFAIL(qPrintable(QStringLiteral("sample %1 differs").arg(i)));
            }
            return;
        }
        // A lossy coder smears a little noise ahead of a sharp attack (pre-echo): the click
        // may start up to 10 ms early there.
        QVERIFY2(std::abs(qsizetype(got.size()) - expectedLength) <= (tolerance < 0 ? 441 : 4),
                 qPrintable(QString::number(got.size())));
        // Vorbis doesn't keep the waveform, so only the peak is checked, by magnitude because it
        // may be negative. For the stereo row it should be 0.8 * 0.625 = 0.5, give or take 0.05.
        if (tolerance < 0) {
            const float peak = *std::max_element(
                got.begin(), got.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
            const float mixed = channels == 2 ? (1.0F + 0.25F) / 2 : 1.0F;
            QVERIFY2(std::abs(std::abs(peak) - 0.8F * mixed) < 0.05F,
                     qPrintable(QString::number(peak)));
            return;
        }
        // Converted, the tone keeps its time: the attack is still the click's first sample (a
        // sample late or early would be off by about 0.08 at this pitch).
        const std::vector<float> at44100 = struckTone(0, int(expectedLength), 44100);
        double worst = 0;
        // Leaves out 16 samples at either end, where a converter's filter reaches over the tone's
        // abrupt edges. The upper margin also keeps i inside at44100, since got may be up to 4
        // samples longer than expected.
        for (qsizetype i = 16; i + 16 < qsizetype(got.size()); ++i) {
            const float mixed = channels == 2 ? (1.0F + 0.25F) / 2 : 1.0F;
            worst = std::max(worst, std::abs(double(got[std::size_t(i)]) -
                                             double(at44100[std::size_t(i)] * mixed)));
        }
        QVERIFY2(worst < tolerance, qPrintable(QString::number(worst)));
    }

    void badFilesSayWhy_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // written as they are; empty: see `kind`
        QTest::addColumn<QString>("kind");     // "bytes", "missing", "folder", "silence"
        QTest::addColumn<SoundFileError>("error");
        QTest::newRow("text") << QByteArray("not a sound at all\n") << "bytes"
                              << SoundFileError::notAudio;
        QTest::newRow("empty") << QByteArray() << "bytes" << SoundFileError::empty;
        // The explicit length is needed because the header contains zero bytes; without it
        // QByteArray would stop at the first one.
        QTest::newRow("a WAV header cut short") << QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16)
                                                << "bytes" << SoundFileError::notAudio;
        QTest::newRow("missing") << QByteArray() << "missing" << SoundFileError::unreadable;
        QTest::newRow("a folder") << QByteArray() << "folder" << SoundFileError::unreadable;
        QTest::newRow("no frames") << QByteArray() << "frames 0" << SoundFileError::empty;
        QTest::newRow("digital silence") << QByteArray() << "level 0" << SoundFileError::empty;
        // 0.0009 is about -60.9 dBFS, just under the limit of 0.001.
        QTest::newRow("hiss below -60 dBFS")
            << QByteArray() << "level 0.0009" << SoundFileError::empty;
    }

    void badFilesSayWhy()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        QFETCH(SoundFileError, error);
        const std::string file = path("bad.wav");
        // All rows share one path, and the row before may have left a file or a folder there; each
        // call removes only its own kind. Otherwise "missing" would find the previous row's file,
        // and the row after "a folder" couldn't write its own.
        QFile::remove(QString::fromStdString(file));
        QDir(m_dir.path()).rmdir("bad.wav");
        // A kind that matches no branch, such as "missing", creates nothing.
        if (kind == "bytes") {
            QFile out(QString::fromStdString(file));
            QVERIFY(out.open(QIODevice::WriteOnly));
            QCOMPARE(out.write(bytes), bytes.size());
        } else if (kind == "folder") {
            QVERIFY(QDir(m_dir.path()).mkdir("bad.wav"));
        } else if (kind == "frames 0") {
            QVERIFY(writeSoundFile(file, kWav16, 44100, 1, {}));
        } else if (kind.startsWith("level")) {
            // Takes the number after the space: "level 0.0009" gives 0.0009. The sign flips with
            // each sample, so every one has exactly that magnitude.
            const float level = kind.section(' ', 1).toFloat();
            std::vector<float> hiss(4000);
            for (std::size_t i = 0; i < hiss.size(); ++i)
                hiss[i] = i % 2 ? level : -level;
            QVERIFY(writeSoundFile(file, kWavFloat, 48000, 1, hiss));
        }
        const SoundFileResult loaded = loadSoundFile(file);
        QCOMPARE(loaded.error, error);
        QVERIFY(!loaded.sample);
        // The wording is left open, but the message has to name the file.
        const std::string said = describeSoundFileError(loaded.error, file);
        QVERIFY2(said.find(file) != std::string::npos, said.c_str());
    }

    void attackLandsOnTheGrid_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<int>("beats");
        QTest::addColumn<int>("bpm");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("poly");
        QTest::addColumn<bool>("longFile");
        QTest::newRow("downbeat") << "accent" << 4 << 120 << 1 << 0 << false;
        QTest::newRow("beats, overlapping at 400") << "normal" << 7 << 400 << 1 << 0 << false;
        QTest::newRow("thirty-seconds") << "sub" << 3 << 90 << 8 << 0 << false;
        QTest::newRow("5 against 4") << "poly" << 4 << 200 << 2 << 5 << false;
        QTest::newRow("a second-long file at 400, one beat a bar, cut at the bar")
            << "accent" << 1 << 400 << 1 << 0 << true;
        // A bar is 17640 samples and the hits are 5880 apart, so with each ringing for a full bar,
        // three of them sound at once and their tails cross the bar line.
        QTest::newRow("a second-long file as 3 against 2 at 300")
            << "poly" << 2 << 300 << 1 << 3 << true;
    }

    // Against a plain formula: the file's samples from its trimmed start, at the voice's gain,
    // from each click's grid sample on, ringing at most one bar.
    void attackLandsOnTheGrid()
    {
        QFETCH(QString, voice);
        QFETCH(int, beats);
        QFETCH(int, bpm);
        QFETCH(int, clicks);
        QFETCH(int, poly);
        QFETCH(bool, longFile);
        const auto sample = longFile ? m_long : m_click;
        MeasureSound sound{{}, beats, bpm, clicks, poly, 50.0};
        // Mutes all four voices first; the branches below turn up only the one under test, so
        // nothing else gets into the track.
        sound.voices.accentVolume = sound.voices.normalVolume = sound.voices.subVolume = 0;
        sound.voices.polyVolume = 0;
        // The voice's volume times its fixed level in the mix: 1 for accent, 0.85 for normal, 0.45
        // for sub and 0.7 for poly. A normal volume of 0.8 thus gives 0.68.
        double gain = 0;
        if (voice == "accent") {
            sound.voices.accentSample = sample;
            sound.voices.accentVolume = 0.9;
            gain = 0.9;
        } else if (voice == "normal") {
            sound.voices.normalSample = sample;
            sound.voices.normalVolume = 0.8;
            gain = 0.8 * 0.85;
        } else if (voice == "sub") {
            sound.voices.subSample = sample;
            sound.voices.subVolume = 1;
            gain = 0.45;
        } else {
            sound.voices.polySample = sample;
            sound.voices.polyVolume = 1;
            gain = 0.7;
        }
        const int bars = 3;
        // Rounded once and then multiplied by the bar number, so all bars are equally long. Seven
        // beats at 400 bpm make 46305 samples.
        const std::int64_t bar = std::llround(beats * 60.0 / bpm * 44100);
        std::vector<std::int64_t> starts;
        for (int m = 0; m < bars; ++m) {
            if (voice == "poly") {
                for (int k = 0; k < poly; ++k)
                    starts.push_back(m * bar + std::llround(double(k) * double(bar) / poly));
                continue;
            }
            for (int j = 0; j < beats; ++j) {
                // Accent keeps only beat 0, normal keeps all beats but 0, and sub takes part in
                // every beat.
                if ((voice == "accent") != (j == 0) && voice != "sub")
                    continue;
                // A subdivision's first click belongs to the beat itself, so sub starts at k = 1.
                // With 8 clicks at 90 bpm it sounds 3675, 7350 and so on up to 25725 samples after
                // each beat. Each start is rounded from the bar's beginning, so rounding errors
                // don't add up.
                for (int k = voice == "sub" ? 1 : 0; k < (voice == "sub" ? clicks : 1); ++k)
                    starts.push_back(m * bar +
                                     std::llround((double(k) / clicks + j) * 60.0 / bpm * 44100));
            }
        }
        std::vector<double> expected(static_cast<std::size_t>(bars * bar), 0.0);
        const auto ring = std::min<std::int64_t>(std::int64_t(sample->samples.size()), bar);
        for (const std::int64_t start : starts) {
            // Tails are added up and may run into the next bar, but end with the track. Clamping
            // waits until encoded, after all overlapping clicks are summed.
            for (std::int64_t i = 0; i < ring && start + i < bars * bar; ++i)
                expected[std::size_t(start + i)] += gain * double(sample->samples[std::size_t(i)]);
        }
        const auto track = samplesOf(ClickSynth::buildTrackWav(sound, {}, bars));
        QCOMPARE(track.size(), expected.size());
        for (std::size_t i = 0; i < track.size(); ++i) {
            if (track[i] != encoded(expected[i]))
                QFAIL(qPrintable(QStringLiteral("sample %1: %2, expected %3")
                                     .arg(i)
                                     .arg(track[i])
                                     .arg(encoded(expected[i]))));
        }
        // Both sides would agree on silence too; this makes sure the file is heard right on the
        // first grid sample.
        QVERIFY(track[std::size_t(starts.front())] != 0);
    }

    // Bar by bar, looped and changed at a beat, a file that rings longer than a bar sounds as the
    // whole track does.
    void loopsBarsAndSeamsEqualTheTrack()
    {
        MeasureSound sound{
            {ClickTimbre::tick, ClickTimbre::wood, ClickTimbre::beepLow, 1, 0.8, 0.6},
            3,
            400,
            2,
            0,
            50.0};
        // Beats ring past the 19845-sample bar, subdivisions don't, and the accent stays
        // synthesized, so the seams are tested with both kinds of sound together.
        sound.voices.normalSample = m_long;
        sound.voices.subSample = m_click;
        const BeatPattern levels = *parseBeatPattern("ANS", 3);
        const GapTraining gaps{2, 1, 30, 5};
        const int bars = 9;
        const auto track = samplesOf(ClickSynth::buildTrackWav(sound, levels, bars, gaps));
        std::vector<std::int16_t> fed;
        // Stands for the bar before the first: all beats muted, so nothing rings into bar 0, just
        // as at the start of a track.
        BarMutes previous(3, true);
        for (int b = 0; b < bars; ++b) {
            // The b > 0 test keeps that made-up bar from being passed on as a muted one. After
            // that, each bar's mutes depend on the previous bar's, so the bars have to be made in
            // order.
            const BarMutes current = barMutes(gaps, 3, b, b > 0 && previous.front());
            const auto samples = renderBar(sound, levels, previous, current);
            fed.insert(fed.end(), samples.begin(), samples.end());
            previous = current;
        }
        QVERIFY(fed == track);

        const auto plain = samplesOf(ClickSynth::buildTrackWav(sound, levels, 4));
        // One opening bar with nothing ringing in, and one that carries the tails of the bar
        // before. Since a click rings for at most one bar, the second can be repeated for all
        // later bars.
        const auto loop = ClickSynth::buildLoopedMeasure(sound, levels);
        std::vector<std::int16_t> looped = loop.first;
        for (int b = 1; b < 4; ++b)
            looped.insert(looped.end(), loop.carried.begin(), loop.carried.end());
        QVERIFY(looped == plain);

        // Changing to the same loop at beat 1 is no change at all: the file's tails ring on.
        const std::int64_t at = ClickSynth::beatOffset(400, 1);
        const auto seam = ClickSynth::buildSeam(sound, {levels}, at, sound, {levels}, 1);
        // Rules out an empty or very short seam, which would pass the comparison below without
        // showing much.
        QVERIFY(seam.size() > 2205);
        // This form of std::equal reads as many samples from carried as the seam has, so the seam
        // may not go past the bar's end: 19845 - 6615 = 13230 samples from beat 1.
        QVERIFY(std::equal(seam.begin(), seam.end(), loop.carried.begin() + at));
    }

    // Heard in the preview at the preview's gain, from its first sample on.
    void previewPlaysTheFile()
    {
        const auto preview = samplesOf(ClickSynth::buildPreviewWav(*m_click));
        // A short click still gets a preview of 0.35 s, 15435 samples; a longer file, as checked
        // last, sets the length itself.
        QCOMPARE(preview.size(), std::size_t(std::llround(0.35 * 44100)));
        for (std::size_t i = 0; i < m_click->samples.size(); ++i)
            QCOMPARE(preview[i], encoded(0.9 * double(m_click->samples[i])));
        QCOMPARE(samplesOf(ClickSynth::buildPreviewWav(*m_long)).size(), m_long->samples.size());
    }

    // The synthesized sounds' tones are what the coach listens past; a file has none.
    void fileVoicesHaveNoTones()
    {
        ClickVoices voices;
        const auto all = toneFrequencies(voices);
        voices.accentSample = m_click;
        const auto without = toneFrequencies(voices);
        // Shows that 1760 Hz is there while the accent is synthesized; without this the next check
        // would prove nothing. No other default voice may use that tone, or it would remain.
        QVERIFY(std::find(all.begin(), all.end(), 1760.0) != all.end());
        QVERIFY(std::find(without.begin(), without.end(), 1760.0) == without.end());
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because a Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSoundFile)
#include "test_sound_file.moc"
