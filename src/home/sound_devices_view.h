// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/sound_devices.h"
#include "home/home_services.h"
#include "home/settings_access.h"

#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace taktora {

// The options drawer's sound devices: the outputs and inputs the audio library can open, each
// list headed by "System default", and the ones chosen (stored by name). The library is asked on
// a worker, since a sound server may take a while to answer; the lists refresh when the drawer
// opens and every few seconds while it is open, so a device plugged in shows up.
class SoundDevicesView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HomePageState")

    Q_PROPERTY(QStringList outputNames READ outputNames NOTIFY changed)
    Q_PROPERTY(QStringList inputNames READ inputNames NOTIFY changed)
    Q_PROPERTY(int outputIndex READ outputIndex NOTIFY changed)
    Q_PROPERTY(int inputIndex READ inputIndex NOTIFY changed)
    // One line while the chosen output is missing and the default plays; empty otherwise.
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    // "Output latency: 42 ms", the latency in use; empty until a device has told it.
    Q_PROPERTY(QString latency READ latency NOTIFY changed)
    // True while the drawer shows the lists.
    Q_PROPERTY(bool watching READ watching WRITE setWatching NOTIFY watchingChanged)

public:
    using Lister = std::function<SoundDeviceList()>;
    static constexpr int refreshIntervalMs = 3000;

    // The player is told the chosen output and tells where it plays.
    SoundDevicesView(SettingsAccess settings, Lister lister,
                     std::shared_ptr<MetronomePlayer> player, QObject *parent = nullptr);
    ~SoundDevicesView() override;

    QStringList outputNames() const;
    QStringList inputNames() const;
    int outputIndex() const;
    int inputIndex() const;
    QString notice() const;
    QString latency() const;
    bool watching() const { return m_refresh.isActive(); }
    void setWatching(bool watching);

    // Asks the library again; the lists change when it answers.
    Q_INVOKABLE void refresh();
    // Index 0 is the system default.
    Q_INVOKABLE void chooseOutput(int index);
    Q_INVOKABLE void chooseInput(int index);

    // The settings changed (loaded, reset): the chosen names may have.
    void settingsChanged();
    // The player's output changed (another device, another latency).
    void outputChanged();
    // Whether the lists were read at least once (tests wait on it).
    bool listed() const { return m_devices.has_value(); }

signals:
    void changed();
    void watchingChanged();

private:
    QStringList names(const std::vector<std::string> &known, const QString &chosen) const;
    static int indexOf(const std::vector<std::string> &known, const QString &chosen);
    static int listIndex(const std::vector<std::string> &known, const QString &chosen);
    void choose(QString MainSettings::*field, const std::vector<std::string> &known, int index);

    SettingsAccess m_settings;
    Lister m_lister;
    std::shared_ptr<MetronomePlayer> m_player;
    std::optional<QString> m_toldOutput; // the output the player was last told
    std::optional<SoundDeviceList> m_devices;
    QThreadPool m_worker;
    QTimer m_refresh;
    int m_request = 0;
    bool m_busy = false;
};

} // namespace taktora
