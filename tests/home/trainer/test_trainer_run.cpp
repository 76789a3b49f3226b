#include "trainer_fakes.h"

#include <QtTest>

using namespace taktora;
using namespace taktora::test;

namespace {

// 80 → 90 BPM in one minute, 4/4, steps of 10: stage 0 is 80 BPM × 10 bars (30000 ms),
// stage 1 is 90 BPM × 11 bars (29333 ms).
void twoStages(TrainerSettings &s)
{
    s.practiceRange = {80, 90};
    s.practiceMinutes = 1;
    s.smoothness = 0.0;
    s.timeSignature = TimeSignature::fourFour;
}

} // namespace

class TestTrainerRun : public QObject
{
    Q_OBJECT

private slots:
    void oneStagePlaysAndStopsWithoutCountIn()
    {
        RunFixture f;
        f.settings.practiceRange = {100, 100};
        f.settings.practiceMinutes = 1;
        f.settings.timeSignature = TimeSignature::threeFour;
        f.run->start();
        QVERIFY(f.run->isRunning());
        QCOMPARE(f.run->bpm(), 100);
        QCOMPARE(f.run->remainingSeconds(), 59);

        // Until the sound has started, no stage timer runs.
        f.advance(70000);
        QVERIFY(f.run->isRunning());
        f.settle();
        QCOMPARE(f.renderer->rendered.size(), 1u);
        QCOMPARE(f.lastRendered().measures, 33);
        QVERIFY(!f.lastRendered().countIn);

        f.advance(59399);
        QVERIFY(f.run->isRunning());
        f.advance(1);
        QVERIFY(!f.run->isRunning());
        QCOMPARE(f.renderer->rendered.size(), 1u);
        QCOMPARE(f.audio->stops, 1);
        QCOMPARE(f.run->bpm(), 100); // the tempo stays at the last stage's
        QCOMPARE(f.run->phase(), PracticePhase::playing);
    }

    void stagesFollowDirectlyWithoutCountIn()
    {
        RunFixture f;
        f.settings.practiceRange = {60, 61};
        f.settings.practiceMinutes = 1;
        f.settings.smoothness = 0.0;
        f.settings.countInEnabled = false;
        f.run->start();
        f.settle();
        f.advance(32000);
        QCOMPARE(f.run->stepIndex(), 1);
        QCOMPARE(f.run->phase(), PracticePhase::playing);
        QCOMPARE(f.run->bpm(), 61);
        QCOMPARE(f.renderer->rendered.size(), 2u);
        QCOMPARE(f.lastRendered().bpm, 61);
        QCOMPARE(f.lastRendered().measures, 8);
        QCOMPARE(f.run->doneMs(), 32000);
        f.advance(31474);
        QVERIFY(f.run->isRunning());
        f.advance(1);
        QVERIFY(!f.run->isRunning());
    }

    // Every stage plays the metronome's levels and gaps; the gaps count the run's stage bars
    // on from stage to stage under one seed per run, and the count-in stays plain.
    void stagesCarryLevelsAndGaps()
    {
        RunFixture f;
        f.settings.practiceRange = {60, 61};
        f.settings.practiceMinutes = 1;
        f.settings.smoothness = 0.0;
        f.settings.beatLevels = *parseBeatPattern("ASMN", 4);
        f.settings.gaps = {2, 1, 10, 0};
        f.run->start();
        f.settle();
        f.advance(32000);
        f.settle();
        std::vector<StageSound> stages;
        for (const StageSound &s : f.renderer->rendered)
            if (!s.countIn)
                stages.push_back(s);
            else
                QCOMPARE(s.levels, BeatPattern{});
        QVERIFY(stages.size() >= 2);
        QCOMPARE(beatPatternLetters(stages[0].levels), "ASMN");
        QCOMPARE(stages[0].gaps.onBars, 2);
        QCOMPARE(stages[0].firstBar, 0);
        QCOMPARE(stages[1].firstBar, stages[0].measures);
        QCOMPARE(stages[1].gaps.seed, stages[0].gaps.seed);
        const std::uint64_t seed = stages[0].gaps.seed;
        f.run->stop();
        f.renderer->rendered.clear();
        f.run->start();
        f.settle();
        const auto stage = std::find_if(f.renderer->rendered.begin(), f.renderer->rendered.end(),
                                        [](const StageSound &s) { return !s.countIn; });
        QVERIFY(stage != f.renderer->rendered.end());
        QVERIFY(stage->gaps.seed != seed);
    }

    void countInPrecedesTheNextStage()
    {
        RunFixture f;
        twoStages(f.settings);
        f.run->start();
        f.settle();
        f.advance(30000);
        QCOMPARE(f.run->phase(), PracticePhase::countIn);
        QCOMPARE(f.run->bpm(), 90);
        QCOMPARE(f.run->stepIndex(), 0);
        QVERIFY(f.audio->handOvers.back().countIn);
        QCOMPARE(f.audio->handOvers.back().bpm, 90);
        const long long remaining = f.run->remainingSeconds();
        QCOMPARE(remaining, 30); // 59333 − 30000 ms, rounded up
        QVERIFY(!f.run->stageEnding());

        f.advance(2666);
        QCOMPARE(f.run->phase(), PracticePhase::countIn);
        QCOMPARE(f.run->remainingSeconds(), remaining);
        f.advance(1);
        QCOMPARE(f.run->phase(), PracticePhase::playing);
        QCOMPARE(f.run->stepIndex(), 1);
        QCOMPARE(f.audio->handOvers.back().measures, 11);
        QCOMPARE(f.run->measuresLeft(), 11);
    }

    void measuresLeftAndStageEnding()
    {
        RunFixture f;
        twoStages(f.settings);
        f.run->start();
        f.settle();
        f.advance(2999);
        QCOMPARE(f.run->measuresLeft(), 10);
        f.advance(1);
        QCOMPARE(f.run->measuresLeft(), 9);
        f.advance(21000);
        QCOMPARE(f.run->measuresLeft(), 2);
        QVERIFY(!f.run->stageEnding());
        f.advance(3000);
        QCOMPARE(f.run->measuresLeft(), 1);
        QVERIFY(f.run->stageEnding());

        // The last stage's last measure is no tempo change.
        f.advance(3000 + 2667 + 26667); // the last measure begins at 26666.4 ms
        QCOMPARE(f.run->stepIndex(), 1);
        QCOMPARE(f.run->measuresLeft(), 1);
        QVERIFY(!f.run->stageEnding());
    }

    void soundChangeRestartsTheMeasureBeingPlayed()
    {
        RunFixture f;
        twoStages(f.settings);
        f.run->start();
        f.settle();
        f.advance(7500); // the middle of the third measure
        f.settings.voices.accentTimbre = ClickTimbre::wood;
        f.run->scheduleVoiceRestart();
        f.advance(100);
        f.run->scheduleVoiceRestart(); // a second change restarts the wait
        const auto renders = f.renderer->rendered.size();
        f.advance(149);
        QCOMPARE(f.renderer->rendered.size(), renders);
        f.advance(1); // at 7750 ms
        QVERIFY(f.renderer->rendered.size() > renders);
        QCOMPARE(f.renderer->rendered.at(renders).measures, 8);
        QCOMPARE(f.renderer->rendered.at(renders).voices.accentTimbre, ClickTimbre::wood);
        QCOMPARE(f.run->stepOffsetMs(), 6000);
        QCOMPARE(f.run->measuresLeft(), 8);

        // The stage timer follows the new sound: 24000 ms from its start.
        f.advance(23999);
        QCOMPARE(f.run->phase(), PracticePhase::playing);
        QCOMPARE(f.run->measuresLeft(), 1);
        f.advance(1);
        QCOMPARE(f.run->phase(), PracticePhase::countIn);
        QCOMPARE(f.run->doneMs(), 30000);
    }

    void volumeChangeDuringCountInWaitsForTheNextStage()
    {
        RunFixture f;
        twoStages(f.settings);
        f.run->start();
        f.settle();
        f.advance(30000);
        QCOMPARE(f.run->phase(), PracticePhase::countIn);
        const auto renders = f.renderer->rendered.size();
        const auto plays = f.audio->requests.size();
        f.settings.voices.normalVolume = 0.25;
        f.run->scheduleVoiceRestart();
        f.advance(1000);
        QCOMPARE(f.renderer->rendered.size(), renders);
        QCOMPARE(f.audio->requests.size(), plays);
        f.advance(1667);
        QCOMPARE(f.run->phase(), PracticePhase::playing);
        QCOMPARE(f.lastRendered().voices.normalVolume, 0.25);
    }

    void countInSwitchedOffDuringARun()
    {
        RunFixture f;
        twoStages(f.settings);
        f.run->start();
        f.settle();
        f.advance(10000);
        f.settings.countInEnabled = false;
        f.advance(20000);
        QCOMPARE(f.run->phase(), PracticePhase::playing);
        QCOMPARE(f.run->stepIndex(), 1);
        QVERIFY(!f.lastRendered().countIn);
        // The count-in queued behind the stage was replaced by the stage itself.
        QVERIFY(!f.audio->requests.back().queued);
        QVERIFY(!f.audio->requests.back().loop);
    }

    void stopEndsEverything_data()
    {
        QTest::addColumn<long long>("stopAt");
        QTest::newRow("during a stage") << 1000LL;
        QTest::newRow("during a count-in") << 31000LL;
    }

    void stopEndsEverything()
    {
        QFETCH(long long, stopAt);
        RunFixture f;
        twoStages(f.settings);
        QSignalSpy running(f.run.get(), &TrainerRun::runningChanged);
        f.run->start();
        f.settle();
        f.advance(stopAt);
        f.run->scheduleVoiceRestart();
        f.run->stop();
        QVERIFY(!f.run->isRunning());
        QCOMPARE(f.run->phase(), PracticePhase::playing);
        QCOMPARE(f.run->stepIndex(), 0);
        QCOMPARE(f.run->doneMs(), 0);
        QCOMPARE(f.audio->stops, 1);
        QCOMPARE(running.size(), 2);
        const auto requests = f.audio->requests.size();
        f.advance(120000);
        QCOMPARE(f.audio->requests.size(), requests);
        // Stopping again is harmless.
        f.run->stop();
        QCOMPARE(f.audio->stops, 1);
    }

    void oldRunNeverAdvancesANewOne()
    {
        RunFixture f;
        twoStages(f.settings);
        // A render of the first run completes after the second has started.
        f.run->start();
        f.run->stop();
        f.run->start();
        f.settle();
        QCOMPARE(std::count_if(f.audio->requests.begin(), f.audio->requests.end(),
                               [](const auto &r) { return !r.queued; }),
                 1);
        QCOMPARE(f.audio->requests.front().wav, WavImage{1});

        // The first run's stage timer must not end the second run's stage.
        f.advance(10000);
        f.run->stop();
        f.run->start();
        f.settle();
        f.advance(20000);
        QCOMPARE(f.run->phase(), PracticePhase::playing);
        QCOMPARE(f.run->stepIndex(), 0);
        f.advance(10000);
        QCOMPARE(f.run->phase(), PracticePhase::countIn);
    }

    void longStagesLoopOneMeasure_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("loops");
        // 100 BPM 4/4: 2 min = 50 bars = 120000 ms, rendered; 3 min = 75 bars = 180000 ms, looped.
        QTest::newRow("120 s is rendered") << 2 << false;
        QTest::newRow("180 s loops") << 3 << true;
    }

    void longStagesLoopOneMeasure()
    {
        QFETCH(int, minutes);
        QFETCH(bool, loops);
        RunFixture f;
        f.settings.practiceRange = {100, 100};
        f.settings.practiceMinutes = minutes;
        f.run->start();
        f.settle();
        QCOMPARE(f.audio->requests.size(), 1u);
        QCOMPARE(f.audio->requests.front().loop, loops);
        if (loops) {
            // The loop lasts the stage's measures and ends by itself on its last sample.
            QCOMPARE(f.audio->requests.front().loopMeasure.measures, 75);
            QCOMPARE(f.renderer->rendered.size(), 0u);
            // A sound change restarts the loop; the stage still ends on its measure grid.
            f.advance(3000);
            f.settings.voices.normalTimbre = ClickTimbre::tick;
            f.run->scheduleVoiceRestart();
            f.advance(150);
            QCOMPARE(f.audio->requests.size(), 2u);
            QVERIFY(f.audio->requests.back().loop);
            QCOMPARE(f.audio->requests.back().loopMeasure.voices.normalTimbre, ClickTimbre::tick);
            QCOMPARE(f.audio->requests.back().loopMeasure.measures, 74);
            QCOMPARE(f.run->stepOffsetMs(), 2400);
            f.advance(180000 - 2400 - 1);
            QVERIFY(f.run->isRunning());
            f.advance(1);
            QVERIFY(!f.run->isRunning());
        }
    }

    // As soon as a stage sounds, its count-in and the next stage are queued behind it; the
    // hand-overs then only move the screen, never start or stop a sound.
    void whatFollowsIsQueuedBehindTheStage_data()
    {
        QTest::addColumn<bool>("countIn");
        QTest::addColumn<int>("minutes");
        QTest::newRow("count-in") << true << 1;
        QTest::newRow("no count-in") << false << 1;
        // 80 → 90 in 6 minutes: stages of about 3 minutes loop one measure.
        QTest::newRow("looped stages") << true << 6;
    }

    void whatFollowsIsQueuedBehindTheStage()
    {
        QFETCH(bool, countIn);
        QFETCH(int, minutes);
        RunFixture f;
        twoStages(f.settings);
        f.settings.countInEnabled = countIn;
        f.settings.practiceMinutes = minutes;
        f.run->start();
        f.settle();
        const PracticePlan plan = *f.run->plan();
        QCOMPARE(plan.steps().size(), 2u);
        const PracticeStep &second = plan.steps().back();
        const auto &r = f.audio->requests;
        QCOMPARE(r.size(), countIn ? 3u : 2u);
        QVERIFY(!r.front().queued);
        QVERIFY(std::all_of(r.begin() + 1, r.end(), [](const auto &q) { return q.queued; }));
        if (countIn) // the count-in's image, in stream order
            QVERIFY(f.renderer->rendered.at(r[1].wav.at(0)).countIn);
        QCOMPARE(r.back().loop, isLongStage(second));
        if (r.back().loop)
            QCOMPARE(r.back().loopMeasure.measures, second.bars);

        // Every hand-over on the sample grid, without a request of its own.
        const long long first =
            std::llround(plan.steps().front().bars * ClickSynth::samplesPerMeasure(4, 80) / 44.1);
        f.advance(first);
        QCOMPARE(f.audio->handOvers.size(), 1u);
        QCOMPARE(f.audio->handOvers.back().countIn, countIn);
        if (countIn) {
            f.advance(2667);
            QCOMPARE(f.audio->handOvers.size(), 2u);
            QVERIFY(!f.audio->handOvers.back().countIn);
        }
        QCOMPARE(f.run->phase(), PracticePhase::playing);
        QCOMPARE(f.run->stepIndex(), 1);
        QCOMPARE(f.audio->handOvers.back().measures, second.bars);
        QCOMPARE(f.audio->requests.size(), countIn ? 3u : 2u);
        QCOMPARE(f.audio->stops, 0);
        f.advance(second.duration.count() + 1);
        QVERIFY(!f.run->isRunning());
        QCOMPARE(f.audio->requests.size(), countIn ? 3u : 2u);
    }

    void progressFollowsTheRemainingTime()
    {
        RunFixture f;
        twoStages(f.settings);
        f.run->start();
        QCOMPARE(f.run->progress(), 0.0);
        f.settle();
        f.advance(30000);
        QCOMPARE(f.run->totalSeconds(), 59);
        QCOMPARE(f.run->progress(), 1.0 - 30.0 / 59.0);
    }
};

QTEST_GUILESS_MAIN(TestTrainerRun)
#include "test_trainer_run.moc"
