// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/l10n/app_localizations.h"

#include "shell/l10n/arb_catalog.h"

#include <QLocale>
#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unicode/locid.h>
#include <unicode/plurrule.h>

using namespace Qt::Literals::StringLiterals;

namespace taktora {

namespace {

// Turns a text key and its arguments into a finished string in one language, and decides which
// language that is. An AppLocalizations object fetches its language's templates from a
// process-wide cache when it is made; from then on texts go through templateText, and messages
// also have their placeholders filled by message. Counted messages first ask ICU's plural rules
// for a form. On the choosing side, localeFromSystemTag parses one tag, chooseInterfaceLocale
// picks a supported locale from a list of tags, and lookupAppLocalizations builds the catalog for
// a locale. The two caches each have their own mutex.
constexpr const char *kKeyNames[] = {
#define TAKTORA_NAME_ENTRY(name) #name,
    TAKTORA_FIXED_TEXT_KEYS(TAKTORA_NAME_ENTRY) TAKTORA_MESSAGE_KEYS(TAKTORA_NAME_ENTRY)
#undef TAKTORA_NAME_ENTRY
};
// Names and enum values come from the same two lists in the same order, fixed texts before
// messages. This catches a difference in length, but not a difference in order, so both expansions
// must keep that sequence.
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
        // A failed lookup is stored too, as a null rule object. The language then answers "other"
        // from the cache on later calls and ICU is not asked for its rules again.
        it = rules.emplace(language, std::move(made)).first;
    }
    if (!it->second)
        return "other";
    std::string category;
    it->second->select(static_cast<int32_t>(n)).toUTF8String(category);
    return category;
}

// Each language is read once per process, on first use; variants share it.
std::shared_ptr<const CatalogTexts> sharedTexts(const QString &canonicalLocale)
{
    static std::mutex mutex;
    static std::map<QString, std::shared_ptr<const CatalogTexts>> loaded;
    const std::lock_guard lock(mutex);
    auto it = loaded.find(canonicalLocale);
    // The lock stays held while the file loads, so a second thread asking for the same language
    // waits and then gets the same object. The map lives as long as the process, which keeps
    // loaded templates alive after the last catalog using them is gone.
    if (it == loaded.end())
        it = loaded.emplace(canonicalLocale, loadCatalogTexts(canonicalLocale)).first;
    return it->second;
}

} // namespace

const char *textKeyName(TextKey key)
{
    // The enum value is the array index, with no range check: the key must be a real enumerator.
    return kKeyNames[static_cast<int>(key)];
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

// The parameter hides the member of the same name and has been moved from by the time the texts
// are fetched, so the lookup must read the member through this->. It also relies on
// canonicalLocale being declared before m_texts.
AppLocalizations::AppLocalizations(QString canonicalLocale)
    : canonicalLocale(std::move(canonicalLocale)), m_texts(sharedTexts(this->canonicalLocale))
{
}

AppLocalizations::~AppLocalizations() = default;

const char16_t *AppLocalizations::templateText(TextKey key, PluralForm form) const
{
    if (!m_texts)
        return nullptr;
    const QString &text = m_texts->messages[static_cast<int>(key)][static_cast<int>(form)];
    // An empty template counts as a missing form, which lets message fall back to another one. The
    // returned pointer refers to the shared texts and is not the caller's to free.
    return text.isEmpty() ? nullptr : reinterpret_cast<const char16_t *>(text.utf16());
}

QString AppLocalizations::text(TextKey key) const
{
    const char16_t *found = templateText(key, PluralForm::other);
    return found ? QString::fromUtf16(found) : QString();
}

// One is answered before ICU is asked, so n = 1 gives `one` even in Japanese, where ICU's category
// for it is "other"; message falls back if that form is missing. In Russian 21 gives `one`, 3
// gives `few` and 5 gives `many`. The category "two" shares `few`, and "zero" ends up as `other`.
PluralForm AppLocalizations::pluralFormFor(int n) const
{
    if (n == 1)
        return PluralForm::one;
    // The rules are looked up by language alone: "zh_Hant" becomes "zh", so both Chinese catalogs
    // share one cached rule object.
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
    // For a template such as "{beats} beats" with beats = 3, open is 0 and close is 6, so "3" is
    // appended and pos becomes 7. No further brace is found, the rest is copied, and the result is
    // "3 beats".
    while (pos < templ.size()) {
        const qsizetype open = templ.indexOf(u'{', pos);
        const qsizetype close = open < 0 ? -1 : templ.indexOf(u'}', open + 1);
        // With no opening brace left, or one that is never closed, the remainder is copied
        // unchanged and the loop ends.
        if (close < 0) {
            result += QStringView(templ).mid(pos);
            break;
        }
        result += QStringView(templ).mid(pos, open - pos);
        const QStringView name = QStringView(templ).mid(open + 1, close - open - 1);
        const Arg *match = nullptr;
        for (const Arg &arg : args) {
            // The search goes on after a hit, so the last argument wins if two carry the same
            // name.
            if (name == QLatin1StringView(arg.name))
                match = &arg;
        }
        // A placeholder without an argument is kept with its braces, which makes a misspelt name
        // visible on screen instead of leaving a gap.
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

QString AppLocalizations::a11yTempoDial(int bpm) const
{
    return message(TextKey::a11yTempoDial, PluralForm::other, {{"bpm", QString::number(bpm)}});
}

QString AppLocalizations::playingOnDefaultDevice(const QString &device) const
{
    return message(TextKey::playingOnDefaultDevice, PluralForm::other, {{"device", device}});
}

QString AppLocalizations::outputLatency(int ms) const
{
    return message(TextKey::outputLatency, PluralForm::other, {{"ms", QString::number(ms)}});
}

QString AppLocalizations::polyrhythmAgainst(int clicks, int beats) const
{
    return message(TextKey::polyrhythmAgainst, PluralForm::other,
                   {{"clicks", QString::number(clicks)}, {"beats", QString::number(beats)}});
}

QString AppLocalizations::soundFileNotAudio(const QString &file) const
{
    return message(TextKey::soundFileNotAudio, PluralForm::other, {{"file", file}});
}

QString AppLocalizations::soundFileEmpty(const QString &file) const
{
    return message(TextKey::soundFileEmpty, PluralForm::other, {{"file", file}});
}

QString AppLocalizations::soundFileUnreadable(const QString &file) const
{
    return message(TextKey::soundFileUnreadable, PluralForm::other, {{"file", file}});
}

QString AppLocalizations::soundFileCannotCopy(const QString &file) const
{
    return message(TextKey::soundFileCannotCopy, PluralForm::other, {{"file", file}});
}

QString AppLocalizations::soundFileGone(const QString &file) const
{
    return message(TextKey::soundFileGone, PluralForm::other, {{"file", file}});
}

QString AppLocalizations::coachDaysAgo(int days) const
{
    return plural(TextKey::coachDaysAgo, "days", days);
}

QString AppLocalizations::coachCalibratedSpeakersWhen(const QString &when) const
{
    return message(TextKey::coachCalibratedSpeakersWhen, PluralForm::other, {{"when", when}});
}

QString AppLocalizations::coachCalibratedHeadphonesWhen(const QString &when) const
{
    return message(TextKey::coachCalibratedHeadphonesWhen, PluralForm::other, {{"when", when}});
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

const std::array<LanguageChoice, kSupportedLocaleCount> &languageMenu()
{
    static const std::array<LanguageChoice, kSupportedLocaleCount> menu = {{
#define TAKTORA_LOCALE_ENTRY(language, script, name)                                               \
    {{QStringLiteral(language), QStringLiteral(script), {}}, QStringLiteral(name)},
        TAKTORA_LOCALES(TAKTORA_LOCALE_ENTRY)
#undef TAKTORA_LOCALE_ENTRY
    }};
    return menu;
}

const std::array<AppLocale, kSupportedLocaleCount> &supportedLocales()
{
    static const std::array<AppLocale, kSupportedLocaleCount> locales = [] {
        std::array<AppLocale, kSupportedLocaleCount> sorted;
        std::transform(languageMenu().begin(), languageMenu().end(), sorted.begin(),
                       [](const LanguageChoice &choice) { return choice.locale; });
        // The comparison puts the scriptless fallback first and orders the rest by name: de, en,
        // es, fr, id, it, ja, ko, pt, ru, zh, zh_Hant. Two callers rely on this order: front() is
        // the fallback, and "zh" comes before "zh_Hant".
        std::sort(sorted.begin(), sorted.end(), [](const AppLocale &a, const AppLocale &b) {
            const bool aFallback =
                a.language == QStringView(kFallbackLanguage) && a.script.isEmpty();
            const bool bFallback =
                b.language == QStringView(kFallbackLanguage) && b.script.isEmpty();
            if (aFallback != bFallback)
                return aFallback;
            return a.toString() < b.toString();
        });
        return sorted;
    }();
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
    const AppLocale *match = nullptr;
    // An exact script match ends the search, while a scriptless entry is remembered and the search
    // goes on. Each listed language has a scriptless entry, so a supported language finds a match
    // here. A language listed with scripts only could pass isSupported and still throw.
    for (const AppLocale &supported : supportedLocales()) {
        if (supported.language != language)
            continue;
        if (supported.script == locale.script) {
            match = &supported;
            break;
        }
        if (supported.script.isEmpty())
            match = &supported; // another script falls back to the language's default one
    }
    if (match)
        return std::make_unique<AppLocalizations>(match->toString());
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
    // "zh-Hant-TW" gives zh, Hant and TW; "en_US" gives en and US; "es-419" gives es and 419. A
    // script is accepted only before a region, and the first part that fits neither slot ends the
    // parsing.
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
    // Each tag is tried by script and then by language before the next tag is looked at. For
    // "sr-Latn", "zh-TW", "en" the first finds nothing, the second becomes zh with Hant and
    // returns zh_Hant, and "en" is never reached.
    for (const QString &tag : preferredLanguages) {
        AppLocale wanted = localeFromSystemTag(tag);
        if (wanted.language.isEmpty())
            continue;
        if (wanted.script.isEmpty() && !wanted.region.isEmpty()) {
            // "zh-TW" alone still means Traditional script: complete the likely script.
            const QLocale likely(wanted.language + u'_' + wanted.region);
            // QLocale falls back to the C locale for a name it doesn't know, and the script of
            // that locale would say nothing about the wanted language.
            if (likely.language() != QLocale::C)
                wanted.script = QLocale::scriptToCode(likely.script());
        }
        if (!wanted.script.isEmpty()) {
            for (const AppLocale &candidate : supported) {
                if (candidate.language == wanted.language && candidate.script == wanted.script)
                    return candidate;
            }
        }
        // "zh-CN" arrives here: its completed script is Hans, which no entry carries. The sorted
        // list then offers "zh" before "zh_Hant", so the scriptless catalog is taken.
        for (const AppLocale &candidate : supported) {
            if (candidate.language == wanted.language)
                return candidate;
        }
    }
    return supported.front();
}

} // namespace taktora
