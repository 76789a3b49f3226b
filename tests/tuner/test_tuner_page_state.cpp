// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_timers.h"
#include "platform/preference_store.h"
#include "shell/localizer.h"
#include "tuner/tuner_page_state.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <cstring>

using namespace taktora;
using test::FakeClock;
using test::FakeTimerSource;

namespace {

struct Pluck
{
    // Time on the fake clock, so the tests can expect exact values without waiting for real
    // seconds.
    long long atMs;
    double frequency;
    double smoothing;
};

// Records every tone with the time it was handed to the player.
class RecordingPlayer : public TonePlayer
{
public:
    // Shares the clock with the timer source, so a pluck started by a timer is stamped with the
    // time that timer was due.
    explicit RecordingPlayer(std::shared_ptr<FakeClock> clock) : m_clock(std::move(clock)) {}
    void playOnce(ToneImage wav) override
    {
        double parts[2];
        std::memcpy(parts, wav.data(), sizeof parts);
        plucks.push_back({m_clock->nowMs, parts[0], parts[1]});
    }
    std::vector<Pluck> plucks;

private:
    std::shared_ptr<FakeClock> m_clock;
};

// The tone's "image" carries its frequency and smoothing, so the test sees what was rendered.
ToneImage fakePluck(const PluckVoice &voice, double frequency)
{
    // The order has to match the reading side in RecordingPlayer::playOnce(): frequency first,
    // smoothing second.
    const double parts[2] = {frequency, voice.smoothing};
    ToneImage image(sizeof parts);
    std::memcpy(image.data(), parts, sizeof parts);
    return image;
}

struct Page
{
    Page()
    {
        auto timers = std::make_unique<FakeTimerSource>();
        // Fetched before the timers are moved into the state; afterwards the test can reach the
        // clock through this pointer alone.
        clock = timers->clock();
        player = std::make_unique<RecordingPlayer>(clock);
        state =
            std::make_unique<TunerPageState>(&store, player.get(), &fakePluck, std::move(timers));
    }
    // Takes a point in time, not a step. Timers due on the way fire at their own times: a jump
    // from 1000 to 10000 gives plucks at 4000, 7000 and 10000.
    void advanceTo(long long ms) { clock->advanceTo(ms); }
    std::vector<long long> pluckTimes() const
    {
        std::vector<long long> times;
        for (const Pluck &p : player->plucks)
            times.push_back(p.atMs);
        return times;
    }

    MemoryPreferenceStore store;
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<RecordingPlayer> player;
    // Declared last and so destroyed first: it holds plain pointers to the store and the player
    // above.
    std::unique_ptr<TunerPageState> state;
};

using Times = std::vector<long long>;

} // namespace

class TestTunerPageState : public QObject
{
    Q_OBJECT

private slots:
    // The expected texts are English whatever the machine's language.
    void initTestCase()
    {
        taktora::Localizer::instance()->setPreferredLanguagesSource(
            [] { return QStringList{"en"}; });
    }

    void repeatsEveryThreeSecondsFromTheTap();
    void anotherStringCutsInAndRestartsTheRhythm();
    void selectionChangesStopTheRepetition_data();
    void selectionChangesStopTheRepetition();
    void pluckFlashLastsThreeHundredMs();
    void closingCancelsTheTimers();
    void readBack_data();
    void readBack();
    void savesSelectionButNeverTheString();
    void shownTexts();
    void rowGeometryFollowsTheSpace();
};

void TestTunerPageState::repeatsEveryThreeSecondsFromTheTap()
{
    Page page;
    page.state->_loadSelection();
    page.advanceTo(1000);
    page.state->_selectString(5); // string 6, low E
    QCOMPARE(page.state->activeString(), 5);
    page.advanceTo(10000);
    // The rhythm counts from the tap at 1000, not from zero, and a pluck due exactly at the time
    // reached is included.
    QCOMPARE(page.pluckTimes(), (Times{1000, 4000, 7000, 10000}));
    for (const Pluck &p : page.player->plucks) {
        QCOMPARE(QString::number(p.frequency, 'f', 1), "82.4");
        QCOMPARE(p.smoothing, 0.55);
    }

    // Tapping the sounding string again stops the repetition; the player is never told to
    // stop, so the last pluck rings out.
    page.advanceTo(11500);
    page.state->_selectString(5);
    QCOMPARE(page.state->activeString(), -1);
    page.advanceTo(30000);
    // The tap at 11500 came before the pluck due at 13000. Had the repetition gone on, six more
    // would have followed by 28000.
    QCOMPARE(page.player->plucks.size(), 4u);
}

void TestTunerPageState::anotherStringCutsInAndRestartsTheRhythm()
{
    Page page;
    page.state->_selectString(5);
    page.advanceTo(4000);
    page.state->_selectString(4); // A2 while E2 repeats
    page.advanceTo(10000);
    // The new string sounds at once at 4000 and sets its own rhythm, 7000 and 10000. The old
    // string's pluck due at 6000 is dropped, so the two never overlap in the schedule.
    QCOMPARE(page.pluckTimes(), (Times{0, 3000, 4000, 7000, 10000}));
    QCOMPARE(QString::number(page.player->plucks[2].frequency, 'f', 1), "110.0");
    QCOMPARE(QString::number(page.player->plucks[4].frequency, 'f', 1), "110.0");
}

void TestTunerPageState::selectionChangesStopTheRepetition_data()
{
    // A picker name and a value: an index for tuning and instrument, but the number of strings
    // itself for count.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("stops");
    // Choosing the current tuning again stops the tone, whereas the current count or instrument,
    // further down, leaves it running.
    QTest::newRow("same tuning again") << "tuning 0" << true;
    QTest::newRow("another tuning") << "tuning 7" << true;
    QTest::newRow("another string count") << "count 7" << true;
    QTest::newRow("same string count") << "count 6" << false;
    QTest::newRow("another instrument") << "instrument 2" << true;
    QTest::newRow("same instrument") << "instrument 0" << false;
    // The guitar offers 6, 7 and 8 strings, so 5 is refused and nothing changes.
    QTest::newRow("count the instrument lacks") << "count 5" << false;
    // The six-string guitar has eight tunings, 0 to 7, which makes 8 the first index out of range.
    QTest::newRow("tuning out of range") << "tuning 8" << false;
}

void TestTunerPageState::selectionChangesStopTheRepetition()
{
    QFETCH(QString, change);
    QFETCH(bool, stops);
    Page page;
    page.state->_selectString(0);
    // The change comes between the first pluck at 0 and the repetition due at 3000.
    page.advanceTo(1000);
    const QStringList parts = change.split(' ');
    const int value = parts[1].toInt();
    if (parts[0] == "tuning")
        page.state->_selectTuning(value);
    else if (parts[0] == "count")
        page.state->_selectStringCount(value);
    else
        page.state->_selectInstrument(value);
    page.advanceTo(7000);
    QCOMPARE(page.state->activeString(), stops ? -1 : 0);
    // Times{0} is a list with one entry, the pluck at 0 ms, not an empty list. Without a stop the
    // plucks at 3000 and 6000 follow before 7000.
    QCOMPARE(page.pluckTimes(), stops ? Times{0} : (Times{0, 3000, 6000}));
}

void TestTunerPageState::pluckFlashLastsThreeHundredMs()
{
    Page page;
    QSignalSpy flashes(page.state.get(), &TunerPageState::pluckFlashChanged);
    page.state->_selectString(2);
    QVERIFY(page.state->pluckFlash());
    // Each channel moves 55 % of its distance to 255: red 0x3E is 62, and 62 + 0.55 × 193 = 168,
    // which is 0xA8.
    QCOMPARE(page.state->activeBarColor(), QColor(0xA8, 0xF4, 0xF9)); // 55 % towards white
    QCOMPARE(page.state->glowBlur(), 14.0);
    page.advanceTo(299);
    QVERIFY(page.state->pluckFlash());
    // The end is exclusive: the flash is still on at 299 and already off at 300.
    page.advanceTo(300);
    QVERIFY(!page.state->pluckFlash());
    QCOMPARE(page.state->activeBarColor(), QColor(0x3E, 0xE7, 0xF2));
    QCOMPARE(page.state->glowOpacity(), 0.5);
    page.advanceTo(3000);
    QVERIFY(page.state->pluckFlash());
    page.advanceTo(3300);
    QVERIFY(!page.state->pluckFlash());
    // On and off for the pluck at 0, then on and off for the one at 3000.
    QCOMPARE(flashes.count(), 4);
}

void TestTunerPageState::closingCancelsTheTimers()
{
    Page page;
    page.state->_selectString(1);
    // At 3100 both timers are pending: the flash that began at 3000 ends at 3300, and the next
    // pluck is due at 6000.
    page.advanceTo(3100);
    page.state->dispose();
    page.advanceTo(20000);
    QCOMPARE(page.pluckTimes(), (Times{0, 3000}));
    // After dispose() a tap must not sound any more, so the count stays at two.
    page.state->_selectString(3);
    QCOMPARE(page.player->plucks.size(), 2u);
    // A timer firing after the page object is gone must not reach it.
    page.state.reset();
    // The page still holds the clock after the state is gone, so a callback left on it would run
    // here.
    page.advanceTo(40000);
}

void TestTunerPageState::readBack_data()
{
    QTest::addColumn<QVariant>("instrument");
    QTest::addColumn<QVariant>("count");
    QTest::addColumn<QVariant>("tuning");
    QTest::addColumn<int>("wantInstrument");
    QTest::addColumn<int>("wantCount");
    QTest::addColumn<QString>("wantTuning");

    QTest::newRow("nothing stored")
        << QVariant() << QVariant() << QVariant() << 0 << 6 << "Standard";
    // Each value is checked on its own: the bass has no seven strings and falls back to four,
    // while tuning 2 exists there and is kept.
    QTest::newRow("bass with seven strings")
        << QVariant("bass") << QVariant(7) << QVariant(2) << 1 << 4 << "Half step down";
    // An unknown instrument becomes the guitar, and the stored count and tuning are then applied
    // to the guitar.
    QTest::newRow("banjo") << QVariant("banjo") << QVariant(8) << QVariant(1) << 0 << 8 << "Drop E";
    // Too high an index is clamped to the last tuning, 7, and does not fall back to Standard; a
    // negative one ends at 0.
    QTest::newRow("tuning 9 on six strings")
        << QVariant("guitar") << QVariant(6) << QVariant(9) << 0 << 6 << "DADGAD";
    QTest::newRow("negative tuning")
        << QVariant("guitar") << QVariant(6) << QVariant(-4) << 0 << 6 << "Standard";
    QTest::newRow("ukulele low G")
        << QVariant("ukulele") << QVariant(4) << QVariant(1) << 2 << 4 << "Low G";
    QTest::newRow("values read back as text")
        << QVariant("bass") << QVariant("5") << QVariant("0") << 1 << 5 << "Standard";
    // The instrument is stored by name, so a number does not select one, and text that is no
    // number gives the default count.
    QTest::newRow("wrong types") << QVariant(3) << QVariant("many") << QVariant(QStringList{"x"})
                                 << 0 << 6 << "Standard";
}

void TestTunerPageState::readBack()
{
    QFETCH(QVariant, instrument);
    QFETCH(QVariant, count);
    QFETCH(QVariant, tuning);
    QFETCH(int, wantInstrument);
    QFETCH(int, wantCount);
    QFETCH(QString, wantTuning);

    Page page;
    // Skips invalid values, so that a missing setting is a missing key and not a key with an empty
    // value. All keys must be in place before _loadSelection() reads them.
    const auto put = [&](const char *key, const QVariant &value) {
        if (value.isValid())
            page.store.setRaw(key, value);
    };
    put("tunerInstrument", instrument);
    put("tunerCount", count);
    put("tunerTuning", tuning);
    page.state->_loadSelection();
    QCOMPARE(page.state->instrument(), wantInstrument);
    QCOMPARE(page.state->stringCount(), wantCount);
    QCOMPARE(page.state->_tuningLabel(page.state->currentTuning()), wantTuning);
    QCOMPARE(page.state->tuningLabels().value(page.state->tuningIndex()), wantTuning);
    QCOMPARE(page.state->strings().size(), wantCount);
    QVERIFY(!page.store.contains("tunerCount") || count.isValid()); // reading writes nothing
}

void TestTunerPageState::savesSelectionButNeverTheString()
{
    Page page;
    page.state->_selectString(3);
    // Tapping a string writes nothing, not even the selection it belongs to.
    QVERIFY(!page.store.contains("tunerInstrument"));

    page.state->_selectInstrument(1);
    QCOMPARE(page.store.getString("tunerInstrument"), "bass");
    // Choosing an instrument saves all three keys together, with the new instrument's first string
    // count and tuning.
    QCOMPARE(page.store.getInt("tunerCount"), 4);
    QCOMPARE(page.store.getInt("tunerTuning"), 0);

    page.state->_selectStringCount(5);
    QCOMPARE(page.store.getInt("tunerCount"), 5);
    // The count is set back before the tuning is chosen, because a change of count resets the
    // tuning to 0.
    page.state->_selectStringCount(4);
    page.state->_selectTuning(2);
    QCOMPARE(page.store.getInt("tunerTuning"), 2);

    // What was saved is what the next page opens with.
    Page next;
    // Copied as raw values, so the second page reads the same types that the first one wrote.
    next.store.setRaw("tunerInstrument", page.store.raw("tunerInstrument"));
    next.store.setRaw("tunerCount", page.store.raw("tunerCount"));
    next.store.setRaw("tunerTuning", page.store.raw("tunerTuning"));
    next.state->_loadSelection();
    QCOMPARE(next.state->instrument(), 1);
    QCOMPARE(next.state->stringCount(), 4);
    QCOMPARE(next.state->tuningIndex(), 2);
    // The last row is the lowest string: E1 on a four-string bass, tuned half a step down to E♭1.
    QCOMPARE(next.state->strings().last().toMap().value("note"), QString::fromUtf8("E\u266D1"));
}

void TestTunerPageState::shownTexts()
{
    Page page;
    QCOMPARE(page.state->tuningLabels(),
             (QStringList{"Standard", "Drop D", "Half step down", "Whole step down", "Drop C",
                          "Open G", "Open D", "DADGAD"}));
    QCOMPARE(page.state->stringCountLabels(), (QStringList{"6 strings", "7 strings", "8 strings"}));
    const QVariantMap low = page.state->strings().at(5).toMap();
    // The shown number counts from 1, so the row at index 5 is string 6.
    QCOMPARE(low.value("number").toInt(), 6);
    QCOMPARE(low.value("note").toString(), "E2");
    QCOMPARE(low.value("frequency").toString(), "82.4 Hz");
    QCOMPARE(low.value("barThickness").toDouble(), 5.75);

    page.state->_selectInstrument(2);
    QCOMPARE(page.state->stringCountLabels(), QStringList{"4 strings"});
    QCOMPARE(page.state->tuningLabels(), (QStringList{"Standard", "Low G"}));
    QCOMPARE(page.state->strings().at(0).toMap().value("frequency").toString(), "440.0 Hz");
    page.state->_selectString(3);
    // The smoothing depends on the instrument: 0.42 for the ukulele, 0.55 for the guitar's low E
    // above.
    QCOMPARE(page.player->plucks.back().smoothing, 0.42);
    QCOMPARE(QString::number(page.player->plucks.back().frequency, 'f', 1), "392.0");
}

void TestTunerPageState::rowGeometryFollowsTheSpace()
{
    Page page;
    QSignalSpy geometry(page.state.get(), &TunerPageState::rowGeometryChanged);
    page.state->setAvailableHeight(500);
    // 500 shared by six rows would be 83.3 each, so the upper limit of 66 applies.
    QCOMPARE(page.state->rowHeight(), 66.0);
    QCOMPARE(page.state->rowGap(), 5.0);
    page.state->_selectStringCount(8);
    // 500 / 8 = 62.5 lies between the limits and is used as it is.
    QCOMPARE(page.state->rowHeight(), 62.5);
    page.state->setAvailableHeight(120); // a very short window
    QCOMPARE(page.state->rowHeight(), 40.0);
    QCOMPARE(page.state->rowGap(), 3.0);
    // One signal each for the height of 500, the eight strings and the height of 120.
    QCOMPARE(geometry.count(), 3);
    page.state->setAvailableHeight(100); // still clamped: no change to announce
    // 120 / 8 = 15 and 100 / 8 = 12.5 both end at the minimum of 40, so the rows stay the same.
    QCOMPARE(geometry.count(), 3);
}

QTEST_GUILESS_MAIN(TestTunerPageState)
#include "test_tuner_page_state.moc"
