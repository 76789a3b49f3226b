// SPDX-License-Identifier: GPL-3.0-or-later
// The quick bar's panels and the options drawer bound to the state: what opens, what is locked
// during a trainer run, and screenshots (saved when TAKTORA_SHOTS is set).
#include "home_harness.h"
#include "main_screen_test.h"
#include "shell/localizer.h"
#include "tuner/headstock_icon_painter.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace taktora;
using namespace taktora::test;

// Each test gets a freshly opened main screen from init(), clicks items found by object name, and
// then checks both sides: the state objects behind the screen and the properties the QML items
// show. Checks that depend on bindings, transitions or popups use the QTRY macros, while state
// changed directly by a click is compared at once. The fake clock m_time and the fake player
// m_player let tests set time and playback position by hand. Panels may not exist until first
// opened, so popup() is called on them only after that. cleanup() closes the screen and puts the
// shared language back.
class TestHomeControlsPage : public MainScreenTest
{
    Q_OBJECT

    QObject *popup(const char *name) { return m_view->rootObject()->findChild<QObject *>(name); }
    // The slot row's three buttons: load, save, delete.
    QList<bool> rowEnabled(int row)
    {
        // The button names repeat in every row, so each button is looked up below its own row. A
        // filled slot reads {true, true, true}, and an empty one {false, true, false}, because
        // only saving makes sense there.
        QQuickItem *r = item(QStringLiteral("presetRow%1").arg(row));
        return {item("presetLoad", r)->isEnabled(), item("presetSave", r)->isEnabled(),
                item("presetDelete", r)->isEnabled()};
    }

private slots:
    void initTestCase()
    {
        // Fixes what the "system" language resolves to, so the English texts compared below do not
        // depend on the locale of the machine.
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{"en"}; });
    }
    void init()
    {
        // Slots 0 and 2 are filled and slot 1 holds an empty string. Slots beyond the stored list,
        // such as row 4, must read as empty as well.
        auto prefs = std::make_unique<MemoryPreferenceStore>();
        prefs->setStringList(QStringLiteral("metroPresets"),
                             {QStringLiteral(R"({"bpm":96,"ts":"sixEight","sub":"eighth"})"),
                              QString(),
                              QStringLiteral(R"({"bpm":140,"ts":"fourFour","sub":"triplet"})")});
        // The store has to be filled before it is handed over, since the screen takes ownership of
        // it here.
        openMainScreen(std::move(prefs));
    }
    void cleanup()
    {
        // The localizer is one instance shared by all tests in the program, so a language chosen
        // in one test would otherwise carry over into the next.
        closeMainScreen();
        Localizer::instance()->chooseLanguage(QStringLiteral("system"));
    }

    void presetsPanelLoadsAndSaves()
    {
        grabAndMaybeSave(*m_view, QStringLiteral("controls_quick_bar"));
        click(item("presetsItem"));
        QTRY_VERIFY(popup("presetsPanel")->property("opened").toBool());
        // Row 0 is filled, row 1 is stored as empty and row 4 is not stored at all; the last two
        // must look the same.
        QCOMPARE(rowEnabled(0), (QList<bool>{true, true, true}));
        QCOMPARE(rowEnabled(1), (QList<bool>{false, true, false}));
        QCOMPARE(rowEnabled(4), (QList<bool>{false, true, false}));
        QVERIFY(!item("presetsLockedNote")->isVisible());
        grabAndMaybeSave(*m_view, QStringLiteral("controls_presets_panel"));

        // Slot 2 holds 140 bpm with triplets, so both values must reach the transport and the
        // meter.
        click(item("presetLoad", item("presetRow2")));
        QCOMPARE(m_state->transport()->bpm(), 140);
        QCOMPARE(m_state->meter()->subdivision(), Subdivision::triplet);
        // Saving into the empty slot 1 turns its load and delete buttons on, which shows that the
        // row follows the stored slot.
        click(item("presetSave", item("presetRow1")));
        QCOMPARE(rowEnabled(1), (QList<bool>{true, true, true}));
        click(item("presetDelete", item("presetRow0")));
        QCOMPARE(rowEnabled(0), (QList<bool>{false, true, false}));
        // The emptied slot comes back with Undo, offered for a few seconds.
        QTRY_VERIFY(item("presetUndoRow")->isVisible());
        QCOMPARE(item("presetUndoText")->property("text").toString(), "Preset deleted");
        waitForFrames();
        grabAndMaybeSave(*m_view, QStringLiteral("controls_presets_undo"));
        // Undo must bring back the slot and also withdraw its own offer, so the row disappears
        // without waiting for the time limit.
        click(item("presetUndo"));
        QCOMPARE(rowEnabled(0), (QList<bool>{true, true, true}));
        QTRY_VERIFY(!item("presetUndoRow")->isVisible());
        click(item("presetDelete", item("presetRow0")));
        // The second delete is left to expire: moving the fake clock by the full undo time ends
        // the offer without a real wait, and the slot stays empty.
        m_time->advance(PresetSlots::undoMs);
        QTRY_VERIFY(!item("presetUndoRow")->isVisible());
        QCOMPARE(rowEnabled(0), (QList<bool>{false, true, false}));
    }

    void volumePanelShowsValues()
    {
        // Three different levels are set before the panel opens, so the rows must pick up existing
        // values and not only later changes. Category 1 is shown in normalRow and category 3 in
        // polyRow.
        m_state->sound()->setMasterVolume(0.0);
        m_state->sound()->setCategoryVolume(1, 0.7);
        m_state->sound()->setCategoryVolume(3, 0.4);
        click(item("volumeItem"));
        QTRY_VERIFY(popup("volumePanel")->property("opened").toBool());
        // A master volume of 0.0 is shown as a word, while other levels are shown in percent: 0.7
        // becomes "70%".
        QCOMPARE(item("volumeValue", item("masterRow"))->property("text").toString(), "Muted");
        QCOMPARE(item("volumeValue", item("normalRow"))->property("text").toString(), "70%");
        QCOMPARE(item("volumeSlider", item("normalRow"))->property("value").toDouble(), 0.7);
        QCOMPARE(item("volumeValue", item("polyRow"))->property("text").toString(), "40%");
        grabAndMaybeSave(*m_view, QStringLiteral("controls_volume_panel"));
    }

    // During a run the tuner, meter and preset buttons ignore taps; volume and the drawer's
    // sounds, switches and language stay usable, the reset does not.
    void lockedDuringTrainerRun()
    {
        // The panel made before the run, so it can be looked into while locked.
        click(item("presetsItem"));
        QTRY_VERIFY(popup("presetsPanel")->property("opened").toBool());
        click(item("presetsItem"));
        // A closing popup counts as visible until its exit transition ends, so waiting for visible
        // to turn false makes sure it is completely gone before the run starts.
        QTRY_VERIFY(!popup("presetsPanel")->property("visible").toBool());
        m_state->trainer()->start();
        QVERIFY(m_state->trainer()->running());
        // The spy is attached once the run is going, so it counts only requests made while the
        // buttons are locked.
        QSignalSpy tuner(m_state->transport(), &Transport::tunerRequested);
        click(item("tunerItem"));
        click(item("presetsItem"));
        click(item("timeSignatureItem"));
        QCOMPARE(tuner.count(), 0);
        // These popups are checked through visible and not opened, because visible already turns
        // true while a popup is still on its way in.
        QVERIFY(!popup("presetsPanel")->property("visible").toBool());
        QVERIFY(!popup("timeSignatureMenu")->property("visible").toBool());
        grabAndMaybeSave(*m_view, QStringLiteral("controls_quick_bar_locked"));
        click(item("volumeItem"));
        QTRY_VERIFY(popup("volumePanel")->property("opened").toBool());
        // Closed by a direct call, so that this panel does not lie over what is opened next.
        QMetaObject::invokeMethod(popup("volumePanel"), "close");

        // The tile ignores taps during the run, so the panel is opened by a direct call to test
        // the lock inside it separately from the lock on the tile.
        QMetaObject::invokeMethod(popup("presetsPanel"), "open");
        QTRY_VERIFY(popup("presetsPanel")->property("opened").toBool());
        // Rows 0 and 2 are filled and row 1 is empty, yet all three read the same: the lock
        // overrides what a slot would normally allow, saving included.
        for (int row : {0, 1, 2})
            QCOMPARE(rowEnabled(row), (QList<bool>{false, false, false}));
        QVERIFY(item("presetsLockedNote")->isVisible());
        grabAndMaybeSave(*m_view, QStringLiteral("controls_presets_locked"));
        QMetaObject::invokeMethod(popup("presetsPanel"), "close");

        // Opened by a direct call as well, so these checks concern only the drawer's content and
        // not the button that leads to it.
        QMetaObject::invokeMethod(popup("optionsDrawer"), "open");
        QTRY_VERIFY(popup("optionsDrawer")->property("opened").toBool());
        QVERIFY(!item("resetButton")->isEnabled());
        QVERIFY(item("languageSelector")->isEnabled());
        QVERIFY(item("countInSwitch")->isEnabled());
        QVERIFY(item("optionsLockedNote")->isVisible());
    }

    void drawerSwitchesAndLanguage()
    {
        // The flash switches are in the display section and the selector in the language section;
        // both must be unfolded for their controls to be clickable.
        unfoldOnly({"display", "language"});
        click(item("menuButton"));
        QTRY_VERIFY(popup("optionsDrawer")->property("opened").toBool());
        // With the flash off the downbeat-only switch is greyed and inert.
        QQuickItem *accentOnly = item("flashAccentOnlySwitch");
        QVERIFY(!accentOnly->isEnabled());
        // The click goes to the inner switch of the disabled row, and the setting behind it must
        // stay off.
        click(item("switch", accentOnly));
        QVERIFY(!m_state->sound()->flashAccentOnly());
        // Turning the flash on is what frees the dependent switch; the same click that had no
        // effect above now sets the value.
        click(item("switch", item("flashSwitch")));
        QVERIFY(m_state->sound()->flashEnabled());
        QTRY_VERIFY(accentOnly->isEnabled());
        click(item("switch", accentOnly));
        QVERIFY(m_state->sound()->flashAccentOnly());
        QVERIFY(item("switch", accentOnly)->property("checked").toBool());
        grabAndMaybeSave(*m_view, QStringLiteral("controls_drawer_en"));

        QQuickItem *selector = item("languageSelector");
        // Raises the selector's signal as if the fourth entry had been picked, without opening its
        // list. The signal does not move currentIndex by itself, so the later check on index 3
        // proves that the selector follows the localizer.
        QMetaObject::invokeMethod(selector, "activated", Q_ARG(int, 3));
        QCOMPARE(
            PlatformServices::instance().preferences().getString("localeOverride").value_or(""),
            "zh-Hant");
        QCOMPARE(Localizer::instance()->languageTag(), "zh-Hant");
        QTRY_COMPARE(selector->property("currentIndex").toInt(), 3);
        waitForFrames();
        grabAndMaybeSave(*m_view, QStringLiteral("controls_drawer_zh_hant"));
        // Entry 0 stands for the system language. Choosing it removes the stored key instead of
        // writing a value, so the absence of the key is what means "follow the system".
        QMetaObject::invokeMethod(selector, "activated", Q_ARG(int, 0));
        QVERIFY(!PlatformServices::instance().preferences().contains("localeOverride"));
        QTRY_COMPARE(selector->property("currentIndex").toInt(), 0);
    }

    // The light offset row: -/+ step, a press on the slider sets the value, the text follows;
    // screenshots in English and Japanese.
    void drawerLightOffset()
    {
        unfoldOnly({"display"});
        click(item("menuButton"));
        QTRY_VERIFY(popup("optionsDrawer")->property("opened").toBool());
        QQuickItem *row = item("lightOffsetRow");
        QVERIFY(row && row->isVisible());
        QVERIFY(item("lightOffsetSubtitle", row)->isVisible());
        QVERIFY(
            item("lightOffsetSubtitle", row)->property("text").toString().contains("Bluetooth"));
        // Each press moves the offset by 10 ms: two up give 20, and the one down further on leaves
        // 10. A positive value is shown with an explicit plus sign.
        click(item("lightOffsetUp", row));
        click(item("lightOffsetUp", row));
        QCOMPARE(m_state->sound()->lightOffsetMs(), 20);
        QTRY_COMPARE(item("lightOffsetValue", row)->property("text").toString(), "+20 ms");
        click(item("lightOffsetDown", row));
        QCOMPARE(m_state->sound()->lightOffsetMs(), 10);
        // The press lands on the place on the slider that stands for 0, so the value jumps from 10
        // straight to 0 and not by one step.
        click(item("lightOffsetSlider", row));
        QCOMPARE(m_state->sound()->lightOffsetMs(), 0);
        // Set from the state this time, to check the other direction: the slider must follow a
        // value that it did not produce itself.
        m_state->sound()->setLightOffset(-120);
        QTRY_COMPARE(item("lightOffsetSlider", row)->property("value").toDouble(), -120.0);
        waitForFrames();
        grabAndMaybeSave(*m_view, QStringLiteral("lightoffset_drawer_en"));

        // The language changes while the drawer is open, so the visible texts must be renewed in
        // place. The negative value is expected with the real minus sign U+2212 and not a hyphen.
        Localizer::instance()->chooseLanguage(QStringLiteral("ja"));
        // The click sound pickers keep showing the chosen sounds in the new language.
        QTRY_COMPARE(item("lightOffsetValue", row)->property("text").toString(),
                     QString(QChar(0x2212)) + "120 ms");
        QQuickItem *normal = item("timbreCombo", item("normalSound"));
        // The index and the text are checked separately, as a list that is rebuilt in another
        // language could keep one and lose the other. timbreItems() is read after the switch, so
        // the expected text is already the translated one.
        QCOMPARE(normal->property("currentIndex").toInt(), m_state->sound()->soundNormalIndex());
        QCOMPARE(normal->property("displayText").toString(), m_state->sound()->timbreItems().at(1));
        waitForFrames();
        grabAndMaybeSave(*m_view, QStringLiteral("lightoffset_drawer_ja"));
    }

    // The drawer's practice tools: accent groups of 7/8, gap bars, random muting and the stop
    // timer, each value shown as set.
    void drawerPracticeTools()
    {
        m_state->meter()->chooseTimeSignature(12); // 7/8
        unfoldOnly({"rhythm", "practiceTools"});
        click(item("menuButton"));
        QTRY_VERIFY(popup("optionsDrawer")->property("opened").toBool());
        // The row's position is measured in the coordinates of the scrolled content, so it does
        // not depend on the current scroll position. Subtracting 20 leaves a little room above the
        // row.
        QQuickItem *scroller = item("optionsScroller");
        QQuickItem *groups = item("accentGroups");
        // Scrolled into sight first.
        scroller->setProperty(
            "contentY", groups->mapToItem(scroller->property("contentItem").value<QQuickItem *>(),
                                          QPointF(0, 0))
                                .y() -
                            20);
        waitForFrames();
        click(item("accentGroup0"));
        // One letter per beat, with A starting a group and N for the other beats: ANN, AN and AN
        // put accents on beats 1, 4 and 6.
        QCOMPARE(m_state->tools()->beatLevels(), "ANNANAN"); // 3+2+2, as the dial draws 7/8
        // The rows use the same object names for their buttons, so each lookup starts from the
        // row. The number of presses shows the step sizes: 1 bar for the gaps, 5 percent for the
        // muting and 5 minutes for the timer.
        QQuickItem *on = item("gapOnRow");
        click(item("up", on));
        click(item("up", on));
        click(item("up", item("gapOffRow")));
        click(item("up", item("randomMuteRow")));
        click(item("up", item("stopTimerRow")));
        click(item("up", item("stopTimerRow")));
        QCOMPARE(m_state->tools()->gapOnBars(), 2);
        QCOMPARE(m_state->tools()->gapOffBars(), 1);
        QCOMPARE(m_state->tools()->randomMutePercent(), 5);
        QCOMPARE(m_state->tools()->practiceTimerMinutes(), 10);
        QTRY_COMPARE(item("value", on)->property("text").toString(), "2");
        QCOMPARE(item("value", item("stopTimerRow"))->property("text").toString(), "10 min");
        QVERIFY(item("accentGroup0")->property("chosen").toBool());
        waitForFrames();
        grabAndMaybeSave(*m_view, QStringLiteral("tools_drawer_en"));
        // Two steps down take the timer from 10 minutes to 0, which is shown as a word and not as
        // "0 min".
        click(item("down", item("stopTimerRow")));
        click(item("down", item("stopTimerRow")));
        QCOMPARE(item("value", item("stopTimerRow"))->property("text").toString(), "Off");
    }

    // A click on a segment of the dial's ring cycles that beat's level; the wheel inside it
    // still turns the tempo. The time left of the stop timer shows in the bottom bar.
    void dialLevelsAndTimer()
    {
        m_state->meter()->chooseTimeSignature(12); // 7/8
        // The grouping is looked up by its text, so the test does not depend on its place in the
        // list. 2+2+3 gives the levels ANANANN to start from.
        m_state->tools()->chooseGrouping(
            static_cast<int>(m_state->tools()->groupingItems().indexOf("2+2+3")));
        QQuickItem *dial = item("dial");
        QVERIFY(dial);
        const double r = dial->property("size").toDouble() / 2.0;
        // The middle of beat 3's segment, on the ring.
        const double angle = (3.5 / 7.0) * 2.0 * M_PI - M_PI / 2.0;
        // 0.955 of the radius falls on the ring and outside the wheel. For this beat the point is
        // the horizontal centre of the dial, 0.955 r below its middle.
        const QPointF onRing =
            dial->mapToScene(QPointF(dial->width() / 2 + 0.955 * r * std::cos(angle),
                                     dial->height() / 2 + 0.955 * r * std::sin(angle)));
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, onRing.toPoint());
        // Only the fourth letter changes, from N to S and with the next click from S to M. The
        // dial's own levels must then match those of the state.
        QCOMPARE(m_state->tools()->beatLevels(), "ANASANN");
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, onRing.toPoint());
        QCOMPARE(m_state->tools()->beatLevels(), "ANAMANN");
        QCOMPARE(dial->property("levels").toString(), "ANAMANN");
        m_state->tools()->cycleBeatLevel(6); // a soft last beat
        m_state->tools()->keyPressed(PracticeTools::nextBeatKey, Qt::NoModifier);
        waitForFrames();
        grabAndMaybeSave(*m_view, QStringLiteral("tools_dial_en"));
        // The quick bar stands centred under the dial and stays put when the timer starts.
        QQuickItem *quickBar = item("quickBar");
        QVERIFY(quickBar);
        // Takes the horizontal middle of an item in scene coordinates, so that items with
        // different parents can be compared.
        const auto middleOf = [](QQuickItem *i) {
            return i->mapToScene(QPointF(i->width() / 2, 0)).x();
        };
        const qreal atRest = middleOf(quickBar);
        // One pixel is allowed for rounding when the two widths differ; on failure both positions
        // are printed.
        QVERIFY2(qAbs(atRest - middleOf(dial)) <= 1.0,
                 qPrintable(QStringLiteral("%1 %2").arg(atRest).arg(middleOf(dial))));
        m_state->tools()->setPracticeTimerMinutes(15);
        // Without a count-in the playing starts at once, so the timer text can be expected right
        // away with the full 15 minutes.
        m_state->sound()->setCountInEnabled(false);
        m_state->transport()->togglePlay();
        QTRY_VERIFY(item("stopTimerText")->isVisible());
        QCOMPARE(item("stopTimerText")->property("text").toString(), "15:00");
        // Compared with the position taken before the start: the timer text appearing in the
        // bottom bar must not push the quick bar aside.
        QCOMPARE(middleOf(quickBar), atRest);
        waitForFrames();
        grabAndMaybeSave(*m_view, QStringLiteral("tools_dial_timer_en"));
        m_state->transport()->togglePlay();
        QTRY_VERIFY(!item("stopTimerText")->isVisible());
    }

    // The polyrhythm's ring of marks inside the beats, its mark lit as it sounds; V turns the
    // lights-only mode on and off, which silences the player and keeps the beat flash on.
    void polyrhythmRingAndLightsOnlyKey()
    {
        m_state->meter()->setPolyrhythm(3);
        QQuickItem *dial = item("dial");
        QVERIFY(dial);
        QCOMPARE(dial->property("polyClicks").toInt(), 3);
        m_state->sound()->setCountInEnabled(false);
        m_state->transport()->togglePlay();
        // The position the player reports as heard is set by hand, and tick() makes the transport
        // read it. At 120 bpm a bar of four lasts 2 s, so the three marks fall at 0, 0.667 and
        // 1.333 s; 0.7 s belongs to the mark with index 1.
        m_player->heardUs = 700'000; // beat 1 at 120, past the second mark (2/3 s)
        m_state->transport()->tick();
        QCOMPARE(dial->property("currentPolyClick").toInt(), 1);
        QTest::qWait(300);
        grabAndMaybeSave(*m_view, QStringLiteral("dial_polyrhythm_3_against_4"));

        // Kept so that leaving the mode can be checked to restore the earlier volume and not some
        // fixed one.
        const double volume = m_player->masterVolume;
        QTest::keyClick(m_view.get(), Qt::Key_V);
        QVERIFY(m_state->sound()->lightsOnly());
        QCOMPARE(m_player->masterVolume, 0.0);
        // At 0.5 s a beat, one second is exactly the start of beat 2, counted from 0, where the
        // flash is fresh. The test never turns the flash switch on, so the light comes from the
        // mode itself.
        m_player->heardUs = 1'000'000; // beat 2 struck
        m_state->transport()->tick();
        QVERIFY(m_state->transport()->flashLevel() > 0.3);
        QTest::keyClick(m_view.get(), Qt::Key_V);
        QVERIFY(!m_state->sound()->lightsOnly());
        QCOMPARE(m_player->masterVolume, volume);
        m_state->transport()->togglePlay();
    }

    // A tile opens its pop-up, a second click on it closes it, and a press elsewhere too.
    void tileTogglesItsPopup_data()
    {
        // Each row names a tile and the popup belonging to it; the test function below runs once
        // per row, each time on a new screen.
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("popupName");
        QTest::newRow("volume") << "volumeItem"
                                << "volumePanel";
        QTest::newRow("time signature") << "timeSignatureItem"
                                        << "timeSignatureMenu";
        QTest::newRow("subdivision") << "subdivisionItem"
                                     << "subdivisionMenu";
        QTest::newRow("presets") << "presetsItem"
                                 << "presetsPanel";
    }
    void tileTogglesItsPopup()
    {
        QFETCH(QString, tile);
        QFETCH(QString, popupName);
        click(item(tile)); // a tile's own panel is made here, when it first opens
        QObject *menu = popup(popupName.toLatin1().constData());
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        // This press is also a press outside the open popup. If the popup closed on the press and
        // the tile then handled the click as usual, it would open again, which is why the state is
        // checked once more some frames later.
        click(item(tile));
        QTRY_VERIFY(!menu->property("visible").toBool());
        waitForFrames(3); // no late reopening
        QVERIFY(!menu->property("visible").toBool());

        click(item(tile));
        QTRY_VERIFY(menu->property("opened").toBool());
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, QPoint(40, 300));
        QTRY_VERIFY(!menu->property("visible").toBool());
    }

    // Every slider has the theme's tracks: cyan up to the thumb, grey 0xFF3A424C after it.
    void slidersUseTheThemeTracks()
    {
        // Half volume puts the thumb in the middle of the track, so a sample at 0.15 lies before
        // it and one at 0.85 after it.
        m_state->sound()->setCategoryVolume(1, 0.5);
        // The trainer tab is made when first shown.
        m_state->setCurrentTab(1);
        m_state->setCurrentTab(0);
        for (const char *name : {"durationSlider", "smoothnessSlider"}) {
            auto *slider = item(QString::fromLatin1(name));
            QVERIFY2(slider, name);
            auto *track = slider->property("background").value<QQuickItem *>();
            QVERIFY2(track, name);
            QCOMPARE(track->property("color").value<QColor>(), QColor(0x3A, 0x42, 0x4C));
        }
        click(item("volumeItem"));
        QTRY_VERIFY(popup("volumePanel")->property("opened").toBool());
        waitForFrames();
        auto *slider = item("volumeSlider", item("normalRow"));
        auto *track = slider->property("background").value<QQuickItem *>();
        QVERIFY(track);
        const QImage shot = m_view->grabWindow();
        // Reads the colour at a fraction of the track's width, halfway up. Scene coordinates are
        // used directly as image pixels, which needs a scale factor of 1.
        const auto at = [&](double fraction) {
            const QPointF p =
                track->mapToScene(QPointF(track->width() * fraction, track->height() / 2));
            return QColor(shot.pixel(int(p.x()), int(p.y())));
        };
        QCOMPARE(at(0.85), QColor(0x3A, 0x42, 0x4C));
        QCOMPARE(at(0.15), QColor(0x3E, 0xE7, 0xF2));
    }

    // The tuner tile shows the headstock of the tuner's icon painter: a closed outline with a
    // dotted peg on each side at the heights 7, 12 and 17 of its 24-unit grid.
    void tunerTileDrawsTheHeadstock()
    {
        QQuickItem *icon = item("tunerIcon", item("tunerItem"));
        // The cast gives null for an item of any other type, so this also ties the tile to the
        // painter whose colour is compared below.
        QVERIFY(qobject_cast<HeadstockIconPainter *>(icon));
        // At a width of 24 one unit of the icon's grid is one scene unit, so grid coordinates can
        // be passed to at() unchanged.
        QCOMPARE(icon->width(), 24.0);
        waitForFrames();
        const QImage shot = m_view->grabWindow();
        const auto at = [&](double x, double y) {
            // The pixel whose square holds the point.
            const QPointF p = icon->mapToScene(QPointF(x, y));
            return shot.pixel(int(std::floor(p.x())), int(std::floor(p.y())));
        };
        // Smoothed edges blend with the background, so each colour channel may differ by up to 24
        // from the painter's colour.
        const auto grey = [](QRgb c) {
            const QRgb g = HeadstockIconPainter::kColor;
            return std::abs(qRed(c) - qRed(g)) <= 24 && std::abs(qGreen(c) - qGreen(g)) <= 24 &&
                   std::abs(qBlue(c) - qBlue(g)) <= 24;
        };
        // The two x values lie 7.4 units either side of the centre line at 12, so this also checks
        // that the pegs are symmetrical.
        for (double y : {7.0, 12.0, 17.0}) {
            QVERIFY2(grey(at(4.6, y)), "left peg");
            QVERIFY2(grey(at(19.4, y)), "right peg");
        }
        QVERIFY2(grey(at(12, 3)), "top edge");
        QVERIFY2(grey(at(12, 21)), "bottom edge");
        // The two negative checks keep the positive ones honest: a solid grey square would pass
        // all of those. The height 9.5 is midway between the pegs at 7 and 12.
        QVERIFY2(!grey(at(12, 12)), "the outline is not filled");
        QVERIFY2(!grey(at(4.6, 9.5)), "nothing between the pegs");
    }

    // Outside a trainer run the tuner tile stops the playing before its page comes up. The stop is
    // checked directly after the click, while the page is waited for; a depth of 2 means it was
    // pushed on top of the home page.
    void tunerOpensOnStoppedSound()
    {
        m_state->sound()->setCountInEnabled(false);
        m_state->transport()->togglePlay();
        QVERIFY(m_state->transport()->isPlaying());
        click(item("tunerItem"));
        QVERIFY(!m_state->transport()->isPlaying());
        auto *stack = m_view->rootObject()->findChild<QQuickItem *>("pageStack");
        QVERIFY(stack);
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QVERIFY(item("tunerPage"));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it for its meta-object code to be built.
QTEST_MAIN(TestHomeControlsPage)
#include "test_home_controls_page.moc"
