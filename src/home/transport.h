// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/click_synth.h"
#include "home/home_services.h"
#include "home/settings_access.h"
#include "home/tap_tempo.h"
#include "practice/practice_plan.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace taktora {

// Starting and stopping the metronome, the count-in, the tempo and its keys, the beat and flash
// shown on every frame, and the wake lock while sound plays. The tempo lives in the screen's
// main settings; a trainer run is reached through the hooks.
class Transport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HomePageState")

    Q_PROPERTY(int bpm READ bpm NOTIFY settingsChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    // False while no output device can be opened (the engine keeps trying quietly).
    Q_PROPERTY(bool soundOutputAvailable READ soundOutputAvailable NOTIFY soundOutputChanged)
    Q_PROPERTY(bool countingIn READ countingIn NOTIFY playingChanged)
    Q_PROPERTY(bool lit READ lit NOTIFY playingChanged)
    Q_PROPERTY(bool countInBlinkOn READ countInBlinkOn NOTIFY countInBlinkOnChanged)
    Q_PROPERTY(int currentBeat READ currentBeat NOTIFY currentBeatChanged)
    // The polyrhythm click last heard (as the lights show it); -1 when none.
    Q_PROPERTY(int currentPolyClick READ currentPolyClick NOTIFY currentBeatChanged)
    // Change every frame while sound plays; only the dial repaints from them.
    Q_PROPERTY(double flashLevel READ flashLevel NOTIFY flashLevelChanged)
    Q_PROPERTY(double elapsedSeconds READ elapsedSeconds NOTIFY elapsedSecondsChanged)
    // The per-frame callback is needed only while sound plays or a shown value must settle.
    Q_PROPERTY(bool frameNeeded READ frameNeeded NOTIFY frameNeededChanged)
    // The practice timer while the metronome plays: whole seconds left, −1 when no timer runs.
    Q_PROPERTY(int timerSecondsLeft READ timerSecondsLeft NOTIFY timerChanged)
    // "12:05", empty when no timer runs.
    Q_PROPERTY(QString timerText READ timerText NOTIFY timerChanged)

public:
    // Milliseconds between the steps of a fading flash.
    static constexpr int flashStepMs = 20;
    // A soft beat's flash against a normal one's, as its click is quieter.
    static constexpr double softFlashFactor = 0.4;

    // What the transport needs of the rest of the screen.
    struct Hooks
    {
        std::function<bool()> trainerRunning;
        std::function<PracticePhase()> trainerPhase;
        std::function<void()> startPractice;
        std::function<void()> stopPractice;
        std::function<void()> trainerTick;
        // The tab shown: the space bar and arrows act on the metronome (0) or the trainer (1).
        std::function<int()> currentTab;
        // Activity for the practice clock.
        std::function<void()> touchClock;
    };

    Transport(SettingsAccess settings, HomeServices services, Hooks hooks,
              QObject *parent = nullptr);
    ~Transport() override;

    int bpm() const { return settings().bpm; }
    bool isPlaying() const { return _isPlaying; }
    bool soundOutputAvailable() const { return m_services.player->outputAvailable(); }
    bool countingIn() const { return _countingIn; }
    bool lit() const { return _isPlaying || m_hooks.trainerRunning(); }
    bool countInBlinkOn() const { return _countInBlinkOn; }
    int currentBeat() const { return _currentBeat; }
    int currentPolyClick() const { return m_currentPolyClick; }
    double flashLevel() const { return _flashLevel; }
    double elapsedSeconds() const { return _elapsedSeconds; }
    bool frameNeeded() const { return m_frameNeeded; }
    int timerSecondsLeft() const { return m_timerSecondsLeft; }
    QString timerText() const;

    // Operations the screen calls (one QML handler each).
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void setBpm(int value);
    Q_INVOKABLE void tapTempo();
    Q_INVOKABLE void spacePressed();
    Q_INVOKABLE void arrowPressed(int step);
    Q_INVOKABLE void pointerActivity();
    // The per-frame callback.
    Q_INVOKABLE void tick();
    // Stops all sound, then asks the screen to open the tuner (tunerRequested); not during a
    // trainer run.
    Q_INVOKABLE void openTuner();

    // Restarts the sounding measure with the current settings (a change made while playing).
    void restart();
    // A setting changed while playing: the measure restarts after a short quiet.
    void scheduleRestart();
    // Stops the metronome or the trainer run, whichever sounds.
    void stopAll();
    // A trainer run is about to start: the metronome stops and a pending restart is dropped.
    void yieldToTrainer();
    // A trainer run started or ended: the screen shows it as playing, the wake lock follows.
    void followTrainer(bool running);
    void updateFrameNeeded();
    // Ends every timer and the wake lock (the screen is going).
    void tearDown();

    // The trainer's sounds go through these, so the beat shown follows them too.
    std::uint64_t nextVoiceRequest() { return ++m_voiceRequest; }
    void voiceStarted(std::uint64_t request, long long loopFrames, int bpm, int measureBeats);
    // A start whose sound could not be loaded or played ends as a stop.
    bool voiceFailed(std::uint64_t request, PlayOutcome outcome);
    // The sounding loop as last requested, for the timing coach: tempo, clicks per beat, loop
    // length (0 while nothing sounds) and how long it has been heard.
    struct HeardLoop
    {
        int bpm = 0;
        int clicksPerBeat = 1;
        long long loopFrames = 0;
        std::int64_t heardMicros = 0;
    };
    HeardLoop heardLoop() const;

signals:
    void settingsChanged();
    void soundOutputChanged();
    void playingChanged();
    void countInBlinkOnChanged();
    void currentBeatChanged();
    void flashLevelChanged();
    void elapsedSecondsChanged();
    void frameNeededChanged();
    void timerChanged();
    void tunerRequested();
    // A changed loop is heard from now on (heardLoop() has it).
    void heardLoopChanged();

private:
    const MainSettings &settings() const { return m_settings.read(); }
    void startMetronomeCountIn();
    // The loop queued behind the count-in is heard now: the screen shows it. Only a count-in
    // still in force ends here.
    void countInEnded();
    void changeHeard();
    MeasureSound currentMeasure() const;
    // The levels and gaps the metronome plays now.
    BeatPattern currentLevels() const;
    GapTraining currentGaps() const;
    // The loop at the current settings, to play `where`.
    SoundRequest currentLoop(SoundRequest::Where where) const;
    // Starts the current loop, at once or behind what is queued.
    void startLoop(SoundRequest::Where where, MetronomePlayer::Done done);
    // Whether beat `beat` of the bar heard at `heardMicros` is silenced (by its level or a gap).
    bool beatSilent(long long heardMicros, int beat);
    void syncWakelock();
    void setPlaying(bool playing, bool countingIn);
    // The lit beat and the flash level, each announced only when it changes.
    void showBeat(int beat, int polyClick = -1);
    void showFlash(double level);
    // Follows the practice timer: the time left, and the stop with a gentle sound at its end.
    void updatePracticeTimer();
    void setTimerSecondsLeft(int seconds);
    // Stops the frames until the lights change next (the next step of a flash, the next beat,
    // the next step of the glow's breath); `position` in beats.
    void restUntilNextChange(double position, int bpm, bool blinking, int beatsPerMeasure);
    void restEnded();
    void wakeFrames();

    SettingsAccess m_settings;
    HomeServices m_services;
    Hooks m_hooks;

    bool _isPlaying = false;
    int _currentBeat = -1;
    int m_currentPolyClick = -1;
    TapTempo _tapTimes;
    std::unique_ptr<Timer> _restartTimer;
    bool _countingIn = false;
    bool _countInBlinkOn = true;
    std::unique_ptr<Timer> _countInTimer;
    double _flashLevel = 0.0;
    double _elapsedSeconds = 0.0;
    bool m_frameNeeded = false;
    // Between flashes nothing on screen moves, so no frames are asked for: a timer places the
    // lights at the next beat (or the next step of the glow's slow breath).
    bool m_resting = false;
    std::unique_ptr<Timer> _wakeTimer;
    // The voice now sounding, as last requested: its loop length and tempo place the heard beat.
    std::uint64_t m_voiceRequest = 0;
    long long m_voiceLoopFrames = 0;
    int m_voiceBpm = 0; // 0: no voice has started since play was pressed
    int m_voiceBeats = 4;
    // Bumped whenever the count-in is left, so a late count-in completion starts no timer.
    std::uint64_t m_countInToken = 0;
    MeasureSound m_countInLoop; // the loop queued behind the count-in
    int m_voiceClicks = 1;      // clicks per beat of the loop that sounds
    int m_requestedClicks = 1;  // … and of the loop last asked for
    // Loops that changes put on the grid, each shown from when it is heard (monotonic µs).
    struct ChangedVoice
    {
        std::int64_t dueUs = 0;
        long long loopFrames = 0;
        int bpm = 0;
        int beats = 4;
        int clicks = 1;
    };
    std::deque<ChangedVoice> m_changedVoices;
    std::unique_ptr<Timer> _changeTimer;
    std::unique_ptr<Timer> _practiceTimer;
    std::int64_t m_playStartUs = 0; // monotonic, when play was pressed
    std::int64_t m_timerEndUs = 0;  // where _practiceTimer is armed to; 0: not armed
    int m_timerSecondsLeft = -1;
    // Random muting is seeded anew on every start of the metronome.
    std::uint64_t m_gapSeed = 0;
    BeatPattern m_voiceLevels; // the loop sounding plays at these levels…
    GapTraining m_voiceGaps;   // …with these silences
    // The silenced beats of the bar the lights last showed, and of the one before it.
    std::int64_t m_lightBar = -1;
    BarMutes m_lightMutes;
};

} // namespace taktora
