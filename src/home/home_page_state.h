#pragma once

#include "audio/click_synth.h"
#include "home_services.h"
#include "main_settings.h"
#include "practice/practice_clock.h"
#include "practice/practice_plan.h"
#include "tap_tempo.h"
#include "trainer/trainer_run.h"
#include "trainer/trainer_view.h"
#include "widgets/led_glow_shader.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace taktora {

class PreferenceStore;

// One preset slot: empty, or the stored JSON object (which may itself hold no keys).
using PresetSlot = std::optional<QVariantMap>;

// The main screen's state: every setting, the transport, the timers, the practice clock and
// the trainer run. It exists once for the whole run of the program. QML binds to its properties
// and calls its operations; the behaviour is split by concern into home_settings.cpp (stored
// settings, their table in main_settings.cpp), home_transport.cpp, home_layout.cpp,
// home_window.cpp, home_tracking.cpp, home_presets.cpp, home_controls.cpp and home_trainer.cpp.
class HomePageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // Settings (home_settings.cpp). One signal: they change together on load and reset.
    Q_PROPERTY(int bpm READ bpm NOTIFY settingsChanged)
    Q_PROPERTY(int timeSignature READ timeSignatureIndex NOTIFY settingsChanged)
    Q_PROPERTY(QString timeSignatureLabel READ timeSignatureLabel NOTIFY settingsChanged)
    Q_PROPERTY(int beatsPerMeasure READ beatsPerMeasure NOTIFY settingsChanged)
    Q_PROPERTY(QList<int> secondaryAccents READ secondaryAccentList NOTIFY settingsChanged)
    Q_PROPERTY(int subdivision READ subdivisionIndex NOTIFY settingsChanged)
    Q_PROPERTY(QString subdivisionSymbol READ subdivisionSymbol NOTIFY settingsChanged)
    Q_PROPERTY(bool flashEnabled READ flashEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool flashAccentOnly READ flashAccentOnly NOTIFY settingsChanged)
    Q_PROPERTY(bool countInEnabled READ countInEnabled NOTIFY settingsChanged)
    // How much later than heard the beat lights show (earlier when negative), in ms.
    Q_PROPERTY(int lightOffsetMs READ lightOffsetMs NOTIFY settingsChanged)
    Q_PROPERTY(QString lightOffsetText READ lightOffsetText NOTIFY settingsChanged)
    Q_PROPERTY(int lightOffsetMax READ lightOffsetMax CONSTANT)
    Q_PROPERTY(int lightOffsetStep READ lightOffsetStep CONSTANT)
    Q_PROPERTY(double masterVolume READ masterVolume NOTIFY settingsChanged)
    Q_PROPERTY(double volAccent READ volAccent NOTIFY settingsChanged)
    Q_PROPERTY(double volNormal READ volNormal NOTIFY settingsChanged)
    Q_PROPERTY(double volSub READ volSub NOTIFY settingsChanged)
    Q_PROPERTY(bool alwaysOnTop READ alwaysOnTop NOTIFY settingsChanged)
    Q_PROPERTY(int practiceMinutes READ practiceMinutes NOTIFY settingsChanged)
    Q_PROPERTY(double smoothness READ smoothness NOTIFY settingsChanged)

    // Transport (home_transport.cpp).
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playingChanged)
    // False while no output device can be opened (the engine keeps trying quietly).
    Q_PROPERTY(bool soundOutputAvailable READ soundOutputAvailable NOTIFY soundOutputChanged)
    Q_PROPERTY(bool countingIn READ countingIn NOTIFY playingChanged)
    Q_PROPERTY(bool lit READ lit NOTIFY playingChanged)
    Q_PROPERTY(bool countInBlinkOn READ countInBlinkOn NOTIFY countInBlinkOnChanged)
    Q_PROPERTY(int currentBeat READ currentBeat NOTIFY currentBeatChanged)
    // Change every frame while sound plays; only the dial repaints from them.
    Q_PROPERTY(double flashLevel READ flashLevel NOTIFY flashLevelChanged)
    Q_PROPERTY(double elapsedSeconds READ elapsedSeconds NOTIFY elapsedSecondsChanged)
    // The per-frame callback is needed only while sound plays or a shown value must settle.
    Q_PROPERTY(bool frameNeeded READ frameNeeded NOTIFY frameNeededChanged)
    Q_PROPERTY(bool trainerRunning READ trainerRunning NOTIFY trainerChanged)
    // The trainer tab's settings and running view (home_trainer.cpp).
    Q_PROPERTY(taktora::TrainerView *trainer READ trainer CONSTANT)
    // The dial's glow program instances; null until the program has loaded (or for good).
    Q_PROPERTY(taktora::LedGlowShader *knobGlowShader READ knobGlowShader NOTIFY glowShadersChanged)
    Q_PROPERTY(taktora::LedGlowShader *beatGlowShader READ beatGlowShader NOTIFY glowShadersChanged)

    // Screen (home_layout.cpp).
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    Q_PROPERTY(QString sessionTime READ sessionTime NOTIFY sessionTimeChanged)
    Q_PROPERTY(QStringList timeSignatureItems READ timeSignatureItems NOTIFY textsChanged)
    Q_PROPERTY(QStringList subdivisionItems READ subdivisionItems NOTIFY textsChanged)

    // -- Practice-time tracking (home_tracking.cpp).
    // The chip's hop: its parts' lift in pixels and its scale (about the bottom-left corner).
    Q_PROPERTY(bool chipBouncing READ chipBouncing NOTIFY chipBounceChanged)
    Q_PROPERTY(double chipIconLift READ chipIconLift NOTIFY chipBounceChanged)
    Q_PROPERTY(double chipTextLift READ chipTextLift NOTIFY chipBounceChanged)
    Q_PROPERTY(double chipScale READ chipScale NOTIFY chipBounceChanged)
    Q_PROPERTY(int celebrationCount READ celebrationCount NOTIFY celebrationCountChanged)
    Q_PROPERTY(bool askingStillThere READ askingStillThere NOTIFY askingStillThereChanged)
    Q_PROPERTY(bool congratsOpen READ congratsOpen NOTIFY congratsChanged)
    Q_PROPERTY(QString congratsTitle READ congratsTitle NOTIFY congratsChanged)
    Q_PROPERTY(QString congratsBody READ congratsBody NOTIFY congratsChanged)
    Q_PROPERTY(bool statsPanelOpen READ statsPanelOpen NOTIFY statsPanelOpenChanged)
    // The panel's rows: {label, value, emphasised}; empty before the clock exists.
    Q_PROPERTY(QVariantList statsRows READ statsRows NOTIFY statsRowsChanged)

    // -- Presets, volume and sounds, options drawer (home_presets.cpp, home_controls.cpp).
    // Slot texts; an empty text is an empty slot.
    Q_PROPERTY(QStringList metroPresetLabels READ metroPresetLabels NOTIFY presetsChanged)
    Q_PROPERTY(QStringList trainerPresetLabels READ trainerPresetLabels NOTIFY presetsChanged)
    Q_PROPERTY(int soundAccent READ soundAccentIndex NOTIFY settingsChanged)
    Q_PROPERTY(int soundNormal READ soundNormalIndex NOTIFY settingsChanged)
    Q_PROPERTY(int soundSub READ soundSubIndex NOTIFY settingsChanged)
    Q_PROPERTY(QStringList timbreItems READ timbreItems NOTIFY textsChanged)
    Q_PROPERTY(QString masterVolumeText READ masterVolumeText NOTIFY volumeTextsChanged)
    Q_PROPERTY(QString volAccentText READ volAccentText NOTIFY volumeTextsChanged)
    Q_PROPERTY(QString volNormalText READ volNormalText NOTIFY volumeTextsChanged)
    Q_PROPERTY(QString volSubText READ volSubText NOTIFY volumeTextsChanged)
    // The audio engine handed to pages that play through it (the tuner); null in tests.
    Q_PROPERTY(QObject *audioEngine READ audioEngine CONSTANT)

    // -- Compact window and window behaviour (home_window.cpp).
    Q_PROPERTY(bool isMini READ isMini NOTIFY miniChanged)
    // Today's practice time, as the compact window shows it.
    Q_PROPERTY(QString miniTodayTime READ miniTodayTime NOTIFY sessionTimeChanged)
    Q_PROPERTY(QColor miniAccent READ miniAccent NOTIFY miniTrainerChanged)
    Q_PROPERTY(QString miniTrainerCaption READ miniTrainerCaption NOTIFY miniTrainerChanged)
    Q_PROPERTY(QColor miniCaptionColor READ miniCaptionColor NOTIFY miniTrainerChanged)
    Q_PROPERTY(double miniTrainerProgress READ miniTrainerProgress NOTIFY miniTrainerChanged)
    Q_PROPERTY(bool miniShowsStop READ miniShowsStop NOTIFY miniTrainerChanged)
    Q_PROPERTY(double miniLampDiameter READ miniLampDiameter NOTIFY settingsChanged)
    Q_PROPERTY(double miniLampGap READ miniLampGap NOTIFY settingsChanged)
    Q_PROPERTY(double miniLampCell READ miniLampCell NOTIFY settingsChanged)

public:
    explicit HomePageState(QObject *parent = nullptr);
    HomePageState(HomeServices services, QObject *parent = nullptr);
    ~HomePageState() override;

    // Where states made by QML get their services; tests install their own.
    static void setServicesFactory(std::function<HomeServices()> factory);

    // QQmlParserStatus: set-up runs when the screen is complete.
    void classBegin() override {}
    void componentComplete() override { setUp(); }
    void setUp();

    int bpm() const { return m_settings.bpm; }
    TimeSignature timeSignature() const { return m_settings.timeSignature; }
    int timeSignatureIndex() const { return static_cast<int>(m_settings.timeSignature); }
    QString timeSignatureLabel() const;
    int beatsPerMeasure() const { return beats(m_settings.timeSignature); }
    QList<int> secondaryAccentList() const;
    Subdivision subdivision() const { return m_settings.subdivision; }
    int subdivisionIndex() const { return static_cast<int>(m_settings.subdivision); }
    QString subdivisionSymbol() const;
    bool flashEnabled() const { return m_settings.flashEnabled; }
    bool flashAccentOnly() const { return m_settings.flashAccentOnly; }
    bool countInEnabled() const { return m_settings.countInEnabled; }
    int lightOffsetMs() const { return m_settings.lightOffsetMs; }
    QString lightOffsetText() const { return lightOffsetTextFor(m_settings.lightOffsetMs); }
    int lightOffsetMax() const { return maxLightOffsetMs; }
    int lightOffsetStep() const { return lightOffsetStepMs; }
    double masterVolume() const { return m_settings.masterVolume; }
    double volAccent() const { return m_settings.voices.accentVolume; }
    double volNormal() const { return m_settings.voices.normalVolume; }
    double volSub() const { return m_settings.voices.subVolume; }
    ClickTimbre soundAccent() const { return m_settings.voices.accentTimbre; }
    ClickTimbre soundNormal() const { return m_settings.voices.normalTimbre; }
    ClickTimbre soundSub() const { return m_settings.voices.subTimbre; }
    bool alwaysOnTop() const { return m_settings.alwaysOnTop; }
    int practiceMinutes() const { return m_settings.practiceMinutes; }
    std::pair<double, double> practiceRange() const { return m_settings.practiceRange; }
    double smoothness() const { return m_settings.smoothness; }

    bool isPlaying() const { return _isPlaying; }
    bool soundOutputAvailable() const { return m_services.player->outputAvailable(); }
    bool countingIn() const { return _countingIn; }
    bool lit() const { return _isPlaying || _practicePlan.has_value(); }
    bool countInBlinkOn() const { return _countInBlinkOn; }
    int currentBeat() const { return _currentBeat; }
    double flashLevel() const { return _flashLevel; }
    double elapsedSeconds() const { return _elapsedSeconds; }
    bool frameNeeded() const;
    bool trainerRunning() const { return _practicePlan.has_value(); }
    TrainerView *trainer() const { return m_trainerView; }
    const TrainerRun &trainerRun() const { return *m_trainer; }
    LedGlowShader *knobGlowShader() const { return _knobGlowShader; }
    LedGlowShader *beatGlowShader() const { return _beatGlowShader; }

    int currentTab() const { return _lastTabIndex; }
    void setCurrentTab(int index);
    QString sessionTime() const;
    QStringList timeSignatureItems() const;
    QStringList subdivisionItems() const;

    const std::optional<PracticeClock> &practiceClock() const { return _practiceClock; }
    bool savePending() const;

    // Operations the screen calls (one QML handler each).
    Q_INVOKABLE void _togglePlay();
    Q_INVOKABLE void _setBpm(int value);
    Q_INVOKABLE void _onTapTempo();
    Q_INVOKABLE void _onSpacePressed();
    Q_INVOKABLE void _onArrowPressed(int step);
    Q_INVOKABLE void _onPointerActivity();
    Q_INVOKABLE void _chooseTimeSignature(int index);
    Q_INVOKABLE void _chooseSubdivision(int index);
    // The per-frame callback.
    Q_INVOKABLE void _onTick();
    Q_INVOKABLE void _flushSave();

    // Trainer (home_trainer.cpp).
    Q_INVOKABLE void _startPractice();
    Q_INVOKABLE void _stopPractice();
    // A click sound or voice volume changed: the sounding measure or stage restarts 150 ms
    // after the last change.
    void _scheduleVoiceRestart();
    void _setPracticeStart(int value);
    void _setPracticeEnd(int value);

    // -- Practice-time tracking (home_tracking.cpp).
    bool chipBouncing() const { return _chipBouncing; }
    double chipIconLift() const;
    double chipTextLift() const;
    double chipScale() const;
    int celebrationCount() const { return _celebrationCount; }
    bool askingStillThere() const { return _askingStillThere; }
    bool congratsOpen() const { return m_congratsOpen; }
    QString congratsTitle() const { return m_congratsTitle; }
    QString congratsBody() const { return m_congratsBody; }
    bool statsPanelOpen() const { return m_statsPanelOpen; }
    QVariantList statsRows() const;
    int lastCongratsIndex() const { return _lastCongratsIndex; }

    Q_INVOKABLE void _toggleStatsPanel();
    Q_INVOKABLE void _closeStatsPanel();
    // "Details": closes the panel and asks the screen to push the statistics page.
    Q_INVOKABLE void _openStatsDetails();
    // A copy of the practice log for the statistics page (never the live map).
    Q_INVOKABLE QVariant statsSnapshot() const;
    // The still-there dialog closed: `stay` only for its button; any other way counts as away.
    Q_INVOKABLE void _answerStillThere(bool stay);
    Q_INVOKABLE void _closeCongrats();
    // Per frame while the chip bounces.
    Q_INVOKABLE void _onBounceFrame();

    void _askStillThere();
    void _celebrateHour(int hours);
    void _startChipBounce();

    // -- Presets, volume and sounds, options drawer (home_presets.cpp, home_controls.cpp).
    QStringList metroPresetLabels() const;
    QStringList trainerPresetLabels() const;
    const std::array<PresetSlot, 5> &metroPresets() const { return _metroPresets; }
    const std::array<PresetSlot, 5> &trainerPresets() const { return _trainerPresets; }
    int soundAccentIndex() const { return static_cast<int>(m_settings.voices.accentTimbre); }
    int soundNormalIndex() const { return static_cast<int>(m_settings.voices.normalTimbre); }
    int soundSubIndex() const { return static_cast<int>(m_settings.voices.subTimbre); }
    QStringList timbreItems() const;
    // "Muted" at or below 0.001, else the rounded percentage.
    static QString volumeText(double value);
    QString masterVolumeText() const { return volumeText(m_settings.masterVolume); }
    QString volAccentText() const { return volumeText(m_settings.voices.accentVolume); }
    QString volNormalText() const { return volumeText(m_settings.voices.normalVolume); }
    QString volSubText() const { return volumeText(m_settings.voices.subVolume); }
    static constexpr int maxLightOffsetMs = taktora::maxLightOffsetMs;
    static constexpr int lightOffsetStepMs = taktora::lightOffsetStepMs;
    // "+40 ms", "0 ms", "−120 ms".
    static QString lightOffsetTextFor(int ms);
    QObject *audioEngine() const;

    Q_INVOKABLE void _saveMetroPreset(int slot);
    Q_INVOKABLE void _saveTrainerPreset(int slot);
    Q_INVOKABLE void _loadMetroPreset(int slot);
    Q_INVOKABLE void _loadTrainerPreset(int slot);
    Q_INVOKABLE void _deletePreset(bool trainer, int slot);
    Q_INVOKABLE void _setMasterVolume(double value);
    // voice: 0 downbeat, 1 weak beats, 2 subdivision.
    Q_INVOKABLE void _setCategoryVolume(int voice, double value);
    Q_INVOKABLE void _setTimbre(int voice, int timbre);
    Q_INVOKABLE void _setFlashEnabled(bool on);
    Q_INVOKABLE void _setFlashAccentOnly(bool on);
    Q_INVOKABLE void _setCountInEnabled(bool on);
    // Clamped to ±maxLightOffsetMs. Only the lights move: nothing reaches the player.
    Q_INVOKABLE void _setLightOffset(int ms);
    // `steps` of lightOffsetStepMs, from the step grid nearest in that direction.
    Q_INVOKABLE void _stepLightOffset(int steps);
    Q_INVOKABLE void _resetToDefaults();
    // Stops all sound, then asks the screen to open the tuner (tunerRequested).
    Q_INVOKABLE void _openTuner();

    // -- Compact window and window behaviour (home_window.cpp).
    // What the trainer shows in the compact window; filled from the run.
    struct MiniTrainerInfo
    {
        bool running = false;
        bool countingIn = false;
        int stepIndex = 0;
        int stages = 0;
        long long remainingSeconds = 0;
        long long totalSeconds = 0;
        int measuresLeft = 0;
        int bars = 0;
    };
    static QString miniTrainerCaptionFor(const MiniTrainerInfo &info);
    MiniTrainerInfo miniTrainerInfo() const;
    bool isMini() const { return _isMini; }
    QString miniTodayTime() const;
    QColor miniAccent() const;
    QColor miniCaptionColor() const;
    QString miniTrainerCaption() const { return miniTrainerCaptionFor(miniTrainerInfo()); }
    double miniTrainerProgress() const;
    bool miniShowsStop() const { return _isPlaying || _practicePlan.has_value(); }
    double miniLampDiameter() const;
    double miniLampGap() const;
    double miniLampCell() const;
    Q_INVOKABLE void _enterMini();
    Q_INVOKABLE void _exitMini();
    Q_INVOKABLE void _toggleAlwaysOnTop();
    // The compact play button: the metronome, or the end of a trainer run.
    Q_INVOKABLE void _onMiniPlayPressed();
    // One wheel event over the compact tempo row, as Qt reports it; phase is a Qt::ScrollPhase.
    Q_INVOKABLE void _onMiniWheel(QPoint angleDelta, QPoint pixelDelta, int phase);
    Q_INVOKABLE void _startWindowDrag();
    // { color, diameter, glows: [{ color, opacity, spread, blur }] } of one beat lamp.
    Q_INVOKABLE QVariantMap _miniLamp(int index, int currentBeat, double level) const;

    void _restart();
    void _stopAllPlayback();
    // Writes every main setting, then the practice log (waiting for the files when asked).
    void _saveNow(bool waitForLog = false);
    // The window's close request: everything is saved at once, then the window closes.
    void onWindowClose();

signals:
    void soundOutputChanged();
    void settingsChanged();
    void playingChanged();
    void countInBlinkOnChanged();
    void currentBeatChanged();
    void flashLevelChanged();
    void elapsedSecondsChanged();
    void frameNeededChanged();
    void trainerChanged();
    void glowShadersChanged();
    void currentTabChanged();
    void sessionTimeChanged();
    void textsChanged();

    // -- Practice-time tracking (home_tracking.cpp).
    void chipBounceChanged();
    void celebrationCountChanged();
    void askingStillThereChanged();
    void congratsChanged();
    void statsPanelOpenChanged();
    void statsRowsChanged();
    void statsPageRequested();

    // -- Presets, volume and sounds, options drawer (home_presets.cpp, home_controls.cpp).
    void presetsChanged();
    void volumeTextsChanged();
    void tunerRequested();

    // -- Compact window and window behaviour (home_window.cpp).
    void miniChanged();
    void miniTrainerChanged();

private:
    // Settings (home_settings.cpp).
    void _loadSettings();
    void _readSettings(const PreferenceStore &prefs);
    void _startPracticeClock(PracticeSecondsMap map);
    void _updateSetting(const std::function<void()> &change);
    void _applySettings(const std::function<void()> &change);
    void _scheduleSave();

    // Transport (home_transport.cpp).
    void _startMetronomeCountIn();
    // The loop queued behind the count-in is heard now: the screen shows it. Only a count-in
    // still in force ends here.
    void _countInEnded();
    void _changeHeard();
    MeasureSound _currentMeasure() const;
    void _syncWakelock();
    void _setPlaying(bool playing, bool countingIn);
    void _voiceStarted(std::uint64_t request, long long loopFrames, int bpm, int measureBeats);
    bool _voiceFailed(std::uint64_t request);
    void _updateFrameNeeded();
    // The lit beat and the flash level, each announced only when it changes.
    void _showBeat(int beat);
    void _showFlash(double level);
    void _touchClock();
    // Now on the practice clock's time line, and a number of seconds as "h:mm".
    PracticeClock::TimePoint _clockNow() const;
    // Wall clock for the calendar day, monotonic clock for idleness.
    PracticeClock::Moment _clockMoment() const;
    static QString _formatHm(std::int64_t seconds);

    // Trainer (home_trainer.cpp).
    class TrainerPlayer;
    void _setUpTrainer();
    void _syncTrainerState();
    TrainerSettings _trainerSettings() const;

    // Practice-time tracking; the full behaviour joins later.
    void _onClockTick();

    // -- Practice-time tracking (home_tracking.cpp).
    void _showCongrats(int hours);
    void _endChipBounce();
    double bouncePhase() const;

    // -- Presets, volume and sounds, options drawer (home_presets.cpp, home_controls.cpp).
    void _initControls();
    void _persistPresets();
    // Tests stand in for a trainer run through it.
    friend struct HomeControlsTestPeer;

    // -- Compact window and window behaviour (home_window.cpp).
    void _setUpMini();

    void _loadGlowShader();
    void _tearDown();

    HomeServices m_services;
    bool m_setUp = false;

    MainSettings m_settings = MainSettings::defaults();
    std::array<PresetSlot, 5> _metroPresets;
    std::array<PresetSlot, 5> _trainerPresets;

    // Metronome playback.
    bool _isPlaying = false;
    int _currentBeat = -1;
    TapTempo _tapTimes;
    std::unique_ptr<Timer> _restartTimer;
    bool _countingIn = false;
    bool _countInBlinkOn = true;
    std::unique_ptr<Timer> _countInTimer;
    double _flashLevel = 0.0;
    double _elapsedSeconds = 0.0;
    bool m_frameNeeded = false;
    // The voice now sounding, as last requested: its loop length and tempo place the heard beat.
    std::uint64_t m_voiceRequest = 0;
    long long m_voiceLoopFrames = 0;
    int m_voiceBpm = 0; // 0: no voice has started since play was pressed
    int m_voiceBeats = 4;
    // Bumped whenever the count-in is left, so a late count-in completion starts no timer.
    std::uint64_t m_countInToken = 0;
    MeasureSound m_countInLoop; // the loop queued behind the count-in
    int m_voiceClicks = 1;      // clicks per beat of the loop that sounds
    // Loops that changes put on the grid, each shown from when it is heard (monotonic µs).
    struct ChangedVoice
    {
        std::int64_t dueUs = 0;
        long long loopFrames = 0;
        int bpm = 0;
        int beats = 4;
    };
    std::deque<ChangedVoice> m_changedVoices;
    std::unique_ptr<Timer> _changeTimer;

    // Trainer run: the run owns the sequence; these mirror it for the transport and layout.
    std::optional<PracticePlan> _practicePlan;
    PracticePhase _practicePhase = PracticePhase::playing;
    std::shared_ptr<TrainerPlayer> m_trainerPlayer;
    std::unique_ptr<TrainerRun> m_trainer;
    TrainerView *m_trainerView = nullptr;

    // Practice-time tracking.
    std::optional<PracticeClock> _practiceClock;
    std::unique_ptr<Timer> _clockTimer;

    // Screen and infrastructure.
    int _lastTabIndex = 0;
    QPointer<LedGlowShader> _knobGlowShader;
    QPointer<LedGlowShader> _beatGlowShader;
    std::unique_ptr<Timer> _saveTimer;
    QPointer<QObject> m_windowConnection;

    // -- Practice-time tracking (home_tracking.cpp).
    bool _askingStillThere = false;
    int _ticksSinceSave = 0;
    std::int64_t _lastSessionSeconds = 0;
    int _celebrationCount = 0;
    int _lastCongratsIndex = -1;
    std::unique_ptr<Timer> _stillThereTimer;
    std::unique_ptr<Timer> _congratsTimer;
    int m_pendingCongratsHours = 0;
    bool m_congratsOpen = false;
    QString m_congratsTitle;
    QString m_congratsBody;
    // The bounce runs from a start time; its phase is read off the clock on each frame.
    std::unique_ptr<Timer> _bounceTimer;
    bool _chipBouncing = false;
    std::int64_t m_bounceStartMicros = 0;
    double m_bounceValue = 0.0;
    bool m_statsPanelOpen = false;

    // -- Presets, volume and sounds, options drawer (home_presets.cpp, home_controls.cpp).

    // -- Compact window and window behaviour (home_window.cpp).
    bool _isMini = false;
};

} // namespace taktora
