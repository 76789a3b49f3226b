// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_services.h"
#include "quick_test_util.h"
#include "shell/locale_controller.h"
#include "shell/localizer.h"

#include <QQuickItem>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace taktora;

// A running view bound to L10n.tr redraws in the new language as soon as it is chosen.
class TestLanguageSwitch : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other tests. The preference store is put in place first,
    // before the Localizer is used, and keeps choices made here in memory.
    void initTestCase()
    {
        PlatformServices::instance().setPreferences(std::make_unique<MemoryPreferenceStore>());
        // Replaces the preferred languages of the machine. Dutch is not supported, so the "system"
        // row below ends in German wherever the test runs.
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{u"nl"_s}; });
    }

    // Most titles are read from the catalogs, so rewording a translation does not break this test.
    // English and Traditional Chinese are spelled out as fixed points.
    void visibleTextFollowsTheChoice_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("tabTitle");
        QTest::addColumn<QString>("streak");
        QTest::newRow("en") << u"en"_s << u"Fixed Tempo"_s << u"1 day"_s;
        QTest::newRow("ja") << u"ja"_s << AppLocalizationsJa().tabMetronome() << u"1 日"_s;
        QTest::newRow("ru") << u"ru"_s << AppLocalizationsRu().tabMetronome() << u"1 день"_s;
        QTest::newRow("ko") << u"ko"_s << AppLocalizationsKo().tabMetronome() << u"1일"_s;
        QTest::newRow("zh-Hant") << u"zh-Hant"_s << u"固定速度"_s << u"1 天"_s;
        QTest::newRow("system is german here")
            << u"system"_s << AppLocalizationsDe().tabMetronome() << u"1 Tag"_s;
    }

    void visibleTextFollowsTheChoice()
    {
        QFETCH(QString, tag);
        // The view is loaded before the language is chosen, so the title can only be right if its
        // binding reacts to the change. The longer texts are not compared and serve the image
        // grabbed at the end.
        auto view = test::loadView(R"(
            import QtQuick
            import Taktora
            Rectangle {
                color: Theme.surface
                Column {
                    x: 16; y: 16; spacing: 12
                    Text { objectName: "title"; text: L10n.tr.tabMetronome; color: Theme.primary; font.pixelSize: 24 }
                    Text { text: L10n.tr.keyboardHint; color: Theme.textOnSurface; font.pixelSize: 16 }
                    Text { text: L10n.tr.helpQuickbarVolume; color: Theme.textOnSurface; width: 600; wrapMode: Text.Wrap; font.pixelSize: 16 }
                    Text { text: L10n.tr.helpDesktopPin; color: Theme.textOnSurface; width: 600; wrapMode: Text.Wrap; font.pixelSize: 16 }
                    Text { text: L10n.tr.helpDesktopMini; color: Theme.textOnSurface; width: 600; wrapMode: Text.Wrap; font.pixelSize: 16 }
                    Text { text: L10n.tr.helpWheelButtons; color: Theme.textOnSurface; width: 600; wrapMode: Text.Wrap; font.pixelSize: 16 }
                }
            })");
        QVERIFY(view);
        auto *title = view->rootObject()->findChild<QQuickItem *>(u"title"_s);
        QVERIFY(title);

        // The Localizer is shared by all rows and keeps the last choice, so each row starts in the
        // language of the one before.
        Localizer::instance()->chooseLanguage(tag);
        // Read straight after the choice without running the event loop, so the binding has to
        // update immediately.
        QTEST(title->property("text").toString(), "tabTitle");
        // Also asks the shared catalog directly, since a plural text is not covered by the title.
        QTEST(Localizer::instance()->catalog().statsStreakDays(1), "streak");
        test::grabAndMaybeSave(*view, u"language_switch_"_s + tag);
    }
};

// A view needs a running application object, which this macro creates.
QTEST_MAIN(TestLanguageSwitch)
#include "test_language_switch.moc"
