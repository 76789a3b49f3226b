// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/localizer.h"

#include "shell/locale_controller.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJSEngine>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlEngine>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace taktora {

namespace {

// Qt ships its own translations under regional names for some languages.
QStringList qtTranslationNames(const AppLocale &locale)
{
    // The order is a preference: loadQtTranslations() installs the first name that loads.
    if (locale.language == u"zh")
        return locale.script == u"Hant" ? QStringList{u"zh_TW"_s, u"zh_HK"_s}
                                        : QStringList{u"zh_CN"_s};
    if (locale.language == u"pt")
        return {u"pt_BR"_s, u"pt_PT"_s, u"pt"_s};
    return {locale.language};
}

QVariantMap fixedTexts(const AppLocalizations &catalog)
{
    QVariantMap texts;
    // Relies on the fixed texts being the first `kFixedTextCount` values of TextKey; a key outside
    // that range does not reach `tr`.
    for (int i = 0; i < kFixedTextCount; ++i) {
        const auto key = static_cast<TextKey>(i);
        texts.insert(QString::fromLatin1(textKeyName(key)), catalog.text(key));
    }
    return texts;
}

} // namespace

Localizer *Localizer::instance()
{
    static Localizer *localizer = new Localizer;
    return localizer;
}

Localizer *Localizer::create(QQmlEngine *engine, QJSEngine *)
{
    Localizer *localizer = instance();
    // The singleton is shared by all engines and by C++, so no engine may delete it when it shuts
    // down.
    QJSEngine::setObjectOwnership(localizer, QJSEngine::CppOwnership);
    if (engine)
        localizer->m_engines.emplace_back(engine);
    return localizer;
}

Localizer::Localizer() : m_preferredLanguages([] { return QLocale::system().uiLanguages(); })
{
    connect(LocaleController::instance(), &LocaleController::localeOverrideChanged, this,
            &Localizer::refresh);
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
    // Fills `m_catalog` before instance() returns, so catalog() can dereference it from the start.
    refresh();
}

// Defined here because destroying the unique_ptr needs the full QTranslator type, which the header
// only declares.
Localizer::~Localizer() = default;

QStringList Localizer::languageChoiceTags() const
{
    QStringList tags{u"system"_s};
    for (const LanguageChoice &choice : languageMenu())
        tags << choice.locale.languageTag();
    return tags;
}

// Must keep the order of languageChoiceTags(), "system" first, as the selector pairs the two lists
// by position.
QStringList Localizer::languageChoiceNames() const
{
    QStringList names{m_catalog->languageSystem()};
    for (const LanguageChoice &choice : languageMenu())
        names << choice.nativeName;
    return names;
}

QString Localizer::overrideTag() const
{
    const std::optional<AppLocale> &pinned = LocaleController::instance()->localeOverride();
    if (!pinned)
        return u"system"_s;
    // Works on a copy, so the pin keeps its region. chooseLanguage() never sets one, so a stored
    // "pt-BR" is shown as "pt" to match a selector choice.
    AppLocale shown = *pinned;
    shown.region.clear();
    return shown.languageTag();
}

void Localizer::chooseLanguage(const QString &tag)
{
    if (tag.isEmpty() || tag == u"system") {
        LocaleController::instance()->saveLocaleOverride(std::nullopt);
        return;
    }
    AppLocale locale;
    locale.language = tag.section(u'-', 0, 0);
    if (tag.contains(u'-'))
        locale.script = tag.section(u'-', 1);
    // No refresh() here: the controller's signal triggers it when the pin changes.
    LocaleController::instance()->saveLocaleOverride(locale);
}

void Localizer::setPreferredLanguagesSource(std::function<QStringList()> source)
{
    m_preferredLanguages = std::move(source);
    refresh();
}

bool Localizer::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application object sees the events of other objects too, hence the check on
    // `watched`.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
        refresh();
    return QObject::eventFilter(watched, event);
}

void Localizer::refresh()
{
    // An override from a hand-edited store may name a language we lack: follow the system then.
    const std::optional<AppLocale> &pinned = LocaleController::instance()->localeOverride();
    const AppLocale wanted =
        pinned && isSupported(*pinned) ? *pinned : chooseInterfaceLocale(m_preferredLanguages());
    std::unique_ptr<AppLocalizations> catalog = lookupAppLocalizations(wanted);
    const bool sameCatalog = m_catalog && m_catalog->canonicalLocale == catalog->canonicalLocale;
    // Compared before `m_shownOverrideTag` is updated below. If the system is German and the user
    // pins "de", the catalog stays but the selector moves from "system" to "de", so `changed` must
    // still go out.
    const bool sameSelection = overrideTag() == m_shownOverrideTag;
    m_locale = wanted;
    m_shownOverrideTag = overrideTag();
    if (sameCatalog) {
        if (!sameSelection)
            emit changed();
        return;
    }
    m_catalog = std::move(catalog);
    m_texts = fixedTexts(*m_catalog);
    QLocale::setDefault(QLocale(m_catalog->canonicalLocale));
    loadQtTranslations();
    // Emitted last, so that slots find the catalog, the texts, the default QLocale and Qt's
    // translator already switched.
    emit changed();
}

// Uses `m_locale`, which refresh() must set first. If no file loads, no translator is installed
// and Qt's built-in source texts show.
void Localizer::loadQtTranslations()
{
    if (m_qtTranslator)
        QCoreApplication::removeTranslator(m_qtTranslator.get());
    m_qtTranslator.reset();
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &name : qtTranslationNames(m_locale)) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(u"qtbase_"_s + name, dir)) {
            QCoreApplication::installTranslator(translator.get());
            // installTranslator() does not take ownership, so the member keeps the translator
            // alive while it is installed.
            m_qtTranslator = std::move(translator);
            break;
        }
    }
    // Engines re-evaluate the standard controls' own texts under the new translator.
    for (const QPointer<QQmlEngine> &engine : m_engines) {
        // The QPointer turns null once its engine is destroyed.
        if (engine)
            engine->retranslate();
    }
}

} // namespace taktora
