// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "home/home_services.h"
#include "home/settings_access.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace taktora {

// The click voices and the sound options: volumes, click sounds, the flash and count-in
// switches and the light offset. Values live in the screen's main settings.
class SoundOptions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HomePageState")

    Q_PROPERTY(double masterVolume READ masterVolume NOTIFY changed)
    Q_PROPERTY(double volAccent READ volAccent NOTIFY changed)
    Q_PROPERTY(double volNormal READ volNormal NOTIFY changed)
    Q_PROPERTY(double volSub READ volSub NOTIFY changed)
    Q_PROPERTY(QString masterVolumeText READ masterVolumeText NOTIFY volumeTextsChanged)
    Q_PROPERTY(QString volAccentText READ volAccentText NOTIFY volumeTextsChanged)
    Q_PROPERTY(QString volNormalText READ volNormalText NOTIFY volumeTextsChanged)
    Q_PROPERTY(QString volSubText READ volSubText NOTIFY volumeTextsChanged)
    Q_PROPERTY(int soundAccent READ soundAccentIndex NOTIFY changed)
    Q_PROPERTY(int soundNormal READ soundNormalIndex NOTIFY changed)
    Q_PROPERTY(int soundSub READ soundSubIndex NOTIFY changed)
    Q_PROPERTY(QStringList timbreItems READ timbreItems NOTIFY textsChanged)
    Q_PROPERTY(bool flashEnabled READ flashEnabled NOTIFY changed)
    // Time kept without sound: the player is silent, the lights and the flash show every beat.
    Q_PROPERTY(bool lightsOnly READ lightsOnly NOTIFY changed)
    Q_PROPERTY(bool flashAccentOnly READ flashAccentOnly NOTIFY changed)
    Q_PROPERTY(bool countInEnabled READ countInEnabled NOTIFY changed)
    // How much later than heard the beat lights show (earlier when negative), in ms.
    Q_PROPERTY(int lightOffsetMs READ lightOffsetMs NOTIFY changed)
    Q_PROPERTY(QString lightOffsetText READ lightOffsetText NOTIFY changed)
    Q_PROPERTY(int lightOffsetMax READ lightOffsetMax CONSTANT)
    Q_PROPERTY(int lightOffsetStep READ lightOffsetStep CONSTANT)

public:
    SoundOptions(SettingsAccess settings, std::shared_ptr<MetronomePlayer> player,
                 QObject *parent = nullptr);

    double masterVolume() const { return settings().masterVolume; }
    double volAccent() const { return settings().voices.accentVolume; }
    double volNormal() const { return settings().voices.normalVolume; }
    double volSub() const { return settings().voices.subVolume; }
    // "Muted" at or below 0.001, else the rounded percentage.
    static QString volumeText(double value);
    QString masterVolumeText() const { return volumeText(masterVolume()); }
    QString volAccentText() const { return volumeText(volAccent()); }
    QString volNormalText() const { return volumeText(volNormal()); }
    QString volSubText() const { return volumeText(volSub()); }
    ClickTimbre soundAccent() const { return settings().voices.accentTimbre; }
    ClickTimbre soundNormal() const { return settings().voices.normalTimbre; }
    ClickTimbre soundSub() const { return settings().voices.subTimbre; }
    int soundAccentIndex() const { return static_cast<int>(soundAccent()); }
    int soundNormalIndex() const { return static_cast<int>(soundNormal()); }
    int soundSubIndex() const { return static_cast<int>(soundSub()); }
    QStringList timbreItems() const;
    bool flashEnabled() const { return settings().flashEnabled; }
    bool flashAccentOnly() const { return settings().flashAccentOnly; }
    bool lightsOnly() const { return settings().lightsOnly; }
    bool countInEnabled() const { return settings().countInEnabled; }
    int lightOffsetMs() const { return settings().lightOffsetMs; }
    QString lightOffsetText() const { return lightOffsetTextFor(lightOffsetMs()); }
    int lightOffsetMax() const { return maxLightOffsetMs; }
    int lightOffsetStep() const { return lightOffsetStepMs; }
    // "+40 ms", "0 ms", "−120 ms".
    static QString lightOffsetTextFor(int ms);

    Q_INVOKABLE void setMasterVolume(double value);
    // voice: 0 downbeat, 1 weak beats, 2 subdivision.
    Q_INVOKABLE void setCategoryVolume(int voice, double value);
    Q_INVOKABLE void setTimbre(int voice, int timbre);
    Q_INVOKABLE void setFlashEnabled(bool on);
    Q_INVOKABLE void setFlashAccentOnly(bool on);
    Q_INVOKABLE void setLightsOnly(bool on);
    Q_INVOKABLE void setCountInEnabled(bool on);
    // Clamped to ±maxLightOffsetMs. Only the lights move: nothing reaches the player.
    Q_INVOKABLE void setLightOffset(int ms);
    // `steps` of lightOffsetStepMs, from the step grid nearest in that direction.
    Q_INVOKABLE void stepLightOffset(int steps);
    // A slider was released: a pending save is written at once.
    Q_INVOKABLE void flushSave();

signals:
    void changed();
    void volumeTextsChanged();
    void textsChanged();

private:
    const MainSettings &settings() const { return m_settings.read(); }

    SettingsAccess m_settings;
    std::shared_ptr<MetronomePlayer> m_player;
};

} // namespace taktora
