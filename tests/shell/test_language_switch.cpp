#include "quick_test_util.h"
#include "shell/locale_controller.h"
#include "shell/localizer.h"

#include "platform/platform_services.h"

#include <QQuickItem>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace taktora;

// A running view bound to L10n.tr redraws in the new language as soon as it is chosen.
class TestLanguageSwitch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PlatformServices::instance().setPreferences(std::make_unique<MemoryPreferenceStore>());
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{u"nl"_s}; });
    }

    void visibleTextFollowsTheChoice_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("tabTitle");
        QTest::addColumn<QString>("streak");
        QTest::newRow("en") << u"en"_s << u"Fixed Tempo"_s << u"1 day"_s;
        QTest::newRow("ja") << u"ja"_s << AppLocalizationsJa().tabMetronome() << u"1 日"_s;
        QTest::newRow("ru") << u"ru"_s << AppLocalizationsRu().tabMetronome() << u"1 день"_s;
        QTest::newRow("zh-Hant") << u"zh-Hant"_s << u"固定速度"_s << u"1 天"_s;
        QTest::newRow("system is german here") << u"system"_s
                                               << AppLocalizationsDe().tabMetronome() << u"1 Tag"_s;
    }

    void visibleTextFollowsTheChoice()
    {
        QFETCH(QString, tag);
        auto view = test::loadView(R"(
            import QtQuick
            import Taktora
            Column {
                Text { objectName: "title"; text: L10n.tr.tabMetronome; color: "white"; font.pixelSize: 24 }
                Text { text: L10n.tr.helpQuickbarVolume; color: "white"; width: 600; wrapMode: Text.Wrap }
                Text { text: L10n.tr.helpDesktopPin; color: "white"; width: 600; wrapMode: Text.Wrap }
            })");
        QVERIFY(view);
        auto *title = view->rootObject()->findChild<QQuickItem *>(u"title"_s);
        QVERIFY(title);

        Localizer::instance()->chooseLanguage(tag);
        QTEST(title->property("text").toString(), "tabTitle");
        QTEST(Localizer::instance()->catalog().statsStreakDays(1), "streak");
        test::grabAndMaybeSave(*view, u"language_switch_"_s + tag);
    }
};

QTEST_MAIN(TestLanguageSwitch)
#include "test_language_switch.moc"
