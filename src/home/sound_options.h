// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "home/home_services.h"
#include "home/settings_access.h"
#include "home/sound_file_library.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace taktora {

// The click voices and the sound options: volumes, click sounds (synthesized, or sound files
// the player chose), the flash and count-in switches and the light offset. Values live in the
// screen's main settings.
class SoundOptions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HomePageState")

    Q_PROPERTY(double masterVolume READ masterVolume NOTIFY changed)
    Q_PROPERTY(double volAccent READ volAccent NOTIFY changed)
    Q_PROPERTY(double volNormal READ volNormal NOTIFY changed)
    Q_PROPERTY(double volSub READ volSub NOTIFY changed)
    Q_PROPERTY(double volPoly READ volPoly NOTIFY changed)
    Q_PROPERTY(QString masterVolumeText READ masterVolumeText NOTIFY volumeTextsChanged)
    Q_PROPERTY(QString volAccentText READ volAccentText NOTIFY volumeTextsChanged)
    Q_PROPERTY(QString volNormalText READ volNormalText NOTIFY volumeTextsChanged)
    Q_PROPERTY(QString volSubText READ volSubText NOTIFY volumeTextsChanged)
    Q_PROPERTY(QString volPolyText READ volPolyText NOTIFY volumeTextsChanged)
    Q_PROPERTY(int soundAccent READ soundAccentIndex NOTIFY changed)
    Q_PROPERTY(int soundNormal READ soundNormalIndex NOTIFY changed)
    Q_PROPERTY(int soundSub READ soundSubIndex NOTIFY changed)
    Q_PROPERTY(int soundPoly READ soundPolyIndex NOTIFY changed)
    Q_PROPERTY(QStringList timbreItems READ timbreItems NOTIFY textsChanged)
    // Per voice: the timbres, the voice's sound file by name when it has one, and last the
    // item that asks for a file.
    Q_PROPERTY(QStringList accentChoices READ accentChoices NOTIFY choicesChanged)
    Q_PROPERTY(QStringList normalChoices READ normalChoices NOTIFY choicesChanged)
    Q_PROPERTY(QStringList subChoices READ subChoices NOTIFY choicesChanged)
    Q_PROPERTY(QStringList polyChoices READ polyChoices NOTIFY choicesChanged)
    // What became of the last sound file chosen or stored, when it could not be used; empty
    // otherwise.
    Q_PROPERTY(QString soundFileMessage READ soundFileMessage NOTIFY soundFileMessageChanged)
    // The name filter of the built-in file dialog: "Sound files (*.wav …)".
    Q_PROPERTY(QString soundFileFilter READ soundFileFilter NOTIFY textsChanged)
    Q_PROPERTY(QString soundFileDialogTitle READ soundFileDialogTitle NOTIFY textsChanged)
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
                 SoundFileLibrary::Hooks files, QObject *parent = nullptr);

    double masterVolume() const { return settings().masterVolume; }
    double volAccent() const { return settings().voices.accentVolume; }
    double volNormal() const { return settings().voices.normalVolume; }
    double volSub() const { return settings().voices.subVolume; }
    double volPoly() const { return settings().voices.polyVolume; }
    // "Muted" at or below 0.001, else the rounded percentage.
    static QString volumeText(double value);
    QString masterVolumeText() const { return volumeText(masterVolume()); }
    QString volAccentText() const { return volumeText(volAccent()); }
    QString volNormalText() const { return volumeText(volNormal()); }
    QString volSubText() const { return volumeText(volSub()); }
    QString volPolyText() const { return volumeText(volPoly()); }
    ClickTimbre soundAccent() const { return settings().voices.accentTimbre; }
    ClickTimbre soundNormal() const { return settings().voices.normalTimbre; }
    ClickTimbre soundSub() const { return settings().voices.subTimbre; }
    int soundAccentIndex() const { return soundIndex(SoundVoice::accent); }
    int soundNormalIndex() const { return soundIndex(SoundVoice::normal); }
    int soundSubIndex() const { return soundIndex(SoundVoice::sub); }
    int soundPolyIndex() const { return soundIndex(SoundVoice::poly); }
    // The voice's sound file by its copy's name; empty when it plays its timbre.
    QString soundFile(SoundVoice voice) const
    {
        return settings().soundFiles[static_cast<std::size_t>(voice)];
    }
    // The file's click as the voice plays it; none until read, or without a file.
    std::shared_ptr<const SoundSample> soundFileSample(SoundVoice voice) const
    {
        return settings().voices.*sampleOf(voice);
    }
    // The voice's item in its choices: its timbre's, or the one after the timbres for a file.
    int soundIndex(SoundVoice voice) const;
    QStringList timbreItems() const;
    QStringList choices(SoundVoice voice) const;
    QStringList accentChoices() const { return choices(SoundVoice::accent); }
    QStringList normalChoices() const { return choices(SoundVoice::normal); }
    QStringList subChoices() const { return choices(SoundVoice::sub); }
    QStringList polyChoices() const { return choices(SoundVoice::poly); }
    QString soundFileMessage() const { return m_soundFileMessage; }
    QString soundFileFilter() const;
    QString soundFileDialogTitle() const;
    SoundFileLibrary &soundFiles() { return *m_files; }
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
    // voice: 0 downbeat, 1 weak beats, 2 subdivision, 3 polyrhythm.
    Q_INVOKABLE void setCategoryVolume(int voice, double value);
    // voice: 0 downbeat, 1 weak beats, 2 subdivision, 3 polyrhythm; `item` of its choices: a
    // timbre, the voice's file (heard again), or the last, which asks for a file.
    Q_INVOKABLE void setTimbre(int voice, int item);
    // Asks for a sound file in the desktop's dialog; without one, builtInSoundFileDialogRequested.
    Q_INVOKABLE void chooseSoundFile(int voice);
    // Reads `file`, copies it into the sounds folder and gives it to the voice; a file that is
    // no sound leaves the voice as it was and says why in soundFileMessage.
    Q_INVOKABLE void useSoundFile(int voice, const QUrl &file);
    Q_INVOKABLE void dismissSoundFileMessage();
    // Reads the sound files the settings name and not yet read; one that is gone gives its
    // voice back its default sound and says so.
    void syncSoundFiles();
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
    void choicesChanged();
    void soundFileMessageChanged();
    void builtInSoundFileDialogRequested(int voice);

private:
    const MainSettings &settings() const { return m_settings.read(); }
    void _setSoundFileMessage(const QString &message);
    void _preview(const WavImage &image);

    SettingsAccess m_settings;
    std::shared_ptr<MetronomePlayer> m_player;
    SoundFileLibrary *m_files;
    QString m_soundFileMessage;
    bool m_choosingFile = false;
};

} // namespace taktora
