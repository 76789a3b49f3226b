// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/l10n/app_localizations.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <vector>

class QQmlEngine;
class QJSEngine;
class QTranslator;

namespace taktora {

// The catalog in effect for the whole interface. QML reads fixed texts as L10n.tr.<key>;
// C++ view-models read parameterised texts through catalog() and refresh on changed().
// The locale is the pinned override when it is supported, else the system's best match.
class Localizer : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(L10n)
    QML_SINGLETON
    Q_PROPERTY(QVariantMap tr READ tr NOTIFY changed)
    // Tag of the interface locale in effect ("de", "zh-Hant").
    Q_PROPERTY(QString languageTag READ languageTag NOTIFY changed)
    // The language selector's current choice: "system" or the override's tag ("ja", "zh-Hant").
    Q_PROPERTY(QString overrideTag READ overrideTag NOTIFY changed)
    // The language selector's entries: "system", then every language's tag and own name.
    Q_PROPERTY(QStringList languageChoiceTags READ languageChoiceTags CONSTANT)
    Q_PROPERTY(QStringList languageChoiceNames READ languageChoiceNames NOTIFY changed)

public:
    static Localizer *instance();
    static Localizer *create(QQmlEngine *engine, QJSEngine *);

    QVariantMap tr() const { return m_texts; }
    QString languageTag() const { return m_locale.languageTag(); }
    QString overrideTag() const;
    QStringList languageChoiceTags() const;
    QStringList languageChoiceNames() const;
    const AppLocalizations &catalog() const { return *m_catalog; }

    // Pins a language by selector tag ("zh-Hant" = language and script); "system" or ""
    // follows the system again. The choice is stored at once.
    Q_INVOKABLE void chooseLanguage(const QString &tag);

    // Where the system's preferred languages come from (tests give a fixed list).
    void setPreferredLanguagesSource(std::function<QStringList()> source);

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Localizer();
    ~Localizer() override;
    void refresh();
    void loadQtTranslations();

    std::function<QStringList()> m_preferredLanguages;
    AppLocale m_locale;
    QString m_shownOverrideTag;
    std::unique_ptr<AppLocalizations> m_catalog;
    QVariantMap m_texts;
    std::unique_ptr<QTranslator> m_qtTranslator;
    std::vector<QPointer<QQmlEngine>> m_engines;
};

} // namespace taktora
