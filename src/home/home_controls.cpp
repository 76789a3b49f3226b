// Volume and click sounds, the drawer's switches, the reset and the way to the tuner.
#include "home_page_state.h"
#include "platform/platform_services.h"
#include "shell/locale_controller.h"
#include "shell/localizer.h"

#include <algorithm>
#include <cmath>

namespace taktora {

namespace {

double unit(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

QString timbreLabel(const AppLocalizations &l10n, ClickTimbre timbre)
{
    switch (timbre) {
    case ClickTimbre::beepHigh:
        return l10n.timbreBeepHigh();
    case ClickTimbre::beepMid:
        return l10n.timbreBeepMid();
    case ClickTimbre::beepLow:
        return l10n.timbreBeepLow();
    case ClickTimbre::wood:
        return l10n.timbreWood();
    case ClickTimbre::tick:
        return l10n.timbreTick();
    }
    return {};
}

} // namespace

void HomePageState::_initControls()
{
    connect(this, &HomePageState::settingsChanged, this, &HomePageState::volumeTextsChanged);
    connect(this, &HomePageState::textsChanged, this, &HomePageState::volumeTextsChanged);
    // The trainer slots' minute texts follow the interface language.
    connect(this, &HomePageState::textsChanged, this, &HomePageState::presetsChanged);
}

QString HomePageState::volumeText(double value)
{
    if (value <= 0.001)
        return Localizer::instance()->catalog().mutedLabel();
    return QString::number(std::lround(value * 100.0)) + QLatin1Char('%');
}

QStringList HomePageState::timbreItems() const
{
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    QStringList items;
    for (ClickTimbre timbre : allClickTimbres)
        items << timbreLabel(l10n, timbre);
    return items;
}

QObject *HomePageState::audioEngine() const
{
    return m_services.player ? m_services.player->engineObject() : nullptr;
}

void HomePageState::_setMasterVolume(double value)
{
    const double v = unit(value);
    if (v == m_settings.masterVolume)
        return;
    _updateSetting([this, v] { m_settings.masterVolume = v; });
    m_services.player->setMasterVolume(m_settings.masterVolume);
}

void HomePageState::_setCategoryVolume(int voice, double value)
{
    double *target = voice == 0   ? &m_settings.voices.accentVolume
                     : voice == 1 ? &m_settings.voices.normalVolume
                     : voice == 2 ? &m_settings.voices.subVolume
                                  : nullptr;
    const double v = unit(value);
    if (!target || *target == v)
        return;
    _updateSetting([target, v] { *target = v; });
    _scheduleVoiceRestart();
}

void HomePageState::_setTimbre(int voice, int timbre)
{
    ClickTimbre *target = voice == 0   ? &m_settings.voices.accentTimbre
                          : voice == 1 ? &m_settings.voices.normalTimbre
                          : voice == 2 ? &m_settings.voices.subTimbre
                                       : nullptr;
    if (!target || timbre < 0 || timbre >= static_cast<int>(allClickTimbres.size()))
        return;
    const ClickTimbre chosen = allClickTimbres[static_cast<std::size_t>(timbre)];
    _updateSetting([target, chosen] { *target = chosen; });
    _scheduleVoiceRestart();
    // While sound plays the choice is heard through the restarted audio instead.
    if (!_isPlaying && !_practicePlan)
        m_services.player->playOnce(ClickSynth::buildPreviewWav(chosen), {});
}

void HomePageState::_setFlashEnabled(bool on)
{
    if (on != m_settings.flashEnabled)
        _updateSetting([this, on] { m_settings.flashEnabled = on; });
}

void HomePageState::_setFlashAccentOnly(bool on)
{
    // Inert while the flash is off; the value is kept.
    if (m_settings.flashEnabled && on != m_settings.flashAccentOnly)
        _updateSetting([this, on] { m_settings.flashAccentOnly = on; });
}

void HomePageState::_setCountInEnabled(bool on)
{
    if (on != m_settings.countInEnabled)
        _updateSetting([this, on] { m_settings.countInEnabled = on; });
}

QString HomePageState::lightOffsetTextFor(int ms)
{
    const QString number = QString::number(std::abs(static_cast<long long>(ms)));
    if (ms > 0)
        return QLatin1Char('+') + number + QStringLiteral(" ms");
    if (ms < 0)
        return QChar(0x2212) + number + QStringLiteral(" ms");
    return number + QStringLiteral(" ms");
}

void HomePageState::_setLightOffset(int ms)
{
    const int clamped = std::clamp(ms, -maxLightOffsetMs, maxLightOffsetMs);
    // The next frame places the lights anew; the sound and the trainer's timing are untouched.
    if (clamped != m_settings.lightOffsetMs)
        _updateSetting([this, clamped] { m_settings.lightOffsetMs = clamped; });
}

void HomePageState::_stepLightOffset(int steps)
{
    if (steps == 0)
        return;
    // A stored value off the grid (say 37) steps to 40 or 30 first.
    const int step = lightOffsetStepMs;
    const int span = 2 * maxLightOffsetMs / step;
    const int below =
        static_cast<int>(std::floor(static_cast<double>(m_settings.lightOffsetMs) / step));
    const int above =
        static_cast<int>(std::ceil(static_cast<double>(m_settings.lightOffsetMs) / step));
    const int from = steps > 0 ? below : above;
    _setLightOffset((from + std::clamp(steps, -span, span)) * step);
}

void HomePageState::_resetToDefaults()
{
    if (_practicePlan)
        return;
    PlatformServices::instance().preferences().clear();
    _applySettings([this] { m_settings = MainSettings::defaults(); });
    // What is shown is what is stored: the store no longer holds any preset.
    for (auto &slot : _metroPresets)
        slot.reset();
    for (auto &slot : _trainerPresets)
        slot.reset();
    emit presetsChanged();
    m_services.player->setMasterVolume(m_settings.masterVolume);
    if (WindowController *window = PlatformServices::instance().windowController())
        window->setAlwaysOnTop(false);
    LocaleController::instance()->saveLocaleOverride(std::nullopt);
}

void HomePageState::_openTuner()
{
    if (_practicePlan)
        return;
    // Requests to the engine run in order, so the tuner's sounds come after this stop.
    _stopAllPlayback();
    emit tunerRequested();
}

} // namespace taktora
