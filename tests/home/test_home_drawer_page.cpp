// SPDX-License-Identifier: GPL-3.0-or-later
// The options drawer's folding sections on a real window: folded and unfolded by mouse and
// keyboard, remembered after a restart, every control reached by Tab and scrolled into sight,
// the reset's question, and a screenshot per section (saved when TAKTORA_SHOTS is set).
#include "main_screen_test.h"
#include "shell/localizer.h"

#include <QAccessible>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace taktora;
using namespace taktora::test;

namespace {

// Sections are addressed by the names in drawerSectionNames, and the helpers turn such a name into
// the section, its header or its body on screen. Tests open the drawer on a new main screen, fold
// sections by click or key, and compare what is visible with what the drawer state holds.
// Visibility counts only while the drawer is open, so openDrawer() comes before any question about
// shown sections. A control far down has to be brought into view with scrollTo() before it is
// clicked.
QStringList allSections()
{
    QStringList names;
    // The names are string views, which need not end in a null character, so the length is passed
    // along. Their order is kept and decides the order of every list of sections compared below.
    for (std::string_view name : drawerSectionNames)
        names << QString::fromLatin1(name.data(), qsizetype(name.size()));
    return names;
}

} // namespace

class TestHomeDrawerPage : public MainScreenTest
{
    Q_OBJECT

    QObject *drawer() { return m_view->rootObject()->findChild<QObject *>("optionsDrawer"); }
    // The name "rhythm" leads to the item "rhythmSection".
    QQuickItem *section(const QString &name) { return item(name + QStringLiteral("Section")); }
    QQuickItem *header(const QString &name)
    {
        // Every section calls its header by the same object name, so the search has to start from
        // the section itself.
        return item(QStringLiteral("sectionHeader"), section(name));
    }
    bool bodyShown(const QString &name)
    {
        // isVisible() takes the parents into account, so this is false for an unfolded section too
        // while the drawer is closed. A body that is not found counts as not shown.
        QQuickItem *body = item(QStringLiteral("sectionBody"), section(name));
        return body && body->isVisible();
    }
    QStringList shownSections()
    {
        QStringList shown;
        // The result follows the order of the drawer and not the order of unfolding, so expected
        // lists must be written in drawer order.
        for (const QString &name : allSections()) {
            if (bodyShown(name))
                shown << name;
        }
        return shown;
    }
    void openDrawer()
    {
        click(item("menuButton"));
        // The drawer slides in, and opened turns true only at the end of that, when positions are
        // settled enough for clicks.
        QTRY_VERIFY(drawer()->property("opened").toBool());
    }
    // What a screen reader hears of an item: its role, name and description.
    static QString spoken(QQuickItem *target)
    {
        // An item without an accessible interface gives an empty string, and a role other than
        // button gives "?", so either one fails the comparison with a readable text.
        QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(target);
        if (!a11y)
            return {};
        return QStringLiteral("%1 %2 (%3)")
            .arg(a11y->role() == QAccessible::Button ? "button" : "?",
                 a11y->text(QAccessible::Name), a11y->text(QAccessible::Description));
    }
    // The control is inside the drawer's visible area.
    bool inSight(QQuickItem *control)
    {
        QQuickItem *scroller = item("optionsScroller");
        // The control's rectangle is mapped into the scroller's own coordinates, where 0 to the
        // height is the visible part. One pixel is allowed at each edge for rounding: in a
        // scroller 600 high, a bottom edge at 601 still passes and one at 610 does not.
        const QRectF box =
            control->mapRectToItem(scroller, QRectF(0, 0, control->width(), control->height()));
        return box.top() >= -1 && box.bottom() <= scroller->height() + 1;
    }
    void scrollTo(QQuickItem *target)
    {
        QQuickItem *scroller = item("optionsScroller");
        auto *content = scroller->property("contentItem").value<QQuickItem *>();
        // Aims to leave 10 pixels above the target. The position is taken within the content, so
        // the current scroll position does not matter.
        const double top = target->mapToItem(content, QPointF(0, 0)).y() - 10;
        const double most = scroller->property("contentHeight").toDouble() - scroller->height();
        // Keeps the position within what can be scrolled: with content 900 high in a scroller of
        // 600, a target at 450 asks for 440 and gets 300. Content shorter than the scroller makes
        // the limit negative, and the inner max is needed because std::clamp requires the lower
        // bound not to exceed the upper.
        scroller->setProperty("contentY", std::clamp(top, 0.0, std::max(0.0, most)));
    }

private slots:
    void initTestCase()
    {
        // The headers and messages are compared in English, so the system language is fixed before
        // any screen opens.
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{"en"}; });
    }
    // A new screen for each test, so sections folded in one do not show up in the next.
    void init() { openMainScreen(); }
    void cleanup() { closeMainScreen(); }

    // The first time the sounds and the practice tools are open; a click on a header folds or
    // unfolds its section, and the header tells a screen reader which.
    void foldByMouse()
    {
        openDrawer();
        QCOMPARE(shownSections(), (QStringList{"sounds", "practiceTools"}));
        QQuickItem *rhythm = header("rhythm");
        QVERIFY(rhythm);
        QCOMPARE(spoken(rhythm), "button Rhythm (collapsed)");
        // A control inside the section is checked as well as the body, since it is the controls
        // that must disappear and come back.
        QVERIFY(!item("accentGroups")->isVisible());
        click(rhythm);
        QTRY_VERIFY(bodyShown("rhythm"));
        QVERIFY(item("accentGroups")->isVisible());
        QCOMPARE(spoken(rhythm), "button Rhythm (expanded)");
        // The visible body and the state are separate things, and it is the state that gets saved,
        // so both must change with the click.
        QVERIFY(m_state->drawer()->section("rhythm")->open());
        click(header("sounds"));
        QTRY_VERIFY(!bodyShown("sounds"));
        QVERIFY(!item("countInSwitch")->isVisible());
        // Folding one section leaves the others alone: rhythm and the practice tools stay open, in
        // drawer order.
        QCOMPARE(shownSections(), (QStringList{"rhythm", "practiceTools"}));
        click(rhythm);
        QTRY_VERIFY(!bodyShown("rhythm"));
        QVERIFY(!m_state->drawer()->section("rhythm")->open());
    }

    // Tab reaches every header with the focus ring; Space, Return and Enter fold and unfold.
    void foldByKeyboard()
    {
        openDrawer();
        QSet<QString> reached;
        // The limit of 80 presses ends the loop when a header is missing from the Tab order; the
        // size comparison after it then reports the failure.
        for (int i = 0; i < 80 && reached.size() < allSections().size(); ++i) {
            QTest::keyClick(m_view.get(), Qt::Key_Tab);
            QQuickItem *focus = m_view->activeFocusItem();
            QVERIFY(focus);
            // Tab also stops at the controls of the sections that are open, and those are passed
            // over here.
            if (focus->objectName() != QStringLiteral("sectionHeader"))
                continue;
            // visualFocus is true only when the focus came by keyboard, which is the condition for
            // showing the ring.
            QVERIFY(focus->property("visualFocus").toBool());
            QVERIFY(inSight(focus));
            // The headers share one object name, so the parent's name is what tells them apart.
            // Being a set, it does not count a header twice if Tab comes round again.
            reached << focus->parentItem()->objectName();
        }
        QCOMPARE(reached.size(), allSections().size());

        // The last header reached (the language's) has the keyboard.
        QQuickItem *language = header("language");
        // The loop stops as soon as the last missing header is found, so the focus is still there
        // and the keys below go to it.
        QCOMPARE(m_view->activeFocusItem(), language);
        QSignalSpy folds(m_state->drawer()->section("language"), &DrawerSection::openChanged);
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        QTRY_VERIFY(bodyShown("language"));
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QTRY_VERIFY(!bodyShown("language"));
        QTest::keyClick(m_view.get(), Qt::Key_Enter);
        QTRY_VERIFY(bodyShown("language"));
        // Three key presses must give exactly three changes; a key handled twice would fold and
        // unfold again and be noticed here. The focus must also stay on the header throughout.
        QCOMPARE(folds.count(), 3);
        QCOMPARE(m_view->activeFocusItem(), language);
        // The language list comes next in the Tab order once shown.
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        QCOMPARE(m_view->activeFocusItem(), item("languageSelector"));
    }

    // With every section open, Tab reaches every control of the drawer, each scrolled into
    // sight as it gets the keyboard.
    void everyControlReachable()
    {
        // Some controls are hidden or disabled by default, and Tab would skip them. These four
        // lines bring each of them to life before the drawer is opened.
        m_state->meter()->chooseTimeSignature(12); // 7/8, which has accent groups
        m_state->sound()->setFlashEnabled(true);   // the downbeat-only switch is live
        m_state->coach()->setEnabled(true);        // the latency buttons are live
        m_player->setOutput({false, 42});          // the output latency shows
        openDrawer();
        for (const QString &name : allSections()) {
            // Sections that are open from the start are left alone, because a click would fold
            // them. Waiting for each body matters, since unfolding moves the sections below it.
            if (!bodyShown(name)) {
                scrollTo(header(name));
                click(header(name));
                QTRY_VERIFY(bodyShown(name));
            }
        }
        // Names such as "up", "down" and "switch" occur in many rows, so these controls are found
        // by row and name together.
        const auto within = [this](const char *row, const char *name) {
            return item(QString::fromLatin1(name), item(QString::fromLatin1(row)));
        };
        QList<QQuickItem *> controls = {within("accentSound", "timbreCombo"),
                                        within("normalSound", "timbreCombo"),
                                        within("subSound", "timbreCombo"),
                                        within("polySound", "timbreCombo"),
                                        within("countInSwitch", "switch"),
                                        item("accentGroupDefault"),
                                        item("accentGroup0"),
                                        within("polyrhythmRow", "down"),
                                        within("polyrhythmRow", "up"),
                                        within("swingRow", "down"),
                                        within("swingRow", "up"),
                                        item("swingStraight"),
                                        item("swingPreset2"),
                                        within("gapOnRow", "down"),
                                        within("gapOnRow", "up"),
                                        within("gapOffRow", "down"),
                                        within("gapOffRow", "up"),
                                        within("randomMuteRow", "down"),
                                        within("randomMuteRow", "up"),
                                        within("lightsOffSwitch", "switch"),
                                        within("stopTimerRow", "down"),
                                        within("stopTimerRow", "up"),
                                        within("coachSwitch", "switch"),
                                        item("coachLatencyDown"),
                                        item("coachLatencyUp"),
                                        within("lightsOnlySwitch", "switch"),
                                        within("flashSwitch", "switch"),
                                        within("flashAccentOnlySwitch", "switch"),
                                        item("lightOffsetDown"),
                                        item("lightOffsetSlider"),
                                        item("lightOffsetUp"),
                                        item("outputDeviceSelector"),
                                        item("outputLatencyLine"),
                                        item("inputDeviceSelector"),
                                        item("dataFolderChoose"),
                                        item("languageSelector"),
                                        item("resetButton")};
        QSet<QQuickItem *> missing(controls.begin(), controls.end());
        // A name that was not found would be a null pointer in the set; this catches it before any
        // key is pressed.
        QVERIFY(!missing.contains(nullptr));
        // The limit is larger than the list because Tab also stops at the section headers. The
        // loop ends early once nothing is missing.
        for (int i = 0; i < 120 && !missing.isEmpty(); ++i) {
            QTest::keyClick(m_view.get(), Qt::Key_Tab);
            QQuickItem *focus = m_view->activeFocusItem();
            // remove() is true only the first time a listed control gets the focus, so headers and
            // repeated stops are skipped.
            if (missing.remove(focus)) {
                QVERIFY2(focus->isVisible() && focus->isEnabled(), qPrintable(focus->objectName()));
                // Waited for, as the scrolling may follow the focus change a little later.
                QTRY_VERIFY2(inSight(focus), qPrintable(focus->objectName()));
            }
        }
        QStringList names;
        // Builds a readable list for the failure message, each entry as parent and control, such
        // as "gapOnRow/up".
        for (QQuickItem *control : missing)
            names << control->parentItem()->objectName() + "/" + control->objectName();
        QVERIFY2(missing.isEmpty(), qPrintable(names.join(", ")));
    }

    // The last item of a voice's list asks for a file: with no desktop dialog (no portal on
    // the test's bus) the program's own opens. A file that is no sound is named in the section.
    void soundFileFromTheList()
    {
        openDrawer();
        QObject *dialog = m_view->rootObject()->findChild<QObject *>("soundFileDialog");
        QVERIFY(dialog);
        // With six choices the last has index 5. Picking it is not a sound of its own but the
        // request for a file, so the next step must bring up the dialog.
        QCOMPARE(m_state->sound()->accentChoices().size(), 6);
        m_state->sound()->setTimbre(0, 5);
        QTRY_VERIFY(dialog->property("visible").toBool());
        QMetaObject::invokeMethod(dialog, "close");

        QTemporaryDir dir;
        const QString path = dir.filePath("notes.wav");
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a sound\n") > 0);
        // Closed before use, so that the text is really in the file when it is read as a sound.
        text.close();
        // The file exists and has the right ending but holds plain text, so it can only be turned
        // down by looking at its content.
        m_state->sound()->useSoundFile(0, QUrl::fromLocalFile(path));
        QQuickItem *message = item("soundFileMessage");
        QTRY_VERIFY(message->isVisible());
        // The message gives the file name alone in curly quotes. The accent voice must still have
        // its beep: neither asking for a file nor a failed one changes the sound in use.
        QVERIFY(message->property("text").toString().contains("“notes.wav”"));
        QCOMPARE(m_state->sound()->soundAccent(), ClickTimbre::beepHigh);
    }

    // Which sections are open outlives the program.
    // The output latency in use is one line under the output list, read out as it shows, and
    // follows the player.
    void outputLatencyIsShownAndRead()
    {
        m_player->setOutput({false, 42});
        openDrawer();
        // The devices section is unfolded only if needed, since clicking an open one would fold it
        // and hide the line.
        if (!bodyShown(QStringLiteral("devices"))) {
            scrollTo(header(QStringLiteral("devices")));
            click(header(QStringLiteral("devices")));
            QTRY_VERIFY(bodyShown(QStringLiteral("devices")));
        }
        QQuickItem *line = item("outputLatencyLine");
        QVERIFY(line);
        QTRY_VERIFY(line->isVisible());
        QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(line);
        QVERIFY(a11y);
        QCOMPARE(a11y->text(QAccessible::Name), QStringLiteral("Output latency: 42 ms"));
        // The player changes while the drawer is open, and the same accessible interface must give
        // the new text, so a screen reader does not keep reading the old number.
        m_player->setOutput({false, 180});
        QTRY_COMPARE(a11y->text(QAccessible::Name), QStringLiteral("Output latency: 180 ms"));
        // A latency of -1 leaves nothing to show, so the whole line goes away instead of reading
        // "-1 ms".
        m_player->setOutput({false, -1});
        QTRY_VERIFY(!line->isVisible());
    }

    // Plays a restart by hand: the sections are changed and saved, the stored text is taken out,
    // and a second screen is opened on a new store.
    void rememberedAfterRestart()
    {
        openDrawer();
        // From the first-time choice of sounds and practice tools, one section is folded and
        // another unfolded, so the result differs from the default in both directions.
        click(header("sounds"));
        scrollTo(header("display"));
        click(header("display"));
        QTRY_COMPARE(shownSections(), (QStringList{"practiceTools", "display"}));
        // Writes the pending changes to the store now; the value read on the next line would
        // otherwise depend on when the save happens.
        m_state->flushSave();
        const auto stored =
            PlatformServices::instance().preferences().getString("drawerOpenSections");
        // The open sections are stored as names separated by spaces, in drawer order. The fallback
        // text makes a missing key visible in the failure message, and the test ends here in that
        // case, before the value is used.
        QCOMPARE(stored.value_or("<absent>"), "practiceTools display");
        closeMainScreen();

        auto prefs = std::make_unique<MemoryPreferenceStore>();
        // Only this one key goes into the new store, so the sections shown afterwards can come
        // from nowhere else.
        prefs->setString("drawerOpenSections", *stored);
        QVERIFY(openMainScreen(std::move(prefs)));
        openDrawer();
        QCOMPARE(shownSections(), (QStringList{"practiceTools", "display"}));
    }

    // The reset asks first: Cancel and Esc keep everything, Reset resets.
    void resetAsksFirst()
    {
        // 150 differs from the default of 120, so the tempo tells whether a reset took place.
        m_state->transport()->setBpm(150);
        // With everything folded the drawer is short enough for the reset button to be in view
        // without scrolling.
        unfoldOnly({});
        openDrawer();
        QQuickItem *reset = item("resetButton");
        QVERIFY(inSight(reset));
        click(reset);
        QTRY_VERIFY(m_state->drawer()->resetAsked());
        QObject *dialog = m_view->rootObject()->findChild<QObject *>("resetDialog");
        QTRY_VERIFY(dialog && dialog->property("opened").toBool());
        // The safe answer has the keyboard.
        QCOMPARE(m_view->activeFocusItem(), item("resetCancelButton"));
        waitForFrames();
        grabAndMaybeSave(*m_view, QStringLiteral("drawer_reset_question"));
        click(item("resetCancelButton"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(m_state->transport()->bpm(), 150);

        // The second round answers with Esc, which must do the same as Cancel. It must also clear
        // the question in the state, or state and screen would disagree about whether it is still
        // open.
        click(reset);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(!m_state->drawer()->resetAsked());
        QCOMPARE(m_state->transport()->bpm(), 150);

        click(reset);
        QTRY_VERIFY(dialog->property("opened").toBool());
        click(item("resetConfirmButton"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // Only the confirmed answer brings the tempo back from 150 to 120.
        QCOMPARE(m_state->transport()->bpm(), 120);
        // The sections are back to the first-time choice too.
        QTRY_COMPARE(shownSections(), (QStringList{"sounds", "practiceTools"}));
    }

    // One screenshot per section, open alone and scrolled to its header.
    // Without the desktop's folder dialog, "Choose folder" opens the program's own.
    void dataFolderDialogWithoutTheDesktops()
    {
        unfoldOnly({QStringLiteral("dataFolder")});
        openDrawer();
        QQuickItem *choose = item("dataFolderChoose");
        QVERIFY(choose);
        scrollTo(choose);
        QTRY_VERIFY(inSight(choose));
        // The dialog exists from the start but is hidden, so it can be looked up before the button
        // is pressed.
        QObject *dialog = m_view->rootObject()->findChild<QObject *>("dataFolderDialog");
        QVERIFY(dialog && !dialog->property("visible").toBool());
        click(choose);
        QTRY_VERIFY(dialog->property("visible").toBool());
        waitForFrames();
        grabAndMaybeSave(*m_view, QStringLiteral("drawer_data_folder_dialog"));
        // Rejecting closes the dialog without choosing a folder, so the test leaves the data
        // folder as it was.
        QMetaObject::invokeMethod(dialog, "reject");
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }

    void screenshotPerSection_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("language");
        // Every section gets a row in English, and three get another in Japanese, Russian or
        // German, where texts of other lengths and scripts have to fit the same layout.
        for (const QString &name : allSections())
            QTest::newRow(qPrintable(name)) << name << QStringLiteral("en");
        QTest::newRow("display, ja") << QStringLiteral("display") << QStringLiteral("ja");
        QTest::newRow("rhythm, ru") << QStringLiteral("rhythm") << QStringLiteral("ru");
        QTest::newRow("practiceTools, de")
            << QStringLiteral("practiceTools") << QStringLiteral("de");
    }
    void screenshotPerSection()
    {
        QFETCH(QString, name);
        QFETCH(QString, language);
        // The language is chosen before the drawer opens, so the picture shows the section laid
        // out in that language from the start.
        Localizer::instance()->chooseLanguage(language);
        unfoldOnly({name});
        openDrawer();
        QTRY_VERIFY(bodyShown(name));
        scrollTo(header(name));
        waitForFrames();
        grabAndMaybeSave(*m_view, QStringLiteral("drawer_%1_%2").arg(name, language));
        // The localizer outlives the screen and cleanup() here only closes the screen, so the
        // language is put back at the end of each row.
        Localizer::instance()->chooseLanguage(QStringLiteral("system"));
    }
};

// Supplies main() with an application object for this one test class; the moc output included
// below is needed because the class is defined in a source file.
QTEST_MAIN(TestHomeDrawerPage)
#include "test_home_drawer_page.moc"
