// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/l10n/app_localizations.h"
#include "shell/l10n/arb_catalog.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBoundaryFinder>
#include <functional>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace taktora;

namespace {

using Factory = std::function<std::unique_ptr<AppLocalizations>()>;

// Test data carries an index into this table instead of a locale tag. The order matters because
// tellingTexts_data() matches its expected rows by position, so a language added here needs a row
// at the same place there. Each entry holds a factory, so every test case builds its own catalog.
const QList<QPair<QString, Factory>> &variants()
{
    static const QList<QPair<QString, Factory>> all = {
        {u"de"_s,
         [] {
             return std::make_unique<AppLocalizationsDe>();
         }},
        {u"en"_s,
         [] {
             return std::make_unique<AppLocalizationsEn>();
         }},
        {u"es"_s,
         [] {
             return std::make_unique<AppLocalizationsEs>();
         }},
        {u"fr"_s,
         [] {
             return std::make_unique<AppLocalizationsFr>();
         }},
        {u"id"_s,
         [] {
             return std::make_unique<AppLocalizationsId>();
         }},
        {u"it"_s,
         [] {
             return std::make_unique<AppLocalizationsIt>();
         }},
        {u"ja"_s,
         [] {
             return std::make_unique<AppLocalizationsJa>();
         }},
        {u"ko"_s,
         [] {
             return std::make_unique<AppLocalizationsKo>();
         }},
        {u"pt"_s,
         [] {
             return std::make_unique<AppLocalizationsPt>();
         }},
        {u"ru"_s,
         [] {
             return std::make_unique<AppLocalizationsRu>();
         }},
        {u"zh"_s,
         [] {
             return std::make_unique<AppLocalizationsZh>();
         }},
        {u"zh_Hant"_s,
         [] {
             return std::make_unique<AppLocalizationsZhHant>();
         }},
    };
    return all;
}

// Collects the distinct names found between braces, so a text with {a}, {b} and {a} again yields
// the two names a and b. Order and repetition are lost on purpose, since a translation may move or
// repeat a placeholder. A null text gives an empty set.
QSet<QString> placeholders(const char16_t *text)
{
    static const QRegularExpression pattern(u"\\{(\\w+)\\}"_s);
    QSet<QString> names;
    if (!text)
        return names;
    auto it = pattern.globalMatch(QString::fromUtf16(text));
    // Capture group 1 holds the name without its braces, while group 0 would include them.
    while (it.hasNext())
        names.insert(it.next().captured(1));
    return names;
}

// The script comes before the region, so a caller that has only a region must pass {} for the
// script.
AppLocale locale(const QString &language, const QString &script = {}, const QString &region = {})
{
    return AppLocale{language, script, region};
}

} // namespace

// Qt Test runs the private slots as test functions and pairs each one with the slot of the same
// name ending in _data, which supplies its rows. Renaming one of a pair without the other breaks
// that link.
class TestAppLocalizations : public QObject
{
    Q_OBJECT

private slots:
    // Every variant has every key, with the placeholders the screens fill in.
    void everyKeyInEveryVariant_data();
    void everyKeyInEveryVariant();
    void tellingTexts_data();
    void tellingTexts();
    void pluralSelection_data();
    void pluralSelection();
    void japaneseLinesBreakBetweenPhrases_data();
    void japaneseLinesBreakBetweenPhrases();
    void messagesInsertArgumentsVerbatim();
    void traditionalTakesOverUnchangedTexts();
    void wheelLineReadsAsOneSentence_data();
    void wheelLineReadsAsOneSentence();
    void lookup_data();
    void lookup();
    void unsupportedLocaleFails_data();
    void unsupportedLocaleFails();
    void systemLanguageChoice_data();
    void systemLanguageChoice();
};

void TestAppLocalizations::everyKeyInEveryVariant_data()
{
    QTest::addColumn<int>("variant");
    for (int i = 0; i < variants().size(); ++i)
        QTest::newRow(qPrintable(variants()[i].first)) << i;
}

// English is the reference for placeholders. The "other" form must exist for every key and use
// exactly the English names, while the remaining plural forms are optional and may leave names out
// but not introduce new ones.
void TestAppLocalizations::everyKeyInEveryVariant()
{
    QFETCH(int, variant);
    const AppLocalizationsEn english;
    const auto catalog = variants()[variant].second();
    // Catches a table entry whose factory builds a different language than its tag says. Both
    // sides use the underscore form, as in zh_Hant.
    QCOMPARE(catalog->canonicalLocale, variants()[variant].first);
    // These languages use one text for all counts, so a one, few or many text in any of them fails
    // the test below.
    const bool singleTemplate =
        QStringList{u"id"_s, u"ja"_s, u"ko"_s, u"zh"_s, u"zh_Hant"_s}.contains(
            catalog->canonicalLocale);
    // Relies on the keys being numbered without gaps from 0 to kTextKeyCount - 1, with the fixed
    // texts taking the numbers below kFixedTextCount.
    for (int k = 0; k < kTextKeyCount; ++k) {
        const auto key = static_cast<TextKey>(k);
        const QString name = QString::fromLatin1(textKeyName(key));
        const char16_t *other = catalog->templateText(key, PluralForm::other);
        // The null test has to come before the dereference. A null and an empty text both fail,
        // and the message names the key.
        QVERIFY2(other && *other, qPrintable(name));
        const QSet<QString> expected = placeholders(english.templateText(key, PluralForm::other));
        QVERIFY2(placeholders(other) == expected, qPrintable(name));
        for (PluralForm form : {PluralForm::one, PluralForm::few, PluralForm::many}) {
            const char16_t *text = catalog->templateText(key, form);
            // Null means the language has no separate text for this form, which is allowed. A form
            // that is present but empty fails on the next check.
            if (!text)
                continue;
            QVERIFY2(*text, qPrintable(name));
            QVERIFY2(!singleTemplate, qPrintable(name + u" has plural forms"_s));
            // Only extra names fail. If English expects {n}, a singular text without it leaves an
            // empty set and passes, while one containing {m} leaves m behind and fails.
            QVERIFY2(placeholders(text).subtract(expected).isEmpty(), qPrintable(name));
        }
        // A fixed text carries no placeholder at all.
        if (k < kFixedTextCount)
            QVERIFY2(expected.isEmpty(), qPrintable(name));
    }
}

void TestAppLocalizations::tellingTexts_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("languageTitle");
    QTest::addColumn<QString>("minutes5");
    QTest::addColumn<QString>("streak1");
    QTest::addColumn<QString>("streak5");
    QTest::addColumn<QString>("strings7");

    // The rows carry no language tag and follow the order of variants(), German first and
    // Traditional Chinese last. A row in the wrong place would test one language against the texts
    // of another.
    const QList<QStringList> rows = {
        {u"Sprache / Language"_s, u"5 Min."_s, u"1 Tag"_s, u"5 Tage"_s, u"7 Saiten"_s},
        {u"Language"_s, u"5 min"_s, u"1 day"_s, u"5 days"_s, u"7 strings"_s},
        {u"Idioma / Language"_s, u"5 min"_s, u"1 día"_s, u"5 días"_s, u"7 cuerdas"_s},
        {u"Langue / Language"_s, u"5 min"_s, u"1 jour"_s, u"5 jours"_s, u"7 cordes"_s},
        {u"Bahasa / Language"_s, u"5 mnt"_s, u"1 hari"_s, u"5 hari"_s, u"7 senar"_s},
        {u"Lingua / Language"_s, u"5 min"_s, u"1 giorno"_s, u"5 giorni"_s, u"7 corde"_s},
        {u"言語 / Language"_s, u"5 分"_s, u"1 日"_s, u"5 日"_s, u"7 弦"_s},
        {u"언어 / Language"_s, u"5분"_s, u"1일"_s, u"5일"_s, u"7현"_s},
        {u"Idioma / Language"_s, u"5 min"_s, u"1 dia"_s, u"5 dias"_s, u"7 cordas"_s},
        {u"Язык / Language"_s, u"5 мин"_s, u"1 день"_s, u"5 дней"_s, u"7 струн"_s},
        {u"语言 / Language"_s, u"5 分钟"_s, u"1 天"_s, u"5 天"_s, u"7 弦"_s},
        {u"語言 / Language"_s, u"5 分鐘"_s, u"1 天"_s, u"5 天"_s, u"7 弦"_s},
    };
    for (int i = 0; i < variants().size(); ++i) {
        // The five columns are the language title, five minutes, a streak of one day, a streak of
        // five days and seven strings. Using both 1 and 5 for the streak shows singular and plural
        // side by side where the language has them.
        const QStringList &r = rows[i];
        QTest::newRow(qPrintable(variants()[i].first)) << i << r[0] << r[1] << r[2] << r[3] << r[4];
    }
}

void TestAppLocalizations::tellingTexts()
{
    QFETCH(int, variant);
    const auto catalog = variants()[variant].second();
    // Without the word joiners of Japanese phrases (checked in japaneseLinesBreakBetweenPhrases).
    QTEST(catalog->languageTitle().remove(QChar(0x2060)), "languageTitle");
    // U+2060 is invisible, so a mismatch caused by it would print two texts that look the same.
    // QTEST fetches the expected column by name, which is why only the variant is fetched above.
    QTEST(catalog->minutesValue(5).remove(QChar(0x2060)), "minutes5");
    // The streak and string counts are compared without removing word joiners, so the Japanese
    // texts for them must not contain any.
    QTEST(catalog->statsStreakDays(1), "streak1");
    QTEST(catalog->statsStreakDays(5), "streak5");
    QTEST(catalog->tunerStringsItem(7), "strings7");
}

// Covers the counts at which the plural rules of the languages part ways. The key column is a
// short name that pluralSelection() maps to a catalog method.
void TestAppLocalizations::pluralSelection_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");

    // Russian looks at the last digits: 1 and 21 take день, 2 and 22 take дня, but 11 takes дней
    // although it ends in 1, as do 0 and 5. French treats 0 like 1, giving "0 jour", where English
    // gives "0 days".
    const struct
    {
        const char *row;
        QString language, key;
        int n;
        // The full text is compared because the number alone does not reveal the chosen form. The
        // English congratulation for 1 contains no digit at all, while the beats text for 1 still
        // spells it out.
        QString expected;
    } rows[] = {
        {"en 0", u"en"_s, u"streak"_s, 0, u"0 days"_s},
        {"en 1", u"en"_s, u"streak"_s, 1, u"1 day"_s},
        {"en 2", u"en"_s, u"streak"_s, 2, u"2 days"_s},
        {"fr 0 is one", u"fr"_s, u"streak"_s, 0, u"0 jour"_s},
        {"fr 1", u"fr"_s, u"streak"_s, 1, u"1 jour"_s},
        {"fr 2", u"fr"_s, u"streak"_s, 2, u"2 jours"_s},
        {"ru 1", u"ru"_s, u"streak"_s, 1, u"1 день"_s},
        {"ru 2", u"ru"_s, u"streak"_s, 2, u"2 дня"_s},
        {"ru 5", u"ru"_s, u"streak"_s, 5, u"5 дней"_s},
        {"ru 11", u"ru"_s, u"streak"_s, 11, u"11 дней"_s},
        {"ru 21", u"ru"_s, u"streak"_s, 21, u"21 день"_s},
        {"ru 22", u"ru"_s, u"streak"_s, 22, u"22 дня"_s},
        {"ru 0", u"ru"_s, u"streak"_s, 0, u"0 дней"_s},
        {"ru strings 4", u"ru"_s, u"strings"_s, 4, u"4 струны"_s},
        {"ru strings 5", u"ru"_s, u"strings"_s, 5, u"5 струн"_s},
        {"ru strings 21", u"ru"_s, u"strings"_s, 21, u"21 струна"_s},
        {"ja single template", u"ja"_s, u"beats"_s, 1, u"1小節 1 拍"_s},
        {"ja single template many", u"ja"_s, u"beats"_s, 6, u"1小節 6 拍"_s},
        {"en beats one spells 1", u"en"_s, u"beats"_s, 1, u"1 beat per measure"_s},
        {"en clicks one", u"en"_s, u"clicks"_s, 1, u"1 click per beat"_s},
        {"en clicks other", u"en"_s, u"clicks"_s, 3, u"3 clicks per beat"_s},
        {"en congrats one has no number", u"en"_s, u"congrats"_s, 1,
         u"A full hour of practice this session — keep it up!"_s},
        {"en congrats other", u"en"_s, u"congrats"_s, 3,
         u"3 hours of practice this session — unstoppable!"_s},
        {"en congrats6 other", u"en"_s, u"congrats6"_s, 2,
         u"Pros are just people who made 2 hours a habit."_s},
    };
    for (const auto &r : rows)
        QTest::newRow(r.row) << r.language << r.key << r.n << r.expected;
}

void TestAppLocalizations::pluralSelection()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(int, n);
    // Goes through the lookup by language instead of variants(), so a row names its language
    // directly and does not depend on the table order.
    const auto catalog = lookupAppLocalizations(locale(language));
    // Stays empty when a row uses a key that none of the branches know. Since every expected text
    // is non-empty, such a row fails instead of passing unnoticed.
    QString actual;
    if (key == u"streak")
        actual = catalog->statsStreakDays(n);
    else if (key == u"strings")
        actual = catalog->tunerStringsItem(n);
    else if (key == u"beats")
        actual = catalog->tsBeatsDescription(n);
    else if (key == u"clicks")
        actual = catalog->subClicksDescription(n);
    else if (key == u"congrats")
        actual = catalog->congratsBody(n);
    else if (key == u"congrats6")
        actual = catalog->congratsBody6(n);
    // The word joiners of Japanese phrases are checked below.
    QTEST(actual.remove(QChar(0x2060)), "expected");
}

// Qt's own line breaking, as the labels wrap, finds breaks in Japanese only between phrases.
void TestAppLocalizations::japaneseLinesBreakBetweenPhrases_data()
{
    // Each row pairs a complete text with one phrase that has to come out of the line breaking as
    // a piece of its own.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("phrase");
    // The rows store the texts as QString values, so this catalog is needed only while the data is
    // being set up.
    const auto ja = lookupAppLocalizations(locale(u"ja"_s));
    QTest::newRow("count-in") << ja->countInSubtitle() << u"カウントします"_s;
    QTest::newRow("flash") << ja->flashSubtitle() << u"強く）"_s;
    QTest::newRow("duration") << ja->durationLabel() << u"トレーニング"_s;
}
// Cuts the text at every position where Qt would allow a line break, then looks for the expected
// phrase among the pieces.
void TestAppLocalizations::japaneseLinesBreakBetweenPhrases()
{
    QFETCH(QString, text);
    QFETCH(QString, phrase);
    QStringList pieces;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    // The finder starts at 0 and returns -1 once it is past the last boundary. With boundaries at
    // 4 and 10 in a text of ten characters, the pieces are characters 0 to 3 and 4 to 9. The end
    // of the text counts as a boundary, so the last piece is not lost.
    while (lines.toNextBoundary() > 0) {
        // The joiners may be removed only after cutting. They influence where breaks are allowed,
        // and the positions count them as characters.
        pieces << text.mid(from, lines.position() - from).remove(QChar(0x2060));
        from = lines.position();
    }
    // A text without any break inside would give a single piece. At least two are required, so
    // gluing the whole line together does not pass.
    QVERIFY2(pieces.size() > 1, qPrintable(pieces.join(u'|')));
    // A Japanese comma stays on the line of the phrase before it, so the piece may end with one.
    QVERIFY2(pieces.contains(phrase) || pieces.contains(phrase + u'、'),
             qPrintable(pieces.join(u'|')));
    // Latin text is left as it is.
    QCOMPARE(keepJapanesePhrases(u"4 clicks per beat"_s), u"4 clicks per beat"_s);
}

// Compares complete messages, so the order of the arguments is checked too. Grouping by locale
// would show up in the German value as "1.000 Min." instead of "1000 Min.".
void TestAppLocalizations::messagesInsertArgumentsVerbatim()
{
    const AppLocalizationsEn en;
    QCOMPARE(en.planSummary(3, 12, u"10:30"_s),
             u"+3 BPM per stage, 12 stages, about 10:30 total. Each speed change is preceded by a "
             u"one-measure count-in at the new tempo (not counted in the duration)."_s);
    // The stage numbers are integers, but the remaining amount is passed as ready-made text and
    // inserted unchanged.
    QCOMPARE(en.practiceStageShort(2, 8, u"5"_s), u"Stage 2/8 · 5 left"_s);
    // A text argument that looks like a placeholder is not expanded again.
    QCOMPARE(en.tsSecondaryDescription(u"{beats}"_s), u"secondary accent on beat {beats}"_s);
    // Integers are plain ASCII digits without grouping, whatever the language.
    QCOMPARE(AppLocalizationsDe().minutesValue(1000), u"1000 Min."_s);
    QCOMPARE(AppLocalizationsJa().practiceStageShort(2, 8, u"5"_s).remove(QChar(0x2060)),
             u"第 2/8 段階 · 残り 5"_s);
    // The gap is an ideographic space, U+3000, also in English. It is written as an escape because
    // it is hard to tell from ordinary spaces in the source.
    QCOMPARE(en.keyboardHint(), u"Space = start/stop\u3000↑↓ = adjust BPM"_s);
}

// Checks both sides of the relation between the two Chinese catalogs: texts that read the same in
// both scripts, and a text that has to differ.
void TestAppLocalizations::traditionalTakesOverUnchangedTexts()
{
    const AppLocalizationsZh zh;
    const AppLocalizationsZhHant hant;
    QCOMPARE(hant.accentBeat(), u"重拍"_s);
    QCOMPARE(hant.tabMetronome(), u"固定速度"_s);
    QCOMPARE(hant.statsToday(), u"今天"_s);
    QCOMPARE(hant.accentBeat(), zh.accentBeat());
    // The minute sign is 鐘 in Traditional and 钟 in Simplified, so this pair fails if one catalog
    // simply hands out the text of the other.
    QCOMPARE(hant.minutesValue(3), u"3 分鐘"_s);
    QCOMPARE(zh.minutesValue(3), u"3 分钟"_s);
}

// The guide's wheel line is five pieces joined with nothing in between; each language places
// its own emphasis and punctuation.
void TestAppLocalizations::wheelLineReadsAsOneSentence_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("line");
    // Finds the table index for a tag, so the rows below do not depend on the order of variants().
    // The tag must be spelled exactly as in the table, zh_Hant with an underscore, because a tag
    // that matches nothing adds no row.
    const auto row = [](const QString &name, const QString &line) {
        for (int i = 0; i < variants().size(); ++i) {
            if (variants()[i].first == name)
                QTest::newRow(qPrintable(name)) << i << line;
        }
    };
    // Since nothing is inserted between the pieces, the English and German fragments must bring
    // their own spaces at the joints. The Chinese lines have none.
    row(u"en"_s,
        u"The wheel works by dragging up & down — it is not rotated. Push up to speed "
        u"up, pull down to slow down (the small arrows on the dial show the direction)."_s);
    row(u"de"_s, u"Das Rad wird nach oben und unten gezogen und nicht gedreht. Nach oben schieben "
                 u"beschleunigt, nach unten ziehen bremst (die kleinen Pfeile am Rad zeigen "
                 u"die Richtung)."_s);
    row(u"zh"_s,
        u"转盘的操作方式是上下拖动，不是旋转。向上推加快，向下拉减慢（表盘上的小箭头会提示方向）。"_s);
    row(u"zh_Hant"_s,
        u"轉盤的操作方式是上下拖曳，不是旋轉。向上推加快，向下拉減慢（轉盤上的小箭頭會提示方向）。"_s);
}

void TestAppLocalizations::wheelLineReadsAsOneSentence()
{
    QFETCH(int, variant);
    const auto c = variants()[variant].second();
    // The five fragments are joined in numerical order, so a language may divide its sentence
    // differently as long as the whole reads correctly.
    QTEST(c->helpWheelFrag1() + c->helpWheelFrag2() + c->helpWheelFrag3() + c->helpWheelFrag4() +
              c->helpWheelFrag5(),
          "line");
}

void TestAppLocalizations::lookup_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("canonical");

    QTest::newRow("zh Hant") << u"zh"_s << u"Hant"_s << QString() << u"zh_Hant"_s;
    QTest::newRow("zh Hant TW") << u"zh"_s << u"Hant"_s << u"TW"_s << u"zh_Hant"_s;
    // The lookup goes by script and does not infer one from the region, so TW alone gives
    // Simplified. The choice from the system languages treats zh-TW differently, see
    // systemLanguageChoice_data().
    QTest::newRow("zh TW without script") << u"zh"_s << QString() << u"TW"_s << u"zh"_s;
    QTest::newRow("zh Hans") << u"zh"_s << u"Hans"_s << QString() << u"zh"_s;
    // "in" is the former ISO 639 code for Indonesian, which is now "id".
    QTest::newRow("legacy in") << u"in"_s << QString() << QString() << u"id"_s;
    QTest::newRow("pt BR") << u"pt"_s << QString() << u"BR"_s << u"pt"_s;
    QTest::newRow("de") << u"de"_s << QString() << QString() << u"de"_s;
}

void TestAppLocalizations::lookup()
{
    QFETCH(QString, language);
    QFETCH(QString, script);
    QFETCH(QString, region);
    const AppLocale wanted = locale(language, script, region);
    // isSupported() and the lookup have to agree: what the first accepts, the second must load
    // without throwing.
    QVERIFY(isSupported(wanted));
    QTEST(lookupAppLocalizations(wanted)->canonicalLocale, "canonical");
}

void TestAppLocalizations::unsupportedLocaleFails_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("region");
    // The locale as the error message quotes it: language and region joined by an underscore, or
    // nothing between the quotes for an empty locale.
    QTest::addColumn<QString>("shown");
    QTest::newRow("nl") << u"nl"_s << QString() << u"nl"_s;
    QTest::newRow("nl NL") << u"nl"_s << u"NL"_s << u"nl_NL"_s;
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestAppLocalizations::unsupportedLocaleFails()
{
    QFETCH(QString, language);
    QFETCH(QString, region);
    QFETCH(QString, shown);
    const AppLocale wanted = locale(language, {}, region);
    QVERIFY(!isSupported(wanted));
    try {
        lookupAppLocalizations(wanted);
        // Reached only if the lookup returns normally. Just std::runtime_error is caught below, so
        // an exception of an unrelated type also fails the test.
        QFAIL("an unsupported locale must not load");
    } catch (const std::runtime_error &error) {
        const QString message = QString::fromUtf8(error.what());
        const QString expectedStart =
            u"AppLocalizations.delegate failed to load unsupported locale \""_s + shown + u"\". "_s;
        // Only the beginning is compared word for word. The next check asks for more than ten
        // further characters, so an explanation must follow, but its wording is free to change.
        QVERIFY2(message.startsWith(expectedStart), qPrintable(message));
        QVERIFY(message.size() > expectedStart.size() + 10);
    }
}

// The list is in order of preference. Regions are dropped when a language matches, and German is
// the result when nothing matches or the list is empty.
void TestAppLocalizations::systemLanguageChoice_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("dutch only falls back to german") << QStringList{u"nl-NL"_s, u"nl"_s} << u"de"_s;
    QTest::newRow("nothing at all") << QStringList{} << u"de"_s;
    // nl-NL is skipped as unsupported, then fr-CA matches French by its language alone. It wins
    // over en-US because it comes earlier.
    QTest::newRow("first supported preference wins")
        << QStringList{u"nl-NL"_s, u"fr-CA"_s, u"en-US"_s} << u"fr"_s;
    QTest::newRow("traditional by script")
        << QStringList{u"zh-Hant-TW"_s, u"zh-TW"_s} << u"zh-Hant"_s;
    // Here the region is enough to select Traditional, unlike in lookup_data(), where zh with TW
    // and no script stays Simplified.
    QTest::newRow("traditional by region") << QStringList{u"zh-TW"_s} << u"zh-Hant"_s;
    QTest::newRow("simplified") << QStringList{u"zh-Hans-CN"_s, u"zh-CN"_s} << u"zh"_s;
    QTest::newRow("plain chinese") << QStringList{u"zh"_s} << u"zh"_s;
    QTest::newRow("legacy indonesian") << QStringList{u"in-ID"_s} << u"id"_s;
    // The underscore form must be understood as well as the hyphenated one.
    QTest::newRow("posix form") << QStringList{u"ru_RU"_s} << u"ru"_s;
    QTest::newRow("brazilian") << QStringList{u"pt-BR"_s} << u"pt"_s;
}

void TestAppLocalizations::systemLanguageChoice()
{
    QFETCH(QStringList, preferred);
    // languageTag() uses a hyphen, as in zh-Hant, whereas canonicalLocale uses an underscore.
    QTEST(chooseInterfaceLocale(preferred).languageTag(), "chosen");
}

// Runs without creating an application object, so tests added here must not depend on one.
QTEST_APPLESS_MAIN(TestAppLocalizations)
#include "test_app_localizations.moc"
