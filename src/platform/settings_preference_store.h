// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/preference_store.h"

#include <QSettings>

namespace taktora {

// QSettings with organization and application "Taktora" (an INI file under XDG_CONFIG_HOME).
class SettingsPreferenceStore : public PreferenceStore
{
public:
    SettingsPreferenceStore();
    bool contains(const QString &key) const override { return m_settings.contains(key); }
    // QSettings also removes the keys below this one: removing "a" takes "a/b" with it.
    void remove(const QString &key) override { m_settings.remove(key); }
    void clear() override { m_settings.clear(); }
    void sync() override { m_settings.sync(); }

protected:
    // A missing key gives an invalid QVariant, which the getters turn into nothing.
    QVariant read(const QString &key) const override { return m_settings.value(key); }
    void write(const QString &key, const QVariant &value) override
    {
        // QSettings may hold the change in memory for a while; sync() writes it out at once.
        m_settings.setValue(key, value);
    }

private:
    QSettings m_settings;
};

} // namespace taktora
