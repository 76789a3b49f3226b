// SPDX-License-Identifier: GPL-3.0-or-later
// The reset to defaults and the engine handed to the tuner.
#include "home/home_page_state.h"
#include "platform/device_id.h"
#include "platform/platform_services.h"
#include "platform/preference_store.h"
#include "shell/locale_controller.h"

namespace taktora {

QObject *HomePageState::audioEngine() const
{
    return m_services.player ? m_services.player->engineObject() : nullptr;
}

void HomePageState::resetToDefaults()
{
    if (m_trainer->running())
        return;
    // The computer's id names the files it wrote: a new one would leave its old files, and any
    // conflict copies of them, to a computer that no longer exists.
    PreferenceStore &preferences = m_services.preferences();
    const QString device = deviceId(preferences);
    preferences.clear();
    preferences.setString(QStringLiteral("deviceId"), device);
    _applySettings([this] { m_settings = MainSettings::defaults(); });
    // What is shown is what is stored: the store no longer holds any preset.
    m_presets->clear();
    m_services.player->setMasterVolume(heardVolume(m_settings));
    if (WindowController *window = m_services.window())
        window->setAlwaysOnTop(false);
    LocaleController::instance()->saveLocaleOverride(std::nullopt);
}

} // namespace taktora
