// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/locale_controller.h"

#include "platform/platform_services.h"

namespace taktora {

LocaleController *LocaleController::instance()
{
    static LocaleController *controller = new LocaleController;
    return controller;
}

void LocaleController::setLocaleOverride(const std::optional<AppLocale> &locale)
{
    // An equal value emits nothing, so listeners such as Localizer do not refresh for it.
    if (m_override == locale)
        return;
    m_override = locale;
    emit localeOverrideChanged();
}

void LocaleController::loadLocaleOverride()
{
    const std::optional<QString> tag = PlatformServices::instance().preferences().getString(
        QString::fromUtf16(kLocaleOverrideKey));
    if (tag && !tag->isEmpty())
        setLocaleOverride(_parseTag(*tag));
}

void LocaleController::saveLocaleOverride(const std::optional<AppLocale> &locale)
{
    // Comes first so the interface switches before the store is written. Even when the value is
    // unchanged and no signal goes out, the tag is still stored.
    setLocaleOverride(locale);
    PreferenceStore &store = PlatformServices::instance().preferences();
    const QString key = QString::fromUtf16(kLocaleOverrideKey);
    if (locale)
        store.setString(key, locale->languageTag());
    else
        store.remove(key);
    store.sync();
}

AppLocale _parseTag(const QString &tag)
{
    // split() returns at least one part, even for an empty tag, so front() is valid. "zh-Hant-TW"
    // gives script "Hant" and no region, "pt-BR" gives region "BR".
    const QStringList parts = tag.split(u'-');
    AppLocale locale;
    locale.language = parts.front();
    if (parts.size() >= 2) {
        if (parts[1].size() == 4)
            locale.script = parts[1];
        else
            locale.region = parts[1];
    }
    return locale;
}

} // namespace taktora
