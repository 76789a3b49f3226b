// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/sound_devices_view.h"

#include "shell/localizer.h"

#include <algorithm>

namespace taktora {

SoundDevicesView::SoundDevicesView(SettingsAccess settings, Lister lister,
                                   std::shared_ptr<MetronomePlayer> player, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_lister(std::move(lister)),
      m_player(std::move(player))
{
    m_worker.setMaxThreadCount(1);
    m_refresh.setInterval(refreshIntervalMs);
    connect(&m_refresh, &QTimer::timeout, this, &SoundDevicesView::refresh);
    if (auto *l10n = Localizer::instance())
        connect(l10n, &Localizer::changed, this, &SoundDevicesView::changed);
}

SoundDevicesView::~SoundDevicesView()
{
    m_worker.waitForDone();
}

void SoundDevicesView::setWatching(bool watching)
{
    if (watching == m_refresh.isActive())
        return;
    if (watching) {
        m_refresh.start();
        refresh();
    } else {
        m_refresh.stop();
    }
    emit watchingChanged();
}

void SoundDevicesView::refresh()
{
    // One question at a time: a server that is slow to answer is not asked twice over.
    if (m_busy)
        return;
    m_busy = true;
    const int request = ++m_request;
    m_worker.start([this, request] {
        SoundDeviceList devices = m_lister ? m_lister() : SoundDeviceList{};
        // The destructor waits for this worker; a call still queued when it goes is dropped.
        QMetaObject::invokeMethod(
            this,
            [this, request, devices = std::move(devices)]() mutable {
                m_busy = false;
                if (request != m_request)
                    return;
                const bool same = m_devices && m_devices->outputs == devices.outputs &&
                                  m_devices->inputs == devices.inputs;
                m_devices = std::move(devices);
                if (!same)
                    emit changed();
            },
            Qt::QueuedConnection);
    });
}

QStringList SoundDevicesView::names(const std::vector<std::string> &known,
                                    const QString &chosen) const
{
    const auto *l10n = Localizer::instance();
    QStringList list{l10n ? l10n->catalog().systemDefaultDevice()
                          : QStringLiteral("System default")};
    for (const auto &name : known)
        list << QString::fromStdString(name);
    // A chosen device that is not there now stays in the list (and chosen), marked.
    if (!chosen.isEmpty() && indexOf(known, chosen) < 0)
        list << chosen + QLatin1Char(' ') +
                    (l10n ? l10n->catalog().deviceNotConnected()
                          : QStringLiteral("(not connected)"));
    return list;
}

int SoundDevicesView::indexOf(const std::vector<std::string> &known, const QString &chosen)
{
    const std::string name = chosen.toStdString();
    const auto found = std::find(known.begin(), known.end(), name);
    return found == known.end() ? -1 : static_cast<int>(found - known.begin());
}

QStringList SoundDevicesView::outputNames() const
{
    return names(m_devices ? m_devices->outputs : std::vector<std::string>{},
                 m_settings.read().outputDevice);
}

QStringList SoundDevicesView::inputNames() const
{
    return names(m_devices ? m_devices->inputs : std::vector<std::string>{},
                 m_settings.read().inputDevice);
}

int SoundDevicesView::listIndex(const std::vector<std::string> &known, const QString &chosen)
{
    // The default is first; a chosen device that is not there is last, marked.
    if (chosen.isEmpty())
        return 0;
    const int at = indexOf(known, chosen);
    return at < 0 ? static_cast<int>(known.size()) + 1 : at + 1;
}

int SoundDevicesView::outputIndex() const
{
    return listIndex(m_devices ? m_devices->outputs : std::vector<std::string>{},
                     m_settings.read().outputDevice);
}

int SoundDevicesView::inputIndex() const
{
    return listIndex(m_devices ? m_devices->inputs : std::vector<std::string>{},
                     m_settings.read().inputDevice);
}

QString SoundDevicesView::notice() const
{
    const QString &chosen = m_settings.read().outputDevice;
    // Said from what the player opened: a listed device may still refuse to open.
    if (chosen.isEmpty() || !m_player || !m_player->output().chosenMissing)
        return {};
    const auto *l10n = Localizer::instance();
    return l10n ? l10n->catalog().playingOnDefaultDevice(chosen) : QString();
}

QString SoundDevicesView::latency() const
{
    const int ms = m_player ? m_player->output().latencyMs : -1;
    const auto *l10n = Localizer::instance();
    if (ms < 0 || !l10n)
        return {};
    return l10n->catalog().outputLatency(ms);
}

void SoundDevicesView::choose(QString MainSettings::*field, const std::vector<std::string> &known,
                              int index)
{
    // The marked entry of a missing device keeps the choice as it is.
    if (index < 0 || index > static_cast<int>(known.size()))
        return;
    const QString name = index == 0 ? QString() : QString::fromStdString(known[index - 1]);
    if (m_settings.read().*field == name)
        return;
    m_settings.update([field, name](MainSettings &s) { s.*field = name; });
    // Stored at once: the next listening start reads it; the output moves now.
    m_settings.flushSave();
    if (field == &MainSettings::outputDevice && m_player) {
        m_toldOutput = name;
        m_player->setOutputDevice(name);
    }
    emit changed();
}

void SoundDevicesView::chooseOutput(int index)
{
    choose(&MainSettings::outputDevice, m_devices ? m_devices->outputs : std::vector<std::string>{},
           index);
}

void SoundDevicesView::chooseInput(int index)
{
    choose(&MainSettings::inputDevice, m_devices ? m_devices->inputs : std::vector<std::string>{},
           index);
}

void SoundDevicesView::settingsChanged()
{
    // Every change of a setting comes here; the player hears only of another output.
    const QString &output = m_settings.read().outputDevice;
    if (m_player && m_toldOutput != output) {
        m_toldOutput = output;
        m_player->setOutputDevice(output);
    }
    emit changed();
}

void SoundDevicesView::outputChanged()
{
    emit changed();
}

} // namespace taktora
