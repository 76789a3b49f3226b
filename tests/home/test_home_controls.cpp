// SPDX-License-Identifier: GPL-3.0-or-later
// Volume and click sounds, the drawer's switches and language, the reset and the way to the
// tuner, with time, sound and the store replaced by fakes.
#include "home_harness.h"
#include "shell/localizer.h"

#include <QSignalSpy>
#include <QTest>

using namespace taktora;
using namespace taktora::test;
using Kind = FakePlayer::Request::Kind;

// Drives the home page state through its setters and checks what comes out at the fakes: requests
// to the player, values in the store, emitted signals and displayed texts. Each test builds its
// own harness, optionally with stored preferences, brings it into a stopped, playing or trainer
// state, makes the change and then moves the fake clock to let delayed work run. Immediate effects
// are therefore checked before the clock moves, and delayed ones after it. The Localizer is the
// exception to this separation: it is one shared instance, so a language chosen in one test would
// reach the next unless it is put back.
class TestHomeControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before the other slots. Fixing the preferred languages to English keeps
        // expected texts such as "Muted" and "Default: " independent of the machine's own
        // language.
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{"en"}; });
    }

    void volumeText_data()
    {
        // Each row runs the test function below once, with a new harness. The column names must
        // match those given to QFETCH and QTEST, which look them up as strings at run time.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "Muted";
        QTest::newRow("at the mute line") << 0.001 << "Muted";
        // Muted is decided on the raw value, not on the rounded percentage: 0.003 is 0.3 %, which
        // rounds to 0 but still reads "0%", while 0.001 itself counts as muted.
        QTest::newRow("just above it") << 0.003 << "0%";
        QTest::newRow("half rounds up") << 0.125 << "13%";
        QTest::newRow("step") << 0.7 << "70%";
        QTest::newRow("full") << 1.0 << "100%";
    }
    void volumeText()
    {
        QFETCH(double, value);
        // The formatter is checked alone first, then through the state's property, so a difference
        // between the two shows which side broke.
        QTEST(SoundOptions::volumeText(value), "text");
        HomeHarness h;
        h.state->sound()->setMasterVolume(value);
        QTEST(h.state->sound()->masterVolumeText(), "text");
    }

    // A chosen data folder is stored once the files were moved there; one that cannot be
    // written is refused with a message and changes nothing.
    void dataFolderChoice()
    {
        HomeHarness h;
        DataFolder *folder = h.state->dataFolder();
        QVERIFY(folder->isDefault());
        QVERIFY(folder->text().startsWith("Default: "));
        // Makes the fake refuse the folder, so the move fails before anything is stored.
        h.log->folderWritable = false;
        folder->moveTo("/media/sync/Taktora");
        // The log records attempts, not successes: the refused move is listed here as well.
        QCOMPARE(h.log->moves, std::vector<QString>{"/media/sync/Taktora"});
        QVERIFY(!folder->refusal().isEmpty());
        QVERIFY(folder->isDefault());
        QVERIFY(!h.store->contains("dataFolder"));

        h.log->folderWritable = true;
        folder->moveTo("/media/sync/Taktora");
        // A successful move also clears the message left by the refused one.
        QVERIFY(folder->refusal().isEmpty());
        QVERIFY(!folder->isDefault());
        QCOMPARE(h.store->getString("dataFolder").value_or(""), "/media/sync/Taktora");
        folder->useDefault();
        QVERIFY(folder->isDefault());
        QVERIFY(!h.store->contains("dataFolder"));
        // Three attempts in total: the refused one, the successful one and the way back to the
        // default folder, which is a move of its own.
        QCOMPARE(h.log->moves.size(), std::size_t(3));
    }

    // Without the desktop's folder dialog the program's own is asked for; what it picks moves
    // the data there, and anything but a local folder is ignored.
    void dataFolderWithoutTheDesktopsDialog()
    {
        HomeHarness h;
        DataFolder *folder = h.state->dataFolder();
        QSignalSpy builtIn(folder, &DataFolder::builtInDialogRequested);
        // With no desktop dialog in the harness, choosing only emits the request. Nothing may move
        // until chooseFrom delivers an answer.
        folder->choose();
        QCOMPARE(builtIn.count(), 1);
        QVERIFY(h.log->moves.empty());
        // Neither a web address nor an empty URL names a local folder, so neither reaches the move
        // step.
        folder->chooseFrom(QUrl(QStringLiteral("https://example.org/folder")));
        folder->chooseFrom(QUrl());
        QVERIFY(h.log->moves.empty());
        folder->chooseFrom(QUrl::fromLocalFile(QStringLiteral("/media/sync/Taktora")));
        QCOMPARE(h.log->moves, std::vector<QString>{"/media/sync/Taktora"});
        QCOMPARE(h.store->getString("dataFolder").value_or(""), "/media/sync/Taktora");
    }

    // A voice slider while stopped stores the value and starts no sound; a release writes it.
    void voiceVolumeWhileStopped()
    {
        HomeHarness h;
        // The first argument picks the voice: 0 accent, 1 normal, 2 sub, 3 poly. Values are
        // clamped to 0..1, so 1.7 becomes 1.0 and -1.0 becomes 0.0. Index 4 names no voice, and
        // its 0.2 must not turn up in the four values checked below.
        h.state->sound()->setCategoryVolume(1, 0.3);
        h.state->sound()->setCategoryVolume(2, 1.7);
        h.state->sound()->setCategoryVolume(0, -1.0);
        h.state->sound()->setCategoryVolume(3, 0.6);
        h.state->sound()->setCategoryVolume(4, 0.2);
        QCOMPARE(h.state->sound()->volNormal(), 0.3);
        QCOMPARE(h.state->sound()->volPoly(), 0.6);
        QCOMPARE(h.state->sound()->volPolyText(), "60%");
        QCOMPARE(h.state->sound()->volSub(), 1.0);
        QCOMPARE(h.state->sound()->volAccent(), 0.0);
        QCOMPARE(h.state->sound()->volAccentText(), "Muted");
        // The setters change the state and leave a save pending; flushSave, which stands for the
        // slider's release, writes it without waiting for the clock.
        QVERIFY(h.state->savePending());
        h.state->flushSave();
        QVERIFY(!h.state->savePending());
        // The fallback of -1.0 lies outside the volume range, so a missing key cannot pass as a
        // stored value. This matters most for the accent, where 0.0 is the expected result.
        QCOMPARE(h.store->getDouble("volNormal").value_or(-1.0), 0.3);
        QCOMPARE(h.store->getDouble("volAccent").value_or(-1.0), 0.0);
        QCOMPARE(h.store->getDouble("volPoly").value_or(-1.0), 0.6);
        // Gives a delayed sound request time to fire, so that the empty list means none was
        // scheduled rather than none yet.
        h.time->advance(1000);
        QVERIFY(h.player->requests.empty());
    }

    // A drag while playing gives one change on the next beat, 150 ms after its last step.
    void voiceVolumeWhilePlaying()
    {
        HomeHarness h;
        h.play();
        // The steps fall at 0, 100, 200 and 300 ms, and the loop ends at 400 ms.
        for (double v : {0.9, 0.8, 0.7, 0.6}) {
            h.state->sound()->setCategoryVolume(0, v);
            h.time->advance(100);
        }
        // Only 100 ms have passed since the last step. A delay counted from the first step would
        // already have fired at 150 ms, so this shows that every step restarts it.
        QCOMPARE(h.player->count(Kind::change), 0);
        h.time->advance(50);
        QCOMPARE(h.player->count(Kind::change), 1);
        // The start made by play() is not in the request list, so a count of 0 means the change
        // did not restart the sound.
        QCOMPARE(h.player->count(Kind::start), 0);
        QCOMPARE(h.player->last(Kind::change)->at, ChangeAt::beat);
        QCOMPARE(h.player->last(Kind::change)->measure.voices.accentVolume, 0.6);
    }

    void masterAppliesAtOnce()
    {
        HomeHarness h;
        h.play();
        h.state->sound()->setMasterVolume(0.25);
        // Checked before the clock moves: the master volume goes straight to the player and,
        // unlike the voice volumes, needs no new measure.
        QCOMPARE(h.player->masterVolume, 0.25);
        h.time->advance(1000);
        QCOMPARE(h.player->count(Kind::start), 0);
        QCOMPARE(h.store->getDouble("masterVolume").value_or(-1.0), 0.25);
    }

    void timbrePreviewOrRestart_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("trainer");
        QTest::newRow("stopped: preview") << false << false;
        QTest::newRow("playing: restart") << true << false;
        QTest::newRow("trainer run: still usable") << false << true;
    }
    void timbrePreviewOrRestart()
    {
        QFETCH(bool, playing);
        QFETCH(bool, trainer);
        HomeHarness h;
        if (playing)
            h.play();
        if (trainer)
            h.startTrainer();
        h.state->sound()->setTimbre(2, 3);
        // Out-of-range arguments are ignored: 5 names no voice and 9 no timbre. Only the first
        // call counts, so one preview is expected, not three, and the accent keeps beepHigh.
        h.state->sound()->setTimbre(5, 1);
        h.state->sound()->setTimbre(0, 9);
        QCOMPARE(h.state->sound()->soundSub(), ClickTimbre::wood);
        QCOMPARE(h.state->sound()->soundAccent(), ClickTimbre::beepHigh);
        const bool silent = playing || trainer;
        QCOMPARE(h.player->count(Kind::once), silent ? 0 : 1);
        // A plain PCM WAV header takes 44 bytes, so a larger size means the preview carries
        // samples.
        if (!silent)
            QVERIFY(h.player->last(Kind::once)->wavBytes > 44);
        // Stopping at 149 ms and then adding 1 ms pins the delay to exactly 150 ms. In the trainer
        // row no change is sent at that point either, although the new timbre has been taken over.
        h.time->advance(149);
        QCOMPARE(h.player->count(Kind::change), 0);
        h.time->advance(1);
        QCOMPARE(h.player->count(Kind::change), playing ? 1 : 0);
        QCOMPARE(h.player->count(Kind::start), 0);
        if (playing)
            QCOMPARE(h.player->last(Kind::change)->measure.voices.subTimbre, ClickTimbre::wood);
        // The volume panel stays usable during a run too.
        h.state->sound()->setCategoryVolume(1, 0.5);
        QCOMPARE(h.state->sound()->volNormal(), 0.5);
    }

    void downbeatOnlyNeedsFlash()
    {
        HomeHarness h({{"flashAccentOnly", true}});
        // With the flash off the call is ignored and the stored true stays. The same call takes
        // effect once the flash is on, so the order of these lines matters.
        h.state->sound()->setFlashAccentOnly(false);
        QVERIFY(h.state->sound()->flashAccentOnly());
        h.state->sound()->setFlashEnabled(true);
        h.state->sound()->setFlashAccentOnly(false);
        QVERIFY(!h.state->sound()->flashAccentOnly());
        h.state->sound()->setCountInEnabled(false);
        QVERIFY(!h.state->sound()->countInEnabled());
        h.state->flushSave();
        // Each fallback is the opposite of the expected value, so a key that was never written
        // fails the check.
        QVERIFY(h.store->getBool("flashEnabled").value_or(false));
        QVERIFY(!h.store->getBool("countInEnabled").value_or(true));
    }

    void languageChoice()
    {
        HomeHarness h;
        // The harness must exist by now, because the choice is written to its store.
        Localizer::instance()->chooseLanguage("zh-Hant");
        QCOMPARE(h.store->getString("localeOverride").value_or(QString()), QString("zh-Hant"));
        QCOMPARE(Localizer::instance()->overrideTag(), "zh-Hant");
        QCOMPARE(Localizer::instance()->languageTag(), "zh-Hant");
        // "system" is not stored as a tag but removes the key. It also puts the shared Localizer
        // back for the tests that follow.
        Localizer::instance()->chooseLanguage("system");
        QVERIFY(!h.store->contains("localeOverride"));
        QCOMPARE(Localizer::instance()->overrideTag(), "system");
    }

    void lightOffsetText_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("later") << 40 << "+40 ms";
        QTest::newRow("none") << 0 << "0 ms";
        // Negative offsets are shown with the true minus sign U+2212, not the ASCII hyphen, so
        // comparing with "-120 ms" would fail.
        QTest::newRow("earlier") << -120 << QString(QChar(0x2212)) + "120 ms";
    }
    void lightOffsetText()
    {
        QFETCH(int, ms);
        HomeHarness h;
        h.state->sound()->setLightOffset(ms);
        QTEST(h.state->sound()->lightOffsetText(), "text");
    }

    // -/+ move by 10 ms from the grid, a stored value off the grid snaps first; both ends hold.
    void lightOffsetSteps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("expected");
        // A step goes to the next multiple of 10 in its direction: 37 up gives 40, not 47, and 37
        // down gives 30. The negative rows guard the rounding, since integer division in C++
        // truncates towards zero and would treat -37 differently from 37.
        QTest::newRow("up from zero") << 0 << 1 << 10;
        QTest::newRow("down from zero") << 0 << -1 << -10;
        QTest::newRow("up off the grid") << 37 << 1 << 40;
        QTest::newRow("down off the grid") << 37 << -1 << 30;
        QTest::newRow("negative, down off the grid") << -37 << -1 << -40;
        QTest::newRow("negative, up off the grid") << -37 << 1 << -30;
        QTest::newRow("top holds") << 245 << 1 << 250;
        QTest::newRow("bottom holds") << -250 << -1 << -250;
        // Ten times this step is 20,000,000,000, too large for a 32-bit int, so the limit has to
        // hold without the product overflowing.
        QTest::newRow("huge step clamps") << 0 << 2'000'000'000 << 250;
    }
    void lightOffsetSteps()
    {
        QFETCH(int, from);
        QFETCH(int, steps);
        HomeHarness h({{"lightOffsetMs", from}});
        h.state->sound()->stepLightOffset(steps);
        QTEST(h.state->sound()->lightOffsetMs(), "expected");
    }

    // While sound plays (trainer run included) the offset changes without any request to the
    // player; only the store hears of it, and a slider release writes at once.
    void lightOffsetLeavesTheSoundAlone()
    {
        HomeHarness h;
        h.play();
        h.startTrainer();
        QSignalSpy settings(h.state.get(), &HomePageState::settingsChanged);
        // 999 is clamped to 250, three steps down give 220, and setting 220 again changes nothing.
        // That makes two settingsChanged signals for three calls.
        h.state->sound()->setLightOffset(999);
        h.state->sound()->stepLightOffset(-3);
        h.state->sound()->setLightOffset(220);
        QCOMPARE(h.state->sound()->lightOffsetMs(), 220);
        QCOMPARE(settings.count(), 2);
        h.state->flushSave();
        QCOMPARE(h.store->getInt("lightOffsetMs").value_or(-1), 220);
        h.time->advance(1000);
        // Empty even though play() and startTrainer() ran first: both helpers leave the request
        // list clear, so anything found here would come from the offset.
        QVERIFY(h.player->requests.empty());
        QVERIFY(h.state->transport()->isPlaying());
    }

    // Playing on: the sound continues with every default 150 ms later; the store is emptied,
    // the practice log is not.
    void resetToDefaults()
    {
        HomeHarness h({{"bpm", 200},
                       {"timeSignature", "sevenEight"},
                       {"subdivision", "triplet"},
                       {"soundAccent", "wood"},
                       {"volSub", 0.2},
                       {"masterVolume", 0.4},
                       {"alwaysOnTop", true},
                       {"lightOffsetMs", 120},
                       {"tunerInstrument", "bass"},
                       {"metroPresets", QStringList{R"({"bpm":90})"}}},
                      PracticeSecondsMap{{"2026-01-01", 600}});
        Localizer::instance()->chooseLanguage("ja");
        // Confirms that the stored preference reached the window; otherwise the later check that
        // it is off would prove nothing.
        QVERIFY(h.window->onTop);
        h.play();
        h.state->resetToDefaults();

        // These absences hold only before the clock moves. The delayed save later writes defaults
        // back, so lightOffsetMs is missing here but stored as 0 further down.
        QVERIFY(!h.store->contains("tunerInstrument"));
        QVERIFY(!h.store->contains("localeOverride"));
        QVERIFY(!h.store->contains("metroPresets"));
        QCOMPARE(Localizer::instance()->overrideTag(), "system");
        QVERIFY(!h.window->onTop);
        QVERIFY(!h.state->compact()->alwaysOnTop());
        QCOMPARE(h.state->sound()->lightOffsetMs(), 0);
        QVERIFY(!h.store->contains("lightOffsetMs"));
        // Volume and presets are reset at once, while the new measure waits for the 150 ms delay.
        QCOMPARE(h.player->masterVolume, 1.0);
        QCOMPARE(h.state->presets()->metroPresetLabels(), (QStringList{"", "", "", "", ""}));

        h.time->advance(150);
        // From 3/4 in triplets back to 4/4 quarters: on the next bar line.
        QCOMPARE(h.player->count(Kind::change), 1);
        QCOMPARE(h.player->last(Kind::change)->at, ChangeAt::bar);
        const MeasureSound m = h.player->last(Kind::change)->measure;
        QCOMPARE(m.bpm, 120);
        QCOMPARE(m.beats, 4);
        QCOMPARE(m.clicks, 1);
        QCOMPARE(m.voices.accentTimbre, ClickTimbre::beepHigh);
        QCOMPARE(m.voices.subVolume, 1.0);
        QVERIFY(h.state->transport()->isPlaying());

        h.time->advance(1000);
        QCOMPARE(h.store->getInt("bpm").value_or(-1), 120);
        QCOMPARE(h.store->getInt("lightOffsetMs").value_or(-1), 0);
        QVERIFY(!h.log->saves.empty());
        // The last saved log still holds the 600 seconds passed to the harness, so the reset did
        // not reach the practice record.
        QCOMPARE(h.log->saves.back().value("2026-01-01"), std::int64_t{600});
    }

    void resetAndTunerLockedDuringRun()
    {
        HomeHarness h({{"bpm", 200}});
        h.startTrainer();
        QSignalSpy tuner(h.state->transport(), &Transport::tunerRequested);
        h.state->resetToDefaults();
        h.state->transport()->openTuner();
        // Had the reset gone through, the tempo would be the default 120 and the stored bpm would
        // be gone. Both calls return without a message or signal during a run.
        QCOMPARE(h.state->transport()->bpm(), h.trainerBpm);
        QVERIFY(h.store->contains("bpm"));
        QCOMPARE(tuner.count(), 0);
    }

    // The reset asks first: "Cancel" (or a closed question) keeps everything, "Reset" resets.
    // No question during a trainer run, and one open when a run starts goes away unanswered.
    void resetAsksFirst()
    {
        HomeHarness h({{"bpm", 200}, {"metroPresets", QStringList{R"({"bpm":90})"}}});
        DrawerState *drawer = h.state->drawer();
        QSignalSpy asked(drawer, &DrawerState::resetAskedChanged);
        drawer->answerReset(true); // nothing was asked
        QCOMPARE(h.state->transport()->bpm(), 200);
        drawer->askReset();
        QVERIFY(drawer->resetAsked());
        drawer->answerReset(false);
        QVERIFY(!drawer->resetAsked());
        // One signal for opening the question and one for closing it. The unasked answer at the
        // top adds none.
        QCOMPARE(asked.count(), 2);
        QCOMPARE(h.state->transport()->bpm(), 200);
        QVERIFY(h.store->contains("metroPresets"));

        drawer->askReset();
        // The run starts while the question is open, which closes it without an answer. Asking
        // again is then ignored, and so is a late "Reset", because no question is open.
        h.startTrainer();
        QVERIFY(!drawer->resetAsked());
        QVERIFY(!drawer->resetAllowed());
        drawer->askReset();
        QVERIFY(!drawer->resetAsked());
        drawer->answerReset(true);
        QVERIFY(h.store->contains("metroPresets"));
        h.state->trainer()->stop();
        QVERIFY(drawer->resetAllowed());

        // Once the run is over the same two calls do reset, which shows that the run was what
        // blocked them.
        drawer->askReset();
        drawer->answerReset(true);
        QCOMPARE(h.state->transport()->bpm(), 120);
        QVERIFY(!h.store->contains("metroPresets"));
        QCOMPARE(h.state->presets()->metroPresetLabels(), (QStringList{"", "", "", "", ""}));
    }

    // Which drawer sections are open: stored by name; anything unknown or repeated falls back
    // to the first-time choice, which a reset brings back too.
    void drawerSectionsStored_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("open");
        const QStringList first{"sounds", "practiceTools"};
        // An invalid QVariant stands for a missing key, which is different from a stored string
        // that names no section: the first gives the first-time choice, the second leaves all
        // folded.
        QTest::newRow("first time") << QVariant() << first;
        QTest::newRow("all folded") << QVariant(QString()) << QStringList{};
        QTest::newRow("two, any order")
            << QVariant("language display") << QStringList{"display", "language"};
        QTest::newRow("extra spaces")
            << QVariant(" rhythm  timingCoach ") << QStringList{"rhythm", "timingCoach"};
        // One bad name discards the whole value; "sounds" is not kept on its own.
        QTest::newRow("unknown name") << QVariant("sounds speakers") << first;
        QTest::newRow("repeated name") << QVariant("rhythm rhythm") << first;
        QTest::newRow("wrong case") << QVariant("Sounds") << first;
        QTest::newRow("a number") << QVariant(3) << first;
        QTest::newRow("a list") << QVariant(QStringList{"sounds", "rhythm"}) << first;
    }
    void drawerSectionsStored()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, open);
        std::map<QString, QVariant> prefs;
        if (stored.isValid())
            prefs["drawerOpenSections"] = stored;
        HomeHarness h(prefs);
        DrawerState *drawer = h.state->drawer();
        QStringList shown;
        // Walking the names in the drawer's order makes the result independent of the stored
        // order, so "language display" comes out as display, language. The length is passed along
        // because a string_view need not end in a null character.
        for (std::string_view name : drawerSectionNames) {
            DrawerSection *section =
                drawer->section(QString::fromLatin1(name.data(), qsizetype(name.size())));
            QVERIFY(section);
            if (section->open())
                shown << section->name();
        }
        QCOMPARE(shown, open);
        QVERIFY(!drawer->section("speakers"));

        // A fold is stored (in the drawer's order) and announced only for its own section.
        DrawerSection *rhythm = drawer->section("rhythm");
        QSignalSpy rhythmSpy(rhythm, &DrawerSection::openChanged);
        QSignalSpy soundsSpy(drawer->section("sounds"), &DrawerSection::openChanged);
        const bool wasOpen = rhythm->open();
        rhythm->toggle();
        QCOMPARE(rhythm->open(), !wasOpen);
        QCOMPARE(rhythmSpy.count(), 1);
        QCOMPARE(soundsSpy.count(), 0);
        h.time->advance(1000);
        // Builds the list the store should hold after the toggle. Rhythm comes right after sounds
        // in the drawer's order, or first when sounds is folded: the first-time choice becomes
        // "sounds rhythm practiceTools", and "rhythm timingCoach" becomes "timingCoach". Rows with
        // an unusable value thereby also show that it is replaced by a valid one.
        QStringList expected = open;
        if (wasOpen)
            expected.removeOne("rhythm");
        else
            expected.insert(open.contains("sounds") ? 1 : 0, "rhythm");
        QCOMPARE(h.store->getString("drawerOpenSections").value_or("<absent>"), expected.join(' '));

        // The reset goes through the question, as answerReset does nothing without a preceding
        // askReset.
        drawer->askReset();
        drawer->answerReset(true);
        QVERIFY(drawer->section("sounds")->open());
        QVERIFY(drawer->section("practiceTools")->open());
        QVERIFY(!drawer->section("rhythm")->open());
    }

    // The tuner opens on a silent engine and playback stays stopped afterwards.
    void openTunerStopsPlayback()
    {
        HomeHarness h;
        h.play();
        QSignalSpy tuner(h.state->transport(), &Transport::tunerRequested);
        h.state->transport()->openTuner();
        QCOMPARE(tuner.count(), 1);
        QCOMPARE(h.player->count(Kind::stop), 1);
        QVERIFY(!h.state->transport()->isPlaying());
        // Lets delayed work run out, so a start that was still scheduled when the tuner opened
        // would show up here.
        h.time->advance(1000);
        QCOMPARE(h.player->count(Kind::start), 0);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The include after it brings in
// the moc output, which a Q_OBJECT class defined in a .cpp file requires.
QTEST_GUILESS_MAIN(TestHomeControls)
#include "test_home_controls.moc"
