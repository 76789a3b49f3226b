// SPDX-License-Identifier: GPL-3.0-or-later
// Loading, applying and saving the main settings.
#include "home/home_page_state.h"
#include "platform/platform_services.h"

#include <algorithm>
#include <cmath>

namespace taktora {

namespace {

// Moves the main settings between the preference store and m_settings, and saves the practice log
// along with them. Changes pass through _updateSetting, which announces them and starts the save
// timer afresh, so a burst of changes ends in one write 400 ms after the last. flushSave brings a
// pending write forward, and saveNow does the writing.
constexpr int saveDelayMs = 400;

} // namespace

void HomePageState::_loadSettings()
{
    PreferenceStore &prefs = m_services.preferences();
    // Every field is assigned before the one redraw, so no half-loaded state is ever shown.
    m_settings = readMainSettings(prefs);
    m_presets->read(prefs);
    emit settingsChanged();
    emit m_meter->textsChanged();

    m_services.player->setMasterVolume(heardVolume(m_settings));
    if (m_settings.alwaysOnTop) {
        if (WindowController *window = m_services.window())
            window->setAlwaysOnTop(true);
    }

    // The log arrives later, when the page may be gone or no longer set up, so the callback checks
    // both before it starts the tracker.
    QPointer<HomePageState> self(this);
    m_services.practiceLog->loadInitial([self](PracticeSecondsMap map) {
        if (self && self->m_setUp)
            self->m_tracker->start(std::move(map));
    });
}

void HomePageState::_updateSetting(const std::function<void()> &change)
{
    change();
    emit settingsChanged();
    _scheduleSave();
}

void HomePageState::_applySettings(const std::function<void()> &change)
{
    _updateSetting(change);
    if (m_trainer->running())
        m_trainer->scheduleVoiceRestart();
    else
        m_transport->scheduleRestart();
}

SettingsAccess HomePageState::_settingsAccess()
{
    SettingsAccess access;
    access.read = [this]() -> const MainSettings & {
        return m_settings;
    };
    access.update = [this](const SettingsAccess::Change &change) {
        // Capturing `change` by reference holds because _updateSetting runs it before returning.
        _updateSetting([this, &change] { change(m_settings); });
    };
    access.apply = [this](const SettingsAccess::Change &change) {
        _applySettings([this, &change] { change(m_settings); });
    };
    access.flushSave = [this] {
        flushSave();
    };
    access.sounding = [this] {
        return m_transport->lit();
    };
    return access;
}

void HomePageState::_scheduleSave()
{
    _saveTimer->start(saveDelayMs);
}

bool HomePageState::savePending() const
{
    return _saveTimer->isActive();
}

void HomePageState::flushSave()
{
    if (!_saveTimer->isActive())
        return;
    // Cancelled first, or the timer would write the same settings a second time.
    _saveTimer->cancel();
    saveNow();
}

void HomePageState::saveNow(bool waitForLog)
{
    PreferenceStore &prefs = m_services.preferences();
    writeMainSettings(prefs, m_settings);
    prefs.sync();
    // Without a practice clock there is no snapshot to write, so only the preferences are saved.
    const auto &clock = m_tracker->clock();
    if (!clock)
        return;
    if (waitForLog)
        m_services.practiceLog->saveAndWait(clock->snapshot());
    else
        m_services.practiceLog->save(clock->snapshot());
}

} // namespace taktora
