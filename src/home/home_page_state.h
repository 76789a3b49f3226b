#pragma once

#include "coach/coach_part.h"
#include "home/compact_window.h"
#include "home/home_services.h"
#include "home/main_settings.h"
#include "home/practice_tracker.h"
#include "home/preset_slots.h"
#include "home/settings_access.h"
#include "home/sound_options.h"
#include "home/trainer/trainer_run.h"
#include "home/trainer/trainer_view.h"
#include "home/transport.h"
#include "practice/practice_plan.h"
#include "widgets/led_glow_shader.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace taktora {

class PreferenceStore;

// The main screen's state and the QML entry point. It exists once for the whole run of the
// program, owns the one copy of the main settings and the screen's parts, and hands each part to
// the QML that shows it as a constant property:
//   transport  transport.h          tempo, play and stop, count-in, beat and flash, tempo keys,
//                                   wake lock
//   tracker    practice_tracker.h   practice time, the idle question, celebrations, statistics
//   sound      sound_options.h      volumes, click sounds, flash and count-in switches, light
//   offset presets    preset_slots.h       the metronome and trainer preset slots compact
//   compact_window.h     the compact window and always-on-top trainer    trainer/trainer_view.h the
//   trainer tab's settings and running view
// The parts reach the settings through SettingsAccess (settings_access.h) and the rest of the
// screen through small hook bundles. Its own behaviour is split into home_settings.cpp (load and
// save; the table is in main_settings.cpp), home_layout.cpp (tabs and menus), home_controls.cpp
// (reset, tuner), home_trainer.cpp (the trainer run and its seams) and home_page_state.cpp
// (set-up, close).
class HomePageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // Settings (home_settings.cpp). One signal: they change together on load and reset.
    Q_PROPERTY(int timeSignature READ timeSignatureIndex NOTIFY settingsChanged)
    Q_PROPERTY(QString timeSignatureLabel READ timeSignatureLabel NOTIFY settingsChanged)
    Q_PROPERTY(int beatsPerMeasure READ beatsPerMeasure NOTIFY settingsChanged)
    Q_PROPERTY(QList<int> secondaryAccents READ secondaryAccentList NOTIFY settingsChanged)
    Q_PROPERTY(int subdivision READ subdivisionIndex NOTIFY settingsChanged)
    Q_PROPERTY(QString subdivisionSymbol READ subdivisionSymbol NOTIFY settingsChanged)
    Q_PROPERTY(int practiceMinutes READ practiceMinutes NOTIFY settingsChanged)
    Q_PROPERTY(double smoothness READ smoothness NOTIFY settingsChanged)

    // Trainer (home_trainer.cpp).
    Q_PROPERTY(bool trainerRunning READ trainerRunning NOTIFY trainerChanged)
    Q_PROPERTY(taktora::TrainerView *trainer READ trainer CONSTANT)
    // The dial's glow program instances; null until the program has loaded (or for good).
    Q_PROPERTY(taktora::LedGlowShader *knobGlowShader READ knobGlowShader NOTIFY glowShadersChanged)
    Q_PROPERTY(taktora::LedGlowShader *beatGlowShader READ beatGlowShader NOTIFY glowShadersChanged)

    // Screen (home_layout.cpp).
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    Q_PROPERTY(QStringList timeSignatureItems READ timeSignatureItems NOTIFY textsChanged)
    Q_PROPERTY(QStringList subdivisionItems READ subdivisionItems NOTIFY textsChanged)

    // The parts (see above).
    Q_PROPERTY(taktora::Transport *transport READ transport CONSTANT)
    Q_PROPERTY(taktora::PracticeTracker *tracker READ tracker CONSTANT)
    Q_PROPERTY(taktora::SoundOptions *sound READ sound CONSTANT)
    Q_PROPERTY(taktora::PresetSlots *presets READ presets CONSTANT)
    Q_PROPERTY(taktora::CompactWindow *compact READ compact CONSTANT)
    Q_PROPERTY(taktora::CoachPart *coach READ coach CONSTANT)
    // The audio engine handed to pages that play through it (the tuner); null in tests.
    Q_PROPERTY(QObject *audioEngine READ audioEngine CONSTANT)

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

    TimeSignature timeSignature() const { return m_settings.timeSignature; }
    int timeSignatureIndex() const { return static_cast<int>(m_settings.timeSignature); }
    QString timeSignatureLabel() const;
    int beatsPerMeasure() const { return beats(m_settings.timeSignature); }
    QList<int> secondaryAccentList() const;
    Subdivision subdivision() const { return m_settings.subdivision; }
    int subdivisionIndex() const { return static_cast<int>(m_settings.subdivision); }
    QString subdivisionSymbol() const;
    int practiceMinutes() const { return m_settings.practiceMinutes; }
    std::pair<double, double> practiceRange() const { return m_settings.practiceRange; }
    double smoothness() const { return m_settings.smoothness; }

    bool trainerRunning() const { return _practicePlan.has_value(); }
    TrainerView *trainer() const { return m_trainerView; }
    const TrainerRun &trainerRun() const { return *m_trainer; }
    LedGlowShader *knobGlowShader() const { return _knobGlowShader; }
    LedGlowShader *beatGlowShader() const { return _beatGlowShader; }

    int currentTab() const { return _lastTabIndex; }
    void setCurrentTab(int index);
    QStringList timeSignatureItems() const;
    QStringList subdivisionItems() const;

    Transport *transport() const { return m_transport; }
    PracticeTracker *tracker() const { return m_tracker; }
    SoundOptions *sound() const { return m_sound; }
    PresetSlots *presets() const { return m_presets; }
    CompactWindow *compact() const { return m_compact; }
    CoachPart *coach() const { return m_coach; }
    bool savePending() const;

    // Operations the screen calls (one QML handler each).
    Q_INVOKABLE void chooseTimeSignature(int index);
    Q_INVOKABLE void chooseSubdivision(int index);
    Q_INVOKABLE void flushSave();

    // Trainer (home_trainer.cpp).
    Q_INVOKABLE void _startPractice();
    Q_INVOKABLE void _stopPractice();
    // A click sound or voice volume changed: the sounding measure or stage restarts 150 ms
    // after the last change.
    void _scheduleVoiceRestart();
    void _setPracticeStart(int value);
    void _setPracticeEnd(int value);

    QObject *audioEngine() const;

    Q_INVOKABLE void resetToDefaults();
    // Stops all sound, then asks the screen to open the tuner (tunerRequested).
    Q_INVOKABLE void openTuner();

    // Writes every main setting, then the practice log (waiting for the files when asked).
    void _saveNow(bool waitForLog = false);
    // The window's close request: everything is saved at once, then the window closes.
    void onWindowClose();

signals:
    void settingsChanged();
    void trainerChanged();
    void glowShadersChanged();
    void currentTabChanged();
    void textsChanged();
    void tunerRequested();

private:
    // Settings (home_settings.cpp).
    void _loadSettings();
    void _readSettings(const PreferenceStore &prefs);
    void _updateSetting(const std::function<void()> &change);
    void _applySettings(const std::function<void()> &change);
    void _scheduleSave();
    SettingsAccess _settingsAccess();

    // Trainer (home_trainer.cpp).
    class TrainerPlayer;
    void _setUpTrainer();
    void _syncTrainerState();
    TrainerSettings _trainerSettings() const;

    // Tests stand in for a trainer run through it.
    friend struct HomeControlsTestPeer;

    void _loadGlowShader();
    void _tearDown();

    HomeServices m_services;
    bool m_setUp = false;

    MainSettings m_settings = MainSettings::defaults();

    // Trainer run: the run owns the sequence; these mirror it for the transport and layout.
    std::optional<PracticePlan> _practicePlan;
    PracticePhase _practicePhase = PracticePhase::playing;
    std::shared_ptr<TrainerPlayer> m_trainerPlayer;
    std::unique_ptr<TrainerRun> m_trainer;
    TrainerView *m_trainerView = nullptr;

    // The parts, children of this object.
    Transport *m_transport = nullptr;
    PracticeTracker *m_tracker = nullptr;
    SoundOptions *m_sound = nullptr;
    PresetSlots *m_presets = nullptr;
    CompactWindow *m_compact = nullptr;
    CoachPart *m_coach = nullptr;

    // Screen and infrastructure.
    int _lastTabIndex = 0;
    QPointer<LedGlowShader> _knobGlowShader;
    QPointer<LedGlowShader> _beatGlowShader;
    std::unique_ptr<Timer> _saveTimer;
    QPointer<QObject> m_windowConnection;
};

} // namespace taktora
