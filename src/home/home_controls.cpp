// The reset to defaults and the way to the tuner.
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
    if (_practicePlan)
        return;
    m_services.preferences().clear();
    _applySettings([this] { m_settings = MainSettings::defaults(); });
    // What is shown is what is stored: the store no longer holds any preset.
    m_presets->clear();
    m_services.player->setMasterVolume(m_settings.masterVolume);
    if (WindowController *window = m_services.window())
        window->setAlwaysOnTop(false);
    LocaleController::instance()->saveLocaleOverride(std::nullopt);
}

void HomePageState::openTuner()
{
    if (_practicePlan)
        return;
    // Requests to the engine run in order, so the tuner's sounds come after this stop.
    m_transport->stopAll();
    emit tunerRequested();
}

} // namespace taktora
