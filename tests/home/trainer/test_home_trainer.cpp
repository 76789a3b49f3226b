// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer inside the main screen: keys, tabs, menus and the settings it edits.
#include "../home_harness.h"
#include "home/home_page_state.h"
#include "platform/platform_services.h"
#include "shell/localizer.h"
#include "trainer_fakes.h"

#include <QtTest>

using namespace taktora;
using namespace taktora::test;

namespace {

QString text(const char *key)
{
    return Localizer::instance()->tr().value(QLatin1String(key)).toString();
}

struct Harness : HomeHarness
{
    Harness() { state->setCurrentTab(1); }
    // The stage images render on worker threads.
    bool awaitPlays(int count)
    {
        return QTest::qWaitFor([&] { return player->count(FakePlayer::Request::once) >= count; });
    }
};

} // namespace

class TestHomeTrainer : public QObject
{
    Q_OBJECT

private slots:
    void spaceStartsAndEndsTheRun()
    {
        Harness h;
        h.state->transport()->spacePressed();
        QVERIFY(h.state->trainerController()->running());
        QVERIFY(h.state->transport()->isPlaying());
        QVERIFY(h.inhibitor->on);
        QCOMPARE(h.state->trainer()->bpm(), 60);
        QVERIFY(h.awaitPlays(1));

        h.state->transport()->spacePressed();
        QVERIFY(!h.state->trainerController()->running());
        QVERIFY(!h.state->transport()->isPlaying());
        QVERIFY(!h.inhibitor->on);
        QCOMPARE(h.player->requests.back().kind, FakePlayer::Request::stop);
        QCOMPARE(h.state->transport()->bpm(), 120);
    }

    // A player that has not put the queued sounds on the stream by the hand-over: each sound
    // then starts afresh when the one before ends, as the screen's timers say.
    void stagesAdvanceOnTheScreensTimers()
    {
        Harness h;
        using Kind = FakePlayer::Request::Kind;
        h.player->holdCompletions = true;
        h.state->trainer()->start();
        QVERIFY(h.awaitPlays(1));
        h.player->releaseHeld();
        QVERIFY(QTest::qWaitFor([&] { return h.player->count(Kind::onceNext) >= 2; }));
        // 60 → 120 over 5 minutes: stage 1 is 7 bars at 60 BPM, 28000 ms; then a count-in.
        h.time->advance(28000);
        QVERIFY(h.state->trainer()->countingIn());
        QCOMPARE(h.state->trainer()->bpm(), 66);
        QVERIFY(h.awaitPlays(2));
        h.player->releaseHeld();
        QVERIFY(QTest::qWaitFor([&] { return h.player->count(Kind::onceNext) >= 3; }));
        h.time->advance(3636); // round(4 × 60000 / 66)
        QVERIFY(!h.state->trainer()->countingIn());
        QVERIFY(h.awaitPlays(3));
        h.player->releaseHeld();
        QCOMPARE(h.state->trainer()->measuresText(), QStringLiteral("8 / 8"));
    }

    // What follows a stage is queued behind it through the player; the hand-overs then only
    // move the screen, and the beat follows the tempo heard.
    void handOversAskNothingMoreOfThePlayer()
    {
        Harness h;
        using Kind = FakePlayer::Request::Kind;
        h.state->trainer()->start();
        QVERIFY(h.awaitPlays(1));
        QVERIFY(QTest::qWaitFor([&] { return h.player->count(Kind::onceNext) >= 2; }));
        h.player->elapsedUs = 28'000'000; // the engine's clock runs on across queued sounds
        h.time->advance(28000);
        QVERIFY(h.state->trainer()->countingIn());
        QCOMPARE(h.state->trainer()->bpm(), 66);
        h.player->elapsedUs += 3'636'364; // one count-in measure at 66 BPM: 160364 samples
        h.time->advance(3636);
        QVERIFY(!h.state->trainer()->countingIn());
        QCOMPARE(h.state->trainer()->measuresText(), QStringLiteral("8 / 8"));
        // Stage 2's count-in and stage are queued now, behind stage 1.
        QVERIFY(QTest::qWaitFor([&] { return h.player->count(Kind::onceNext) >= 4; }));
        QCOMPARE(h.player->count(Kind::once), 1);
        QCOMPARE(h.player->count(Kind::stop), 0);
        QVERIFY(h.state->transport()->isPlaying());
    }

    // A stage that cannot be loaded or played ends the run: never a run shown in silence.
    void failedStageStartEndsTheRun()
    {
        Harness h;
        h.player->failing = true;
        h.state->trainer()->start();
        QVERIFY(h.awaitPlays(1));
        QTRY_VERIFY(!h.state->trainerController()->running());
        QVERIFY(!h.state->transport()->isPlaying());
        QVERIFY(!h.inhibitor->on);
        QCOMPARE(h.player->requests.back().kind, FakePlayer::Request::stop);
    }

    // A new run announces its first stage's tempo even when the last run ended on the same
    // one; the metronome keeps the tempo the user set, also in the stored settings.
    void secondRunTakesItsOwnTempo()
    {
        Harness h;
        h.state->trainer()->start();
        QVERIFY(h.awaitPlays(1));
        h.state->trainer()->stop();
        h.state->transport()->setBpm(61);
        QCOMPARE(h.state->transport()->bpm(), 61);
        h.state->trainer()->start();
        QCOMPARE(h.state->transport()->bpm(), 61);
        QCOMPARE(h.state->trainer()->bpm(), 60);
        QVERIFY(h.awaitPlays(2));
        h.time->advance(400);
        QCOMPARE(PlatformServices::instance().preferences().getInt("bpm"), 61);
    }

    // The trainer's Start button takes the screen's way in: a metronome started in the compact
    // window, or its pending restart, never sounds over the stage.
    void startButtonSilencesTheMetronome()
    {
        Harness h;
        h.state->transport()->togglePlay();
        h.time->advance(2000); // the count-in measure at 120 BPM, then the loop queued behind it
        const auto loops = [&h] {
            return h.player->count(FakePlayer::Request::start) +
                   h.player->count(FakePlayer::Request::next);
        };
        QCOMPARE(loops(), 1);
        h.state->transport()->setBpm(130); // arms the 150 ms restart of the loop
        h.state->trainer()->start();
        QVERIFY(h.state->trainerController()->running());
        QCOMPARE(h.player->requests.back().kind, FakePlayer::Request::stop);
        QVERIFY(h.awaitPlays(2)); // the count-in measure, then the first stage
        h.time->advance(1000);
        QCOMPARE(loops(), 1);
        QVERIFY(h.state->transport()->isPlaying());
    }

    void changingTheTabEndsTheRun()
    {
        Harness h;
        h.state->trainer()->start();
        QVERIFY(h.awaitPlays(1));
        h.state->setCurrentTab(0);
        QVERIFY(!h.state->trainerController()->running());
        QVERIFY(!h.state->transport()->isPlaying());
        h.state->setCurrentTab(1);
        QVERIFY(!h.state->trainer()->running());
    }

    void meterAndSettingsAreLockedDuringARun()
    {
        Harness h;
        h.state->trainer()->start();
        h.state->meter()->chooseTimeSignature(0);
        h.state->meter()->chooseSubdivision(3);
        h.state->trainer()->setPracticeMinutes(12);
        h.state->trainer()->setPracticeStart(90);
        QCOMPARE(h.state->meter()->timeSignature(), TimeSignature::fourFour);
        QCOMPARE(h.state->meter()->subdivision(), Subdivision::quarter);
        QCOMPARE(h.state->trainerController()->practiceMinutes(), 5);
        QCOMPARE(h.state->trainerController()->practiceRange(), std::make_pair(60.0, 120.0));
        QVERIFY(h.awaitPlays(1));
    }

    void rangeSettersKeepStartBelowTarget()
    {
        Harness h;
        h.state->trainerController()->setPracticeStart(150);
        QCOMPARE(h.state->trainerController()->practiceRange(), std::make_pair(150.0, 150.0));
        h.state->trainerController()->setPracticeEnd(5);
        QCOMPARE(h.state->trainerController()->practiceRange(), std::make_pair(20.0, 20.0));
        QVERIFY(h.state->savePending());
        QCOMPARE(h.state->trainer()->rangeStart(), 20);
    }

    // "Advance only when tight" is stored within 5…50 ms; the tab says in one line when the
    // coach cannot hear the player, and follows the coach switch.
    void tightOptionNeedsTheCoach()
    {
        Harness h;
        TrainerView *view = h.state->trainer();
        QVERIFY(view->tightNote().isEmpty());
        view->setAdvanceWhenTight(true);
        QVERIFY(view->advanceWhenTight());
        QVERIFY(!view->tightNote().isEmpty());
        QSignalSpy changed(view, &TrainerView::changed);
        h.state->coach()->setEnabled(true);
        QVERIFY(!changed.isEmpty());
        QVERIFY(view->tightNote().isEmpty());

        view->setTightSpreadMs(70.4);
        QCOMPARE(view->tightSpreadMs(), 50);
        view->setTightSpreadMs(2);
        QCOMPARE(view->tightSpreadMs(), 5);
        QCOMPARE(view->tightSpreadText(), QStringLiteral("5 ms"));
        QVERIFY(h.state->savePending());
    }

    // While a stage is played again the running view says so, with the spread it got.
    void repeatedStageShowsItsSpread_data()
    {
        QTest::addColumn<int>("hits");
        QTest::addColumn<double>("spreadMs");
        // After the word "Again": the spread against the limit, or why it could not be judged.
        QTest::addColumn<QString>("verdict");
        QTest::newRow("loose") << 16 << 27.2 << QStringLiteral(" · 27 ms ≥ 20 ms");
        QTest::newRow("too few hits")
            << 3 << 5.0 << QStringLiteral(" · ") + text("trainerTooFewHits");
    }

    void repeatedStageShowsItsSpread()
    {
        QFETCH(int, hits);
        QFETCH(double, spreadMs);
        QFETCH(QString, verdict);
        const QString again = text("trainerStageAgain");
        RunFixture f;
        f.settings.practiceRange = {80, 90};
        f.settings.practiceMinutes = 1;
        f.settings.smoothness = 0.0;
        f.settings.advanceWhenTight = true;
        f.coach = CoachFigures{};
        TrainerSettingsAccess access;
        access.read = [&f] {
            return f.settings;
        };
        TrainerView view(f.run.get(), access);
        f.run->start();
        f.settle();
        QVERIFY(view.againText().isEmpty());
        f.coach = CoachFigures{static_cast<std::size_t>(hits), 0.0, spreadMs};
        f.advance(30000); // stage 1: 10 bars at 80 BPM
        QCOMPARE(view.againText(), again + verdict);
        QCOMPARE(view.stageCaption(),
                 Localizer::instance()->catalog().practiceStageShort(1, 2, QStringLiteral("1:00")));
        f.coach = CoachFigures{static_cast<std::size_t>(2 * hits), 0.0, spreadMs};
        f.advance(30000);
        QCOMPARE(view.againText(), again + QStringLiteral(" ×2") + verdict);
    }
};

QTEST_GUILESS_MAIN(TestHomeTrainer)
#include "test_home_trainer.moc"
