// A whole trainer run played in real time through the engine into OpenAL Soft's wave writer:
// what comes out must be every stage and count-in image, each sample exact.
#include "audio/metronome_engine.h"
#include "platform/timer.h"
#include "stage_sound.h"
#include "trainer_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace taktora;

namespace {

class EngineAudio : public TrainerAudio
{
public:
    explicit EngineAudio(MetronomeEngine &engine) : m_engine(engine) {}
    void startLoop(const StageSound &s, Started started) override
    {
        whenStarted(m_engine.start(MeasureSound{s.voices, s.beats, s.bpm, s.clicks}),
                    std::move(started));
    }
    void playOnce(WavImage wav, Started started) override
    {
        whenStarted(m_engine.playOnce(std::move(wav)), std::move(started));
    }
    void stop() override { m_engine.stop(); }
    std::int64_t elapsedMicros() const override { return m_engine.elapsedUs(); }

private:
    void whenStarted(QFuture<PlayOutcome> future, Started started)
    {
        future.then(&m_engine, [started](PlayOutcome outcome) {
            if (outcome != PlayOutcome::overtaken && outcome != PlayOutcome::stopped)
                started();
        });
    }
    MetronomeEngine &m_engine;
};

// The samples of a 16-bit mono WAV file of any header layout (the writer uses the extensible
// format tag).
std::vector<std::int16_t> readWave(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        quint32 size = 0;
        std::memcpy(&size, bytes.constData() + at + 4, 4);
        if (id == "data") {
            const qsizetype available = std::min<qsizetype>(size, bytes.size() - at - 8);
            std::vector<std::int16_t> samples(static_cast<std::size_t>(available / 2));
            std::memcpy(samples.data(), bytes.constData() + at + 8, samples.size() * 2);
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

std::vector<std::int16_t> samplesOf(const WavImage &image)
{
    return decodeWav(image)->samples;
}

std::int64_t firstNonZero(const std::vector<std::int16_t> &s, std::int64_t from)
{
    for (auto i = std::max<std::int64_t>(from, 0); i < static_cast<std::int64_t>(s.size()); ++i)
        if (s[static_cast<std::size_t>(i)] != 0)
            return i;
    return -1;
}

// Where `image` begins in `track`, searching from `from`: its first sound lines up with the
// track's next sound.
std::int64_t placeOf(const std::vector<std::int16_t> &track, const std::vector<std::int16_t> &image,
                     std::int64_t from)
{
    const std::int64_t heard = firstNonZero(track, from);
    return heard < 0 ? -1 : heard - firstNonZero(image, 0);
}

// True when track[at + k] == image[k] for k < length.
bool matches(const std::vector<std::int16_t> &track, const std::vector<std::int16_t> &image,
             std::int64_t at, std::int64_t length)
{
    if (at < 0 || at + length > static_cast<std::int64_t>(track.size()))
        return false;
    return std::equal(image.begin(), image.begin() + length, track.begin() + at);
}

} // namespace

class TestTrainerWave : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile conf(m_dir.filePath("alsoft.ini"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("[general]\nchannels = mono\nsample-type = int16\n"
                                  "frequency = 44100\ndither = false\noutput-limiter = false\n"
                                  "[wave]\nfile = %1\n")
                       .arg(m_dir.filePath("out.wav"))
                       .toUtf8());
        conf.close();
        qputenv("ALSOFT_CONF", m_dir.filePath("alsoft.ini").toLocal8Bit());
        qputenv("ALSOFT_DRIVERS", "wave");
    }

    // 60 → 61 BPM, one minute, smoothness 0, 4/4, count-in on.
    void wholeRunThroughTheWaveWriter()
    {
        {
            MetronomeEngine engine;
            QFuture<bool> opened = engine.init();
            QTRY_VERIFY(opened.isFinished());
            QVERIFY2(opened.result(), "the wave writer did not open");
            TrainerSettings settings;
            settings.practiceRange = {60, 61};
            settings.practiceMinutes = 1;
            settings.smoothness = 0.0;
            TrainerServices services;
            services.createTimer = [](std::function<void()> onTimeout) {
                return std::make_unique<QtTimer>(std::move(onTimeout), false);
            };
            services.audio = std::make_shared<EngineAudio>(engine);
            services.renderer = std::make_shared<BackgroundStageRenderer>();
            services.settings = [&settings] {
                return settings;
            };
            TrainerRun run(std::move(services));
            run._startPractice();
            QTRY_VERIFY_WITH_TIMEOUT(!run.isRunning(), 100'000);
        }
        const auto track = readWave(m_dir.filePath("out.wav"));
        QVERIFY(!track.empty());

        const auto stage60 = samplesOf(ClickSynth::buildStepWav(ClickTimbre::beepHigh, 4, 60, 1, 8,
                                                                ClickTimbre::beepMid, 1, 1, 1,
                                                                ClickTimbre::beepLow));
        const auto countIn = samplesOf(ClickSynth::buildCountInWav(4, 61));
        const auto stage61 = samplesOf(ClickSynth::buildStepWav(ClickTimbre::beepHigh, 4, 61, 1, 8,
                                                                ClickTimbre::beepMid, 1, 1, 1,
                                                                ClickTimbre::beepLow));

        // Stage 1: all 32 clicks, sample for sample (its last sample is cut by the timer).
        const std::int64_t first = placeOf(track, stage60, 0);
        QVERIFY(first >= 0);
        QVERIFY(matches(track, stage60, first, 32000 * 441 / 10 - 1024));

        // The count-in follows the stage and holds the four 660 Hz beats at 61 BPM.
        const std::int64_t countInAt = placeOf(track, countIn, first + 31 * 44100 + 20000);
        qInfo("count-in starts %lld samples after the stage's end",
              static_cast<long long>(countInAt - first - 1411200));
        // Never before the stage's end (less one mixing period); the delay after it is the timer's
        // and the engine's latency, bounded loosely so a busy machine does not fail the test.
        QVERIFY(countInAt - first - 1411200 > -1024);
        QVERIFY(countInAt - first - 1411200 < 2 * 44100);
        QVERIFY(
            matches(track, countIn, countInAt, static_cast<std::int64_t>(countIn.size()) - 1024));

        // Stage 2: 32 clicks at 61 BPM after one count-in measure (3934 ms).
        const std::int64_t stageAt = placeOf(track, stage61, countInAt + 3 * 43377 + 20000);
        qInfo("stage 2 starts %lld samples after the count-in's end",
              static_cast<long long>(stageAt - countInAt - 173489));
        QVERIFY(stageAt - countInAt - 173489 > -1024);
        QVERIFY(stageAt - countInAt - 173489 < 2 * 44100);
        QVERIFY(
            matches(track, stage61, stageAt, static_cast<std::int64_t>(stage61.size()) - 44100));
        // Nothing plays after the run.
        QCOMPARE(firstNonZero(track, stageAt + static_cast<std::int64_t>(stage61.size()) + 2048),
                 -1);
    }
};

QTEST_GUILESS_MAIN(TestTrainerWave)
#include "test_trainer_wave.moc"
