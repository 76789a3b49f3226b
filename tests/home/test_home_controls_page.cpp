// The quick bar's panels and the options drawer bound to the state: what opens, what is locked
// during a trainer run, and screenshots (saved when TAKTORA_SHOTS is set).
#include "controls_harness.h"
#include "main_screen_test.h"
#include "shell/localizer.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace taktora;
using namespace taktora::test;

class TestHomeControlsPage : public MainScreenTest
{
    Q_OBJECT

    QObject *popup(const char *name) { return m_view->rootObject()->findChild<QObject *>(name); }
    // The slot row's three buttons: load, save, delete.
    QList<bool> rowEnabled(int row)
    {
        QQuickItem *r = item(QStringLiteral("presetRow%1").arg(row));
        return {item("presetLoad", r)->isEnabled(), item("presetSave", r)->isEnabled(),
                item("presetDelete", r)->isEnabled()};
    }

private slots:
    void initTestCase()
    {
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{"en"}; });
    }
    void init()
    {
        auto prefs = std::make_unique<MemoryPreferenceStore>();
        prefs->setStringList(QStringLiteral("metroPresets"),
                             {QStringLiteral(R"({"bpm":96,"ts":"sixEight","sub":"eighth"})"),
                              QString(),
                              QStringLiteral(R"({"bpm":140,"ts":"fourFour","sub":"triplet"})")});
        openMainScreen(std::move(prefs));
    }
    void cleanup()
    {
        closeMainScreen();
        Localizer::instance()->chooseLanguage(QStringLiteral("system"));
    }

    void presetsPanelLoadsAndSaves()
    {
        grabAndMaybeSave(*m_view, QStringLiteral("controls_quick_bar"));
        click(item("presetsItem"));
        QTRY_VERIFY(popup("presetsPanel")->property("opened").toBool());
        QCOMPARE(rowEnabled(0), (QList<bool>{true, true, true}));
        QCOMPARE(rowEnabled(1), (QList<bool>{false, true, false}));
        QCOMPARE(rowEnabled(4), (QList<bool>{false, true, false}));
        QVERIFY(!item("presetsLockedNote")->isVisible());
        grabAndMaybeSave(*m_view, QStringLiteral("controls_presets_panel"));

        click(item("presetLoad", item("presetRow2")));
        QCOMPARE(m_state->bpm(), 140);
        QCOMPARE(m_state->subdivision(), Subdivision::triplet);
        click(item("presetSave", item("presetRow1")));
        QCOMPARE(rowEnabled(1), (QList<bool>{true, true, true}));
        click(item("presetDelete", item("presetRow0")));
        QCOMPARE(rowEnabled(0), (QList<bool>{false, true, false}));
    }

    void volumePanelShowsValues()
    {
        m_state->_setMasterVolume(0.0);
        m_state->_setCategoryVolume(1, 0.7);
        click(item("volumeItem"));
        QTRY_VERIFY(popup("volumePanel")->property("opened").toBool());
        QCOMPARE(item("volumeValue", item("masterRow"))->property("text").toString(), "Muted");
        QCOMPARE(item("volumeValue", item("normalRow"))->property("text").toString(), "70%");
        QCOMPARE(item("volumeSlider", item("normalRow"))->property("value").toDouble(), 0.7);
        grabAndMaybeSave(*m_view, QStringLiteral("controls_volume_panel"));
    }

    // During a run the tuner, meter and preset buttons ignore taps; volume and the drawer's
    // sounds, switches and language stay usable, the reset does not.
    void lockedDuringTrainerRun()
    {
        HomeControlsTestPeer::setTrainerRunning(*m_state, true);
        QSignalSpy tuner(m_state, &HomePageState::tunerRequested);
        click(item("tunerItem"));
        click(item("presetsItem"));
        click(item("timeSignatureItem"));
        QCOMPARE(tuner.count(), 0);
        QVERIFY(!popup("presetsPanel")->property("visible").toBool());
        QVERIFY(!popup("timeSignatureMenu")->property("visible").toBool());
        grabAndMaybeSave(*m_view, QStringLiteral("controls_quick_bar_locked"));
        click(item("volumeItem"));
        QTRY_VERIFY(popup("volumePanel")->property("opened").toBool());
        QMetaObject::invokeMethod(popup("volumePanel"), "close");

        QMetaObject::invokeMethod(popup("presetsPanel"), "open");
        QTRY_VERIFY(popup("presetsPanel")->property("opened").toBool());
        for (int row : {0, 1, 2})
            QCOMPARE(rowEnabled(row), (QList<bool>{false, false, false}));
        QVERIFY(item("presetsLockedNote")->isVisible());
        grabAndMaybeSave(*m_view, QStringLiteral("controls_presets_locked"));
        QMetaObject::invokeMethod(popup("presetsPanel"), "close");

        QMetaObject::invokeMethod(popup("optionsDrawer"), "open");
        QTRY_VERIFY(popup("optionsDrawer")->property("opened").toBool());
        QVERIFY(!item("resetButton")->isEnabled());
        QVERIFY(item("languageSelector")->isEnabled());
        QVERIFY(item("countInSwitch")->isEnabled());
        QVERIFY(item("optionsLockedNote")->isVisible());
    }

    void drawerSwitchesAndLanguage()
    {
        click(item("menuButton"));
        QTRY_VERIFY(popup("optionsDrawer")->property("opened").toBool());
        // With the flash off the downbeat-only switch is greyed and inert.
        QQuickItem *accentOnly = item("flashAccentOnlySwitch");
        QVERIFY(!accentOnly->isEnabled());
        click(item("switch", accentOnly));
        QVERIFY(!m_state->flashAccentOnly());
        click(item("switch", item("flashSwitch")));
        QVERIFY(m_state->flashEnabled());
        QTRY_VERIFY(accentOnly->isEnabled());
        click(item("switch", accentOnly));
        QVERIFY(m_state->flashAccentOnly());
        QVERIFY(item("switch", accentOnly)->property("checked").toBool());
        grabAndMaybeSave(*m_view, QStringLiteral("controls_drawer_en"));

        QQuickItem *selector = item("languageSelector");
        QMetaObject::invokeMethod(selector, "activated", Q_ARG(int, 3));
        QCOMPARE(
            PlatformServices::instance().preferences().getString("localeOverride").value_or(""),
            "zh-Hant");
        QCOMPARE(Localizer::instance()->languageTag(), "zh-Hant");
        QTRY_COMPARE(selector->property("currentIndex").toInt(), 3);
        QTest::qWait(100);
        grabAndMaybeSave(*m_view, QStringLiteral("controls_drawer_zh_hant"));
        QMetaObject::invokeMethod(selector, "activated", Q_ARG(int, 0));
        QVERIFY(!PlatformServices::instance().preferences().contains("localeOverride"));
        QTRY_COMPARE(selector->property("currentIndex").toInt(), 0);
    }

    // The light offset row: -/+ step, a press on the slider sets the value, the text follows;
    // screenshots in English and Japanese.
    void drawerLightOffset()
    {
        click(item("menuButton"));
        QTRY_VERIFY(popup("optionsDrawer")->property("opened").toBool());
        QQuickItem *row = item("lightOffsetRow");
        QVERIFY(row && row->isVisible());
        click(item("lightOffsetUp", row));
        click(item("lightOffsetUp", row));
        QCOMPARE(m_state->lightOffsetMs(), 20);
        QTRY_COMPARE(item("lightOffsetValue", row)->property("text").toString(), "+20 ms");
        click(item("lightOffsetDown", row));
        QCOMPARE(m_state->lightOffsetMs(), 10);
        click(item("lightOffsetSlider", row));
        QCOMPARE(m_state->lightOffsetMs(), 0);
        m_state->_setLightOffset(-120);
        QTRY_COMPARE(item("lightOffsetSlider", row)->property("value").toDouble(), -120.0);
        QTest::qWait(300);
        grabAndMaybeSave(*m_view, QStringLiteral("lightoffset_drawer_en"));

        Localizer::instance()->chooseLanguage(QStringLiteral("ja"));
        // The click sound pickers keep showing the chosen sounds in the new language.
        QTRY_COMPARE(item("lightOffsetValue", row)->property("text").toString(),
                     QString(QChar(0x2212)) + "120 ms");
        QQuickItem *normal = item("timbreCombo", item("normalSound"));
        QCOMPARE(normal->property("currentIndex").toInt(), m_state->soundNormalIndex());
        QCOMPARE(normal->property("displayText").toString(), m_state->timbreItems().at(1));
        QTest::qWait(300);
        grabAndMaybeSave(*m_view, QStringLiteral("lightoffset_drawer_ja"));
    }

    void tunerOpensOnStoppedSound()
    {
        m_state->_setCountInEnabled(false);
        m_state->_togglePlay();
        QVERIFY(m_state->isPlaying());
        click(item("tunerItem"));
        QVERIFY(!m_state->isPlaying());
        auto *stack = m_view->rootObject()->findChild<QQuickItem *>("pageStack");
        QVERIFY(stack);
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QVERIFY(item("tunerPage"));
    }
};

QTEST_MAIN(TestHomeControlsPage)
#include "test_home_controls_page.moc"
