// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/l10n/arb_catalog.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/msgfmt.h>
#include <unicode/parseerr.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>

using namespace Qt::Literals::StringLiterals;

namespace taktora {

namespace {

// A recursive reader of the ICU message subset the catalog fills in.
class MessageParser
{
public:
    explicit MessageParser(const QString &source) : m_source(source) {}

    // Joins what text() and argument() collected: each branch present becomes prefix + branch +
    // tail, so every filled form is a complete text. "Copy {n, plural, one {a file} other {#
    // files}} now" gives `one` = "Copy a file now" and `other` = "Copy {n} files now". On failure
    // `forms` and `selectors` keep what the caller passed in.
    bool parse(MessageForms &forms, QStringList &selectors, QString &error)
    {
        QString tail;
        if (!text(tail, nullptr, true))
            return failed(error);
        // text() also stops, without an error, at a '}' it did not open. A branch needs that, but
        // at the top level it means a stray brace.
        if (m_pos < m_source.size()) {
            fail(u"unmatched '}'"_s);
            return failed(error);
        }
        forms = {};
        selectors = m_selectors;
        if (m_pluralName.isEmpty()) {
            forms[static_cast<int>(PluralForm::other)] = tail;
            return true;
        }
        for (int f = 0; f < kPluralFormCount; ++f) {
            if (m_branchSet[f])
                forms[f] = m_prefix + m_branches[f] + tail;
        }
        return true;
    }

private:
    bool failed(QString &error) const
    {
        error = m_error;
        return false;
    }

    // Returns false so that a caller can fail and report in one statement. The offset is the
    // current read position in UTF-16 units, which lies just after a rejected word.
    bool fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = why + u" at offset "_s + QString::number(m_pos);
        return false;
    }

    // Past the end this is a null QChar, which equals none of the characters tested for, so
    // callers can compare without a bounds check.
    QChar peek(qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_source.size() ? m_source[m_pos + ahead] : QChar();
    }

    void skipSpace()
    {
        while (m_pos < m_source.size() && m_source[m_pos].isSpace())
            ++m_pos;
    }

    // '=' counts as part of a word so that a selector such as "=0" is read whole and quoted in the
    // error, as formOf() does not accept it. The result may be empty; each caller turns that into
    // a failure.
    QString word()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_source.size() && (m_source[m_pos].isLetterOrNumber() ||
                                           m_source[m_pos] == u'_' || m_source[m_pos] == u'='))
            ++m_pos;
        return m_source.mid(start, m_pos - start);
    }

    // Text up to an unmatched '}' or the end; `pluralArg` is what "#" stands for in a branch.
    bool text(QString &out, const QString *pluralArg, bool mayHoldPlural)
    {
        while (m_pos < m_source.size()) {
            const QChar c = m_source[m_pos];
            if (c == u'}')
                return true;
            if (c == u'\'') {
                quoted(out, pluralArg != nullptr);
                continue;
            }
            // At the top level `pluralArg` is null and '#' is copied like any other character.
            if (c == u'#' && pluralArg) {
                out += u'{' + *pluralArg + u'}';
                ++m_pos;
                continue;
            }
            if (c == u'{') {
                if (!argument(out, mayHoldPlural))
                    return false;
                continue;
            }
            out += c;
            ++m_pos;
        }
        return true;
    }

    // ICU's apostrophe rule: "''" is one apostrophe; one before a syntax character opens a
    // quoted stretch up to the next lone apostrophe; anywhere else it is just an apostrophe.
    void quoted(QString &out, bool inBranch)
    {
        const QChar next = peek(1);
        if (next == u'\'') {
            out += u'\'';
            m_pos += 2;
            return;
        }
        // In "it's" the next character is 's', and at the end of the message peek() gives a null
        // character; both keep the apostrophe as text.
        if (next != u'{' && next != u'}' && !(inBranch && next == u'#')) {
            out += u'\'';
            ++m_pos;
            return;
        }
        ++m_pos;
        // A doubled apostrophe does not end the stretch: "'{it''s}'" gives "{it's}". Without a
        // closing apostrophe the stretch runs to the end of the message.
        while (m_pos < m_source.size()) {
            if (m_source[m_pos] == u'\'') {
                if (peek(1) == u'\'') {
                    out += u'\'';
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return;
            }
            out += m_source[m_pos++];
        }
    }

    // Reads from '{' to its matching '}'. A simple argument goes out as "{name}" with inner spaces
    // dropped, so "{ name }" and "{name}" give the same template. A plural adds nothing to `out`
    // but fills the branch members that parse() joins later.
    bool argument(QString &out, bool mayHoldPlural)
    {
        ++m_pos; // '{'
        skipSpace();
        const QString name = word();
        if (name.isEmpty() || name.contains(u'='))
            return fail(u"argument without a name"_s);
        skipSpace();
        if (peek() == u'}') {
            ++m_pos;
            out += u'{' + name + u'}';
            return true;
        }
        if (peek() != u',')
            return fail(u"expected '}' or ',' after argument \"%1\""_s.arg(name));
        ++m_pos;
        skipSpace();
        const QString type = word();
        if (type != u"plural")
            return fail(u"argument type \"%1\" is not supported (only plural)"_s.arg(type));
        // Branches are read with this flag off, so a plural inside another's branch ends here.
        if (!mayHoldPlural)
            return fail(u"only one plural per message, not nested"_s);
        skipSpace();
        if (peek() != u',')
            return fail(u"expected ',' after plural"_s);
        ++m_pos;
        // Must be set before the branches are read, because text() receives its address to replace
        // "#".
        m_pluralName = name;
        // What was read before the plural becomes the prefix; `out` starts again empty, so the
        // caller's text() goes on to collect the tail in it.
        m_prefix = out;
        out.clear();
        while (true) {
            skipSpace();
            if (m_pos >= m_source.size())
                return fail(u"unterminated plural"_s);
            if (peek() == u'}') {
                ++m_pos;
                break;
            }
            const QString selector = word();
            const int form = formOf(selector);
            if (form < 0)
                return fail(u"plural selector \"%1\" is not supported"_s.arg(selector));
            // "two" and "few" share a slot, so a message with both also stops here.
            if (m_branchSet[form])
                return fail(u"plural selector \"%1\" given twice"_s.arg(selector));
            skipSpace();
            if (peek() != u'{')
                return fail(u"expected '{' after \"%1\""_s.arg(selector));
            ++m_pos;
            QString branch;
            if (!text(branch, &m_pluralName, false))
                return false;
            // text() returns true at a closing brace and at the end of input alike; only this
            // check tells them apart.
            if (peek() != u'}')
                return fail(u"unterminated branch \"%1\""_s.arg(selector));
            ++m_pos;
            m_branches[form] = branch;
            m_branchSet[form] = true;
            m_selectors << selector;
        }
        // `other` has to exist because readCatalogResource() and loadCatalogTexts() take an empty
        // `other` as a missing message, and checkArb() compares placeholders through it.
        if (!m_branchSet[static_cast<int>(PluralForm::other)])
            return fail(u"plural without an \"other\" branch"_s);
        return true;
    }

    // Where a category's text goes; "two" shares the slot of "few" as the plural rules do.
    static int formOf(const QString &selector)
    {
        if (selector == u"one")
            return static_cast<int>(PluralForm::one);
        if (selector == u"two" || selector == u"few")
            return static_cast<int>(PluralForm::few);
        if (selector == u"many")
            return static_cast<int>(PluralForm::many);
        if (selector == u"other")
            return static_cast<int>(PluralForm::other);
        return -1;
    }

    // Held by reference, so the string must outlive the parser. Position and branches are not
    // reset either: use one parser for one parse() call.
    const QString &m_source;
    qsizetype m_pos = 0;
    QString m_error;
    QString m_pluralName;
    QString m_prefix;
    std::array<QString, kPluralFormCount> m_branches;
    // Tells an absent branch from one with empty text, which `m_branches` alone cannot.
    std::array<bool, kPluralFormCount> m_branchSet{};
    // The selectors as written. The slots merge "two" and "few", but checkArb() must test the
    // exact category names.
    QStringList m_selectors;
};

// Works on finished templates, not on ICU source, so a "#" already counts as the plural's
// argument. A name used twice appears once.
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression pattern(u"\\{(\\w+)\\}"_s);
    QSet<QString> names;
    auto it = pattern.globalMatch(text);
    while (it.hasNext())
        names.insert(it.next().captured(1));
    return names;
}

// Sorted because a QSet has no fixed order; the same fault then reads the same on each run.
QString braced(QStringList names)
{
    names.sort();
    for (QString &name : names)
        name = u'{' + name + u'}';
    return names.join(u", "_s);
}

// Has ICU compile the message and returns its error name and offset, or an empty string. U_SUCCESS
// also holds for ICU warnings, so those are not reported as faults.
QString icuSyntaxError(const QString &message, const QString &canonicalLocale)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    const icu::UnicodeString pattern(reinterpret_cast<const UChar *>(message.utf16()),
                                     static_cast<int32_t>(message.size()));
    const icu::MessageFormat format(pattern, icu::Locale(canonicalLocale.toUtf8().constData()),
                                    where, status);
    if (U_SUCCESS(status))
        return {};
    return u"invalid ICU message syntax (%1) at offset %2"_s
        .arg(QString::fromLatin1(u_errorName(status)))
        .arg(where.offset);
}

QSet<QString> pluralCategories(const QString &canonicalLocale)
{
    QSet<QString> categories;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(icu::Locale(canonicalLocale.toUtf8().constData()), status));
    if (U_FAILURE(status))
        return categories;
    const std::unique_ptr<icu::StringEnumeration> keywords(rules->getKeywords(status));
    while (U_SUCCESS(status) && keywords) {
        const char *keyword = keywords->next(nullptr, status);
        if (!keyword)
            break;
        // The keyword belongs to the enumeration, so its text is copied before the next step.
        categories.insert(QString::fromLatin1(keyword));
    }
    return categories;
}

// Null means the file could not be opened; broken JSON still gives an object, with its messages
// empty. `complete` ends true only if the JSON parsed and every key has a usable message, which
// tells loadCatalogTexts() whether it needs fallbacks.
std::unique_ptr<CatalogTexts> readCatalogResource(const QString &canonicalLocale, bool &complete)
{
    complete = false;
    QFile file(u":/l10n/"_s + arbFileName(canonicalLocale));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QJsonParseError jsonError{};
    const QJsonObject root = QJsonDocument::fromJson(file.readAll(), &jsonError).object();
    auto texts = std::make_unique<CatalogTexts>();
    complete = jsonError.error == QJsonParseError::NoError;
    for (int k = 0; k < kTextKeyCount; ++k) {
        const QJsonValue value =
            root.value(QLatin1StringView(textKeyName(static_cast<TextKey>(k))));
        MessageForms forms;
        QStringList selectors;
        QString error;
        const QString message = value.toString();
        // An absent key yields an undefined value and fails isString(). A bad message leaves its
        // slot empty for loadCatalogTexts() to fill, and the rest of the file still counts.
        if (!value.isString() || !MessageParser(message).parse(forms, selectors, error) ||
            forms[static_cast<int>(PluralForm::other)].isEmpty()) {
            complete = false;
            continue;
        }
        texts->messages[k] = std::move(forms);
    }
    return texts;
}

} // namespace

// `error` may be null. When a message is not a string, `file` already holds the entries read
// before it, so use it only after a true result.
bool readArb(const QByteArray &data, ArbFile &file, QString *error)
{
    QJsonParseError jsonError{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &jsonError);
    if (jsonError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = u"not a JSON object: %1 at offset %2"_s.arg(jsonError.errorString())
                         .arg(jsonError.offset);
        return false;
    }
    file = {};
    const QJsonObject root = document.object();
    file.locale = root.value(u"@@locale"_s).toString();
    // QJsonObject sorts its keys; the order only matters for reading the report.
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key().startsWith(u'@'))
            continue;
        if (!it.value().isString()) {
            if (error)
                *error = u"%1: the message is not a string"_s.arg(it.key());
            return false;
        }
        file.messages.append({it.key(), it.value().toString()});
    }
    return true;
}

// Drops the selectors; checkArb() runs the parser itself because it needs them.
bool parseMessage(const QString &message, MessageForms &forms, QString *error)
{
    QStringList selectors;
    QString why;
    const bool ok = MessageParser(message).parse(forms, selectors, why);
    if (!ok && error)
        *error = why;
    return ok;
}

QString arbFileName(const QString &canonicalLocale)
{
    return u"app_"_s + canonicalLocale + u".arb"_s;
}

namespace {

// Kana, the ideographs and their punctuation: where Qt breaks a line between any two.
bool isJapanese(char16_t c)
{
    // Surrogate halves lie outside these ranges, so a joiner never lands inside a surrogate pair.
    return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// Placeholders with ASCII names pass unchanged, since a joiner needs a Japanese character on both
// sides.
void keepPhrases(CatalogTexts &texts)
{
    for (auto &forms : texts.messages)
        for (QString &message : forms)
            message = keepJapanesePhrases(message);
}

} // namespace

QString keepJapanesePhrases(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    // Built once per thread: creating an iterator is costly, and one iterator holds the text and
    // position of its current user, so threads cannot share it.
    static thread_local std::unique_ptr<icu::BreakIterator> phrases(
        icu::BreakIterator::createLineInstance(icu::Locale("ja@lw=phrase"), status));
    if (!phrases || U_FAILURE(status) || text.size() < 2)
        return text;
    // Wraps the buffer of `text` without copying, so ICU's boundary positions are the same UTF-16
    // indexes the loop uses. Each call sets its own text before asking for boundaries.
    const icu::UnicodeString source(false, reinterpret_cast<const char16_t *>(text.utf16()),
                                    static_cast<int32_t>(text.size()));
    phrases->setText(source);
    QString out;
    // Twice the length is enough, as at most one joiner precedes each character after the first:
    // seven characters in one phrase become 13.
    out.reserve(text.size() * 2);
    out += text.at(0);
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t before = text.at(i - 1).unicode();
        const char16_t here = text.at(i).unicode();
        if (isJapanese(before) && isJapanese(here) && !phrases->isBoundary(int32_t(i)))
            out += QChar(0x2060); // word joiner
        out += text.at(i);
    }
    return out;
}

std::shared_ptr<const CatalogTexts> loadCatalogTexts(const QString &canonicalLocale)
{
    bool complete = false;
    std::shared_ptr<CatalogTexts> texts = readCatalogResource(canonicalLocale, complete);
    // Runs before any fallback is merged, so only the Japanese file's own texts are processed.
    if (texts && canonicalLocale == u"ja")
        keepPhrases(*texts);
    // English is the last fallback, so its own gaps stay as they are.
    if (complete || canonicalLocale == u"en")
        return texts;
    // A gap in a translation shows the language's main script ("zh" for "zh_Hant"), then the
    // English text, rather than nothing.
    QStringList fallbacks{u"en"_s};
    // For "zh_Hant" the order becomes "zh", "en"; for "de" it is only "en".
    if (canonicalLocale.contains(u'_'))
        fallbacks.prepend(canonicalLocale.section(u'_', 0, 0));
    for (const QString &fallback : fallbacks) {
        bool fallbackComplete = false;
        std::unique_ptr<CatalogTexts> other = readCatalogResource(fallback, fallbackComplete);
        if (!other)
            continue;
        if (!texts) {
            texts = std::move(other);
        } else {
            for (int k = 0; k < kTextKeyCount; ++k) {
                // Copies all forms of the message together, so a plural never mixes two languages.
                if (texts->messages[k][static_cast<int>(PluralForm::other)].isEmpty())
                    texts->messages[k] = other->messages[k];
            }
        }
        // A complete fallback has filled every remaining gap, so later ones could add nothing.
        if (fallbackComplete)
            break;
    }
    return texts;
}

QStringList checkArb(const ArbFile &english, const ArbFile &file, const QString &canonicalLocale)
{
    QStringList faults;
    if (file.locale != canonicalLocale)
        faults << u"@@locale is \"%1\", the file name says \"%2\""_s.arg(file.locale,
                                                                         canonicalLocale);
    QHash<QString, QString> englishMessages;
    for (const auto &[key, message] : english.messages)
        englishMessages.insert(key, message);
    QSet<QString> present;
    const QSet<QString> categories = pluralCategories(canonicalLocale);
    for (const auto &[key, message] : file.messages) {
        present.insert(key);
        if (!englishMessages.contains(key)) {
            faults << u"%1: extra key (English has no such text)"_s.arg(key);
            continue;
        }
        // Does not skip the rest: a message can get one line from ICU and another from
        // MessageParser, which accepts less than ICU does.
        if (const QString icuError = icuSyntaxError(message, canonicalLocale); !icuError.isEmpty())
            faults << key + u": "_s + icuError;
        MessageForms forms;
        QStringList selectors;
        QString error;
        if (!MessageParser(message).parse(forms, selectors, error)) {
            faults << key + u": "_s + error;
            continue;
        }
        for (const QString &selector : selectors) {
            if (!categories.contains(selector))
                faults << u"%1: plural category \"%2\" does not exist in this language"_s.arg(
                    key, selector);
        }
        MessageForms englishForms;
        if (!MessageParser(englishMessages.value(key)).parse(englishForms, selectors, error))
            continue; // reported when English itself is checked
        const QSet<QString> expected =
            placeholders(englishForms[static_cast<int>(PluralForm::other)]);
        // Only `other` must hold every placeholder. A `one` branch may say "a file" without the
        // number and is no fault.
        const QSet<QString> found = placeholders(forms[static_cast<int>(PluralForm::other)]);
        if (const QSet<QString> missing = expected - found; !missing.isEmpty())
            faults << u"%1: missing placeholder %2"_s.arg(key, braced(missing.values()));
        // Extra names are looked for in every form, but reported once per key, for the first form
        // that has any.
        for (const QString &form : forms) {
            if (const QSet<QString> extra = placeholders(form) - expected; !extra.isEmpty()) {
                faults << u"%1: extra placeholder %2"_s.arg(key, braced(extra.values()));
                break;
            }
        }
    }
    for (const auto &[key, message] : english.messages) {
        if (!present.contains(key))
            faults << u"%1: missing key"_s.arg(key);
    }
    return faults;
}

} // namespace taktora
