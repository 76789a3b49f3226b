#include "app_localizations.h"

#include <QLocale>

#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace taktora {

namespace {

constexpr const char *kKeyNames[] = {
#define TAKTORA_NAME_ENTRY(name) #name,
    TAKTORA_FIXED_TEXT_KEYS(TAKTORA_NAME_ENTRY) TAKTORA_MESSAGE_KEYS(TAKTORA_NAME_ENTRY)
#undef TAKTORA_NAME_ENTRY
};
static_assert(std::size(kKeyNames) == kTextKeyCount);

// ICU's category for n under the rules of a language; rule objects are built once per language.
std::string pluralCategory(const std::string &language, int n)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<icu::PluralRules>> rules;
    const std::lock_guard lock(mutex);
    auto it = rules.find(language);
    if (it == rules.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::PluralRules> made(
            icu::PluralRules::forLocale(icu::Locale(language.c_str()), status));
        if (U_FAILURE(status))
            made.reset();
        it = rules.emplace(language, std::move(made)).first;
    }
    if (!it->second)
        return "other";
    std::string category;
    it->second->select(static_cast<int32_t>(n)).toUTF8String(category);
    return category;
}

} // namespace

const char *textKeyName(TextKey key)
{
    return kKeyNames[static_cast<int>(key)];
}

TextTable::TextTable(std::initializer_list<TextEntry> entries)
{
    for (const TextEntry &entry : entries)
        m_texts[static_cast<int>(entry.key)][static_cast<int>(entry.form)] = entry.text;
}

const char16_t *TextTable::find(TextKey key, PluralForm form) const
{
    return m_texts[static_cast<int>(key)][static_cast<int>(form)];
}

QString AppLocale::languageTag() const
{
    QString tag = language;
    if (!script.isEmpty())
        tag += u'-' + script;
    if (!region.isEmpty())
        tag += u'-' + region;
    return tag;
}

QString AppLocale::toString() const
{
    QString name = language;
    if (!script.isEmpty())
        name += u'_' + script;
    if (!region.isEmpty())
        name += u'_' + region;
    return name;
}

QString AppLocalizations::text(TextKey key) const
{
    const char16_t *found = templateText(key, PluralForm::other);
    return found ? QString::fromUtf16(found) : QString();
}

PluralForm AppLocalizations::pluralFormFor(int n) const
{
    if (n == 1)
        return PluralForm::one;
    const QString language = canonicalLocale.section(u'_', 0, 0);
    const std::string category = pluralCategory(language.toStdString(), n);
    if (category == "one")
        return PluralForm::one;
    if (category == "two" || category == "few")
        return PluralForm::few;
    if (category == "many")
        return PluralForm::many;
    return PluralForm::other;
}

QString AppLocalizations::message(TextKey key, PluralForm form,
                                  std::initializer_list<Arg> args) const
{
    const char16_t *found = templateText(key, form);
    if (!found)
        found = templateText(key, PluralForm::other);
    if (!found)
        return {};
    // One pass over the template, so a text argument holding braces stays as it is.
    const QString templ = QString::fromUtf16(found);
    QString result;
    result.reserve(templ.size() + 16);
    qsizetype pos = 0;
    while (pos < templ.size()) {
        const qsizetype open = templ.indexOf(u'{', pos);
        const qsizetype close = open < 0 ? -1 : templ.indexOf(u'}', open + 1);
        if (close < 0) {
            result += QStringView(templ).mid(pos);
            break;
        }
        result += QStringView(templ).mid(pos, open - pos);
        const QStringView name = QStringView(templ).mid(open + 1, close - open - 1);
        const Arg *match = nullptr;
        for (const Arg &arg : args) {
            if (name == QLatin1StringView(arg.name))
                match = &arg;
        }
        if (match)
            result += match->value;
        else
            result += QStringView(templ).mid(open, close - open + 1);
        pos = close + 1;
    }
    return result;
}

QString AppLocalizations::plural(TextKey key, const char *name, int n) const
{
    return message(key, pluralFormFor(n), {{name, QString::number(n)}});
}

QString AppLocalizations::tsBeatsDescription(int beats) const
{
    return plural(TextKey::tsBeatsDescription, "beats", beats);
}

QString AppLocalizations::tsSecondaryDescription(const QString &beats) const
{
    return message(TextKey::tsSecondaryDescription, PluralForm::other, {{"beats", beats}});
}

QString AppLocalizations::subClicksDescription(int clicks) const
{
    return plural(TextKey::subClicksDescription, "clicks", clicks);
}

QString AppLocalizations::minutesValue(int minutes) const
{
    return message(TextKey::minutesValue, PluralForm::other,
                   {{"minutes", QString::number(minutes)}});
}

QString AppLocalizations::planSummary(int increment, int stages, const QString &total) const
{
    return message(TextKey::planSummary, PluralForm::other,
                   {{"increment", QString::number(increment)},
                    {"stages", QString::number(stages)},
                    {"total", total}});
}

QString AppLocalizations::practiceStageShort(int stage, int stages, const QString &remaining) const
{
    return message(TextKey::practiceStageShort, PluralForm::other,
                   {{"stage", QString::number(stage)},
                    {"stages", QString::number(stages)},
                    {"remaining", remaining}});
}

QString AppLocalizations::practiceStepIncrement(int increment) const
{
    return message(TextKey::practiceStepIncrement, PluralForm::other,
                   {{"increment", QString::number(increment)}});
}

QString AppLocalizations::tunerStringsItem(int count) const
{
    return plural(TextKey::tunerStringsItem, "count", count);
}

QString AppLocalizations::statsStreakDays(int days) const
{
    return plural(TextKey::statsStreakDays, "days", days);
}

QString AppLocalizations::congratsBody(int hours) const
{
    return plural(TextKey::congratsBody, "hours", hours);
}

QString AppLocalizations::congratsBody2(int hours) const
{
    return plural(TextKey::congratsBody2, "hours", hours);
}

QString AppLocalizations::congratsBody3(int hours) const
{
    return plural(TextKey::congratsBody3, "hours", hours);
}

QString AppLocalizations::congratsBody4(int hours) const
{
    return plural(TextKey::congratsBody4, "hours", hours);
}

QString AppLocalizations::congratsBody5(int hours) const
{
    return plural(TextKey::congratsBody5, "hours", hours);
}

QString AppLocalizations::congratsBody6(int hours) const
{
    return plural(TextKey::congratsBody6, "hours", hours);
}

const std::array<AppLocale, 12> &supportedLocales()
{
    static const std::array<AppLocale, 12> locales = {{
        {u"de"_s, {}, {}},
        {u"en"_s, {}, {}},
        {u"es"_s, {}, {}},
        {u"fr"_s, {}, {}},
        {u"id"_s, {}, {}},
        {u"it"_s, {}, {}},
        {u"ja"_s, {}, {}},
        {u"ko"_s, {}, {}},
        {u"pt"_s, {}, {}},
        {u"ru"_s, {}, {}},
        {u"zh"_s, {}, {}},
        {u"zh"_s, u"Hant"_s, {}},
    }};
    return locales;
}

QString canonicalLanguage(const QString &language)
{
    if (language == u"in")
        return u"id"_s;
    return language;
}

bool isSupported(const AppLocale &locale)
{
    const QString language = canonicalLanguage(locale.language);
    for (const AppLocale &supported : supportedLocales()) {
        if (supported.language == language)
            return true;
    }
    return false;
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const AppLocale &locale)
{
    const QString language = canonicalLanguage(locale.language);
    if (language == u"zh" && locale.script == u"Hant")
        return std::make_unique<AppLocalizationsZhHant>();
    if (language == u"de")
        return std::make_unique<AppLocalizationsDe>();
    if (language == u"en")
        return std::make_unique<AppLocalizationsEn>();
    if (language == u"es")
        return std::make_unique<AppLocalizationsEs>();
    if (language == u"fr")
        return std::make_unique<AppLocalizationsFr>();
    if (language == u"id")
        return std::make_unique<AppLocalizationsId>();
    if (language == u"it")
        return std::make_unique<AppLocalizationsIt>();
    if (language == u"ja")
        return std::make_unique<AppLocalizationsJa>();
    if (language == u"ko")
        return std::make_unique<AppLocalizationsKo>();
    if (language == u"pt")
        return std::make_unique<AppLocalizationsPt>();
    if (language == u"ru")
        return std::make_unique<AppLocalizationsRu>();
    if (language == u"zh")
        return std::make_unique<AppLocalizationsZh>();
    throw std::runtime_error(
        QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"%1\". "
                       "The catalog's generation settings list a locale it has no texts for.")
            .arg(locale.toString())
            .toStdString());
}

AppLocale localeFromSystemTag(const QString &tag)
{
    const QStringList parts = QString(tag).replace(u'_', u'-').split(u'-', Qt::SkipEmptyParts);
    AppLocale locale;
    if (parts.isEmpty())
        return locale;
    locale.language = canonicalLanguage(parts.front().toLower());
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (part.size() == 4 && locale.script.isEmpty() && locale.region.isEmpty())
            locale.script = part.left(1).toUpper() + part.mid(1).toLower();
        else if ((part.size() == 2 || part.size() == 3) && locale.region.isEmpty())
            locale.region = part.toUpper();
        else
            break; // variants and extensions say nothing about the catalog
    }
    return locale;
}

AppLocale chooseInterfaceLocale(const QStringList &preferredLanguages)
{
    const auto &supported = supportedLocales();
    for (const QString &tag : preferredLanguages) {
        AppLocale wanted = localeFromSystemTag(tag);
        if (wanted.language.isEmpty())
            continue;
        if (wanted.script.isEmpty() && !wanted.region.isEmpty()) {
            // "zh-TW" alone still means Traditional script: complete the likely script.
            const QLocale likely(wanted.language + u'_' + wanted.region);
            if (likely.language() != QLocale::C)
                wanted.script = QLocale::scriptToCode(likely.script());
        }
        if (!wanted.script.isEmpty()) {
            for (const AppLocale &candidate : supported) {
                if (candidate.language == wanted.language && candidate.script == wanted.script)
                    return candidate;
            }
        }
        for (const AppLocale &candidate : supported) {
            if (candidate.language == wanted.language)
                return candidate;
        }
    }
    return supported.front();
}

} // namespace taktora
