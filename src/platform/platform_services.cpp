// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_services.h"

#include <QDir>

namespace taktora {

// Holds the process's one set of services and fills gaps on demand: a getter here that finds
// nothing registered creates a fallback, keeps it and returns the same one from then on. Setting a
// service or calling reset() destroys the old object, so references taken earlier must not be used
// afterwards.
PlatformServices &PlatformServices::instance()
{
    static PlatformServices services;
    return services;
}

PreferenceStore &PlatformServices::preferences()
{
    if (!m_preferences)
        m_preferences = std::make_unique<MemoryPreferenceStore>();
    return *m_preferences;
}

AppDataDirectory &PlatformServices::appData()
{
    if (!m_appData)
        m_appData = std::make_unique<StandardAppDataDirectory>();
    return *m_appData;
}

SleepInhibitor &PlatformServices::sleepInhibitor()
{
    if (!m_inhibitor)
        m_inhibitor = std::make_unique<NullSleepInhibitor>();
    return *m_inhibitor;
}

SaveFileChooser &PlatformServices::fileChooser()
{
    if (!m_fileChooser)
        m_fileChooser = std::make_unique<NoSaveFileChooser>();
    return *m_fileChooser;
}

void PlatformServices::reset()
{
    m_fileChooser.reset();
    m_window.reset();
    m_screens.reset();
    m_inhibitor.reset();
    m_appData.reset();
    m_preferences.reset();
}

} // namespace taktora
