// SPDX-License-Identifier: GPL-3.0-or-later
// A whole trainer run played in real time through the engine into OpenAL Soft's wave writer:
// what comes out must be every stage and count-in image, each sample exact.
#include "audio/metronome_engine.h"
#include "home/trainer/stage_sound.h"
#include "home/trainer/trainer_run.h"
#include "home/trainer/trainer_track.h"
#include "platform/timer.h"
#include "wave_writer.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace taktora;
using taktora::test::firstNonZero;
using taktora::test::readWave;

namespace {

class EngineAudio : public TrainerAudio
{
public:
    explicit EngineAudio(MetronomeEngine &engine) : m_engine(engine) {}
    void startLoop(const StageSound &s, Started started) override
    {
        whenStarted(m_engine.start(MeasureSound{s.voices, s.beats, s.bpm, s.clicks}, s.measures),
                    std::move(started));
    }
    void playOnce(WavImage wav, Started started) override
    {
        whenStarted(m_engine.playOnce(std::move(wav)), std::move(started));
    }
    void queueLoop(const StageSound &s, Started queued) override
    {
        whenQueued(m_engine.startNext(MeasureSound{s.voices, s.beats, s.bpm, s.clicks}, s.measures),
                   std::move(queued));
    }
    void queueOnce(WavImage wav, Started queued) override
    {
        whenQueued(m_engine.playNext(std::move(wav)), std::move(queued));
    }
    void stop() override { m_engine.stop(); }
    std::int64_t elapsedMicros() const override { return m_engine.elapsedUs(); }
    std::int64_t microsUntilAllHeard() const override { return m_engine.microsUntilAllHeard(); }

private:
    void whenStarted(QFuture<PlayOutcome> future, Started started)
    {
        future.then(&m_engine, [started](PlayOutcome outcome) {
            if (outcome != PlayOutcome::overtaken && outcome != PlayOutcome::stopped)
                started();
        });
    }
    void whenQueued(QFuture<PlayOutcome> future, Started queued)
    {
        future.then(&m_engine, [queued](PlayOutcome outcome) {
            if (outcome == PlayOutcome::played || outcome == PlayOutcome::silent)
                queued();
        });
    }
    MetronomeEngine &m_engine;
};

std::vector<std::int16_t> samplesOf(const WavImage &image)
{
    return decodeWav(image)->samples;
}

// Where `image` begins in `track`, searching from `from`: its first sound lines up with the
// track's next sound.
std::int64_t placeOf(const std::vector<std::int16_t> &track, const std::vector<std::int16_t> &image,
                     std::int64_t from)
{
    const std::int64_t heard = firstNonZero(track, from);
    return heard < 0 ? -1 : heard - firstNonZero(image, 0);
}

} // namespace

class TestTrainerWave : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Plays a run through the wave writer to its end; its plan, or nothing.
    std::optional<PracticePlan> playRun(const TrainerSettings &settings,
                                        std::function<std::optional<CoachFigures>()> coach = {})
    {
        std::optional<PracticePlan> plan;
        {
            MetronomeEngine engine;
            QFuture<bool> opened = engine.init();
            if (!QTest::qWaitFor([&] { return opened.isFinished(); }) || !opened.result()) {
                qWarning("the wave writer did not open");
                return std::nullopt;
            }
            engine.setMasterVolume(1.0);
            TrainerServices services;
            services.createTimer = [](std::function<void()> onTimeout) {
                return std::make_unique<QtTimer>(std::move(onTimeout), false);
            };
            services.audio = std::make_shared<EngineAudio>(engine);
            services.renderer = std::make_shared<BackgroundStageRenderer>();
            services.settings = [&settings] {
                return settings;
            };
            services.coach = std::move(coach);
            TrainerRun run(std::move(services));
            run.start();
            plan = run.plan();
            if (!QTest::qWaitFor([&] { return !run.isRunning(); }, 130'000))
                return std::nullopt;
        }
        return plan;
    }

    // The samples of `sound` as one stretch of the stream: its image cut to its measures.
    static std::vector<std::int16_t> stretchOf(const StageSound &sound)
    {
        std::vector<std::int16_t> samples = samplesOf(renderStageSound(sound));
        samples.resize(
            static_cast<std::size_t>(ClickSynth::samplesPerMeasure(sound.beats, sound.bpm) *
                                     (sound.countIn ? 1 : sound.measures)));
        return samples;
    }

    // Where `track` first differs from `expected` placed at its first sound (-1: nowhere), and
    // that nothing sounds after it.
    static void compareTrack(const std::vector<std::int16_t> &track,
                             const std::vector<std::int16_t> &expected)
    {
        QVERIFY(!track.empty());
        const std::int64_t first = placeOf(track, expected, 0);
        QVERIFY(first >= 0);
        const auto length = static_cast<std::int64_t>(expected.size());
        QVERIFY2(first + length <= static_cast<std::int64_t>(track.size()),
                 "the run was cut short");
        std::int64_t differ = -1;
        for (std::int64_t k = 0; k < length && differ < 0; ++k)
            if (track[static_cast<std::size_t>(first + k)] != expected[static_cast<std::size_t>(k)])
                differ = k;
        QVERIFY2(
            differ < 0,
            qPrintable(
                QStringLiteral("first difference at sample %1 of %2").arg(differ).arg(length)));
        QCOMPARE(firstNonZero(track, first + length), -1);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(test::useWaveWriter(m_dir));
    }

    // 60 → 61 BPM, one minute, smoothness 0, 4/4, count-in on, master volume 1: the run as
    // heard is the render tool's track sample for sample, from the first click to the end.
    void wholeRunThroughTheWaveWriter()
    {
        TrainerSettings settings;
        settings.practiceRange = {60, 61};
        settings.practiceMinutes = 1;
        settings.smoothness = 0.0;
        const std::optional<PracticePlan> plan = playRun(settings);
        const auto track = readWave(m_dir.filePath("out.wav"));
        QVERIFY(!track.empty());
        QVERIFY(plan);

        StageSound sounds;
        sounds.beats = 4;
        compareTrack(track, samplesOf(renderTrainerTrack(*plan, sounds, true)));
    }

    // The same run advancing only when tight: the coach hears too few notes in the first pass
    // of stage 1 and a tight second pass. Stage 1 sounds twice without a count-in between, and
    // every sound still starts on the sample after the one before.
    void repeatedStageThroughTheWaveWriter()
    {
        TrainerSettings settings;
        settings.practiceRange = {60, 61};
        settings.practiceMinutes = 1;
        settings.smoothness = 0.0;
        settings.advanceWhenTight = true;
        // Asked when each stage begins and at its verdict: nothing heard by the first verdict,
        // 16 notes within 5 ms in the repeat.
        int asked = 0;
        const auto coach = [&asked]() -> std::optional<CoachFigures> {
            return ++asked <= 4 ? CoachFigures{} : CoachFigures{16, 0.0, 5.0};
        };
        const std::optional<PracticePlan> plan = playRun(settings, coach);
        QVERIFY(plan);
        QCOMPARE(plan->steps().size(), 2u);

        StageSound stage;
        stage.bpm = plan->steps()[0].bpm;
        stage.measures = plan->steps()[0].bars;
        StageSound countIn;
        countIn.countIn = true;
        countIn.bpm = plan->steps()[1].bpm;
        StageSound next = stage;
        next.bpm = plan->steps()[1].bpm;
        next.measures = plan->steps()[1].bars;
        std::vector<std::int16_t> expected;
        for (const StageSound &sound : {stage, stage, countIn, next}) {
            const auto samples = stretchOf(sound);
            expected.insert(expected.end(), samples.begin(), samples.end());
        }
        compareTrack(readWave(m_dir.filePath("out.wav")), expected);
    }
};

QTEST_GUILESS_MAIN(TestTrainerWave)
#include "test_trainer_wave.moc"
