// SPDX-License-Identifier: GPL-3.0-or-later
// The reset to defaults and the engine handed to the tuner.
#include "home/home_page_state.h"
#include "platform/platform_services.h"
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
    m_services.preferences().clear();
    _applySettings([this] { m_settings = MainSettings::defaults(); });
    // What is shown is what is stored: the store no longer holds any preset.
    m_presets->clear();
    m_services.player->setMasterVolume(heardVolume(m_settings));
    if (WindowController *window = m_services.window())
        window->setAlwaysOnTop(false);
    LocaleController::instance()->saveLocaleOverride(std::nullopt);
}

} // namespace taktora
