// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "home/coach_part.h"
#include "home/compact_window.h"
#include "home/data_folder.h"
#include "home/dial_glow.h"
#include "home/drawer_state.h"
#include "home/home_services.h"
#include "home/main_settings.h"
#include "home/meter.h"
#include "home/practice_tools.h"
#include "home/practice_tracker.h"
#include "home/preset_slots.h"
#include "home/settings_access.h"
#include "home/sound_devices_view.h"
#include "home/sound_options.h"
#include "home/trainer/trainer_controller.h"
#include "home/trainer/trainer_view.h"
#include "home/transport.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace taktora {

class PreferenceStore;

// The main screen's owner and its QML entry point. It exists once for the whole run of the
// program, owns the one copy of the main settings and hands each part to the QML that shows it
// as a constant property:
//   transport          transport.h                  tempo, play and stop, count-in, beat and
//                                                   flash, tempo keys, wake lock, the tuner
//   meter              meter.h                      time signature, subdivision, their menus
//   tracker            practice_tracker.h           practice time, the idle question,
//                                                   celebrations, statistics
//   sound              sound_options.h              volumes, click sounds, flash and count-in
//                                                   switches, light offset
//   tools              practice_tools.h             beat levels, accent groups, gap training,
//                                                   the stop timer
//   presets            preset_slots.h               the metronome and trainer preset slots
//   compact            compact_window.h             the compact window, always on top
//   glow               dial_glow.h                  the dials' glow programs
//   drawer             drawer_state.h               the options drawer's open sections and
//                                                   the reset question
//   trainerController  trainer/trainer_controller.h the trainer run and its settings
//   trainer            trainer/trainer_view.h       what the trainer tab shows of them
// The parts reach the settings through SettingsAccess (settings_access.h) and the rest of the
// screen through small hooks. Its own code: home_page_state.cpp (set-up, tabs, close),
// home_settings.cpp (load and save; the table is in main_settings.cpp) and home_controls.cpp
// (reset, the engine for the tuner).
class HomePageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    // Bit i set once tab i is needed: a tab is made when first shown or when a swipe towards
    // it begins, then kept.
    Q_PROPERTY(int shownTabs READ shownTabs NOTIFY shownTabsChanged)
    Q_PROPERTY(taktora::Transport *transport READ transport CONSTANT)
    Q_PROPERTY(taktora::Meter *meter READ meter CONSTANT)
    Q_PROPERTY(taktora::PracticeTracker *tracker READ tracker CONSTANT)
    Q_PROPERTY(taktora::SoundOptions *sound READ sound CONSTANT)
    Q_PROPERTY(taktora::PracticeTools *tools READ tools CONSTANT)
    Q_PROPERTY(taktora::PresetSlots *presets READ presets CONSTANT)
    Q_PROPERTY(taktora::CompactWindow *compact READ compact CONSTANT)
    Q_PROPERTY(taktora::DialGlow *glow READ glow CONSTANT)
    Q_PROPERTY(taktora::DrawerState *drawer READ drawer CONSTANT)
    Q_PROPERTY(taktora::SoundDevicesView *devices READ devices CONSTANT)
    Q_PROPERTY(taktora::TrainerController *trainerController READ trainerController CONSTANT)
    Q_PROPERTY(taktora::TrainerView *trainer READ trainer CONSTANT)
    Q_PROPERTY(taktora::CoachPart *coach READ coach CONSTANT)
    Q_PROPERTY(taktora::DataFolder *dataFolder READ dataFolder CONSTANT)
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

    int currentTab() const { return m_currentTab; }
    int shownTabs() const { return m_shownTabs; }
    // Changing the tab stops the metronome or the trainer.
    void setCurrentTab(int index);
    // A swipe has begun: both neighbours of the current tab are made, so the one it lands on
    // is drawn while it slides in.
    Q_INVOKABLE void swipeBegan();

    Transport *transport() const { return m_transport; }
    Meter *meter() const { return m_meter; }
    PracticeTracker *tracker() const { return m_tracker; }
    SoundOptions *sound() const { return m_sound; }
    PracticeTools *tools() const { return m_tools; }
    PresetSlots *presets() const { return m_presets; }
    CompactWindow *compact() const { return m_compact; }
    DialGlow *glow() const { return m_glow; }
    DrawerState *drawer() const { return m_drawer; }
    SoundDevicesView *devices() const { return m_devices; }
    TrainerController *trainerController() const { return m_trainer; }
    TrainerView *trainer() const { return m_trainer->view(); }
    CoachPart *coach() const { return m_coach; }
    DataFolder *dataFolder() const { return m_dataFolder; }
    QObject *audioEngine() const;

    bool savePending() const;
    Q_INVOKABLE void flushSave();
    // Writes every main setting, then the practice log (waiting for the files when asked).
    void saveNow(bool waitForLog = false);
    // Not during a trainer run: the store is emptied and every setting is back to its default.
    Q_INVOKABLE void resetToDefaults();
    // The window's close request: everything is saved at once, then the window closes.
    void onWindowClose();

signals:
    void settingsChanged();
    void currentTabChanged();
    void shownTabsChanged();

private:
    void _markShown(int index);
    // Settings (home_settings.cpp).
    void _loadSettings();
    void _updateSetting(const std::function<void()> &change);
    // Stored and heard: the sounding measure or trainer stage restarts on the change.
    void _applySettings(const std::function<void()> &change);
    void _scheduleSave();
    SettingsAccess _settingsAccess();

    void _tearDown();

    HomeServices m_services;
    bool m_setUp = false;
    MainSettings m_settings = MainSettings::defaults();

    // The parts, children of this object.
    Transport *m_transport = nullptr;
    Meter *m_meter = nullptr;
    PracticeTracker *m_tracker = nullptr;
    SoundOptions *m_sound = nullptr;
    PracticeTools *m_tools = nullptr;
    PresetSlots *m_presets = nullptr;
    CompactWindow *m_compact = nullptr;
    DialGlow *m_glow = nullptr;
    DrawerState *m_drawer = nullptr;
    SoundDevicesView *m_devices = nullptr;
    TrainerController *m_trainer = nullptr;
    CoachPart *m_coach = nullptr;
    DataFolder *m_dataFolder = nullptr;

    int m_currentTab = 0;
    int m_shownTabs = 1;
    std::unique_ptr<Timer> _saveTimer;
    QPointer<QObject> m_windowConnection;
};

} // namespace taktora
