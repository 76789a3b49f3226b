// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings_preference_store.h"

#include <stdexcept>

namespace taktora {

// Opens the user's settings and throws if they report an error, so the code creating the store
// must be ready to catch.
SettingsPreferenceStore::SettingsPreferenceStore()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Taktora"),
                 QStringLiteral("Taktora"))
{
    if (m_settings.status() != QSettings::NoError)
        throw std::runtime_error("preference file is not accessible");
}

} // namespace taktora
