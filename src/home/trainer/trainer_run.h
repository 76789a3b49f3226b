// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/click_synth.h"
#include "home/trainer/stage_sound.h"
#include "home/trainer/stage_tightness.h"
#include "home/trainer/trainer_settings.h"
#include "home/trainer/trainer_track.h"
#include "platform/timer.h"
#include "practice/practice_plan.h"

#include <QObject>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace taktora {

// The audio engine as the trainer uses it. `started` runs on the interface thread once the
// sound has started (or could not be played: the run then goes on silently); it is not called
// for a request overtaken by a later one.
class TrainerAudio
{
public:
    using Started = std::function<void()>;
    virtual ~TrainerAudio() = default;
    // Loops one measure of `measure` for its `measures` passes, as the metronome does.
    virtual void startLoop(const StageSound &measure, Started started) = 0;
    virtual void playOnce(WavImage wav, Started started) = 0;
    // The same, queued to start on the sample where the sound requested before it ends;
    // `queued` runs once it is on the stream, long before it is heard. An audio that cannot
    // queue never calls it: the run then starts each sound when the one before ends.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): overrides keep what they are given
    virtual void queueLoop(const StageSound & /*measure*/, Started /*queued*/) {}
    // NOLINTNEXTLINE(performance-unnecessary-value-param): overrides keep what they are given
    virtual void queueOnce(WavImage /*wav*/, Started /*queued*/) {}
    // A queued sound is heard from now on.
    virtual void handedOver(const StageSound & /*sound*/) {}
    virtual void stop() = 0;
    // Time since the latest sound that replaced the one before started; queued sounds do not
    // restart it.
    virtual std::int64_t elapsedMicros() const = 0;
    // Time until the last sample requested so far is heard; 0 once it is, or when the audio
    // cannot tell.
    virtual std::int64_t microsUntilAllHeard() const { return 0; }
};

struct TrainerServices
{
    std::function<std::unique_ptr<Timer>(std::function<void()> onTimeout)> createTimer;
    std::shared_ptr<TrainerAudio> audio;
    std::shared_ptr<StageRenderer> renderer;
    std::function<TrainerSettings()> settings;
    // The coach's running figures; nothing while it is off or has no input (empty: no coach).
    std::function<std::optional<CoachFigures>()> coach;
};

// The speed trainer's sequencer: plays the stages of a plan one after another, with a
// one-measure count-in before each tempo change when the option is on, and ends after the last
// stage or when stopped. As soon as a stage sounds, what follows it (count-in, next stage) is
// queued behind it, so each sound starts on the sample where the one before ends; the step
// timer then only moves what the screen shows. When a queued sound no longer fits the settings
// at its hand-over (or could not be queued), it is replaced by a fresh start then. Only one
// step timer is ever pending, and every timer and sound completion checks that it still
// belongs to the request that armed it.
// With "advance only when tight" and the coach listening, what follows a stage waits: the
// stage's spread is judged at the latest moment the next sound can still be queued, and a stage
// not played tight is queued once more behind itself (without a count-in: the tempo stays).
class TrainerRun : public QObject
{
    Q_OBJECT

public:
    static constexpr int voiceRestartDelayMs = 150;
    // How long before a stage ends its spread is judged: the engine keeps about 280 ms queued
    // ahead of what is heard; the rest leaves room for the prepared image's delivery and the
    // engine's turn on a busy machine.
    static constexpr int decisionLeadMs = 750;
    // How long the end of a run waits, beyond its planned end, for a device that lags behind
    // the clock to play the last sample; a device stalled longer is stopped anyway.
    static constexpr int endWaitLimitMs = 3000;

    explicit TrainerRun(TrainerServices services, QObject *parent = nullptr);
    ~TrainerRun() override;

    void start();
    void stop();
    // A click sound or volume changed: restart the stage's sound 150 ms after the last change.
    void scheduleVoiceRestart();
    // The per-frame update of the derived values (remaining time, measures left, ending flag).
    void tick();

    bool isRunning() const { return _practicePlan.has_value(); }
    const std::optional<PracticePlan> &plan() const { return _practicePlan; }
    int stepIndex() const { return _practiceStepIndex; }
    PracticePhase phase() const { return _practicePhase; }
    bool countingIn() const { return _practicePhase == PracticePhase::countIn; }
    // The stage tempo, or during a count-in the coming stage's tempo; 0 before any run.
    int bpm() const { return _bpm; }
    long long doneMs() const { return _practiceDoneMs; }
    long long stepOffsetMs() const { return _practiceStepOffsetMs; }
    long long remainingSeconds() const { return _practiceRemainingSeconds; }
    int measuresLeft() const { return _practiceMeasuresLeft; }
    bool stageEnding() const { return _practiceStageEnding; }
    // True once the current stage's or count-in's sound has started.
    bool soundStarted() const { return m_soundStarted; }
    // How often the current stage has been played again, and the verdict that repeated it.
    int stageRepeats() const { return m_repeats; }
    const std::optional<StageVerdict> &againVerdict() const { return m_againVerdict; }
    // Whole seconds of the plan and its repeated stages (0 with none) and the run's progress 0…1.
    long long totalSeconds() const;
    double progress() const;

signals:
    // A run started or ended.
    void runningChanged(bool running);
    // The stage tempo changed (the main screen's tempo follows it).
    void bpmChanged(int bpm);
    // Any shown value changed: stage, phase, remaining time, measures left, ending flag.
    void changed();

private:
    PracticePlan _buildPlan() const;
    void _playPracticeStep(int index, bool again = false);
    void _onPracticeStepEnd(int index);
    void _startCountIn(int index);
    void _restartStageAudio();
    StageSound stageSound(const TrainerSettings &settings, int index, int measures) const;
    StageSound countInSound(const TrainerSettings &settings, int index) const;
    void playStageSound(int index, int measures);
    void queueAfter(bool countIn, int index);
    // What follows stage `index` once it sounds: queued now, or after its verdict.
    void followStage(int index);
    void onDecision();
    StageSound againSound(const TrainerSettings &settings, int index) const;
    std::optional<CoachFigures> coachFigures() const;
    long long totalMs() const;
    void queueSound(const StageSound &sound, bool loop);
    void clearQueue();
    void sendQueued();
    bool handOverQueued(const StageSound &expected);
    // `again`: the same stage once more, after a verdict.
    void showStage(int index, bool again = false);
    void showCountIn(int index);
    void armSoundEnd(bool countIn, int index);
    // The engine clock's time since the current sound started.
    long long soundClockMs() const;
    void armStepTimer(long long milliseconds, bool countIn, int index);
    void onStepTimer();
    void setBpm(int bpm);

    TrainerServices m_services;
    std::unique_ptr<Timer> _practiceStepTimer;
    std::unique_ptr<Timer> _restartTimer;
    std::unique_ptr<Timer> m_decisionTimer;

    std::optional<PracticePlan> _practicePlan;
    int _practiceStepIndex = 0;
    PracticePhase _practicePhase = PracticePhase::playing;
    long long _practiceDoneMs = 0;
    long long _practiceStepOffsetMs = 0;
    long long _practiceRemainingSeconds = 0;
    int _practiceMeasuresLeft = 0;
    bool _practiceStageEnding = false;
    int _bpm = 0;

    // Advancing only when tight: the coach's figures when the stage began (nothing: it was not
    // listening), the stage's repeats so far and the time and bars they added to the plan.
    std::optional<CoachFigures> m_stageFigures;
    int m_repeats = 0;
    std::optional<StageVerdict> m_againVerdict;
    // The verdict taken for the current stage: it is queued once more behind itself.
    std::optional<StageVerdict> m_pendingAgain;
    long long m_repeatedMs = 0;
    std::int64_t m_repeatedBars = 0;
    std::uint64_t m_decisionRequest = 0;
    int m_decisionIndex = 0;

    // Bumped by every sound request and by stop: a completion or timer of an older request
    // does nothing.
    std::uint64_t m_request = 0;
    std::uint64_t m_gapSeed = 0; // random muting is seeded anew for every run
    bool m_soundStarted = false;
    // Sounds queued behind the current one, in stream order.
    struct Queued
    {
        std::uint64_t id = 0;
        StageSound sound;
        bool loop = false;
        std::optional<WavImage> wav; // a rendered one-shot not yet handed to the engine
        bool sent = false;
        bool onStream = false;
    };
    std::deque<Queued> m_queue;
    std::uint64_t m_queueSerial = 0;
    Queued *queued(std::uint64_t id);
    // Where the current sound starts on the engine clock, and its length, in samples.
    std::int64_t m_soundStart = 0;
    std::int64_t m_soundLength = 0;
    // What the pending step timer will do when it fires.
    std::uint64_t m_timerRequest = 0;
    bool m_timerCountIn = false;
    int m_timerIndex = 0;
    // Waited so far for the last sample to be heard.
    int m_endWaitedMs = 0;
    bool waitForLastSample(int index);
};

} // namespace taktora
