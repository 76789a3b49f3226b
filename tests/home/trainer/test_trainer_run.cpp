// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer_fakes.h"

#include <QtTest>
#include <cmath>

using namespace taktora;
using namespace taktora::test;

Q_DECLARE_METATYPE(taktora::CoachFigures)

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

    // The run ends when its last sample is heard: a device behind the clock keeps it going
    // that much longer, up to a limit for one that has stalled.
    void runEndsWhenTheLastSampleIsHeard_data()
    {
        QTest::addColumn<long long>("lagMs");
        QTest::addColumn<long long>("endsAfterMs");
        QTest::newRow("on time") << 0LL << 0LL;
        QTest::newRow("device 420 ms behind") << 420LL << 420LL;
        QTest::newRow("device stalled")
            << 3'600'000LL << static_cast<long long>(TrainerRun::endWaitLimitMs);
    }
    void runEndsWhenTheLastSampleIsHeard()
    {
        QFETCH(long long, lagMs);
        QFETCH(long long, endsAfterMs);
        RunFixture f;
        f.settings.practiceRange = {100, 100};
        f.settings.practiceMinutes = 1;
        f.settings.timeSignature = TimeSignature::threeFour;
        f.run->start();
        f.settle();
        // 33 bars of 3/4 at 100 BPM end 59400 ms after the sound started.
        f.audio->lastHeardAtMs = f.timeline.nowMs + 59400 + lagMs;
        f.advance(59400 + endsAfterMs - 1);
        QVERIFY(f.run->isRunning());
        QCOMPARE(f.audio->stops, 0);
        f.advance(1);
        QVERIFY(!f.run->isRunning());
        QCOMPARE(f.audio->stops, 1);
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

    // The hits of a stage are those heard after it began; a coach that began listening anew
    // counts everything it heard.
    void stageFiguresComeFromTheRunningOnes_data()
    {
        QTest::addColumn<CoachFigures>("before");
        QTest::addColumn<CoachFigures>("now");
        QTest::addColumn<CoachFigures>("stage");
        // Deviations 0, 10 | 20, 30, 40 (population spreads).
        const CoachFigures two{2, 5.0, 5.0};
        const CoachFigures five{5, 20.0, std::sqrt(200.0)};
        QTest::newRow("later hits only")
            << two << five << CoachFigures{3, 30.0, std::sqrt(200.0 / 3)};
        QTest::newRow("none since") << five << five << CoachFigures{};
        QTest::newRow("one since")
            << two << CoachFigures{3, 10.0, std::sqrt(200.0 / 3)} << CoachFigures{1, 20.0, 0.0};
        QTest::newRow("listening began anew") << five << two << two;
    }

    void stageFiguresComeFromTheRunningOnes()
    {
        QFETCH(CoachFigures, before);
        QFETCH(CoachFigures, now);
        QFETCH(CoachFigures, stage);
        const CoachFigures got = figuresSince(before, now);
        QCOMPARE(got.hits, stage.hits);
        QVERIFY2(std::abs(got.meanMs - stage.meanMs) < 1e-9,
                 qPrintable(QString::number(got.meanMs)));
        QVERIFY2(std::abs(got.spreadMs - stage.spreadMs) < 1e-9,
                 qPrintable(QString::number(got.spreadMs)));
    }

    // With "advance only when tight", the stage's spread is judged 750 ms before it ends; a
    // stage not played tight is queued once more behind itself, at the same tempo and without
    // a count-in, and the plan grows by it.
    void stageAdvancesOnlyWhenTight_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("coachOn");
        QTest::addColumn<int>("hits");
        QTest::addColumn<double>("spreadMs");
        QTest::addColumn<long long>("heardAtMs");
        QTest::addColumn<bool>("again");
        QTest::newRow("tight advances") << true << true << 16 << 12.0 << 29000LL << false;
        QTest::newRow("loose plays the tempo again")
            << true << true << 16 << 27.0 << 29000LL << true;
        QTest::newRow("at the limit is not under it")
            << true << true << 16 << 20.0 << 29000LL << true;
        QTest::newRow("too few hits") << true << true << 3 << 2.0 << 29000LL << true;
        QTest::newRow("no hits") << true << true << 0 << 0.0 << 29000LL << true;
        QTest::newRow("tight hits after the verdict do not count")
            << true << true << 16 << 12.0 << 29300LL << true;
        QTest::newRow("coach off has no effect") << true << false << 16 << 27.0 << 29000LL << false;
        QTest::newRow("option off") << false << true << 16 << 27.0 << 29000LL << false;
    }

    void stageAdvancesOnlyWhenTight()
    {
        QFETCH(bool, option);
        QFETCH(bool, coachOn);
        QFETCH(int, hits);
        QFETCH(double, spreadMs);
        QFETCH(long long, heardAtMs);
        QFETCH(bool, again);
        RunFixture f;
        twoStages(f.settings);
        f.settings.advanceWhenTight = option;
        f.settings.tightSpreadMs = 20;
        // The coach had heard some hits before the run: they are not the stage's.
        if (coachOn)
            f.coach = CoachFigures{5, -30.0, 40.0};
        f.run->start();
        f.settle();
        const bool judged = option && coachOn;
        const auto &r = f.audio->requests;
        // Judged or not, nothing follows the stage yet when it waits for its verdict.
        QCOMPARE(r.size(), judged ? 1u : 3u);

        // The stage's own hits, with the earlier ones: 5 at -30 ms, spread 40 ms.
        const auto stageHits = static_cast<std::size_t>(hits);
        auto heard = [&] {
            if (!coachOn)
                return;
            const double n0 = 5, n1 = hits, n = n0 + n1;
            const double mean = (n0 * -30.0 + n1 * 0.0) / n;
            const double squares = n0 * (40.0 * 40.0 + 30.0 * 30.0) + n1 * spreadMs * spreadMs;
            f.coach = CoachFigures{5 + stageHits, mean, std::sqrt(squares / n - mean * mean)};
        };
        const long long verdictMs = 30000 - TrainerRun::decisionLeadMs;
        if (heardAtMs < verdictMs) {
            f.advance(heardAtMs);
            heard();
        }
        f.advance(verdictMs - 1 - f.timeline.nowMs);
        QCOMPARE(r.size(), judged ? 1u : 3u);
        f.advance(1);
        QCOMPARE(r.size(), again ? 2u : 3u);
        if (heardAtMs >= verdictMs) {
            f.advance(heardAtMs - verdictMs);
            heard();
        }
        QVERIFY(std::all_of(r.begin() + 1, r.end(), [](const auto &q) { return q.queued; }));

        f.advance(30000 - f.timeline.nowMs);
        QCOMPARE(f.audio->stops, 0);
        QCOMPARE(r.size(), again ? 2u : 3u);
        QCOMPARE(f.audio->handOvers.size(), 1u);
        const StageSound &next = f.audio->handOvers.back();
        QCOMPARE(next.countIn, !again);
        QCOMPARE(f.run->phase(), again ? PracticePhase::playing : PracticePhase::countIn);
        QCOMPARE(f.run->stageRepeats(), again ? 1 : 0);
        QCOMPARE(f.run->againVerdict().has_value(), again);
        QCOMPARE(f.run->totalSeconds(), again ? 89 : 59);
        if (!again)
            return;
        QCOMPARE(next.bpm, 80);
        QCOMPARE(next.measures, 10);
        QCOMPARE(next.firstBar, 10); // the gaps count the repeated bars on
        QCOMPARE(f.run->againVerdict()->hits, heardAtMs < verdictMs ? stageHits : 0u);
        QCOMPARE(f.run->againVerdict()->limitMs, 20);
        QCOMPARE(f.run->remainingSeconds(), 60);
    }

    // A stage played again hands over on the sample where the pass before it ends, as a new
    // stage does, and so does the stage after it: no sound starts or stops on its own.
    void repeatedStageHandsOverOnTheSample_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::newRow("rendered stages") << 1;
        // 80 → 90 in 6 minutes: stages of about 3 minutes loop one measure.
        QTest::newRow("looped stages") << 6;
    }

    void repeatedStageHandsOverOnTheSample()
    {
        QFETCH(int, minutes);
        RunFixture f;
        twoStages(f.settings);
        f.settings.practiceMinutes = minutes;
        f.settings.advanceWhenTight = true;
        f.settings.countInEnabled = true;
        f.coach = CoachFigures{};
        f.run->start();
        f.settle();
        const PracticePlan plan = *f.run->plan();
        const PracticeStep &first = plan.steps().front();
        const long long stageMs =
            std::llround(first.bars * ClickSynth::samplesPerMeasure(4, 80) / 44.1);
        QCOMPARE(stageMs, first.duration.count());

        f.coach = CoachFigures{8, 0.0, 30.0}; // loose: played again
        f.advance(stageMs);
        QCOMPARE(f.audio->handOvers.size(), 1u);
        QCOMPARE(f.run->stageRepeats(), 1);
        QVERIFY(!f.audio->handOvers.back().countIn);
        QCOMPARE(f.audio->handOvers.back().firstBar, first.bars);
        QCOMPARE(f.audio->requests.back().loop, isLongStage(first));

        // This pass: 8 more hits around 0 ms with a spread of 5 ms, tight.
        f.coach = CoachFigures{16, 0.0, std::sqrt((8 * 30.0 * 30.0 + 8 * 5.0 * 5.0) / 16)};
        f.advance(stageMs - 1);
        QCOMPARE(f.audio->handOvers.size(), 1u);
        f.advance(1);
        QCOMPARE(f.audio->handOvers.size(), 2u);
        QVERIFY(f.audio->handOvers.back().countIn);
        f.advance(2667);
        QCOMPARE(f.audio->handOvers.size(), 3u);
        QCOMPARE(f.run->stepIndex(), 1);
        QCOMPARE(f.run->stageRepeats(), 0);
        QVERIFY(!f.run->againVerdict());
        QCOMPARE(f.audio->handOvers.back().bpm, 90);
        QCOMPARE(f.audio->handOvers.back().firstBar, 2 * first.bars);
        // One sound started; everything after it was queued.
        const auto &r = f.audio->requests;
        QCOMPARE(std::count_if(r.begin(), r.end(), [](const auto &q) { return !q.queued; }), 1);
        QCOMPARE(f.audio->stops, 0);
        // The last stage is not judged: the run ends as planned.
        f.coach = CoachFigures{16, 0.0, 90.0};
        f.advance(plan.steps().back().duration.count() + 1);
        QVERIFY(!f.run->isRunning());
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
