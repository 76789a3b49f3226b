// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/app_data_directory.h"

#include "platform/platform_services.h"

#include <QStandardPaths>

namespace taktora {

// Answers where application data goes: the folder Qt names for it, or the one stored in the
// preferences, where a missing or empty entry falls back to the standard folder.
QString StandardAppDataDirectory::path() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString ChosenAppDataDirectory::path() const
{
    const auto chosen = PlatformServices::instance().preferences().getString(preferenceKey);
    return chosen && !chosen->isEmpty() ? *chosen : m_standard.path();
}

} // namespace taktora
