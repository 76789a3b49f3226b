// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/l10n/app_localizations.h"
#include "shell/l10n/arb_catalog.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace taktora;

namespace {

// Checks the ARB language files on disk and the code that reads and checks them. Each file in
// TAKTORA_ARB_DIR is parsed and compared with app_en.arb, and the set of files must equal the set
// of supported locales. The later tests need no files: they hand small Russian texts to readArb()
// and checkArb(), and single messages to parseMessage(). This helper ends the whole run through
// qFatal() when a file cannot be opened or parsed, so its callers can use the returned ArbFile
// without a check.
ArbFile readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    ArbFile arb;
    QString error;
    if (!readArb(file.readAll(), arb, &error))
        qFatal("%s: %s", qPrintable(path), qPrintable(error));
    return arb;
}

// Cuts four characters from each end, the prefix "app_" and the suffix ".arb": app_zh_Hant.arb has
// 15 characters, so 15 - 8 = 7 are kept from index 4, giving zh_Hant. The name must have this
// shape, as nothing is checked here.
QString localeOfFile(const QString &fileName)
{
    return fileName.mid(4, fileName.size() - 8); // app_<locale>.arb
}

} // namespace

// The translators' check: every language file against the English one, and the check itself
// against small files holding one fault each.
class TestTranslationFiles : public QObject
{
    Q_OBJECT

private slots:
    void fileMatchesEnglish_data()
    {
        QTest::addColumn<QString>("fileName");
        const QStringList files =
            QDir(QString::fromUtf8(TAKTORA_ARB_DIR)).entryList({u"*.arb"_s}, QDir::Files);
        // One row per file found, so a new language is tested without a change here. English is
        // among the rows and is compared with itself.
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << file;
    }

    void fileMatchesEnglish()
    {
        QFETCH(QString, fileName);
        const ArbFile english = readFile(TAKTORA_ARB_DIR u"/app_en.arb"_s);
        const ArbFile file = readFile(TAKTORA_ARB_DIR u"/"_s + fileName);
        // The locale taken from the file name is passed in so that the file's own @@locale entry
        // can be held against it.
        const QStringList faults = checkArb(english, file, localeOfFile(fileName));
        // All faults are printed together, one to a line, so a translator sees the full list from
        // one run.
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_s + faults.join(u'\n')));
    }

    // A file nobody registered is never shown; a registered language without a file shows English.
    void everyFileIsRegistered()
    {
        QSet<QString> files;
        for (const QString &file :
             QDir(QString::fromUtf8(TAKTORA_ARB_DIR)).entryList({u"*.arb"_s}, QDir::Files))
            files.insert(localeOfFile(file));
        QSet<QString> registered;
        for (const AppLocale &locale : supportedLocales())
            registered.insert(locale.toString());
        // Comparing sets catches both directions, a file without a locale and a locale without a
        // file. The match is by exact text, so toString() and the file name must spell a locale
        // the same way.
        QCOMPARE(files, registered);
    }

    void faultIsFound_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("fault");
        // The expected fault is the beginning of a message from checkArb(). An empty one means
        // that the file must have no faults.
        const auto row = [](const char *name, const char *json, const QString &fault) {
            QTest::newRow(name) << QByteArray(json) << fault;
        };
        // Russian uses the categories few and many, which the English message lacks. Having more
        // branches than English is therefore no fault.
        row("sound",
            "{\"@@locale\": \"ru\", \"title\": \"Темп\", \"beats\": \"{beats, plural, one {{beats} "
            "доля} few {{beats} доли} many {{beats} долей} other {{beats} доли}}\", \"summary\": "
            "\"{stages} этапов, всего {total}\"}",
            {});
        row("missing key",
            "{\"@@locale\": \"ru\", \"title\": \"Темп\", \"summary\": \"{stages} этапов, всего "
            "{total}\"}",
            u"beats: missing key"_s);
        row("extra key",
            "{\"@@locale\": \"ru\", \"title\": \"Темп\", \"beats\": \"{beats} доли\", \"summary\": "
            "\"{stages} этапов, всего {total}\", \"subtitle\": \"Темп\"}",
            u"subtitle: extra key"_s);
        row("missing placeholder",
            "{\"@@locale\": \"ru\", \"title\": \"Темп\", \"beats\": \"{beats} доли\", \"summary\": "
            "\"{stages} этапов, всего\"}",
            u"summary: missing placeholder {total}"_s);
        row("extra placeholder",
            "{\"@@locale\": \"ru\", \"title\": \"Темп {tempo}\", \"beats\": \"{beats} доли\", "
            "\"summary\": \"{stages} этапов, всего {total}\"}",
            u"title: extra placeholder {tempo}"_s);
        // The plural argument and the other branch still name {beats}, so the message as a whole
        // has its placeholder. The slip shows only when the text of the "one" branch is looked at
        // too.
        row("misspelt placeholder in one branch",
            "{\"@@locale\": \"ru\", \"title\": \"Темп\", \"beats\": \"{beats, plural, one {{beat} "
            "доля} other {{beats} доли}}\", \"summary\": \"{stages} этапов, всего {total}\"}",
            u"beats: extra placeholder {beat}"_s);
        // The last branch is closed but the plural block around it is not.
        row("unbalanced brace",
            "{\"@@locale\": \"ru\", \"title\": \"Темп\", \"beats\": \"{beats, plural, one {{beats} "
            "доля} other {{beats} доли}\", \"summary\": \"{stages} этапов, всего {total}\"}",
            u"beats: invalid ICU message syntax"_s);
        row("plural without other",
            "{\"@@locale\": \"ru\", \"title\": \"Темп\", \"beats\": \"{beats, plural, one {{beats} "
            "доля} few {{beats} доли}}\", \"summary\": \"{stages} этапов, всего {total}\"}",
            u"beats: invalid ICU message syntax"_s);
        // "two" is a valid plural keyword in ICU, so the syntax is fine. It is refused because
        // Russian has no such category, which the check can tell from the locale it is given.
        row("category the language lacks",
            "{\"@@locale\": \"ru\", \"title\": \"Темп\", \"beats\": \"{beats, plural, one {{beats} "
            "доля} two {{beats} доли} other {{beats} доли}}\", \"summary\": \"{stages} этапов, "
            "всего {total}\"}",
            u"beats: plural category \"two\" does not exist in this language"_s);
        row("misspelt plural",
            "{\"@@locale\": \"ru\", \"title\": \"Темп\", \"beats\": \"{beats, plurl, one {{beats} "
            "доля} other {{beats} доли}}\", \"summary\": \"{stages} этапов, всего {total}\"}",
            u"beats: invalid ICU message syntax"_s);
        row("wrong locale",
            "{\"@@locale\": \"uk\", \"title\": \"Темп\", \"beats\": \"{beats} доли\", \"summary\": "
            "\"{stages} этапов, всего {total}\"}",
            u"@@locale is \"uk\""_s);
    }

    void faultIsFound()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, fault);
        ArbFile english;
        // The reference for all rows. Its "one" branch says "1 beat" without {beats}, and the
        // sound row, which uses the placeholder in each branch, must still match it. The "@beats"
        // entry describes a message and is not a key that a translation has to repeat.
        QVERIFY(
            readArb("{\"@@locale\": \"en\", \"title\": \"Tempo\", \"beats\": \"{beats, plural, one "
                    "{1 beat} other {{beats} beats}}\", \"@beats\": {\"placeholders\": {\"beats\": "
                    "{\"type\": \"int\"}}}, \"summary\": \"{stages} stages, {total} total\"}",
                    english, nullptr));
        ArbFile file;
        QString error;
        // The rows are well-formed JSON even where a message is broken, so reading must succeed
        // and the fault must come from checkArb().
        QVERIFY2(readArb(json, file, &error), qPrintable(error));
        const QStringList faults = checkArb(english, file, u"ru"_s);
        if (fault.isEmpty()) {
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
            return;
        }
        // One matching fault is enough: a slip may bring further faults with it, and a message may
        // go on after the expected beginning.
        const bool found = std::any_of(faults.begin(), faults.end(),
                                       [&](const QString &f) { return f.startsWith(fault); });
        QVERIFY2(found, qPrintable(u"expected \""_s + fault + u"\" in:\n"_s + faults.join(u'\n')));
    }

    void messageBecomesTemplates_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("few");
        QTest::addColumn<QString>("other");
        // A message without a plural fills just the "other" form and leaves the rest empty.
        QTest::newRow("plain") << u"{n} min"_s << QString() << QString() << u"{n} min"_s;
        // Text outside the plural block is folded into each form, and # turns into the named
        // placeholder: "# day" between "Ok: " and "!" becomes "Ok: {n} day!".
        QTest::newRow("plural with text around")
            << u"Ok: {n, plural, one {# day} few {{n} days} other {{n} days}}!"_s
            << u"Ok: {n} day!"_s << u"Ok: {n} days!"_s << u"Ok: {n} days!"_s;
        // The text for "two" lands in the "few" form, so "pair" is expected there, while "one"
        // stays empty because the message has no such branch.
        QTest::newRow("two shares few")
            << u"{n, plural, two {pair} other {#}}"_s << QString() << u"pair"_s << u"{n}"_s;
        // An apostrophe before an ordinary letter stays as it is, a doubled one becomes single,
        // and a quoted pair of braces is plain text that loses its quotes.
        QTest::newRow("apostrophes") << u"l'accent, ''x'', '{literal}'"_s << QString() << QString()
                                     << u"l'accent, 'x', {literal}"_s;
    }

    void messageBecomesTemplates()
    {
        QFETCH(QString, message);
        MessageForms forms;
        QString error;
        QVERIFY2(parseMessage(message, forms, &error), qPrintable(error));
        // The forms are indexed by the numeric value of PluralForm, so its order and the size of
        // MessageForms have to agree.
        QTEST(forms[static_cast<int>(PluralForm::one)], "one");
        QTEST(forms[static_cast<int>(PluralForm::few)], "few");
        QTEST(forms[static_cast<int>(PluralForm::other)], "other");
    }
};

// These tests need just files and strings, so they run without a window system.
QTEST_GUILESS_MAIN(TestTranslationFiles)
#include "test_translation_files.moc"
