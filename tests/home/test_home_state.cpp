// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's state: settings, transport and the beat shown, with time, sound and the
// practice log replaced by fakes.
#include "home/beat_frame.h"
#include "home/home_page_state.h"
#include "home/sound_devices_view.h"
#include "home_harness.h"
#include "platform/platform_services.h"
#include "shell/localizer.h"

#include <QSignalSpy>
#include <QTest>

using namespace taktora;
using namespace taktora::test;
using Kind = FakePlayer::Request::Kind;

namespace {

using Harness = HomeHarness;

// Reads one loaded setting back from the running state, so one table can cover fields of different
// types. Enum values come back as their names, which lets a row compare plain text such as
// "fourFour", and the two ends of the trainer's range come back as doubles from the pair. A field
// listed here by hand never reaches the property lookup below.
QVariant readBack(const HomePageState &s, const QString &field)
{
    if (field == QLatin1String("practiceStart"))
        return s.trainerController()->practiceRange().first;
    if (field == QLatin1String("practiceEnd"))
        return s.trainerController()->practiceRange().second;
    if (field == QLatin1String("soundAccent"))
        return QString::fromUtf8(name(s.sound()->soundAccent()).data());
    if (field == QLatin1String("soundNormal"))
        return QString::fromUtf8(name(s.sound()->soundNormal()).data());
    if (field == QLatin1String("soundSub"))
        return QString::fromUtf8(name(s.sound()->soundSub()).data());
    if (field == QLatin1String("timeSignature"))
        return QString::fromUtf8(name(s.meter()->timeSignature()).data());
    if (field == QLatin1String("subdivision"))
        return QString::fromUtf8(name(s.meter()->subdivision()).data());
    // Each value is read where the screen shows it: on the screen, its transport, the trainer
    // tab or its sound options.
    const QByteArray key = field.toLatin1();
    // The first object that knows the property wins, so the order matters if two of them ever
    // share a name. QObject::property() gives an invalid QVariant for an unknown name, which is
    // what moves the search on. The sound options come last and unchecked: a mistyped field name
    // ends as an invalid value and fails the comparison in the test.
    for (const QObject *shown :
         {static_cast<const QObject *>(&s), static_cast<const QObject *>(s.transport()),
          static_cast<const QObject *>(s.trainer())}) {
        const QVariant value = shown->property(key.constData());
        if (value.isValid())
            return value;
    }
    return s.sound()->property(key.constData());
}

} // namespace

// Qt Test runs each private slot without arguments as a test, and a slot of the same name ending
// in _data fills its table first. Tests build their own Harness or store, so settings, log and
// player state do not carry over. Fake time moves when a test calls advance(), and the heard
// position stands wherever the test puts it. The Localizer singleton is the one piece of state
// shared between tests.
class TestHomeState : public QObject
{
    Q_OBJECT

private slots:
    // The expected texts are English whatever the machine's language.
    void initTestCase()
    {
        // Qt Test calls initTestCase once, before the first test, so this source holds for the
        // whole run. A test that switches the language has to put English back before it can fail,
        // or the text comparisons after it would break.
        taktora::Localizer::instance()->setPreferredLanguagesSource(
            [] { return QStringList{"en"}; });
    }

    // Starts from an empty store, so what is seen here are the built-in defaults after they have
    // passed through loading. Starting must have no side effect on the store: the empty write list
    // at the end shows that defaults are not written back merely because they were loaded.
    void firstStartDefaults()
    {
        Harness h;
        const HomePageState &s = *h.state;
        QCOMPARE(s.transport()->bpm(), 120);
        QCOMPARE(s.meter()->timeSignature(), TimeSignature::fourFour);
        QCOMPARE(s.meter()->subdivision(), Subdivision::quarter);
        QVERIFY(!s.sound()->flashEnabled());
        QVERIFY(!s.sound()->flashAccentOnly());
        QVERIFY(s.sound()->countInEnabled());
        QCOMPARE(s.trainerController()->practiceMinutes(), 5);
        QCOMPARE(s.trainerController()->practiceRange(), std::make_pair(60.0, 120.0));
        QCOMPARE(s.trainerController()->smoothness(), 0.5);
        for (double v : {s.sound()->masterVolume(), s.sound()->volAccent(), s.sound()->volNormal(),
                         s.sound()->volSub()})
            QCOMPARE(v, 1.0);
        QCOMPARE(s.sound()->soundAccent(), ClickTimbre::beepHigh);
        QCOMPARE(s.sound()->soundNormal(), ClickTimbre::beepMid);
        QCOMPARE(s.sound()->soundSub(), ClickTimbre::beepLow);
        QVERIFY(!s.compact()->alwaysOnTop());
        QVERIFY(!h.window->onTop);
        // The engine is started, gets the master volume and nothing plays.
        QCOMPARE(h.player->inits, 1);
        QCOMPARE(h.player->masterVolume, 1.0);
        QVERIFY(h.player->requests.empty());
        // The clock runs from the (empty) log, and the window's close comes to the screen.
        QVERIFY(s.tracker()->clock().has_value());
        QCOMPARE(s.tracker()->sessionTime(), QStringLiteral("0:00"));
        // With the close held back, the window hands the request to onWindowClose(), which gets
        // the chance to save. closeSavesEverythingThenCloses() follows the other half, where the
        // hold is released.
        QVERIFY(h.window->preventClose);
        QVERIFY(h.store->writes.isEmpty());
    }

    // Each row stores one raw value under a key and names the field where the loaded result shows.
    // The two names differ for some settings: practiceStartBpm is read back as practiceStart, and
    // trainerTightSpreadMs as tightSpreadMs. Two outcomes are told apart throughout: a number
    // outside the range is clamped to the nearer end, while something that is no valid value for
    // the setting gives the default.
    void storedValuesAreChecked_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        auto row = [](const char *name, const char *key, QVariant stored, const char *field,
                      QVariant expected) {
            QTest::newRow(name) << QString::fromLatin1(key) << stored << QString::fromLatin1(field)
                                << expected;
        };
        row("bpm below range", "bpm", 10, "bpm", 20);
        row("bpm above range", "bpm", 1000, "bpm", 400);
        row("bpm as INI text", "bpm", "133", "bpm", 133);
        row("bpm not a number", "bpm", "fast", "bpm", 120);
        // A fraction is not rounded for a whole-number setting: 99.5 gives the default 120, not 99
        // or 100. Compare -1e12 below, which is also a double but a whole one, so it is accepted
        // as a number and clamped to 20.
        row("bpm as fraction", "bpm", 99.5, "bpm", 120);
        row("bpm beyond int", "bpm", qlonglong(5'000'000'000), "bpm", 400);
        row("bpm beyond int as INI text", "bpm", "99999999999", "bpm", 400);
        row("bpm far below int", "bpm", -1e12, "bpm", 20);
        // The range has to be applied before the value is narrowed to an int. Cut to 32 bits,
        // 88888888888 would turn into -1305424328 and clamp to 1, the wrong end of the range,
        // instead of 30.
        row("minutes beyond int as INI text", "practiceMinutes", "88888888888", "practiceMinutes",
            30);
        row("trainer end beyond int", "practiceEndBpm", 1e15, "practiceEnd", 400.0);
        row("minutes below range", "practiceMinutes", 0, "practiceMinutes", 1);
        row("minutes above range", "practiceMinutes", 45, "practiceMinutes", 30);
        // Start and end are each held to 20…400 without looking at the other. A stored start of 5
        // becomes 20 while the end keeps its default of 120.
        row("trainer start clamped on its own", "practiceStartBpm", 5, "practiceStart", 20.0);
        row("trainer end clamped on its own", "practiceEndBpm", 900, "practiceEnd", 400.0);
        row("smoothness above range", "smoothness", 1.7, "smoothness", 1.0);
        // Qt's text conversion accepts "nan" as a number, and NaN compares false with both ends of
        // a range, so a plain clamp could let it through. It has to be caught as no number and
        // replaced by the default 0.5.
        row("smoothness not a number", "smoothness", "nan", "smoothness", 0.5);
        row("tight spread below range", "trainerTightSpreadMs", 2, "tightSpreadMs", 5);
        row("tight switch as INI text", "trainerAdvanceWhenTight", "true", "advanceWhenTight",
            true);
        row("volume below range", "masterVolume", -0.5, "masterVolume", 0.0);
        row("volume as INI text", "volSub", "0.25", "volSub", 0.25);
        // Names are matched exactly, including case. "fourFuor", "Triplet" and "Tick" each lead to
        // the default of their own setting, and a number in place of a name, as in the row with 7,
        // is not taken as an index into the enum.
        row("misspelt meter", "timeSignature", "fourFuor", "timeSignature", "fourFour");
        row("known meter", "timeSignature", "sevenEight", "timeSignature", "sevenEight");
        row("meter of wrong type", "timeSignature", 7, "timeSignature", "fourFour");
        row("misspelt subdivision", "subdivision", "Triplet", "subdivision", "quarter");
        row("known subdivision", "subdivision", "thirtySecond", "subdivision", "thirtySecond");
        row("known timbre", "soundNormal", "wood", "soundNormal", "wood");
        row("timbre with wrong case", "soundAccent", "Tick", "soundAccent", "beepHigh");
        row("boolean of wrong type", "countInEnabled", "yes", "countInEnabled", true);
        // The default here is false, so a result of true can only come from the stored text. An
        // INI file keeps values as text, which is why "true" has to count as a boolean.
        row("boolean as INI text", "flashEnabled", "true", "flashEnabled", true);
        row("light offset", "lightOffsetMs", -120, "lightOffsetMs", -120);
        row("light offset as INI text", "lightOffsetMs", "40", "lightOffsetMs", 40);
        row("light offset above range", "lightOffsetMs", 400, "lightOffsetMs", 250);
        row("light offset below range", "lightOffsetMs", -900, "lightOffsetMs", -250);
        row("light offset not a number", "lightOffsetMs", "late", "lightOffsetMs", 0);
        row("light offset as fraction", "lightOffsetMs", 12.5, "lightOffsetMs", 0);
        // QVariant converts a string list with exactly one entry to that string, so a loader that
        // simply asked for text would read 40 here. The stored type itself has to be checked, and
        // the result is the default 0.
        row("light offset of wrong type", "lightOffsetMs", QStringList{"40"}, "lightOffsetMs", 0);
    }
    void storedValuesAreChecked()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        // The store holds just this one key, so everything else loads as its default. Reading back
        // from the full state rather than from the settings struct also covers the way from the
        // loaded value to the place that shows it.
        Harness h({{key, stored}});
        QCOMPARE(readBack(*h.state, field), expected);
    }

    // The coach's calibration as stored: its way by name, its time as an ISO date and time;
    // anything else is "not known", never a crash.
    void storedCalibrationIsChecked_data()
    {
        // Each row sets one of the two keys and states both results, so it also shows that the way
        // and the time load independently: a known way without a time gives 0, and a known time
        // without a way stays at none.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("way"); // CoachCalibration
        QTest::addColumn<qint64>("at");
        const auto none = int(CoachCalibration::none);
        QTest::newRow("through the speakers") << "coachCalibration" << QVariant("speakers")
                                              << int(CoachCalibration::speakers) << qint64(0);
        QTest::newRow("with headphones") << "coachCalibration" << QVariant("headphones")
                                         << int(CoachCalibration::headphones) << qint64(0);
        QTest::newRow("misspelt way")
            << "coachCalibration" << QVariant("Speakers") << none << qint64(0);
        QTest::newRow("way of wrong type")
            << "coachCalibration" << QVariant(2) << none << qint64(0);
        // Times are kept as whole seconds since 1970 in UTC. This row and the next name the same
        // instant, since 10:00 at +02:00 is 08:00 UTC, so both must give 1772352000. Ignoring the
        // offset would make the second one 7200 seconds too late.
        QTest::newRow("time in UTC") << "coachCalibratedAt" << QVariant("2026-03-01T08:00:00Z")
                                     << none << qint64(1772352000);
        QTest::newRow("time with an offset")
            << "coachCalibratedAt" << QVariant("2026-03-01T10:00:00+02:00") << none
            << qint64(1772352000);
        QTest::newRow("time not a date")
            << "coachCalibratedAt" << QVariant("yesterday") << none << qint64(0);
        // Zero stands for "not known", and this date would be -86400. Times before 1970 are mapped
        // to 0 as well, so code that uses the value need not handle negative ones.
        QTest::newRow("time before 1970")
            << "coachCalibratedAt" << QVariant("1969-12-31T00:00:00Z") << none << qint64(0);
        // The number equals the instant of the UTC row above, but the setting is stored as ISO
        // text, so a bare number is refused rather than taken as seconds.
        QTest::newRow("time as a number")
            << "coachCalibratedAt" << QVariant(1772352000) << none << qint64(0);
    }
    void storedCalibrationIsChecked()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(int, way);
        QFETCH(qint64, at);
        // Reads the settings straight from a store, without building the screen. The way is
        // compared as an int because the table column is declared as one, which spares the enum a
        // metatype registration of its own.
        MemoryPreferenceStore store;
        store.setRaw(key, stored);
        const MainSettings settings = readMainSettings(store);
        QCOMPARE(int(settings.coachCalibration), way);
        QCOMPARE(settings.coachCalibratedAt, at);
    }

    // Loading is not enough for these two settings: each has to be passed on at start, one to the
    // window and one to the player. A change to the start-up order that loads them but skips the
    // hand-over shows here.
    void storedAlwaysOnTopRaisesTheWindow()
    {
        Harness h({{QStringLiteral("alwaysOnTop"), true}, {QStringLiteral("masterVolume"), 0.3}});
        QVERIFY(h.window->onTop);
        QCOMPARE(h.player->masterVolume, 0.3);
    }

    // Every row of the settings table: a value of the wrong kind loads as the row's default,
    // a number far out of range is clamped to the row's range.
    void everyStoredSettingFallsBackOrClamps()
    {
        const MainSettings defaults = MainSettings::defaults();
        for (const SettingRow &row : mainSettingsTable()) {
            const QString key = QString::fromLatin1(row.key);
            MemoryPreferenceStore wrongKind;
            // The list has two entries on purpose, because QVariant would turn a list of one into
            // a plain string, which is a valid kind for text settings.
            wrongKind.setRaw(key, QStringList{QStringLiteral("x"), QStringLiteral("y")});
            QVERIFY2(row.get(readMainSettings(wrongKind)) == row.fallback, row.key);
            // The default is written down twice, in the struct's defaults() and in the table row's
            // fallback. This line keeps the two equal, so a default has to be changed in both
            // places. The row's key is the failure message, since the loop has no row names of its
            // own.
            QVERIFY2(row.get(defaults) == row.fallback, row.key);
            // Booleans, names and texts have no upper end to clamp to, so the second half is for
            // the numeric kinds.
            if (row.type != SettingType::whole && row.type != SettingType::unit &&
                row.type != SettingType::real)
                continue;
            MemoryPreferenceStore tooHigh;
            // 1e12 is far above what an int holds and has no fraction, so whole-number rows do not
            // reject it as a fraction and must clamp it. Rows of type unit run from 0 to 1 by
            // their type, which is why their upper end is given here and not read from the row.
            tooHigh.setRaw(key, 1e12);
            const double high = row.type == SettingType::unit ? 1.0 : row.high;
            QVERIFY2(row.get(readMainSettings(tooHigh)).toDouble() == high, row.key);
        }
    }

    // Beat levels are checked against the meter loaded before them; gap and timer settings are
    // clamped, the timer to off or 5…120 minutes.
    void levelsGapsAndTimerAreChecked_data()
    {
        // An invalid QVariant in the meter column means that no meter is stored, so the default
        // 4/4 applies. The meter matters to the beatLevels rows alone; the others leave it out.
        QTest::addColumn<QVariant>("meter");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected");
        const QVariant none;
        const auto row = [](const char *name, const QVariant &meter, const char *key,
                            const QVariant &stored, const QVariant &expected) {
            QTest::newRow(name) << meter << QString::fromLatin1(key) << stored << expected;
        };
        // One letter stands for each beat, so 7/8 needs seven. Four letters under 7/8 are dropped
        // as a whole and give empty levels; they are neither padded nor applied to the first four
        // beats.
        row("levels of the stored meter", "sevenEight", "beatLevels", "ANANANN", "ANANANN");
        row("levels of another meter", "sevenEight", "beatLevels", "ANAN", "");
        // Lower-case letters are accepted and come back in upper case, so code that uses the
        // levels has one spelling to deal with. In the next row the misspelt meter first falls
        // back to 4/4, and the four letters then fit it.
        row("levels of the default meter", none, "beatLevels", "ansm", "ANSM");
        row("levels against a misspelt meter's default", "fourFuor", "beatLevels", "ANSM", "ANSM");
        row("levels with a bad letter", none, "beatLevels", "ANXN", "");
        row("levels of wrong type", none, "beatLevels", 4, "");
        row("levels as a list", none, "beatLevels", QStringList{"A", "N"}, "");
        row("gap bars above range", none, "gapOnBars", 12, 8);
        row("gap bars below range", none, "gapOffBars", -1, 0);
        row("gap bars as INI text", none, "gapOffBars", "3", 3);
        row("random mute above half", none, "randomMutePercent", 80, 50);
        // Zero is a value of its own, "off", and lies outside the 5…120 range. So 0 stays 0 while
        // 3 is raised to 5. A fraction such as 7.5 is no valid value and gives the default, which
        // is off.
        row("timer off", none, "practiceTimerMinutes", 0, 0);
        row("timer shorter than 5", none, "practiceTimerMinutes", 3, 5);
        row("timer longer than 120", none, "practiceTimerMinutes", 500, 120);
        row("timer as fraction", none, "practiceTimerMinutes", 7.5, 0);
    }
    void levelsGapsAndTimerAreChecked()
    {
        QFETCH(QVariant, meter);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        MemoryPreferenceStore prefs;
        if (meter.isValid())
            prefs.setRaw(QStringLiteral("timeSignature"), meter);
        prefs.setRaw(key, stored);
        // The table is kept in a local so that both iterators passed to the search come from the
        // same object and the found row stays alive until it is used.
        const auto rows = mainSettingsTable();
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const SettingRow &r) {
            return key == QLatin1String(r.key);
        });
        // QVERIFY returns from the test when it fails, so a key missing from the table ends here
        // and the iterator is not dereferenced past the end.
        QVERIFY(it != rows.end());
        QTEST(it->get(readMainSettings(prefs)), "expected");
    }

    // Three changes made at the same moment lead to one save, 400 ms after the last of them:
    // nothing is written at 399 ms and everything at 400. The save covers all settings, not just
    // the three that changed, so the store is complete after the first one.
    void savesEveryKeyInOrderAfterChanges()
    {
        Harness h;
        h.log->stored = PracticeSecondsMap{{"2025-12-31", 600}};
        h.state->transport()->setBpm(133);
        h.state->meter()->chooseTimeSignature(static_cast<int>(TimeSignature::sevenEight));
        h.state->meter()->chooseSubdivision(static_cast<int>(Subdivision::triplet));
        h.time->advance(399);
        QVERIFY(h.store->writes.isEmpty());
        h.time->advance(1);
        // The whole list is compared, so both the set of keys and their order are fixed. A new
        // setting has to be added here at the place where it is written, even if the test never
        // changes it.
        const QStringList order = {"bpm",
                                   "timeSignature",
                                   "subdivision",
                                   "flashEnabled",
                                   "countInEnabled",
                                   "practiceMinutes",
                                   "practiceStartBpm",
                                   "practiceEndBpm",
                                   "smoothness",
                                   "trainerAdvanceWhenTight",
                                   "trainerTightSpreadMs",
                                   "masterVolume",
                                   "volAccent",
                                   "volSub",
                                   "soundAccent",
                                   "soundNormal",
                                   "soundSub",
                                   "flashAccentOnly",
                                   "volNormal",
                                   "alwaysOnTop",
                                   "lightOffsetMs",
                                   "beatLevels",
                                   "gapOnBars",
                                   "gapOffBars",
                                   "randomMutePercent",
                                   "lightsOffWhileMuted",
                                   "practiceTimerMinutes",
                                   "coachEnabled",
                                   "coachLatencyMs",
                                   "coachMeasuredLatencyMs",
                                   "coachCalibration",
                                   "coachCalibratedAt",
                                   "drawerOpenSections",
                                   "outputDevice",
                                   "inputDevice",
                                   "soundPoly",
                                   "volPoly",
                                   "polyrhythm",
                                   "swingPercent",
                                   "lightsOnly"};
        QCOMPARE(h.store->writes, order);
        QCOMPARE(h.store->raw("bpm"), QVariant(133));
        // Enums are stored by name, not by number, so reordering an enum does not change the
        // meaning of stored settings. Renaming a value does: the old name would then load as the
        // default.
        QCOMPARE(h.store->raw("timeSignature"), QVariant("sevenEight"));
        QCOMPARE(h.store->raw("subdivision"), QVariant("triplet"));
        QCOMPARE(h.store->raw("practiceStartBpm"), QVariant(60));
        QCOMPARE(h.store->raw("soundSub"), QVariant("beepLow"));
        QCOMPARE(h.store->raw("countInEnabled"), QVariant(true));
        QCOMPARE(h.store->raw("lightOffsetMs"), QVariant(0));
        // Then the practice log, once.
        QCOMPARE(h.log->saves.size(), std::size_t(1));
    }

    // Two timers run from the last change, one of 150 ms for the engine and one of 400 ms for the
    // store. The tempo goes from 121 to 125 at 0, 25, 50, 75 and 100 ms, so the engine is told
    // once at 250 ms and the store once at 500 ms, both with 125. Had the timers not restarted
    // with each change, they would have fired at 150 and 400 ms.
    void tempoBurstRestartsOnceAndSavesOnce()
    {
        Harness h({{QStringLiteral("countInEnabled"), false}});
        h.state->transport()->togglePlay();
        QCOMPARE(h.player->count(Kind::start), 1);
        for (int i = 0; i < 5; ++i) {
            h.state->transport()->setBpm(121 + i);
            h.time->advance(i < 4 ? 25 : 0);
        }
        // Last change at t = 100 ms.
        h.time->advance(149);
        QCOMPARE(h.player->count(Kind::change), 0);
        h.time->advance(1);
        QCOMPARE(h.player->count(Kind::start), 1);
        QCOMPARE(h.player->count(Kind::change), 1);
        // A new tempo may take over on the next beat; it does not wait for the bar line. The
        // running loop is changed in place, so the count of plain starts stays at one.
        QCOMPARE(h.player->last(Kind::change)->at, ChangeAt::beat);
        QCOMPARE(h.player->last(Kind::change)->measure.bpm, 125);
        QCOMPARE(h.store->writes.count("bpm"), 0);
        h.time->advance(249);
        QCOMPARE(h.store->writes.count("bpm"), 0);
        h.time->advance(1);
        QCOMPARE(h.store->writes.count("bpm"), 1);
        // Long after both timers have fired there is still just one start, one change and one
        // write, so neither timer repeats.
        h.time->advance(5000);
        QCOMPARE(h.player->count(Kind::start) + h.player->count(Kind::change), 2);
        QCOMPARE(h.store->writes.count("bpm"), 1);
    }

    // A flush without a pending change writes nothing. With one pending it writes at once and has
    // to cancel the 400 ms timer as well, otherwise the same values would be written a second time
    // during the last advance.
    void flushWritesAtOnceOnlyWhenPending()
    {
        Harness h;
        h.state->flushSave();
        QVERIFY(h.store->writes.isEmpty());
        h.state->transport()->setBpm(90);
        h.time->advance(100);
        h.state->flushSave();
        QCOMPARE(h.store->writes.count("bpm"), 1);
        QCOMPARE(h.store->raw("bpm"), QVariant(90));
        h.time->advance(1000);
        QCOMPARE(h.store->writes.count("bpm"), 1);
    }

    // The order matters: settings first, then the log through the saving call that waits for
    // completion, then the hold on the window is released, and the close itself follows from the
    // event loop. QTRY_VERIFY runs that loop, whereas a plain check right after the call could
    // come too early.
    void closeSavesEverythingThenCloses()
    {
        Harness h;
        h.state->transport()->setBpm(125);
        h.state->onWindowClose();
        QCOMPARE(h.store->raw("bpm"), QVariant(125));
        QCOMPARE(h.log->waitedSaves.size(), std::size_t(1));
        QVERIFY(!h.window->preventClose);
        QTRY_VERIFY(h.window->closed); // queued after the request
        // The dropped timer writes nothing more.
        h.time->advance(1000);
        QCOMPARE(h.store->writes.count("bpm"), 1);
    }

    // The tempo is the number of intervals times 60000 divided by the span in milliseconds: taps
    // at 0, 500 and 1000 ms make two intervals in 1000 ms, hence 120. A gap of more than 2 s, or a
    // time that runs backwards, begins a new series, and a single tap has no tempo yet.
    void tapTempo_data()
    {
        QTest::addColumn<QList<qint64>>("tapsUs");
        QTest::addColumn<int>("expected"); // -1: no tempo
        QTest::newRow("three taps 500 ms apart") << QList<qint64>{0, 500'000, 1'000'000} << 120;
        QTest::newRow("first tap alone") << QList<qint64>{0} << -1;
        QTest::newRow("late tap starts a new series")
            << QList<qint64>{0, 500'000, 1'000'000, 3'500'000} << -1;
        QTest::newRow("exactly 2 s continues") << QList<qint64>{0, 2'000'000} << 30;
        QTest::newRow("a microsecond more breaks") << QList<qint64>{0, 2'000'001} << -1;
        // The first tap drops out, leaving four intervals from 100 to 1700 ms: 1600 ms, or 400 ms
        // each, gives 150. Counting all six taps would give five intervals in 1700 ms, about 176.
        QTest::newRow("six taps: last five count")
            << QList<qint64>{0, 100'000, 500'000, 900'000, 1'300'000, 1'700'000} << 150;
        QTest::newRow("fast taps, unclamped") << QList<qint64>{0, 100'000, 200'000} << 600;
        QTest::newRow("taps 4 s apart") << QList<qint64>{0, 4'000'000, 8'000'000} << -1;
        // The 900 µs between the taps are 0 whole milliseconds, and a span of zero must give no
        // tempo rather than a division by zero.
        QTest::newRow("two taps in one millisecond") << QList<qint64>{1'000'000, 1'000'900} << -1;
        // The span of 667998 µs counts as 667 ms. Two intervals in 667 ms are 179.9, so the result
        // is rounded to the nearest whole tempo, not cut down to 179.
        QTest::newRow("span truncated to ms") << QList<qint64>{0, 333'999, 667'998} << 180;
        QTest::newRow("clock set back starts anew")
            << QList<qint64>{5'000'000, 5'500'000, 4'000'000} << -1;
    }
    void tapTempo()
    {
        QFETCH(QList<qint64>, tapsUs);
        QFETCH(int, expected);
        // Every tap replaces the result, so the row is judged by what the last tap returned. That
        // is how a new series shows: the earlier 120 is overwritten by no tempo.
        TapTempo taps;
        std::optional<int> result;
        for (qint64 t : tapsUs)
            result = taps.tap(t);
        QCOMPARE(result.value_or(-1), expected);
    }

    // Taps 100 ms apart mean 600, which the calculation returns as it is; the transport applies
    // the limit of 400. The pause of more than 2 s then starts a new series, and its two taps fall
    // 400 µs apart. advance() counts whole milliseconds, so the smaller step is added separately.
    void tapTempoSetsClampedTempo()
    {
        Harness h;
        for (int i = 0; i < 3; ++i) {
            h.state->transport()->tapTempo();
            h.time->advance(100);
        }
        QCOMPARE(h.state->transport()->bpm(), 400);
        // Two taps within the same millisecond change nothing.
        h.time->advance(5000);
        h.state->transport()->tapTempo();
        h.time->setExtraMicros(400);
        h.state->transport()->tapTempo();
        QCOMPARE(h.state->transport()->bpm(), 400);
    }

    void keysOnEachTab_data()
    {
        // Tab 0 is the metronome, 1 the trainer and 2 the guide. Space plays on the first two, the
        // arrows change the tempo on the first alone, and on the guide neither has a visible
        // effect.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("bpm");
        QTest::addColumn<bool>("playing");
        QTest::newRow("space, metronome") << 0 << "space" << 120 << true;
        QTest::newRow("up, metronome") << 0 << "up" << 121 << false;
        QTest::newRow("down, metronome") << 0 << "down" << 119 << false;
        QTest::newRow("space, trainer (starts a run)") << 1 << "space" << 120 << true;
        QTest::newRow("up, trainer") << 1 << "up" << 120 << false;
        QTest::newRow("down, trainer") << 1 << "down" << 120 << false;
        QTest::newRow("space, guide") << 2 << "space" << 120 << false;
        QTest::newRow("up, guide") << 2 << "up" << 120 << false;
    }
    void keysOnEachTab()
    {
        QFETCH(int, tab);
        QFETCH(QString, key);
        QFETCH(int, bpm);
        QFETCH(bool, playing);
        Harness h;
        h.state->setCurrentTab(tab);
        // The minute's pause puts the key well after the tab change, which may itself count as
        // activity. Without it, the strict comparison at the end could meet two equal times.
        h.time->advance(60'000);
        const auto before = h.state->tracker()->clock()->lastActivity();
        if (key == QLatin1String("space"))
            h.state->transport()->spacePressed();
        else
            h.state->transport()->arrowPressed(key == QLatin1String("up") ? 1 : -1);
        QCOMPARE(h.state->transport()->bpm(), bpm);
        QCOMPARE(h.state->transport()->isPlaying(), playing);
        // Every key counts as activity.
        QVERIFY(h.state->tracker()->clock()->lastActivity() > before);
    }

    // Five steps from 398 would reach 403. The steps beyond 400 are absorbed, with no wrap to the
    // lower end.
    void heldUpKeyStopsAtTheLimit()
    {
        Harness h({{QStringLiteral("bpm"), 398}});
        for (int i = 0; i < 5; ++i)
            h.state->transport()->arrowPressed(1);
        QCOMPARE(h.state->transport()->bpm(), 400);
    }

    // One measure of 3/4 at 60 BPM lasts 3 s, which fixes all the numbers here. Its sound is a WAV
    // of 132300 samples at two bytes each behind a 44-byte header, 264644 bytes together. The
    // screen leaves the count-in at 3000 ms, when the loop is first heard, not when the loop was
    // handed over.
    void countInThenLoopAfterOneMeasure()
    {
        Harness h({{QStringLiteral("bpm"), 60}, {QStringLiteral("timeSignature"), "threeFour"}});
        // The loop's first click will be heard one count-in measure from now.
        h.player->untilHeardUs = 3'000'000;
        h.state->transport()->togglePlay();
        QVERIFY(h.state->transport()->isPlaying());
        QVERIFY(h.state->transport()->countingIn());
        QVERIFY(h.inhibitor->on);
        QCOMPARE(h.player->count(Kind::once), 1);
        // Three beats at 60 BPM: 132300 samples.
        QCOMPARE(h.player->last(Kind::once)->wavBytes, std::size_t(44 + 2 * 132300));
        // The loop is queued behind the count-in at once, to start on its last sample.
        QCOMPARE(h.player->count(Kind::next), 1);
        QCOMPARE(h.player->last(Kind::next)->measure.beats, 3);
        QCOMPARE(h.player->last(Kind::next)->measure.bpm, 60);
        h.time->advance(2999);
        QVERIFY(h.state->transport()->countingIn());
        h.time->advance(1);
        QVERIFY(!h.state->transport()->countingIn());
        QVERIFY(h.state->transport()->isPlaying());
        // The timer only moved the screen: nothing more was asked of the engine.
        QCOMPARE(h.player->count(Kind::start), 0);
        QCOMPARE(h.player->count(Kind::next), 1);
    }

    // The wait is counted from the moment the engine reports back, not from the key press. Loading
    // takes 300 ms here, so the count-in ends at 2300 ms. A timer started with the press would
    // drop the count-in display 300 ms before the loop is heard.
    void countInTimerRunsFromTheVoiceStart()
    {
        Harness h; // 120 BPM, 4/4: a 2000 ms measure
        h.player->holdCompletions = true;
        h.state->transport()->togglePlay();
        h.time->advance(300); // the engine is still loading
        h.player->untilHeardUs = 2'000'000;
        h.player->releaseHeld();
        h.time->advance(1999);
        QVERIFY(h.state->transport()->countingIn());
        h.time->advance(1);
        QVERIFY(!h.state->transport()->countingIn());
        QCOMPARE(h.player->count(Kind::start), 0);
    }

    // The change comes at 500 ms and the engine is told at 650, as with any change. The count-in
    // is then given up and the new loop begins with a plain start, not a change, since no loop was
    // being heard yet. The long advance passes the old end of the count-in at 2000 ms, which must
    // not start a second loop.
    void settingChangeDuringCountInStartsTheLoop()
    {
        Harness h;
        h.player->untilHeardUs = 2'000'000; // the loop behind the count-in
        h.state->transport()->togglePlay();
        h.time->advance(500);
        h.state->transport()->setBpm(100);
        h.time->advance(150);
        QCOMPARE(h.player->count(Kind::start), 1);
        QCOMPARE(h.player->last(Kind::start)->measure.bpm, 100);
        QVERIFY(!h.state->transport()->countingIn());
        h.time->advance(10'000);
        QCOMPARE(h.player->count(Kind::start), 1);
    }

    // By the time the engine answers for the count-in, the new loop has replaced it. That late
    // answer belongs to a voice that no longer counts, so it must neither bring the count-in back
    // nor start another loop.
    void lateCountInCompletionStartsNothing()
    {
        Harness h;
        h.player->holdCompletions = true;
        h.state->transport()->togglePlay();
        h.time->advance(100);
        h.state->transport()->setBpm(
            100); // the loop starts at 250 ms, before the count-in has loaded
        h.time->advance(150);
        h.player->releaseHeld();
        h.time->advance(10'000);
        QCOMPARE(h.player->count(Kind::start), 1);
    }

    // Stop arrives while the engine has not yet answered the start. The stop has to be the last
    // request, and the answer released afterwards must not revive playback. The second half
    // follows the lights: the stop asks for one more frame, that tick clears beat and flash, and
    // then no frames are needed any more.
    void playStopQuicklyLeavesSilence()
    {
        Harness h;
        h.player->holdCompletions = true;
        h.state->transport()->togglePlay();
        h.player->elapsedUs = h.player->heardUs = 10'000;
        h.state->transport()->tick();
        QCOMPARE(h.state->transport()->currentBeat(), 0);
        h.state->transport()->togglePlay();
        h.player->releaseHeld();
        h.time->advance(10'000);
        QCOMPARE(h.player->count(Kind::start), 0);
        QCOMPARE(h.player->requests.back().kind, Kind::stop);
        QVERIFY(!h.state->transport()->isPlaying());
        QVERIFY(!h.inhibitor->on);
        QVERIFY(h.state->transport()->frameNeeded()); // one more frame settles the lights
        h.state->transport()->tick();
        QCOMPARE(h.state->transport()->currentBeat(), -1);
        QCOMPARE(h.state->transport()->flashLevel(), 0.0);
        QVERIFY(!h.state->transport()->frameNeeded());
    }

    // A sound that cannot be loaded or played is a start that did not happen: the screen shows
    // stopped, not playing in silence.
    void failedStartShowsStopped_data()
    {
        // The two rows take different ways into the engine: without count-in the loop is started
        // directly, with it a one-time sound is played and the loop queued behind it. A failure on
        // either must end in the same stopped state.
        QTest::addColumn<bool>("countIn");
        QTest::newRow("loop") << false;
        QTest::newRow("count-in") << true;
    }

    void failedStartShowsStopped()
    {
        QFETCH(bool, countIn);
        Harness h({{QStringLiteral("countInEnabled"), countIn}});
        h.player->failing = true;
        h.state->transport()->togglePlay();
        QVERIFY(!h.state->transport()->isPlaying());
        QVERIFY(!h.state->transport()->countingIn());
        QVERIFY(!h.inhibitor->on);
        // A stop is sent even though nothing was started, which also clears whatever the engine
        // may have accepted before the failure. The long advance after it shows that no count-in
        // timer is left that could change the state later.
        QCOMPARE(h.player->requests.back().kind, Kind::stop);
        h.time->advance(10'000);
        QVERIFY(!h.state->transport()->isPlaying());
        // The next press starts again.
        h.player->failing = false;
        h.state->transport()->togglePlay();
        QVERIFY(h.state->transport()->isPlaying());
    }

    // Without an output device the screen says so; the line goes when a device is back.
    void soundOutputFollowsThePlayer()
    {
        Harness h;
        // The value is read by its property name, not through a getter, so the name that the
        // screen depends on is under test as well.
        QVERIFY(h.state->transport()->property("soundOutputAvailable").toBool());
        QSignalSpy changed(h.state->transport(), &Transport::soundOutputChanged);
        h.player->setAvailable(false);
        QCOMPARE(changed.size(), 1);
        QVERIFY(!h.state->transport()->property("soundOutputAvailable").toBool());
        // Starting without a device still runs the clock (the engine plays silently).
        h.state->transport()->togglePlay();
        QVERIFY(h.state->transport()->isPlaying());
        h.player->setAvailable(true);
        QCOMPARE(changed.size(), 2);
        QVERIFY(h.state->transport()->property("soundOutputAvailable").toBool());
    }

    // Leaving the tab stops playback for good: coming back does not resume it, so the number of
    // starts stays at one.
    void changingTabStopsPlayback()
    {
        Harness h({{QStringLiteral("countInEnabled"), false}});
        h.state->transport()->togglePlay();
        QVERIFY(h.state->transport()->isPlaying());
        h.state->setCurrentTab(1);
        QVERIFY(!h.state->transport()->isPlaying());
        QVERIFY(!h.inhibitor->on);
        QCOMPARE(h.player->requests.back().kind, Kind::stop);
        h.state->setCurrentTab(0);
        QVERIFY(!h.state->transport()->isPlaying());
        QCOMPARE(h.player->count(Kind::start), 1);
    }

    // Starting asks for a frame so that the first tick can place the lights, and stopping asks for
    // one so that they go dark. No tick comes between the two here, so the need stays on across
    // the stop and changes just twice: on at the start, off after the tick.
    void frameCallbackOnlyWhileNeeded()
    {
        Harness h({{QStringLiteral("countInEnabled"), false}});
        QVERIFY(!h.state->transport()->frameNeeded());
        QSignalSpy spy(h.state->transport(), &Transport::frameNeededChanged);
        h.state->transport()->togglePlay();
        QVERIFY(h.state->transport()->frameNeeded());
        h.state->transport()->togglePlay();
        h.state->transport()->tick();
        QVERIFY(!h.state->transport()->frameNeeded());
        QCOMPARE(spy.count(), 2);
    }

    // While playing no frames are asked for: a timer places the lights at the next beat, after
    // 200 ms at most so the glow's breath and the clocks move on, and every 20 ms while a flash
    // fades (50 steps a second, however fast the renderer could draw).
    void lightsMoveByTimer_data()
    {
        // restMs is how long the timer should sleep from the given heard position; beatAfter and
        // flashAfter are what shows once it fires. A flash lasts 120 ms, so at 110 ms one more
        // step of 20 ms leads past its end and goes dark.
        QTest::addColumn<bool>("flash");
        QTest::addColumn<int>("bpm");
        QTest::addColumn<qint64>("heardUs");
        QTest::addColumn<int>("restMs");
        QTest::addColumn<int>("beatAfter");
        QTest::addColumn<bool>("flashAfter");
        QTest::newRow("flash fading: the next step")
            << true << 120 << qint64(60'000) << 20 << 0 << true;
        QTest::newRow("flash's last step goes dark")
            << true << 120 << qint64(110'000) << 20 << 0 << false;
        // The next beat is due at 500 ms, 370 ms away, but the wait is cut to 200 ms. The lights
        // are therefore placed at 330 ms, still on beat 0, and the timer has to be set again from
        // there.
        QTest::newRow("flash over, next beat in 370 ms")
            << true << 120 << qint64(130'000) << 200 << 0 << false;
        QTest::newRow("flash over, next beat in 120 ms")
            << true << 120 << qint64(380'000) << 120 << 1 << true;
        QTest::newRow("next beat in 40 ms") << true << 120 << qint64(460'000) << 40 << 1 << true;
        // A beat at 400 BPM lasts 150 ms, so from 125 ms the beat is 25 ms away and decides the
        // wait.
        QTest::newRow("400 BPM: 150 ms beats") << true << 400 << qint64(125'000) << 25 << 1 << true;
        QTest::newRow("no flash: the beat moves")
            << false << 120 << qint64(380'000) << 120 << 1 << false;
    }
    void lightsMoveByTimer()
    {
        QFETCH(bool, flash);
        QFETCH(int, bpm);
        QFETCH(qint64, heardUs);
        QFETCH(int, restMs);
        QFETCH(int, beatAfter);
        QFETCH(bool, flashAfter);
        Harness h({{QStringLiteral("countInEnabled"), false},
                   {QStringLiteral("flashEnabled"), flash},
                   {QStringLiteral("bpm"), bpm}});
        Transport &transport = *h.state->transport();
        // The first tick uses up the frame that starting asked for and hands over to the timer;
        // from then on frameNeeded() stays false while playing.
        transport.togglePlay();
        h.player->heardUs = h.player->elapsedUs = heardUs;
        transport.tick();
        QVERIFY(!transport.frameNeeded());
        QCOMPARE(transport.currentBeat(), 0);
        const double flashBefore = transport.flashLevel();
        // The heard position is moved ahead before the time is. If anything but the timer read it,
        // beat or flash would change within the first restMs - 1 ms, so the unchanged values there
        // prove that the wait has exactly the expected length.
        h.player->heardUs = h.player->elapsedUs = heardUs + restMs * 1000LL;
        h.time->advance(restMs - 1);
        QCOMPARE(transport.currentBeat(), 0);
        QCOMPARE(transport.flashLevel(), flashBefore);
        h.time->advance(1);
        QCOMPARE(transport.currentBeat(), beatAfter);
        QCOMPARE(transport.flashLevel() > 0.0, flashAfter);
        QVERIFY(!transport.frameNeeded());
        // A stop wakes the frames at once, so the lights go dark on the next one.
        transport.togglePlay();
        QVERIFY(transport.frameNeeded());
    }

    // The lit beat, blink and flash follow what the device says is heard, not the stopwatch.
    void litBeatFollowsTheHeardPosition_data()
    {
        // The flash falls in a straight line to zero over 120 ms, from 1.0 on the downbeat and
        // from 0.6 on a weak beat: 60 ms into the downbeat gives 0.5. Beats count from 0, so 1.5 s
        // at 120 BPM is beat 3. In the last row the product exceeds 32 bits, hence the LL; the 40
        // extra samples keep the position just past the click after the division cuts to whole
        // microseconds.
        QTest::addColumn<QString>("meter");
        QTest::addColumn<int>("bpm");
        QTest::addColumn<bool>("accentOnly");
        QTest::addColumn<qint64>("heardUs");
        QTest::addColumn<int>("beat");
        QTest::addColumn<double>("flash");
        QTest::newRow("downbeat heard") << "fourFour" << 120 << false << qint64(0) << 0 << 1.0;
        QTest::newRow("60 ms into the downbeat")
            << "fourFour" << 120 << false << qint64(60'000) << 0 << 0.5;
        QTest::newRow("flash over at 120 ms")
            << "fourFour" << 120 << false << qint64(120'000) << 0 << 0.0;
        QTest::newRow("weak beat") << "fourFour" << 120 << false << qint64(500'000) << 1 << 0.6;
        QTest::newRow("weak beat, downbeat only")
            << "fourFour" << 120 << true << qint64(1'500'000) << 3 << 0.0;
        QTest::newRow("second measure")
            << "fourFour" << 120 << false << qint64(2'000'000) << 0 << 1.0;
        QTest::newRow("400 BPM, flash ends before next beat")
            << "fourFour" << 400 << false << qint64(140'000) << 0 << 0.0;
        // 7/8 at 113 BPM: the looped measure is 163912 samples, half a sample longer than
        // seven exact beats; after 20000 loops the lights still sit on the heard click.
        QTest::newRow("hours into a loop")
            << "sevenEight" << 113 << false
            << qint64((20000LL * 163912 + 3 * 23416 + 40) * 1'000'000 / 44100) << 3 << 0.6;
    }
    // Two clocks are kept apart. Beat and flash must follow heardUs, while elapsedSeconds() must
    // follow the stopwatch, which is 47 ms further on. In the last row about 0.5 sample per loop
    // adds up to some 225 ms, so counting in exact beats without wrapping at the looped measure
    // would miss the flash altogether.
    void litBeatFollowsTheHeardPosition()
    {
        QFETCH(QString, meter);
        QFETCH(int, bpm);
        QFETCH(bool, accentOnly);
        QFETCH(qint64, heardUs);
        QFETCH(int, beat);
        QFETCH(double, flash);
        Harness h({{QStringLiteral("countInEnabled"), false},
                   {QStringLiteral("flashEnabled"), true},
                   {QStringLiteral("flashAccentOnly"), accentOnly},
                   {QStringLiteral("timeSignature"), meter},
                   {QStringLiteral("bpm"), bpm}});
        h.state->transport()->togglePlay();
        // The stopwatch runs 47 ms ahead of what is heard (output latency).
        h.player->heardUs = heardUs;
        h.player->elapsedUs = heardUs + 47'000;
        h.state->transport()->tick();
        QCOMPARE(h.state->transport()->currentBeat(), beat);
        // The tolerance covers rounding to samples and microseconds; 0.01 of the flash is about 1
        // ms of its 120 ms fade.
        QVERIFY(qAbs(h.state->transport()->flashLevel() - flash) < 0.01);
        QCOMPARE(h.state->transport()->elapsedSeconds(), (heardUs + 47'000) / 1e6);
    }

    // The light offset shifts the lit beat and the flash against the same heard position:
    // positive later, negative earlier, wrapping within the looped measure.
    void lightOffsetShiftsTheLights_data()
    {
        // The lights use the heard position minus the offset. The row names count beats from 1
        // while the beat column counts from 0, so "beat 2" is 1 in the table.
        QTest::addColumn<int>("offsetMs");
        QTest::addColumn<qint64>("heardUs");
        QTest::addColumn<int>("beat");
        QTest::addColumn<double>("flash");
        // 4/4 at 120 BPM: a beat every 500 ms, a measure of 2 s.
        QTest::newRow("none, 100 ms into beat 2") << 0 << qint64(600'000) << 1 << 0.1;
        // 600 ms less 100 is 500, exactly the start of the second beat, so its flash stands at the
        // full 0.6. Without the offset, the row before, the same position is 100 ms into that beat
        // and the flash has faded to 0.1.
        QTest::newRow("+100 ms, beat 2 just due") << 100 << qint64(600'000) << 1 << 0.6;
        QTest::newRow("none, beat 2 heard") << 0 << qint64(550'000) << 1 << 0.35;
        QTest::newRow("+100 ms, still beat 1") << 100 << qint64(550'000) << 0 << 0.0;
        // 450 ms plus 100 is 550, which is 50 ms into the second beat: 0.6 times (1 - 50/120)
        // gives 0.35, although that beat has not been heard yet.
        QTest::newRow("-100 ms, beat 2 ahead") << -100 << qint64(450'000) << 1 << 0.35;
        QTest::newRow("-250 ms, into the next pass of the loop")
            << -250 << qint64(1'800'000) << 0 << 0.583;
        QTest::newRow("+250 ms, ten measures in, back in the last beat")
            << 250 << qint64(20'050'000) << 3 << 0.0;
        // These two rows mark the edge at the very start: 100 - 100 is 0 and lights the downbeat,
        // while 50 - 100 is negative and lights nothing. A negative position on the first pass
        // must not wrap round to the last beat, because no beat came before it.
        QTest::newRow("+100 ms, first click due") << 100 << qint64(100'000) << 0 << 1.0;
        QTest::newRow("+100 ms, first click not yet due") << 100 << qint64(50'000) << -1 << 0.0;
    }
    void lightOffsetShiftsTheLights()
    {
        QFETCH(int, offsetMs);
        QFETCH(qint64, heardUs);
        Harness h({{QStringLiteral("countInEnabled"), false},
                   {QStringLiteral("flashEnabled"), true},
                   {QStringLiteral("lightOffsetMs"), offsetMs}});
        h.state->transport()->togglePlay();
        h.player->heardUs = heardUs;
        h.player->elapsedUs = heardUs + 47'000;
        h.state->transport()->tick();
        QTEST(h.state->transport()->currentBeat(), "beat");
        // The flash is fetched for a comparison with tolerance, since QTEST would compare it more
        // tightly. The level reached is passed as the message, because QVERIFY2 alone would not
        // print it.
        QFETCH(double, flash);
        QVERIFY2(qAbs(h.state->transport()->flashLevel() - flash) < 0.01,
                 qPrintable(QString::number(h.state->transport()->flashLevel())));
        // The dial's seconds stay those of the sound.
        QCOMPARE(h.state->transport()->elapsedSeconds(), (heardUs + 47'000) / 1e6);
    }

    // A change while playing is heard on a later beat: until then the lights count the old
    // loop's beats, from then on the new one's.
    void lightsFollowAChangeWhenItIsHeard()
    {
        // The heard position stays at 900 ms through both ticks, so the beat can change only
        // because the lights switch from the old loop's grid to the new one's. The change is sent
        // after 150 ms and becomes audible 600 ms later, the value the fake gives for
        // untilHeardUs.
        Harness h({{QStringLiteral("countInEnabled"), false}});
        h.state->transport()->togglePlay();
        h.player->untilHeardUs = 600'000;
        h.state->transport()->setBpm(150);
        h.time->advance(150);
        QCOMPARE(h.player->count(Kind::change), 1);
        h.player->heardUs = 900'000; // 1.8 beats at 120, 2.25 at 150
        h.state->transport()->tick();
        QCOMPARE(h.state->transport()->currentBeat(), 1);
        h.time->advance(600);
        h.state->transport()->tick();
        QCOMPARE(h.state->transport()->currentBeat(), 2);
    }

    // The timing coach's grid is the loop heard: a change of tempo, subdivision or meter moves
    // it when the new loop is heard, not when it is asked for (a new subdivision starts on the
    // next bar line, and before it the old clicks still sound).
    void coachGridFollowsAChangeWhenItIsHeard_data()
    {
        // Each row gives the grid expected after the change; the parts it does not touch keep the
        // values from before, 120 BPM, one click per beat and four beats. This way a change of one
        // part that disturbs another is noticed.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("bpm");
        QTest::addColumn<int>("clicksPerBeat");
        QTest::addColumn<int>("beats");
        QTest::newRow("tempo") << "tempo" << 150 << 1 << 4;
        QTest::newRow("subdivision") << "subdivision" << 120 << 2 << 4;
        QTest::newRow("meter") << "meter" << 120 << 1 << 3;
    }
    void coachGridFollowsAChangeWhenItIsHeard()
    {
        QFETCH(QString, change);
        QFETCH(int, bpm);
        QFETCH(int, clicksPerBeat);
        QFETCH(int, beats);
        Harness h({{QStringLiteral("countInEnabled"), false}});
        Transport *transport = h.state->transport();
        transport->togglePlay();
        const Transport::HeardLoop before = transport->heardLoop();
        QCOMPARE(before.bpm, 120);
        QCOMPARE(before.clicksPerBeat, 1);
        // Set after the start and before the change, so the delay applies to the new loop and not
        // to the first one.
        h.player->untilHeardUs = 600'000;
        if (change == u"tempo")
            transport->setBpm(bpm);
        else if (change == u"subdivision")
            h.state->meter()->chooseSubdivision(1); // eighths
        else
            h.state->meter()->chooseTimeSignature(2); // 3/4
        QSignalSpy heardChanged(transport, &Transport::heardLoopChanged);
        h.time->advance(150);
        QCOMPARE(h.player->count(Kind::change), 1);
        // The engine has accepted the change by now, but the old clicks are still sounding. The
        // reported grid must be the old one in all its parts, or notes played in this gap would be
        // measured against clicks nobody hears yet.
        const Transport::HeardLoop asked = transport->heardLoop();
        QCOMPARE(asked.bpm, before.bpm);
        QCOMPARE(asked.clicksPerBeat, before.clicksPerBeat);
        QCOMPARE(asked.loopFrames, before.loopFrames);
        // The signal has to come exactly when the new loop is heard, 600 ms after the engine was
        // told: not at 599, and once at 600. heardLoop() must already hold the new values by then.
        h.time->advance(599);
        QCOMPARE(heardChanged.size(), 0);
        h.time->advance(1);
        QCOMPARE(heardChanged.size(), 1);
        const Transport::HeardLoop heard = transport->heardLoop();
        QCOMPARE(heard.bpm, bpm);
        QCOMPARE(heard.clicksPerBeat, clicksPerBeat);
        QCOMPARE(heard.loopFrames, measureFrames(beats, bpm));
    }

    // Across a restart the old voice's beat stays lit until the new voice's first click is due
    // for the lights, with the flash dark meanwhile.
    void lightOffsetBeforeTheFirstClick()
    {
        // With +200 ms the lights run behind the sound. Heard at 1750 ms means 1550 for them: beat
        // 3, 50 ms in, so the flash is at 0.35. After the restart 120 ms heard means -80, before
        // the new downbeat, so beat 3 stays lit without a flash. At 200 ms the position reaches 0
        // and the new downbeat flashes in full.
        Harness h({{QStringLiteral("countInEnabled"), false},
                   {QStringLiteral("flashEnabled"), true},
                   {QStringLiteral("lightOffsetMs"), 200}});
        h.state->transport()->togglePlay();
        h.player->heardUs = 1'750'000;
        h.state->transport()->tick();
        QCOMPARE(h.state->transport()->currentBeat(), 3);
        QVERIFY(h.state->transport()->flashLevel() > 0.3);
        h.state->transport()->setBpm(90);
        h.time->advance(150);
        QCOMPARE(h.player->count(Kind::change), 1);
        h.player->heardUs = 120'000;
        h.state->transport()->tick();
        QCOMPARE(h.state->transport()->currentBeat(), 3);
        QCOMPARE(h.state->transport()->flashLevel(), 0.0);
        h.player->heardUs = 200'000;
        h.state->transport()->tick();
        QCOMPARE(h.state->transport()->currentBeat(), 0);
        QCOMPARE(h.state->transport()->flashLevel(), 1.0);
        // Stopped and started again within one frame: dark until the new first click is due.
        h.state->transport()->togglePlay();
        h.state->transport()->togglePlay();
        // 150 ms heard is -50 for the lights, as in the restart above, but here a stop lies
        // between the two voices. The stop ends the claim of the old beat, even though no tick
        // came in between to clear it, so nothing is lit.
        h.player->heardUs = 150'000;
        h.state->transport()->tick();
        QCOMPARE(h.state->transport()->currentBeat(), -1);
        QCOMPARE(h.state->transport()->flashLevel(), 0.0);
    }

    // Lights only: the voice plays on as before (its clock keeps the time) with the player
    // silenced, the beat flash shows every beat, and switching back restores both.
    void lightsOnlyKeepsTimeSilently_data()
    {
        // In both rows a weak beat shows no flash in normal play: in the first because the flash
        // is off, in the second because it is kept for the downbeat. The one value therefore
        // drives both settings in the test, and any flash seen on beat 1 must come from the
        // lights-only mode.
        QTest::addColumn<bool>("accentOnly");
        QTest::newRow("flash off") << false;
        QTest::newRow("flash on the downbeat only") << true;
    }
    void lightsOnlyKeepsTimeSilently()
    {
        QFETCH(bool, accentOnly);
        Harness h({{QStringLiteral("countInEnabled"), false},
                   {QStringLiteral("masterVolume"), 0.8},
                   {QStringLiteral("flashEnabled"), accentOnly},
                   {QStringLiteral("flashAccentOnly"), accentOnly}});
        h.state->transport()->togglePlay();
        QCOMPARE(h.player->count(Kind::start), 1);
        h.player->heardUs = 500'000; // beat 1 at 120, just struck
        h.state->transport()->tick();
        QCOMPARE(h.state->transport()->flashLevel(), 0.0);

        h.state->sound()->setLightsOnly(true);
        // The player is turned down while the voice keeps running, since the lights take their
        // time from its position. The user's volume is not overwritten: switching back must give
        // 0.8 again.
        QCOMPARE(h.player->masterVolume, 0.0);
        h.state->transport()->tick();
        QCOMPARE(h.state->transport()->currentBeat(), 1);
        QVERIFY(h.state->transport()->flashLevel() > 0.3);
        // One second is longer than both the 150 ms before the engine is told of a change and the
        // 400 ms before a save. So it would reveal a restart, and it lets the new setting reach
        // the store.
        h.time->advance(1000);
        QCOMPARE(h.player->count(Kind::start), 1); // nothing restarted: the time goes on
        QCOMPARE(h.player->count(Kind::stop), 0);
        QVERIFY(h.store->getBool("lightsOnly").value_or(false));

        h.state->sound()->setLightsOnly(false);
        QCOMPARE(h.player->masterVolume, 0.8);
        h.state->transport()->tick();
        QCOMPARE(h.state->transport()->flashLevel(), 0.0);
    }

    // Stored lights only: the player starts silent.
    void lightsOnlyIsRestored()
    {
        Harness h({{QStringLiteral("lightsOnly"), true}, {QStringLiteral("masterVolume"), 0.8}});
        // The stored volume of 0.8 must not reach the player first, or the start would be audible
        // in a mode meant to be silent.
        QCOMPARE(h.player->masterVolume, 0.0);
        QVERIFY(h.state->sound()->lightsOnly());
    }

    // The blink is on for the first half of each beat, 250 of 500 ms at 120 BPM: on at 100, off at
    // 260, on at 510 and off at 760. The flash stays dark throughout although it is enabled, so
    // the count-in is shown in one way only.
    void countInBlinksWithoutFlash()
    {
        Harness h({{QStringLiteral("flashEnabled"), true}});
        h.state->transport()->togglePlay();
        QVERIFY(h.state->transport()->countingIn());
        QSignalSpy blink(h.state->transport(), &Transport::countInBlinkOnChanged);
        const qint64 steps[] = {100'000, 260'000, 510'000, 760'000};
        const bool expected[] = {true, false, true, false};
        for (int i = 0; i < 4; ++i) {
            h.player->heardUs = steps[i];
            h.state->transport()->tick();
            QCOMPARE(h.state->transport()->countInBlinkOn(), expected[i]);
            QCOMPARE(h.state->transport()->flashLevel(), 0.0);
        }
        // Four steps make three changes, because the blink is already on before the spy is
        // attached and the first step leaves it on.
        QCOMPARE(blink.count(), 3);
        QCOMPARE(h.state->transport()->currentBeat(), 1);
    }

    // The texts with their no-break spaces read as plain spaces.
    // (and without the word joiners that keep Japanese phrases on one line).
    static QStringList spaced(QStringList items)
    {
        // The list is taken by value, so the edits stay in this copy and the items under test are
        // untouched. Qt Test does not run this function as a test although it stands among the
        // slots, since it takes an argument and returns a value.
        for (QString &item : items)
            item.replace(QChar(0x00A0), QLatin1Char(' ')).remove(QChar(0x2060));
        return items;
    }

    void menuTexts()
    {
        // The no-break spaces are checked on the raw items first, because spaced() would hide
        // them. The wide space U+3000 separates the name from its details, and section() with
        // index 1 returns what follows it. After that the wording is compared with plain spaces,
        // which keeps the expected texts readable.
        Harness h;
        // A detail phrase wraps as one piece; only the separator between two may break.
        QCOMPARE(h.state->meter()->subdivisionItems().at(3).section(u'\u3000', 1),
                 QStringLiteral("(4\u00A0clicks\u00A0per\u00A0beat)"));
        QCOMPARE(h.state->meter()->timeSignatureItems().at(3).section(u'\u3000', 1),
                 QStringLiteral("(4\u00A0beats\u00A0per\u00A0measure, "
                                "secondary\u00A0accent\u00A0on\u00A0beat\u00A03)"));
        const QStringList meters = spaced(h.state->meter()->timeSignatureItems());
        QCOMPARE(meters.size(), 15);
        QCOMPARE(meters[0], QStringLiteral("1/4\u3000(1 beat per measure)"));
        QCOMPARE(meters[2], QStringLiteral("3/4\u3000(3 beats per measure)"));
        QCOMPARE(meters[3],
                 QStringLiteral("4/4\u3000(4 beats per measure, secondary accent on beat 3)"));
        QCOMPARE(
            meters[14],
            QStringLiteral("12/8\u3000(12 beats per measure, secondary accent on beat 4/7/10)"));
        const QStringList subs = spaced(h.state->meter()->subdivisionItems());
        QCOMPARE(subs.size(), 8);
        QCOMPARE(subs[2], QStringLiteral("\u266A\u00B3 Triplets\u3000(3 clicks per beat)"));
        QCOMPARE(subs[0], QStringLiteral("\u2669 Quarter notes\u3000(1 click per beat)"));
    }

    // Chinese and Japanese menus use their own full-width brackets and separators.
    void menuTextsInTheLanguagesPunctuation_data()
    {
        // Korean is included as the contrast: it keeps the wide space and the ordinary brackets of
        // the English items, while Chinese and Japanese have full-width brackets directly after
        // the name.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("meter");
        QTest::addColumn<QString>("subdivision");
        QTest::newRow("zh") << QStringLiteral("zh")
                            << QStringLiteral("4/4（每小节 4 拍，次重音在第 3 拍）")
                            << QStringLiteral("\u266A\u00B3 三连音（每拍 3 下）");
        QTest::newRow("ja") << QStringLiteral("ja")
                            << QStringLiteral("4/4（1小節 4 拍、3 拍目に副アクセント）")
                            << QStringLiteral("\u266A\u00B3 3連符（1拍 3 クリック）");
        QTest::newRow("ko") << QStringLiteral("ko")
                            << QStringLiteral("4/4\u3000(마디당 4박, 3번째 박에 보조 강세)")
                            << QStringLiteral("\u266A\u00B3 셋잇단음표\u3000(박당 클릭 3회)");
    }

    void menuTextsInTheLanguagesPunctuation()
    {
        QFETCH(QString, language);
        taktora::Localizer::instance()->setPreferredLanguagesSource(
            [language] { return QStringList{language}; });
        Harness h;
        const QStringList meters = spaced(h.state->meter()->timeSignatureItems());
        const QStringList subs = spaced(h.state->meter()->subdivisionItems());
        // English is put back before anything is compared. QTEST leaves the function when it
        // fails, so restoring it afterwards would be skipped and later tests would run in the
        // wrong language. The texts were copied into the two lists above, so this switch does not
        // alter them.
        taktora::Localizer::instance()->setPreferredLanguagesSource(
            [] { return QStringList{"en"}; });
        QTEST(meters[3], "meter");
        QTEST(subs[2], "subdivision");
    }
    // The device lists: the system default first, then what the library lists; a chosen device
    // that is not there stays chosen and marked. The chosen output goes to the player, and the
    // line saying where the sound goes is the player's word, not the list's: a listed device
    // may still refuse to open.
    void deviceListsKeepTheChoice()
    {
        // The view is built on its own, with these locals in place of the state's settings. The
        // lambdas hold them by reference, so settings, flushes and listed have to be declared
        // before the view and thereby outlive it.
        MainSettings settings = MainSettings::defaults();
        int flushes = 0;
        SettingsAccess access;
        // The return type must be spelled out. A lambda without it would return a copy, and the
        // reference handed to the view would point at a temporary that is already gone.
        access.read = [&]() -> const MainSettings & {
            return settings;
        };
        access.update = [&](const SettingsAccess::Change &change) {
            change(settings);
        };
        access.flushSave = [&] {
            ++flushes;
        };
        SoundDeviceList listed{{"Speakers", "USB Interface"}, {"Webcam"}};
        auto player = std::make_shared<FakePlayer>();
        SoundDevicesView view(
            access, [&] { return listed; }, player);
        const QString systemDefault = QStringLiteral("System default");
        // Before the first listing the view offers the system default alone and has no latency to
        // show, so the screen has something valid to display from the start.
        QCOMPARE(view.outputNames(), QStringList{systemDefault});
        QCOMPARE(view.outputIndex(), 0);
        QVERIFY(view.latency().isEmpty());

        view.refresh();
        // The result of a refresh arrives through the event loop, so the test waits for it instead
        // of checking right after the call.
        QTRY_VERIFY(view.listed());
        QCOMPARE(view.outputNames(), (QStringList{systemDefault, QStringLiteral("Speakers"),
                                                  QStringLiteral("USB Interface")}));
        // Index 0 is the system default, so 2 is the second listed device. The choice goes three
        // ways: into the settings, to the player, and out to the store at once through a flush
        // instead of waiting for the delayed save.
        view.chooseOutput(2);
        QCOMPARE(settings.outputDevice, QStringLiteral("USB Interface"));
        QCOMPARE(player->outputDevices, std::vector<QString>{QStringLiteral("USB Interface")});
        QCOMPARE(view.outputIndex(), 2);
        QCOMPARE(flushes, 1);
        QVERIFY(view.notice().isEmpty());
        view.chooseInput(1);
        QCOMPARE(settings.inputDevice, QStringLiteral("Webcam"));
        QCOMPARE(player->outputDevices.size(), std::size_t(1)); // the input is not the player's

        const QString onDefault =
            QStringLiteral("Playing on the system default: USB Interface is not connected");
        QSignalSpy changed(&view, &SoundDevicesView::changed);
        // Listed, yet the player could not open it.
        player->setOutput({true, 42});
        // The view is told by hand here that the output has changed; nothing in this test connects
        // it to the player. In storedOutputIsOpenedFirst() the state does that, and there
        // setOutput() alone is enough.
        view.outputChanged();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(view.notice(), onDefault);
        QCOMPARE(view.latency(), QStringLiteral("Output latency: 42 ms"));
        player->setOutput({false, 180});
        view.outputChanged();
        QVERIFY(view.notice().isEmpty());
        QCOMPARE(view.latency(), QStringLiteral("Output latency: 180 ms"));

        // Unplugged: the next listing no longer has it, and the player plays on the default.
        listed.outputs = {"Speakers"};
        // listed() has been true since the first refresh and so cannot show that the second one
        // has finished. The spy is emptied first, so that the next signal it holds belongs to this
        // listing.
        changed.clear();
        view.refresh();
        QTRY_VERIFY(!changed.isEmpty());
        player->setOutput({true, 20});
        // The missing device is appended after the listed ones. With Speakers alone still there it
        // lands on index 2 again, but as the marked last entry, and the selection follows it.
        QCOMPARE(view.outputNames().last(), QStringLiteral("USB Interface (not connected)"));
        QCOMPARE(view.outputIndex(), 2);
        QCOMPARE(view.notice(), onDefault);
        // Picking the marked entry again changes nothing; the default clears the choice.
        view.chooseOutput(2);
        // The marked entry has to resolve to the plain device name. Storing its label with "(not
        // connected)" would lose the device when it comes back. The player is not told again
        // either, since the choice is the same.
        QCOMPARE(settings.outputDevice, QStringLiteral("USB Interface"));
        QCOMPARE(player->outputDevices.size(), std::size_t(1));
        // Choosing the default clears the stored name, and the player gets an empty name in turn.
        // The notice goes although the player still reports its default output, because without a
        // chosen device there is nothing to miss.
        view.chooseOutput(0);
        QVERIFY(settings.outputDevice.isEmpty());
        QCOMPARE(player->outputDevices.back(), QString());
        QVERIFY(view.notice().isEmpty());
    }

    // The stored output is the one the player opens first (not the default, then a move), and
    // settings loaded or reset tell it again.
    void storedOutputIsOpenedFirst()
    {
        const std::map<QString, QVariant> stored{
            {QStringLiteral("outputDevice"), QStringLiteral("USB Interface")}};
        Harness h(stored);
        QCOMPARE(h.player->inits, 1);
        // outputAtInit is what the player had been told by the time it was started. The name must
        // therefore be handed over before the engine's start; doing it afterwards would open the
        // default first and then switch.
        QCOMPARE(h.player->outputAtInit, QStringLiteral("USB Interface"));
        QCOMPARE(h.player->outputDevices.back(), QStringLiteral("USB Interface"));
        h.player->setOutput({true, 30});
        QCOMPARE(h.state->devices()->notice(),
                 QStringLiteral("Playing on the system default: USB Interface is not connected"));
        QCOMPARE(h.state->devices()->latency(), QStringLiteral("Output latency: 30 ms"));
    }

    void storedDeviceNamesAreChecked_data()
    {
        // A comma is ordinary text in a device name and must survive. Anything unfit is replaced
        // by no device at all: an overlong name is not cut short, since a shortened name would
        // match no device, and a line break is not stripped out.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a name") << QVariant(QStringLiteral("USB Audio, analog"))
                                << "USB Audio, analog";
        QTest::newRow("not a string") << QVariant(QStringList{"a", "b"}) << "";
        QTest::newRow("huge") << QVariant(QString(100'000, QLatin1Char('x'))) << "";
        QTest::newRow("control characters") << QVariant(QStringLiteral("a\nb")) << "";
    }
    void storedDeviceNamesAreChecked()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        // Both keys are taken through the same rows, so output and input cannot drift apart in
        // what they accept. The key is compared as a string_view because == on two const char
        // pointers would compare addresses, not text.
        for (const char *key : {"outputDevice", "inputDevice"}) {
            MemoryPreferenceStore store;
            store.setRaw(QString::fromLatin1(key), stored);
            const MainSettings read = readMainSettings(store);
            QCOMPARE(std::string_view(key) == "outputDevice" ? read.outputDevice : read.inputDevice,
                     expected);
        }
        // The input is read again when listening starts (tuner, coach), checked the same way.
        MemoryPreferenceStore store;
        store.setRaw(QStringLiteral("inputDevice"), stored);
        // This second way of reading the input name bypasses the settings struct, so its checks
        // have to agree with the ones above for every row.
        QCOMPARE(storedInputDevice(store), expected);
    }
};

// Runs the tests under a QCoreApplication, without a display. That still provides the event loop
// which the queued window close and the device listing need. The moc file is included below
// because a class with Q_OBJECT that is defined in a .cpp file needs its generated code in the
// same unit.
QTEST_GUILESS_MAIN(TestHomeState)
#include "test_home_state.moc"
