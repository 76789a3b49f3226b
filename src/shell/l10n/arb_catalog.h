// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/l10n/app_localizations.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace taktora {

// A message's template per plural form ("{name}" marks an argument); empty where the message
// has no such form. A message without a plural has only `other`.
using MessageForms = std::array<QString, kPluralFormCount>;

// One language's templates, indexed by key.
struct CatalogTexts
{
    std::array<MessageForms, kTextKeyCount> messages;
};

// The messages of an ARB file in file order, without its "@" metadata entries.
struct ArbFile
{
    QString locale; // the "@@locale" entry
    QList<QPair<QString, QString>> messages;
};

// Reads an ARB file; false with a reason on broken JSON or a message that is not a string.
bool readArb(const QByteArray &data, ArbFile &file, QString *error);

// Turns an ICU message into the catalog's templates: plain text, "{name}" arguments and at
// most one plural ("{n, plural, one {…} other {…}}", "#" = the number), with ICU's apostrophe
// quoting. False with a reason for anything else.
bool parseMessage(const QString &message, MessageForms &forms, QString *error);

// The catalog file of a canonical locale ("zh_Hant" → app_zh_Hant.arb).
QString arbFileName(const QString &canonicalLocale);

// Reads a locale's texts from the built-in resources. Keys the file lacks or gets wrong are
// filled from English; null only when neither file can be read.
std::shared_ptr<const CatalogTexts> loadCatalogTexts(const QString &canonicalLocale);

// Japanese text whose lines break only between phrases (ICU's phrase line breaking): a word
// joiner goes between two Japanese characters of one phrase, where a line could otherwise
// break ("カウン|トします"). Other text comes back as it is.
QString keepJapanesePhrases(const QString &text);

// Everything a translator can get wrong in a file against the English one: keys missing or
// extra, placeholders missing or extra, ICU syntax, plural categories the language lacks.
// One line per fault; empty when the file is sound.
QStringList checkArb(const ArbFile &english, const ArbFile &file, const QString &canonicalLocale);

} // namespace taktora
