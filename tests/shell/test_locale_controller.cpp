// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_services.h"
#include "shell/locale_controller.h"
#include "shell/localizer.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace taktora;

// Drives the process-wide Localizer and LocaleController through an in-memory preference store and
// checks how a language tag is parsed, loaded, stored and turned into displayed text. Both are
// singletons that outlive a single test, so init() gives each test a fresh store, clears the
// override and fixes the system language. A choice goes in through chooseLanguage() or
// saveLocaleOverride(), lands under the key localeOverride and comes back as override tag,
// language tag and catalog. The functions ending in _data supply rows to the test of the same
// name.
class TestLocaleController : public QObject
{
    Q_OBJECT

private:
    // Not owned: PlatformServices holds the store once init() has moved it there, and each init()
    // replaces this pointer along with the store.
    MemoryPreferenceStore *m_store = nullptr;

private slots:
    void init()
    {
        auto store = std::make_unique<MemoryPreferenceStore>();
        // Taken before the move below, after which the local unique_ptr is null.
        m_store = store.get();
        PlatformServices::instance().reset();
        PlatformServices::instance().setPreferences(std::move(store));
        // Drops the override the previous test left in the singletons. It runs after
        // setPreferences() so that it works on the new store.
        LocaleController::instance()->saveLocaleOverride(std::nullopt);
        // A fixed list makes "system" resolve to English on every machine, which the rows
        // expecting "en" depend on.
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{u"en-US"_s}; });
    }

    void parseTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("region");
        QTest::newRow("language only") << u"de"_s << u"de"_s << QString() << QString();
        QTest::newRow("script") << u"zh-Hant"_s << u"zh"_s << u"Hant"_s << QString();
        QTest::newRow("two-letter region") << u"pt-BR"_s << u"pt"_s << QString() << u"BR"_s;
        // Once a script is found the region is given up: zh-Hant-TW yields zh and Hant with an
        // empty region, the same result as zh-Hant.
        QTest::newRow("three parts drop the third")
            << u"zh-Hant-TW"_s << u"zh"_s << u"Hant"_s << QString();
        QTest::newRow("numeric region") << u"es-419"_s << u"es"_s << QString() << u"419"_s;
    }

    void parseTag()
    {
        QFETCH(QString, tag);
        const AppLocale parsed = _parseTag(tag);
        QTEST(parsed.language, "language");
        QTEST(parsed.script, "script");
        QTEST(parsed.region, "region");
    }

    void loadStoredOverride_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("overrideTag");
        QTest::addColumn<QString>("interface");
        QTest::newRow("absent") << QVariant() << u"system"_s << u"en"_s;
        QTest::newRow("empty") << QVariant(u""_s) << u"system"_s << u"en"_s;
        QTest::newRow("german") << QVariant(u"de"_s) << u"de"_s << u"de"_s;
        QTest::newRow("traditional") << QVariant(u"zh-Hant"_s) << u"zh-Hant"_s << u"zh-Hant"_s;
        QTest::newRow("traditional with region")
            << QVariant(u"zh-Hant-TW"_s) << u"zh-Hant"_s << u"zh-Hant"_s;
        // Without a script the region survives in the interface tag but not in the selector: zh-TW
        // selects "zh", while languageTag() reports "zh-TW".
        QTest::newRow("chinese with region stays simplified")
            << QVariant(u"zh-TW"_s) << u"zh"_s << u"zh-TW"_s;
        // The override tag keeps "nl" although the interface falls through to the system list,
        // here en-US.
        QTest::newRow("unsupported follows the system") << QVariant(u"nl"_s) << u"nl"_s << u"en"_s;
        QTest::newRow("wrong type is ignored")
            << QVariant(QStringList{u"a"_s, u"b"_s}) << u"system"_s << u"en"_s;
    }

    void loadStoredOverride()
    {
        QFETCH(QVariant, stored);
        // An invalid variant stands for an absent key, so nothing is written for it.
        if (stored.isValid())
            m_store->setRaw(u"localeOverride"_s, stored);
        LocaleController::instance()->loadLocaleOverride();
        QTEST(Localizer::instance()->overrideTag(), "overrideTag");
        QTEST(Localizer::instance()->languageTag(), "interface");
        // Loading never writes: whatever was stored stays as it was.
        QCOMPARE(m_store->raw(u"localeOverride"_s), stored);
    }

    void saveSwitchesAtOnceAndStoresTheTag()
    {
        Localizer *l10n = Localizer::instance();
        QSignalSpy changed(l10n, &Localizer::changed);
        QCOMPARE(l10n->tr().value(u"tabMetronome"_s).toString(), u"Fixed Tempo"_s);

        l10n->chooseLanguage(u"zh-Hant"_s);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_store->getString(u"localeOverride"_s), std::optional(u"zh-Hant"_s));
        QCOMPARE(l10n->catalog().canonicalLocale, u"zh_Hant"_s);
        QCOMPARE(l10n->tr().value(u"languageTitle"_s).toString(), u"語言 / Language"_s);
        QCOMPARE(l10n->overrideTag(), u"zh-Hant"_s);

        // Choosing the same again changes nothing visible.
        l10n->chooseLanguage(u"zh-Hant"_s);
        QCOMPARE(changed.count(), 1);

        // Pinning the language the system already gives still changes the selector.
        l10n->chooseLanguage(u"en"_s);
        // "en" and "system" both resolve to English here, yet each changes the override and
        // signals once: 1 for zh-Hant, 0 for its repeat, 1 for en and 1 for system make 3.
        l10n->chooseLanguage(u"system"_s);
        QCOMPARE(changed.count(), 3);
        // Following the system is stored as the absence of the key, not as the text "system".
        QVERIFY(!m_store->contains(u"localeOverride"_s));
        QCOMPARE(l10n->overrideTag(), u"system"_s);
        QCOMPARE(l10n->languageTag(), u"en"_s);

        // Saved through the controller directly, the tag keeps its region in the store while the
        // catalog chosen for it is plain pt. The localizer follows without a separate load.
        LocaleController::instance()->saveLocaleOverride(_parseTag(u"pt-BR"_s));
        QCOMPARE(m_store->getString(u"localeOverride"_s), std::optional(u"pt-BR"_s));
        QCOMPARE(l10n->catalog().canonicalLocale, u"pt"_s);
    }

    // Qt's standard controls speak the interface language too, under its regional file names.
    void qtOwnTranslationsFollow_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("restoreDefaults");
        QTest::newRow("simplified") << u"zh"_s << u"恢复默认值"_s;
        QTest::newRow("traditional") << u"zh-Hant"_s << u"還原到預設值"_s;
        QTest::newRow("portuguese") << u"pt"_s << u"Restaurar padrões"_s;
        QTest::newRow("russian") << u"ru"_s << u"По умолчанию"_s;
        QTest::newRow("indonesian has none") << u"id"_s << u"Restore Defaults"_s;
        QTest::newRow("back to the system") << u"system"_s << u"Restore Defaults"_s;
    }

    void qtOwnTranslationsFollow()
    {
        QFETCH(QString, tag);
        Localizer::instance()->chooseLanguage(tag);
        // translate() returns the source text when no installed translator knows it, which is why
        // the Indonesian and system rows expect the English words.
        QTEST(QCoreApplication::translate("QPlatformTheme", "Restore Defaults"), "restoreDefaults");
    }

    void systemLanguageIsFollowedWithoutOverride()
    {
        Localizer *l10n = Localizer::instance();
        l10n->setPreferredLanguagesSource([] { return QStringList{u"nl-NL"_s}; });
        // A new source takes effect at once, with no reload. Dutch as a system language leads to
        // German here, unlike a stored "nl" under en-US, which leads to English.
        QCOMPARE(l10n->languageTag(), u"de"_s);
        l10n->setPreferredLanguagesSource([] { return QStringList{u"ko-KR"_s}; });
        QCOMPARE(l10n->catalog().minutesValue(3), u"3분"_s);
    }
};

QTEST_MAIN(TestLocaleController)
#include "test_locale_controller.moc"
