// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/l10n/app_localizations.h"

#include <QObject>
#include <optional>

namespace taktora {

// The user's pinned interface locale, or none to follow the system. Process-wide; only
// saveLocaleOverride changes it after start-up.
class LocaleController : public QObject
{
    Q_OBJECT

public:
    static LocaleController *instance();

    const std::optional<AppLocale> &localeOverride() const { return m_override; }

    // Reads the stored tag once before the first frame; an absent or empty tag changes nothing.
    void loadLocaleOverride();
    // Switches at once, then stores the tag (or removes the key for none).
    void saveLocaleOverride(const std::optional<AppLocale> &locale);

signals:
    void localeOverrideChanged();

private:
    LocaleController() = default;
    void setLocaleOverride(const std::optional<AppLocale> &locale);

    std::optional<AppLocale> m_override;
};

// Reads a stored tag: language, then a four-letter script or else a region; the rest is ignored.
AppLocale _parseTag(const QString &tag);

// The preference key holding the pinned tag.
inline constexpr char16_t kLocaleOverrideKey[] = u"localeOverride";

} // namespace taktora
