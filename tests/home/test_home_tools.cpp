// SPDX-License-Identifier: GPL-3.0-or-later
// The practice tools on the main screen: beat levels from the dial and the keys, accent groups,
// gap training as the player is asked for it, the lights over silenced beats and the practice
// timer, with time, sound and the store replaced by fakes.
#include "home/trainer/trainer_run.h"
#include "home_harness.h"
#include "shell/localizer.h"

#include <QTest>

using namespace taktora;
using namespace taktora::test;
using Kind = FakePlayer::Request::Kind;

namespace {

int meterIndex(TimeSignature ts)
{
    const auto *it = std::find(allTimeSignatures.begin(), allTimeSignatures.end(), ts);
    return static_cast<int>(it - allTimeSignatures.begin());
}

// A setting changed while playing is heard after the restart's short quiet.
void settle(HomeHarness &h)
{
    h.time->advance(TrainerRun::voiceRestartDelayMs + 1);
}

} // namespace

class TestHomeTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{"en"}; });
    }

    // A click on a segment walks accent → normal → soft → muted → accent; the default pattern
    // is stored as no pattern, as before levels existed.
    void dialClicksCycleTheLevels()
    {
        HomeHarness h;
        PracticeTools &tools = *h.state->tools();
        QCOMPARE(tools.beatLevels(), "ANNN");
        const QStringList walk{"ANSN", "ANMN", "ANAN", "ANNN"};
        for (const QString &expected : walk) {
            tools.cycleBeatLevel(2);
            QCOMPARE(tools.beatLevels(), expected);
            h.state->flushSave();
            QCOMPARE(h.store->raw("beatLevels").toString(),
                     expected == "ANNN" ? QString() : expected);
        }
        tools.cycleBeatLevel(4); // no such beat in 4/4
        tools.cycleBeatLevel(-1);
        QCOMPARE(tools.beatLevels(), "ANNN");
    }

    void keysMoveBetweenBeatsAndCycleTheLevel()
    {
        HomeHarness h;
        PracticeTools &tools = *h.state->tools();
        QCOMPARE(tools.selectedBeat(), -1);
        // The level key alone starts on the downbeat.
        QVERIFY(tools.keyPressed(PracticeTools::levelKey, Qt::NoModifier));
        QCOMPARE(tools.beatLevels(), "NNNN");
        QVERIFY(tools.keyPressed(PracticeTools::nextBeatKey, Qt::NoModifier));
        QVERIFY(tools.keyPressed(PracticeTools::nextBeatKey, Qt::NoModifier));
        QCOMPARE(tools.selectedBeat(), 2);
        QVERIFY(tools.keyPressed(PracticeTools::levelKey, Qt::NoModifier));
        QCOMPARE(tools.beatLevels(), "NNSN");
        QVERIFY(tools.keyPressed(PracticeTools::nextBeatKey, Qt::ShiftModifier));
        QVERIFY(tools.keyPressed(PracticeTools::nextBeatKey, Qt::ShiftModifier));
        QVERIFY(tools.keyPressed(PracticeTools::nextBeatKey, Qt::ShiftModifier));
        QCOMPARE(tools.selectedBeat(), 3); // wraps backwards past the downbeat
        QVERIFY(!tools.keyPressed(Qt::Key_Space, Qt::NoModifier));
        // A meter with fewer beats leaves no beat selected.
        h.state->meter()->chooseTimeSignature(meterIndex(TimeSignature::twoFour));
        QCOMPARE(tools.selectedBeat(), -1);
    }

    // Each meter with secondary accents offers its splits, e.g. 7/8 as 2+2+3, 3+2+2 and 2+3+2.
    void accentGroupsPerMeter_data()
    {
        QTest::addColumn<TimeSignature>("meter");
        QTest::addColumn<QString>("grouping");
        QTest::addColumn<QString>("levels");
        QTest::newRow("7/8 as 2+2+3") << TimeSignature::sevenEight << "2+2+3"
                                      << "ANANANN";
        QTest::newRow("7/8 as 3+2+2") << TimeSignature::sevenEight << "3+2+2"
                                      << "ANNANAN";
        QTest::newRow("7/8 as 2+3+2") << TimeSignature::sevenEight << "2+3+2"
                                      << "ANANNAN";
        QTest::newRow("5/8 as 2+3") << TimeSignature::fiveEight << "2+3"
                                    << "ANANN";
        QTest::newRow("9/8 as 2+2+2+3") << TimeSignature::nineEight << "2+2+2+3"
                                        << "ANANANANN";
        QTest::newRow("12/8 as 3+3+3+3") << TimeSignature::twelveEight << "3+3+3+3"
                                         << "ANNANNANNANN";
    }
    void accentGroupsPerMeter()
    {
        QFETCH(TimeSignature, meter);
        QFETCH(QString, grouping);
        HomeHarness h;
        h.state->meter()->chooseTimeSignature(meterIndex(meter));
        PracticeTools &tools = *h.state->tools();
        const int index = static_cast<int>(tools.groupingItems().indexOf(grouping));
        QVERIFY2(index >= 0, qPrintable(tools.groupingItems().join(' ')));
        QCOMPARE(tools.groupingIndex(), -1);
        tools.chooseGrouping(index);
        QTEST(tools.beatLevels(), "levels");
        QCOMPARE(tools.groupingIndex(), index);
    }

    void meterWithoutAccentGroups()
    {
        HomeHarness h;
        h.state->meter()->chooseTimeSignature(meterIndex(TimeSignature::oneFour));
        QVERIFY(h.state->tools()->groupingItems().isEmpty());
        h.state->tools()->chooseGrouping(0);
        QCOMPARE(h.state->tools()->beatLevels(), "A");
    }

    // The levels go with the meter they were set for; a tempo change keeps them.
    void meterChangeResetsTempoChangeKeeps()
    {
        HomeHarness h;
        h.state->meter()->chooseTimeSignature(meterIndex(TimeSignature::sevenEight));
        PracticeTools &tools = *h.state->tools();
        tools.chooseGrouping(static_cast<int>(tools.groupingItems().indexOf("2+2+3")));
        h.state->transport()->setBpm(150);
        QCOMPARE(tools.beatLevels(), "ANANANN");
        h.state->meter()->chooseTimeSignature(meterIndex(TimeSignature::fiveEight));
        QCOMPARE(tools.beatLevels(), "ANNNN");
        h.state->flushSave();
        QCOMPARE(h.store->raw("beatLevels").toString(), QString());
    }

    // With a pattern or gaps the player is asked for them, from the bar line; the plain
    // pattern goes on joining changes on the beat.
    void playerHearsPatternAndGaps()
    {
        HomeHarness h;
        PracticeTools &tools = *h.state->tools();
        h.play();
        h.state->transport()->setBpm(130);
        settle(h);
        QCOMPARE(h.player->count(Kind::change), 1);
        QCOMPARE(h.player->count(Kind::pattern), 0);

        tools.cycleBeatLevel(1);
        tools.setGapOnBars(2);
        tools.setGapOffBars(1);
        tools.setRandomMutePercent(20);
        settle(h);
        const auto *started = h.player->last(Kind::pattern);
        QVERIFY(started);
        QCOMPARE(started->levels, "ASNN");
        QCOMPARE(started->gaps.onBars, 2);
        QCOMPARE(started->gaps.offBars, 1);
        QCOMPARE(started->gaps.randomMutePercent, 20);
        QVERIFY(!started->queued);
        const std::uint64_t seed = started->gaps.seed;

        // A tempo change keeps the pattern and the run's seed.
        h.player->requests.clear();
        h.state->transport()->setBpm(140);
        settle(h);
        QCOMPARE(h.player->count(Kind::change), 0);
        QCOMPARE(h.player->last(Kind::pattern)->measure.bpm, 140);
        QCOMPARE(h.player->last(Kind::pattern)->gaps.seed, seed);

        // Each start is a new run with a new seed.
        h.state->transport()->togglePlay();
        h.player->requests.clear();
        h.state->transport()->togglePlay();
        QCOMPARE(h.player->count(Kind::pattern), 1);
        QVERIFY(h.player->last(Kind::pattern)->gaps.seed != seed);
    }

    // 7/8 at 150 as 2+2+3 with 2 bars on and 1 off, Up five times while playing: the loop that
    // sounds changes on its next beat with the run's seed, never starting again from its first
    // bar; new gaps wait for the bar line; a meter change does too, and the plain pattern goes
    // on changing as plain loops do.
    void changesWhilePlayingKeepTheRun()
    {
        HomeHarness h;
        h.state->meter()->chooseTimeSignature(meterIndex(TimeSignature::sevenEight));
        PracticeTools &tools = *h.state->tools();
        tools.chooseGrouping(static_cast<int>(tools.groupingItems().indexOf("2+2+3")));
        tools.setGapOnBars(2);
        tools.setGapOffBars(1);
        h.state->transport()->setBpm(150);
        h.state->sound()->setCountInEnabled(false);
        h.state->transport()->togglePlay();
        const auto *started = h.player->last(Kind::pattern);
        QVERIFY(started && !started->changing);
        const std::uint64_t seed = started->gaps.seed;
        h.player->requests.clear();

        for (int i = 0; i < 5; ++i)
            h.state->transport()->arrowPressed(1);
        settle(h);
        QCOMPARE(h.player->count(Kind::pattern), 1);
        const auto *faster = h.player->last(Kind::pattern);
        QVERIFY(faster->changing);
        QCOMPARE(faster->at, ChangeAt::beat);
        QCOMPARE(faster->measure.bpm, 155);
        QCOMPARE(faster->levels, "ANANANN");
        QCOMPARE(faster->gaps, (GapTraining{2, 1, 0, seed}));
        QCOMPARE(h.player->count(Kind::stop), 0);

        tools.setGapOffBars(2);
        settle(h);
        QVERIFY(h.player->last(Kind::pattern)->changing);
        QCOMPARE(h.player->last(Kind::pattern)->at, ChangeAt::bar);
        QCOMPARE(h.player->last(Kind::pattern)->gaps, (GapTraining{2, 2, 0, seed}));

        h.state->meter()->chooseTimeSignature(meterIndex(TimeSignature::fourFour));
        settle(h);
        QVERIFY(h.player->last(Kind::pattern)->changing);
        QCOMPARE(h.player->last(Kind::pattern)->at, ChangeAt::bar);
        QCOMPARE(h.player->last(Kind::pattern)->measure.beats, 4);

        tools.setGapOnBars(0);
        settle(h);
        h.player->requests.clear();
        h.state->transport()->setBpm(120);
        settle(h);
        QCOMPARE(h.player->count(Kind::change), 1);
        QCOMPARE(h.player->last(Kind::change)->at, ChangeAt::beat);
        QCOMPARE(h.player->count(Kind::pattern) + h.player->count(Kind::start), 0);
    }

    // In the silenced bars of "1 on, 1 off" the lights go on, unless switched off with them.
    void lightsOverSilencedBars_data()
    {
        QTest::addColumn<bool>("lightsOff");
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("beat");
        QTest::newRow("sounding bar") << true << 0 << 1;
        QTest::newRow("silenced bar, lights on") << false << 1 << 1;
        QTest::newRow("silenced bar, lights off") << true << 1 << -1;
        QTest::newRow("sounding again") << true << 2 << 1;
    }
    void lightsOverSilencedBars()
    {
        QFETCH(bool, lightsOff);
        QFETCH(int, bar);
        HomeHarness h;
        PracticeTools &tools = *h.state->tools();
        tools.setGapOnBars(1);
        tools.setGapOffBars(1);
        tools.setLightsOffWhileMuted(lightsOff);
        h.play();
        // 4/4 at 120: a bar lasts 2 s; the middle of beat 1.
        h.player->heardUs = bar * 2'000'000LL + 750'000;
        h.state->transport()->tick();
        QTEST(h.state->transport()->currentBeat(), "beat");
    }

    // A muted beat stays dark with or without the switch (which is for the silenced bars); a
    // soft beat flashes dimmer than a normal one.
    void beatLevelsLight_data()
    {
        QTest::addColumn<bool>("lightsOff");
        QTest::newRow("switch off") << false;
        QTest::newRow("switch on") << true;
    }
    void beatLevelsLight()
    {
        QFETCH(bool, lightsOff);
        HomeHarness h;
        PracticeTools &tools = *h.state->tools();
        h.state->sound()->setFlashEnabled(true);
        tools.setLightsOffWhileMuted(lightsOff);
        tools.cycleBeatLevel(2); // normal → soft
        tools.cycleBeatLevel(3);
        tools.cycleBeatLevel(3); // normal → soft → muted
        h.play();
        Transport &transport = *h.state->transport();
        const auto at = [&](long long micros) {
            h.player->heardUs = micros;
            transport.tick();
        };
        at(510'000); // 10 ms into beat 1 at 120 BPM
        QCOMPARE(transport.currentBeat(), 1);
        const double normal = transport.flashLevel();
        QVERIFY(normal > 0.0);
        at(1'010'000);
        QCOMPARE(transport.currentBeat(), 2);
        QCOMPARE(transport.flashLevel(), normal * Transport::softFlashFactor);
        at(1'510'000);
        QCOMPARE(transport.currentBeat(), -1);
        QCOMPARE(transport.flashLevel(), 0.0);
    }

    // The time left counts down from the press of play; at its end the metronome stops with a
    // gentle sound. Off when 0.
    void practiceTimerStopsTheMetronome()
    {
        HomeHarness h;
        Transport &transport = *h.state->transport();
        PracticeTools &tools = *h.state->tools();
        h.play();
        QCOMPARE(transport.timerSecondsLeft(), -1);
        QCOMPARE(transport.timerText(), QString());
        transport.togglePlay();
        tools.setPracticeTimerMinutes(3);
        QCOMPARE(tools.practiceTimerMinutes(), 5); // the shortest timer
        h.play();
        QCOMPARE(transport.timerSecondsLeft(), 300);
        QCOMPARE(transport.timerText(), "5:00");
        h.time->advance(4 * 60'000 + 1'500);
        transport.tick();
        QCOMPARE(transport.timerText(), "0:59");
        QVERIFY(transport.isPlaying());
        h.time->advance(59'000);
        QVERIFY(!transport.isPlaying());
        QCOMPARE(h.player->count(Kind::stop), 1);
        QCOMPARE(h.player->count(Kind::effect), 1);
        QCOMPARE(transport.timerSecondsLeft(), -1);
    }

    // The settings load as stored; out of range or of the wrong type they fall back.
    void storedToolSettings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("loaded");
        QTest::newRow("lights switch")
            << "lightsOffWhileMuted" << QVariant("true") << QVariant(true);
        QTest::newRow("lights switch of wrong type")
            << "lightsOffWhileMuted" << QVariant(QStringList{"x", "y"}) << QVariant(false);
    }
    void storedToolSettings()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        HomeHarness h({{key, stored}});
        QFETCH(QVariant, loaded);
        QCOMPARE(QVariant(h.state->tools()->lightsOffWhileMuted()), loaded);
    }
};

QTEST_GUILESS_MAIN(TestHomeTools)
#include "test_home_tools.moc"
