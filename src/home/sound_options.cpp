// SPDX-License-Identifier: GPL-3.0-or-later
// Volume and click sounds, the drawer's switches and the light offset.
#include "home/sound_options.h"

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

SoundOptions::SoundOptions(SettingsAccess settings, std::shared_ptr<MetronomePlayer> player,
                           QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_player(std::move(player))
{
    // Menu texts and the "Muted" label follow the interface language.
    connect(Localizer::instance(), &Localizer::changed, this, &SoundOptions::textsChanged);
    connect(this, &SoundOptions::changed, this, &SoundOptions::volumeTextsChanged);
    connect(this, &SoundOptions::textsChanged, this, &SoundOptions::volumeTextsChanged);
}

QString SoundOptions::volumeText(double value)
{
    if (value <= 0.001)
        return Localizer::instance()->catalog().mutedLabel();
    return QString::number(std::lround(value * 100.0)) + QLatin1Char('%');
}

QStringList SoundOptions::timbreItems() const
{
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    QStringList items;
    for (ClickTimbre timbre : allClickTimbres)
        items << timbreLabel(l10n, timbre);
    return items;
}

void SoundOptions::setMasterVolume(double value)
{
    const double v = unit(value);
    if (v == masterVolume())
        return;
    m_settings.update([v](MainSettings &s) { s.masterVolume = v; });
    m_player->setMasterVolume(heardVolume(settings()));
}

void SoundOptions::setLightsOnly(bool on)
{
    if (on == lightsOnly())
        return;
    m_settings.update([on](MainSettings &s) { s.lightsOnly = on; });
    m_player->setMasterVolume(heardVolume(settings()));
}

void SoundOptions::setCategoryVolume(int voice, double value)
{
    double ClickVoices::*target = voice == 0   ? &ClickVoices::accentVolume
                                  : voice == 1 ? &ClickVoices::normalVolume
                                  : voice == 2 ? &ClickVoices::subVolume
                                               : nullptr;
    const double v = unit(value);
    if (!target || settings().voices.*target == v)
        return;
    m_settings.apply([target, v](MainSettings &s) { s.voices.*target = v; });
}

void SoundOptions::setTimbre(int voice, int timbre)
{
    ClickTimbre ClickVoices::*target = voice == 0   ? &ClickVoices::accentTimbre
                                       : voice == 1 ? &ClickVoices::normalTimbre
                                       : voice == 2 ? &ClickVoices::subTimbre
                                                    : nullptr;
    if (!target || timbre < 0 || timbre >= static_cast<int>(allClickTimbres.size()))
        return;
    const ClickTimbre chosen = allClickTimbres[static_cast<std::size_t>(timbre)];
    m_settings.apply([target, chosen](MainSettings &s) { s.voices.*target = chosen; });
    // While sound plays the choice is heard through the restarted audio instead.
    if (!m_settings.sounding())
        m_player->play(SoundRequest::once(ClickSynth::buildPreviewWav(chosen)));
}

void SoundOptions::setFlashEnabled(bool on)
{
    if (on != flashEnabled())
        m_settings.update([on](MainSettings &s) { s.flashEnabled = on; });
}

void SoundOptions::setFlashAccentOnly(bool on)
{
    // Inert while the flash is off; the value is kept.
    if (flashEnabled() && on != flashAccentOnly())
        m_settings.update([on](MainSettings &s) { s.flashAccentOnly = on; });
}

void SoundOptions::setCountInEnabled(bool on)
{
    if (on != countInEnabled())
        m_settings.update([on](MainSettings &s) { s.countInEnabled = on; });
}

QString SoundOptions::lightOffsetTextFor(int ms)
{
    const QString number = QString::number(std::abs(static_cast<long long>(ms)));
    if (ms > 0)
        return QLatin1Char('+') + number + QStringLiteral(" ms");
    if (ms < 0)
        return QChar(0x2212) + number + QStringLiteral(" ms");
    return number + QStringLiteral(" ms");
}

void SoundOptions::setLightOffset(int ms)
{
    const int clamped = std::clamp(ms, -maxLightOffsetMs, maxLightOffsetMs);
    // The next frame places the lights anew; the sound and the trainer's timing are untouched.
    if (clamped != lightOffsetMs())
        m_settings.update([clamped](MainSettings &s) { s.lightOffsetMs = clamped; });
}

void SoundOptions::stepLightOffset(int steps)
{
    if (steps == 0)
        return;
    // A stored value off the grid (say 37) steps to 40 or 30 first.
    const int step = lightOffsetStepMs;
    const int span = 2 * maxLightOffsetMs / step;
    const int below = static_cast<int>(std::floor(static_cast<double>(lightOffsetMs()) / step));
    const int above = static_cast<int>(std::ceil(static_cast<double>(lightOffsetMs()) / step));
    const int from = steps > 0 ? below : above;
    setLightOffset((from + std::clamp(steps, -span, span)) * step);
}

void SoundOptions::flushSave()
{
    m_settings.flushSave();
}

} // namespace taktora
