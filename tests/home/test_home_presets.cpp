// SPDX-License-Identifier: GPL-3.0-or-later
// Preset slots: reading the stored lists, listing, loading with clamps and defaults, saving the
// exact stored texts, and the lock during a trainer run.
#include "home_harness.h"
#include "shell/localizer.h"

#include <QSignalSpy>
#include <QTest>

using namespace taktora;
using namespace taktora::test;
using Kind = FakePlayer::Request::Kind;

namespace {

// Each key stores a list of JSON texts whose position is the slot number, so an empty text must
// stay in place to keep later slots from shifting.
const QString metroKey = QStringLiteral("metroPresets");
const QString trainerKey = QStringLiteral("trainerPresets");
// The key order and number format match what saving produces, because these texts are also
// compared as whole strings.
const QString m120 = QStringLiteral(R"({"bpm":120,"ts":"fourFour","sub":"quarter"})");
const QString t5 = QStringLiteral(R"({"min":5,"start":60,"end":120,"smooth":0.5})");

} // namespace

// Each test seeds the fake store through the HomeHarness constructor, acts on
// `h.state->presets()`, then checks the live state, the store or the fake player. Time moves only
// through `h.time->advance` where a test needs a delay to pass.
class TestHomePresets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Labels are compared as English text ("BPM", "min"), so the language is fixed before the
        // first harness is built.
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{"en"}; });
    }

    void readsStoredSlots_data()
    {
        // A QVariant column lets a row hold a list, a number or nothing at all.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("labels");
        const QString e;
        QTest::newRow("absent") << QVariant() << QStringList{e, e, e, e, e};
        QTest::newRow("three texts fill 1-3")
            << QVariant(QStringList{
                   m120, QStringLiteral(R"({"bpm":60,"ts":"sevenEight","sub":"triplet"})"), m120})
            << QStringList{"120 BPM · 4/4 ♩", "60 BPM · 7/8 ♪³", "120 BPM · 4/4 ♩", e, e};
        // Slots 0 to 4 are read and the rest dropped: of the three filled texts at 4, 5 and 6,
        // only the one at 4 shows.
        QTest::newRow("seven use five") << QVariant(QStringList{e, e, e, e, m120, m120, m120})
                                        << QStringList{e, e, e, e, "120 BPM · 4/4 ♩"};
        // Only a JSON object fills a slot. Broken JSON, an array, a number, a string and an empty
        // text each leave it empty without disturbing the list.
        QTest::newRow("bad texts stay empty")
            << QVariant(QStringList{"{bpm:1", "[1,2]", "42", "\"text\"", ""})
            << QStringList{e, e, e, e, e};
        // An unknown meter and a subdivision of the wrong type become empty strings, while the
        // separators remain. That is why the label ends in two spaces.
        QTest::newRow("unknown names show nothing")
            << QVariant(QStringList{QStringLiteral(R"({"bpm":90,"ts":"elevenFour","sub":7})")})
            << QStringList{"90 BPM ·  ", e, e, e, e};
        QTest::newRow("not a list") << QVariant(12) << QStringList{e, e, e, e, e};
        // `{}` is a valid object, so the slot counts as filled even though it has no tempo to show
        // and prints "?".
        QTest::newRow("an empty object fills its slot")
            << QVariant(QStringList{e, "{}"}) << QStringList{e, "? BPM ·  ", e, e, e};
    }
    void readsStoredSlots()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, labels);
        std::map<QString, QVariant> prefs;
        // The invalid QVariant of the "absent" row must leave the key out of the map, so that a
        // missing key is tested and not an empty value.
        if (stored.isValid())
            prefs[metroKey] = stored;
        HomeHarness h(prefs);
        QCOMPARE(h.state->presets()->metroPresetLabels(), labels);
        // The trainer list is never seeded here, so five empty labels show that metronome texts do
        // not reach the other list.
        QCOMPARE(h.state->presets()->trainerPresetLabels(), (QStringList{"", "", "", "", ""}));
    }

    // Empty slots load and delete nothing and write nothing.
    void emptySlotsAreInert()
    {
        HomeHarness h({{"bpm", 90}});
        // Drops whatever was written while the harness was built, so that the check below sees
        // only the calls of this test.
        h.store->writes.clear();
        for (int i = 0; i < 5; ++i) {
            h.state->presets()->loadMetroPreset(i);
            h.state->presets()->loadTrainerPreset(i);
            h.state->presets()->deletePreset(false, i);
            h.state->presets()->deletePreset(true, i);
        }
        // Slots run from 0 to 4. An index outside must be ignored even by a save, which would
        // otherwise write into an empty slot.
        h.state->presets()->loadMetroPreset(7);
        h.state->presets()->saveMetroPreset(-1);
        QCOMPARE(h.state->transport()->bpm(), 90);
        // Two routes are checked: loading a preset marks the settings for a delayed save, while
        // saving or deleting one writes the lists at once.
        QVERIFY(!h.state->savePending());
        QVERIFY(h.store->writes.isEmpty());
    }

    // The label shows the stored numbers as they are, and only loading clamps them. The two
    // therefore differ in several rows.
    void loadsTrainerSlot_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("smooth");
        QTest::addColumn<QString>("label");
        // The current duration before loading is 7 minutes.
        QTest::newRow("target below start")
            << R"({"min":5,"start":150,"end":100,"smooth":0.5})" << 5 << 150.0 << 150.0 << 0.5
            << "150 → 100 BPM · 5 min";
        // A missing duration leaves the current 7 minutes alone, yet the label fills the gap with
        // its own default of 5.
        QTest::newRow("no min keeps duration") << R"({"start":80,"end":90,"smooth":0.25})" << 7
                                               << 80.0 << 90.0 << 0.25 << "80 → 90 BPM · 5 min";
        // The limits on loading are 30 minutes, 20 to 400 BPM and a smoothness of 1. The label
        // still reads 5 → 999.
        QTest::newRow("clamped") << R"({"min":99,"start":5,"end":999,"smooth":3})" << 30 << 20.0
                                 << 400.0 << 1.0 << "5 → 999 BPM · 99 min";
        // Fractions are cut, not rounded: 12.9 gives 12 and 99.7 gives 99. The end of -5 lies
        // below the start, so it finishes at 99 too.
        QTest::newRow("truncated") << R"({"min":12.9,"start":99.7,"end":-5})" << 12 << 99.0 << 99.0
                                   << 0.5 << "99 → -5 BPM · 12 min";
        // A value of the wrong type counts as missing. Start, end and smoothness then take the
        // defaults 60, 120 and 0.5, and only the duration keeps its current value.
        QTest::newRow("wrong types as absent")
            << R"({"min":"ten","start":"x","end":null,"smooth":true})" << 7 << 60.0 << 120.0 << 0.5
            << "60 → 120 BPM · 5 min";
        QTest::newRow("empty object")
            << "{}" << 7 << 60.0 << 120.0 << 0.5 << "60 → 120 BPM · 5 min";
    }
    void loadsTrainerSlot()
    {
        QFETCH(QString, slot);
        // The seeded smoothness of 0.9 differs from the default 0.5, so a row can tell a reset
        // from a value left alone. The empty first text keeps the tested preset in slot 1.
        HomeHarness h(
            {{"practiceMinutes", 7}, {"smoothness", 0.9}, {trainerKey, QStringList{"", slot}}});
        QTEST(h.state->presets()->trainerPresetLabels().at(1), "label");
        h.state->presets()->loadTrainerPreset(1);
        QTEST(h.state->trainerController()->practiceMinutes(), "minutes");
        QTEST(h.state->trainerController()->practiceRange().first, "start");
        QTEST(h.state->trainerController()->practiceRange().second, "end");
        QTEST(h.state->trainerController()->smoothness(), "smooth");
        // Loading changes the live settings at once but leaves storing them to the delayed save.
        QVERIFY(h.state->savePending());
    }

    // Here a missing or unusable tempo, meter or subdivision keeps its current value, unlike the
    // trainer's range and smoothness, which fall back to defaults.
    void loadsMetroSlot_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("bpm");
        QTest::addColumn<TimeSignature>("ts");
        QTest::addColumn<Subdivision>("sub");
        // Before loading: 90 BPM, 3/4, eighths.
        QTest::newRow("all") << R"({"bpm":99.9,"ts":"sevenEight","sub":"triplet"})" << 99
                             << TimeSignature::sevenEight << Subdivision::triplet;
        // Tempo 1000 is clamped to 400. The unknown meter name and the absent subdivision leave
        // 3/4 and eighths in place.
        QTest::newRow("clamped, unknown meter") << R"({"bpm":1000,"ts":"bogus"})" << 400
                                                << TimeSignature::threeFour << Subdivision::eighth;
        // Fields are judged one by one: the bad tempo and meter are skipped, and the valid
        // sixteenths still apply.
        QTest::newRow("wrong types") << R"({"bpm":"fast","ts":4,"sub":"sixteenth"})" << 90
                                     << TimeSignature::threeFour << Subdivision::sixteenth;
        QTest::newRow("low") << R"({"bpm":3})" << 20 << TimeSignature::threeFour
                             << Subdivision::eighth;
    }
    void loadsMetroSlot()
    {
        QFETCH(QString, slot);
        HomeHarness h({{"bpm", 90},
                       {"timeSignature", "threeFour"},
                       {"subdivision", "eighth"},
                       {metroKey, QStringList{"", "", "", "", slot}}});
        // Slot 4 is the last valid one, so this also covers the upper edge of the range.
        h.state->presets()->loadMetroPreset(4);
        QTEST(h.state->transport()->bpm(), "bpm");
        QTEST(h.state->meter()->timeSignature(), "ts");
        QTEST(h.state->meter()->subdivision(), "sub");
    }

    // Before loading: 4/4 with levels of its own.
    void metroSlotCarriesLevels_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("levels"); // as stored afterwards; empty = the default
        // A preset without levels resets them to the default; the current "ASMN" must not carry
        // over, even though the meter is the same.
        QTest::newRow("saved before levels existed")
            << R"({"bpm":100,"ts":"fourFour","sub":"quarter"})"
            << "";
        // Levels hold one letter per beat, so seven letters fit 7/8 and are kept.
        QTest::newRow("levels of the preset's meter")
            << R"({"bpm":100,"ts":"sevenEight","sub":"quarter","levels":"ANANANN"})"
            << "ANANANN";
        // Four letters do not fit seven beats, so they are dropped as a whole and not padded.
        QTest::newRow("levels of another meter")
            << R"({"bpm":100,"ts":"sevenEight","levels":"ANSM"})"
            << "";
        QTest::newRow("levels of wrong type") << R"({"ts":"fourFour","levels":5})"
                                              << "";
    }
    void metroSlotCarriesLevels()
    {
        QFETCH(QString, slot);
        HomeHarness h({{"timeSignature", "fourFour"},
                       {"beatLevels", "ASMN"},
                       {metroKey, QStringList{"", "", "", "", slot}}});
        h.state->presets()->loadMetroPreset(4);
        // The settings are stored by a delayed save, so the fake clock has to pass that delay
        // before the store is read.
        h.time->advance(400);
        QTEST(h.store->raw("beatLevels").toString(), "levels");

        // Saved back with the levels only when they are not the default.
        h.state->presets()->saveMetroPreset(0);
        // Both sides must agree: for "ANANANN" the new text contains "levels", and for the rows
        // that ended on the default it does not.
        QCOMPARE(h.stored(metroKey).at(0).contains("levels"),
                 !h.store->raw("beatLevels").toString().isEmpty());
    }

    // Before loading: 3 against 4, swung 62 %. A preset holds its own or plays without them.
    void metroSlotCarriesPolyrhythmAndSwing_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("poly");
        QTest::addColumn<double>("swing");
        QTest::newRow("saved before they existed") << R"({"bpm":100,"ts":"fourFour"})" << 0 << 50.0;
        // 66.7 is the one fractional swing that is kept; other tenths round, as 57.6 does to 58
        // below.
        QTest::newRow("5 against, triplet swing")
            << R"({"bpm":100,"ts":"fourFour","sub":"eighth","poly":5,"swing":66.7})" << 5 << 66.7;
        // A polyrhythm of 1 becomes 0, which is off, and a swing above the range stops at 75.
        QTest::newRow("out of range are made valid") << R"({"poly":1,"swing":90.4})" << 0 << 75.0;
        QTest::newRow("tenths round to whole percents")
            << R"({"poly":40,"swing":57.6})" << 16 << 58.0;
        // Unusable values mean off and straight (0 and 50), not the 3 and 62 that were set before
        // loading.
        QTest::newRow("wrong types") << R"({"poly":"3","swing":true})" << 0 << 50.0;
    }
    void metroSlotCarriesPolyrhythmAndSwing()
    {
        QFETCH(QString, slot);
        QFETCH(int, poly);
        QFETCH(double, swing);
        HomeHarness h({{"polyrhythm", 3},
                       {"swingPercent", 62},
                       {metroKey, QStringList{"", "", "", "", slot}}});
        h.state->presets()->loadMetroPreset(4);
        QCOMPARE(h.state->meter()->polyrhythm(), poly);
        QCOMPARE(h.state->meter()->swingPercent(), swing);
        // Count-in is switched off so that pressing play asks the player directly for the preset's
        // own bar.
        h.state->sound()->setCountInEnabled(false);
        h.state->transport()->togglePlay();
        // The request must exist before its measure is read in the next lines.
        QVERIFY(h.player->last(Kind::start));
        QCOMPARE(h.player->last(Kind::start)->measure.polyrhythm, poly);
        QCOMPARE(h.player->last(Kind::start)->measure.swingPercent, swing);
    }

    void savesPolyrhythmAndSwingInMetroText()
    {
        HomeHarness h({{"bpm", 96}, {"polyrhythm", 3}, {"swingPercent", 66.7}});
        h.state->presets()->saveMetroPreset(1);
        // The whole text is compared, so key order counts: "poly" and "swing" follow "sub". With
        // polyrhythm off and straight swing both keys are left out, as the other saved texts show.
        QCOMPARE(
            h.stored(metroKey).at(1),
            QStringLiteral(R"({"bpm":96,"ts":"fourFour","sub":"quarter","poly":3,"swing":66.7})"));
    }

    void savesLevelsInMetroText()
    {
        // Five letters match the five beats of 5/8; levels of another length would not belong to
        // this meter.
        HomeHarness h({{"bpm", 96}, {"timeSignature", "fiveEight"}, {"beatLevels", "ANANS"}});
        h.state->presets()->saveMetroPreset(1);
        QCOMPARE(h.stored(metroKey).at(1),
                 QStringLiteral(R"({"bpm":96,"ts":"fiveEight","sub":"quarter","levels":"ANANS"})"));
    }

    void loadWhilePlayingRestartsLater()
    {
        HomeHarness h({{metroKey, QStringList{QStringLiteral(
                                      R"({"bpm":150,"ts":"sixEight","sub":"eighth"})")}}});
        h.play();
        h.state->presets()->loadMetroPreset(0);
        // The shown tempo changes at once, while the player hears of it only after a delay.
        QCOMPARE(h.state->transport()->bpm(), 150);
        // Pins the delay to exactly 150 ms: no request after 149 ms, one after the next
        // millisecond.
        h.time->advance(149);
        QCOMPARE(h.player->count(Kind::change), 0);
        h.time->advance(1);
        QCOMPARE(h.player->count(Kind::change), 1);
        // The new measure is asked for at the bar. 6/8 with eighths gives six beats of two clicks
        // each.
        QCOMPARE(h.player->last(Kind::change)->at, ChangeAt::bar);
        QCOMPARE(h.player->last(Kind::change)->measure.bpm, 150);
        QCOMPARE(h.player->last(Kind::change)->measure.beats, 6);
        QCOMPARE(h.player->last(Kind::change)->measure.clicks, 2);
    }

    void savesTrainerText_data()
    {
        QTest::addColumn<double>("smoothness");
        QTest::addColumn<QString>("text");
        // A whole number keeps its ".0", and the keys keep this order. QJsonDocument would write 1
        // and sort the keys, so it cannot replace the writer behind these texts.
        QTest::newRow("whole one") << 1.0 << R"({"min":5,"start":60,"end":120,"smooth":1.0})";
        QTest::newRow("zero") << 0.0 << R"({"min":5,"start":60,"end":120,"smooth":0.0})";
        QTest::newRow("half") << 0.5 << R"({"min":5,"start":60,"end":120,"smooth":0.5})";
        // 0.3 has no exact binary form, so the text must use the shortest digits that read back to
        // the same number.
        QTest::newRow("shortest form") << 0.3 << R"({"min":5,"start":60,"end":120,"smooth":0.3})";
    }
    void savesTrainerText()
    {
        QFETCH(double, smoothness);
        HomeHarness h({{"smoothness", smoothness}});
        h.state->presets()->saveTrainerPreset(4);
        QTEST(h.stored(trainerKey).at(4), "text");
        QCOMPARE(h.state->presets()->trainerPresetLabels().at(4), "60 → 120 BPM · 5 min");
    }

    // Every change writes both lists; slots read from the store are written back unchanged.
    void saveAndDeleteRewriteBothLists()
    {
        // The unknown "note" key would be lost if the lists were rebuilt from parsed fields, so
        // its survival shows that the text itself is kept.
        const QString oddTrainer =
            QStringLiteral(R"({"min":10,"start":70,"end":90,"smooth":1.0,"note":"x"})");
        HomeHarness h({{"bpm", 133},
                       {"timeSignature", "fiveFour"},
                       {"subdivision", "sixteenth"},
                       {trainerKey, QStringList{oddTrainer, "junk", t5, "{}"}}});
        h.store->writes.clear();
        h.state->presets()->saveMetroPreset(2);
        // One save writes each list once, metronome first, even though only the metronome list
        // changed.
        QCOMPARE(h.store->writes, (QStringList{metroKey, trainerKey}));
        const QString saved = QStringLiteral(R"({"bpm":133,"ts":"fiveFour","sub":"sixteenth"})");
        QCOMPARE(h.stored(metroKey), (QStringList{"", "", saved, "", ""}));
        // The four stored texts are padded to five slots. "junk" is no object, so it is written
        // back empty, while `{}` survives.
        QCOMPARE(h.stored(trainerKey), (QStringList{oddTrainer, "", t5, "{}", ""}));
        QCOMPARE(h.state->presets()->metroPresetLabels().at(2), "133 BPM · 5/4 ♬");

        h.store->writes.clear();
        // The first argument selects the trainer list. Deleting empties the slot in place, so the
        // texts after it keep their numbers.
        h.state->presets()->deletePreset(true, 0);
        QCOMPARE(h.store->writes, (QStringList{metroKey, trainerKey}));
        QCOMPARE(h.stored(trainerKey), (QStringList{"", "", t5, "{}", ""}));
        QCOMPARE(h.stored(metroKey), (QStringList{"", "", saved, "", ""}));
    }

    void lockedDuringTrainerRun()
    {
        // Slot 0 is filled in both lists, so that each load and delete below would have an effect
        // if the lock failed.
        HomeHarness h({{metroKey, QStringList{m120}}, {trainerKey, QStringList{t5}}, {"bpm", 80}});
        h.startTrainer();
        // Cleared after the run has started, so that only writes by the locked calls can count.
        h.store->writes.clear();
        h.state->presets()->loadMetroPreset(0);
        h.state->presets()->loadTrainerPreset(0);
        h.state->presets()->saveMetroPreset(1);
        h.state->presets()->saveTrainerPreset(1);
        h.state->presets()->deletePreset(false, 0);
        h.state->presets()->deletePreset(true, 0);
        QCOMPARE(h.state->transport()->bpm(), h.trainerBpm);
        QVERIFY(h.store->writes.isEmpty());
        // The slot in memory must be unchanged too; an empty write list alone would not show that.
        QCOMPARE(h.state->presets()->metroPresetLabels().at(1), QString());
    }

    // Emptying or saving over a filled slot can be undone for a few seconds; saving into an
    // empty slot loses nothing and offers nothing. Undo is refused during a run.
    void deleteAndOverwriteOfferUndo_data()
    {
        QTest::addColumn<bool>("trainer");
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("metronome, delete") << false << false;
        QTest::newRow("metronome, overwrite") << false << true;
        QTest::newRow("trainer, delete") << true << false;
        QTest::newRow("trainer, overwrite") << true << true;
    }
    void deleteAndOverwriteOfferUndo()
    {
        QFETCH(bool, trainer);
        QFETCH(bool, overwrite);
        HomeHarness h({{"bpm", 90}, {metroKey, QStringList{m120}}, {trainerKey, QStringList{t5}}});
        PresetSlots *presets = h.state->presets();
        const QString key = trainer ? trainerKey : metroKey;
        const auto labels = [&] {
            return trainer ? presets->trainerPresetLabels() : presets->metroPresetLabels();
        };
        const auto act = [&](int slot) {
            if (!overwrite)
                presets->deletePreset(trainer, slot);
            else if (trainer)
                presets->saveTrainerPreset(slot);
            else
                presets->saveMetroPreset(slot);
        };
        // Slot 3 is emptied again so that the lists match their starting point. That delete makes
        // an offer of its own, so the signal spy is created only afterwards.
        if (overwrite) {
            act(3); // an empty slot: nothing to undo
            QCOMPARE(presets->undoTextKey(), QString());
            presets->deletePreset(trainer, 3);
        }
        const QStringList before = h.stored(key);
        const QStringList labelsBefore = labels();
        QSignalSpy undoSpy(presets, &PresetSlots::undoChanged);
        // New values make an overwrite visible: the seeded trainer text has an end of 120 and the
        // metronome text a tempo of 120, so saving the same numbers could leave the slot looking
        // unchanged.
        h.state->trainerController()->setPracticeEnd(150);
        h.state->transport()->setBpm(77);
        act(0);
        QVERIFY(h.stored(key).value(0) != before.value(0));
        QCOMPARE(presets->undoTextKey(), overwrite ? "presetReplaced" : "presetDeleted");
        presets->undo();
        QCOMPARE(presets->undoTextKey(), QString());
        QCOMPARE(h.stored(key).value(0), before.value(0));
        QCOMPARE(labels(), labelsBefore);
        presets->undo(); // once only
        QCOMPARE(h.stored(key).value(0), before.value(0));

        // The offer ends after a few seconds.
        act(0);
        // The offer still stands one millisecond before `undoMs` and is gone exactly at it.
        h.time->advance(PresetSlots::undoMs - 1);
        QCOMPARE(presets->undoTextKey().isEmpty(), false);
        h.time->advance(1);
        QCOMPARE(presets->undoTextKey(), QString());
        presets->undo();
        // Undo after the offer has ended does nothing, so the slot keeps its changed content.
        QVERIFY(h.stored(key).value(0) != before.value(0));
        // Four signals: offer, undo, second offer, expiry. The two undo calls with nothing on
        // offer must stay silent.
        QCOMPARE(undoSpy.count(), 4);

        // Not while a run holds the slots.
        presets->undo();
        // Undo can no longer bring the old text back, so it is put into the store and read again.
        // Slot 0 is then filled, and the next action makes a new offer.
        h.store->setRaw(key, before);
        presets->read(*h.store);
        act(0);
        h.startTrainer();
        // Taken after the run has started, so the comparison shows the effect of `undo()` alone.
        const QStringList during = h.stored(key);
        presets->undo();
        QCOMPARE(h.stored(key), during);
    }
};

// Runs with a QCoreApplication and no GUI. The moc include after it is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestHomePresets)
#include "test_home_presets.moc"
