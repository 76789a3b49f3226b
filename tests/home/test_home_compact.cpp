// SPDX-License-Identifier: GPL-3.0-or-later
// The compact window: lamp geometry and colours, the trainer's caption and progress, the window
// steps in order, always-on-top, the wheel and the close request, with the window faked.
#include "home/home_page_state.h"
#include "home/mini_look.h"
#include "home_harness.h"
#include "platform/platform_services.h"
#include "shell/localizer.h"

#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

namespace taktora {

using namespace taktora::test;

namespace {

// Records every window operation in order, with whether the compact body was already shown.
class RecordingWindow : public FakeWindow
{
public:
    // Null while the base harness is being built. Window calls made in that time are logged
    // without the "mini: " prefix, because log() tests the pointer first.
    const HomePageState *state = nullptr;
    // Entries pile up until a test clears them, so a test that compares the whole list clears it
    // just before the steps it checks.
    QStringList calls;

    // Logs the size and keeps none, so the log is where a test sees a resize: QSize(360, 150)
    // becomes "size 360x150".
    void setSize(QSize s) override
    {
        log(QStringLiteral("size %1x%2").arg(s.width()).arg(s.height()));
    }
    void center() override { log(QStringLiteral("center")); }
    void setFrameless(bool on) override { log(QStringLiteral("frameless %1").arg(on)); }
    // Passed on to the fake as well as logged, because tests read both the order of the calls and
    // the resulting onTop.
    void setAlwaysOnTop(bool on) override
    {
        FakeWindow::setAlwaysOnTop(on);
        log(QStringLiteral("onTop %1").arg(on));
    }
    // Reports the drag as started, so the caller sees a window system that accepted the move.
    bool startDrag() override
    {
        log(QStringLiteral("drag"));
        return true;
    }

private:
    void log(const QString &call)
    {
        // The prefix is worked out at the moment of the call, which is what lets windowSteps prove
        // the order of body and window changes. The brackets are needed because ?: binds more
        // loosely than + and <<.
        calls << (state && state->compact()->isMini() ? QStringLiteral("mini: ") : QString()) +
                     call;
    }
};

// A store whose writes fail, as a full disk would.
class FailingStore : public MemoryPreferenceStore
{
protected:
    // The exception leaves through whichever call makes the store write, so the code that saves
    // has to cope with it.
    void write(const QString &, const QVariant &) override
    {
        throw std::runtime_error("disk full");
    }
};

// The home harness with a recording window in place of the plain fake. A store may be passed in;
// without one the settings live in memory.
struct Harness : HomeHarness
{
    // Hides the base member of the same name to give tests the recording type without a cast. It
    // does not own the window.
    RecordingWindow *window = nullptr;

    explicit Harness(std::unique_ptr<PreferenceStore> prefs = {})
        : HomeHarness(prefs ? std::move(prefs) : std::make_unique<MemoryPreferenceStore>(),
                      std::make_unique<RecordingWindow>())
    {
        // The static_cast holds because the constructor above passed in a RecordingWindow itself.
        // Passing another window type there would make this undefined behaviour.
        window = static_cast<RecordingWindow *>(HomeHarness::window);
        // Set last, since the page state exists only once the base is built. From here on the log
        // can tell the compact body from the full one.
        window->state = state.get();
    }
};

// Eight upper-case digits with leading zeros kept, so 0xFF3EE7F2 reads "FF3EE7F2" and a failed
// comparison shows the colour legibly.
QString hex(std::uint32_t argb)
{
    return QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Two clocks are moved by hand and independently. Advancing h.time ends stages and fires delayed
// saves, while h.player->elapsedUs is the play position that transport()->tick() turns into the
// figures shown. Moving one does not move the other, so tests of a run set both.
class TestHomeCompact : public QObject
{
    Q_OBJECT

    // A real run, 60 → 120 BPM over 5 minutes in whole measures (304 s in all): stage 1 is 7 bars
    // at 60 BPM (28 s), then a count-in at 66 BPM. The stage images render on worker threads.
    static void startTrainer(Harness &h, PracticePhase phase)
    {
        // By default a failed QVERIFY in this helper returns from the helper alone. The failure is
        // recorded, but the calling test carries on.
        h.state->trainerController()->start();
        QVERIFY(awaitPlays(h, 1));
        if (phase == PracticePhase::countIn) {
            // Seven bars of four beats at one second a beat: 7 x 4 x 1000 ms. The second play
            // request is then the count-in.
            h.time->advance(28000);
            QVERIFY(awaitPlays(h, 2));
        }
    }
    // The count is the total since the harness was made, not the number of new requests: 1 is the
    // first stage, 2 the count-in, 3 the second stage. Waiting runs the event loop, which lets the
    // results of the worker threads arrive.
    static bool awaitPlays(Harness &h, int count)
    {
        return QTest::qWaitFor([&] { return h.player->count(FakePlayer::Request::once) >= count; });
    }

private slots:
    void initTestCase()
    {
        // Fixes the language so that the English captions compared below do not depend on the
        // system's settings.
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{"en"}; });
    }

    // The rows sit on both sides of each size change: 6 and 7 beats, then 9 and 10. Moving a
    // threshold by one beat fails a row.
    void lampRowFollowsTheMeasure_data()
    {
        QTest::addColumn<int>("beats");
        QTest::addColumn<double>("diameter");
        QTest::addColumn<double>("gap");
        QTest::newRow("1 beat") << 1 << 22.0 << 10.0;
        QTest::newRow("4 beats") << 4 << 22.0 << 10.0;
        QTest::newRow("6 beats") << 6 << 22.0 << 10.0;
        QTest::newRow("7 beats") << 7 << 17.0 << 5.0;
        QTest::newRow("9 beats") << 9 << 17.0 << 5.0;
        QTest::newRow("10 beats") << 10 << 14.0 << 5.0;
        QTest::newRow("12 beats") << 12 << 14.0 << 5.0;
    }
    void lampRowFollowsTheMeasure()
    {
        QFETCH(int, beats);
        QFETCH(double, diameter);
        QFETCH(double, gap);
        const mini::LampRow row = mini::lampRow(beats);
        QCOMPARE(row.diameter, diameter);
        QCOMPARE(row.gap, gap);
        // The cell is wider than the lamp: a 22 lamp gets a cell of 28.6.
        QCOMPARE(row.cell, 1.3 * diameter);
    }

    // A lamp is lit when its index equals the current beat. The unlit rows pass a level of 1.0
    // where a beat is sounding, to show that the flash leaves their size at 22.
    void lampLook_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("currentBeat");
        QTest::addColumn<bool>("secondary");
        QTest::addColumn<double>("level");
        QTest::addColumn<QString>("color");
        QTest::addColumn<double>("diameter");
        // A flat list, three numbers for each glow: six for a lit lamp, three for the unlit
        // downbeat, none for the other unlit lamps.
        QTest::addColumn<QList<double>>("glows"); // opacity, spread, blur per glow

        // Cyan toward white by 0.45 at rest and 0.7 at full flash.
        QTest::newRow("lit downbeat, no flash") << 0 << 0 << false << 0.0 << "FF95F2F8" << 22 * 1.18
                                                << QList<double>{0.9, 2, 16, 0.35, 8, 32};
        // A full flash adds 0.1 to the size factor (1.18 to 1.28, so 28.16 across), doubles both
        // spread and blur of the inner glow, and raises the outer opacity from 0.35 to 0.55.
        QTest::newRow("lit downbeat, full flash")
            << 0 << 0 << false << 1.0 << "FFC5F8FB" << 22 * 1.28
            << QList<double>{0.9, 4, 32, 0.55, 12, 64};
        QTest::newRow("lit other beat, no flash")
            << 2 << 2 << false << 0.0 << "FF3EE7F2" << 22 * 1.18
            << QList<double>{0.9, 2, 16, 0.35, 8, 32};
        // Every figure lies midway between rest and full flash: factor 1.23, inner spread 3
        // between 2 and 4, inner blur 24 between 16 and 32.
        QTest::newRow("lit other beat, half flash")
            << 2 << 2 << true << 0.5 << "FF56EAF4" << 22 * 1.23
            << QList<double>{0.9, 3, 24, 0.45, 10, 48};
        QTest::newRow("unlit downbeat")
            << 0 << 1 << false << 1.0 << "FF2E878F" << 22.0 << QList<double>{0.55, 1, 9};
        // A current beat of -1 matches no lamp, so the downbeat falls back to its unlit look.
        QTest::newRow("downbeat while stopped")
            << 0 << -1 << false << 0.0 << "FF2E878F" << 22.0 << QList<double>{0.55, 1, 9};
        QTest::newRow("unlit secondary accent")
            << 3 << 0 << true << 1.0 << "FF49525E" << 22.0 << QList<double>{};
        QTest::newRow("unlit other beat")
            << 1 << 0 << false << 1.0 << "FF39414B" << 22.0 << QList<double>{};
    }
    void lampLook()
    {
        QFETCH(int, index);
        QFETCH(int, currentBeat);
        QFETCH(bool, secondary);
        QFETCH(double, level);
        QFETCH(QString, color);
        QFETCH(double, diameter);
        QFETCH(QList<double>, glows);
        const mini::LampLook look = mini::lampLook(index, currentBeat, secondary, 22, level);
        QCOMPARE(hex(look.color), color);
        QVERIFY(qFuzzyCompare(look.diameter, diameter));
        // Checked before the loop because a mismatch ends the test here, which keeps the 3 * i + 2
        // index below inside the list.
        QCOMPARE(look.glowCount * 3, glows.size());
        for (int i = 0; i < look.glowCount; ++i) {
            const mini::Glow &glow = look.glows[static_cast<std::size_t>(i)];
            // A lit lamp glows in cyan whatever its own colour. The unlit downbeat, the one unlit
            // lamp with a glow, glows in its own darker colour.
            QCOMPARE(glow.color, i == 0 && index != currentBeat ? look.color : mini::cyan);
            QVERIFY(qFuzzyCompare(glow.opacity, glows[3 * i]));
            QVERIFY(qFuzzyCompare(glow.spread, glows[3 * i + 1]));
            QVERIFY(qFuzzyCompare(glow.blur, glows[3 * i + 2]));
        }
    }

    // Progress is the share of the plan used up, kept within 0 to 1: 225 s left of 300 gives 0.25,
    // 400 left gives 0 and -20 left gives 1. An empty plan counts as 0, so there is no division by
    // zero.
    void trainerProgressAndTimes_data()
    {
        QTest::addColumn<long long>("remaining");
        QTest::addColumn<long long>("total");
        QTest::addColumn<double>("progress");
        QTest::newRow("start") << 300LL << 300LL << 0.0;
        QTest::newRow("a quarter") << 225LL << 300LL << 0.25;
        QTest::newRow("end") << 0LL << 300LL << 1.0;
        QTest::newRow("more left than the plan") << 400LL << 300LL << 0.0;
        QTest::newRow("overrun") << -20LL << 300LL << 1.0;
        QTest::newRow("empty plan") << 0LL << 0LL << 0.0;
    }
    void trainerProgressAndTimes()
    {
        QFETCH(long long, remaining);
        QFETCH(long long, total);
        QFETCH(double, progress);
        QCOMPARE(mini::trainerProgress(remaining, total), progress);
    }

    void secondsAsMinutes()
    {
        // Minutes do not roll over into hours, so 3600 s reads "60:00", and the seconds have two
        // digits.
        const std::pair<long long, const char *> cases[] = {
            {304, "5:04"}, {59, "0:59"}, {3600, "60:00"}, {0, "0:00"}, {220, "3:40"}};
        for (const auto &[seconds, text] : cases)
            QCOMPARE(mini::formatSeconds(seconds), std::string(text));
    }

    void trainerCaption()
    {
        CompactWindow::MiniTrainerInfo info;
        // Default values mean no run, and no run means an empty caption.
        QCOMPARE(CompactWindow::miniTrainerCaptionFor(info), QString());
        info.running = true;
        // Counted from zero, so 1 is shown as "Stage 2".
        info.stepIndex = 1;
        info.stages = 5;
        info.remainingSeconds = 220;
        info.measuresLeft = 3;
        info.bars = 8;
        QCOMPARE(CompactWindow::miniTrainerCaptionFor(info),
                 QStringLiteral("Stage 2/5 · 3:40 left · 3/8"));
        // The stage figures are still filled in, which shows that the count-in banner takes
        // precedence over them.
        info.countingIn = true;
        QCOMPARE(CompactWindow::miniTrainerCaptionFor(info),
                 QStringLiteral("Count-in — starts after this measure"));
    }

    // The accent turns amber only during a trainer count-in; the lamps stay cyan.
    void accentFollowsTheTrainer()
    {
        Harness h;
        QCOMPARE(h.state->compact()->miniAccent(), QColor(0x3E, 0xE7, 0xF2));
        QVERIFY(!h.state->compact()->miniShowsStop());
        startTrainer(h, PracticePhase::countIn);
        QCOMPARE(h.state->compact()->miniAccent(), QColor(0xFF, 0xA7, 0x42));
        QCOMPARE(h.state->compact()->miniCaptionColor(), QColor(0xFF, 0xA7, 0x42));
        QCOMPARE(h.state->compact()->miniTrainerCaption(),
                 QStringLiteral("Count-in — starts after this measure"));
        QVERIFY(h.state->compact()->miniShowsStop());
        // Lamp 0 on beat 0 without flash: still the cyan mix, although the accent around it is
        // amber now.
        QCOMPARE(h.state->compact()->miniLamp(0, 0, 0.0).value("color").value<QColor>().rgba(),
                 mini::mix(mini::cyan, 0xFFFFFFFF, 0.45));
        // Four beats of 60000 / 66 ms come to 3636.4 ms, given here in whole milliseconds.
        h.time->advance(3636); // the count-in's measure at 66 BPM
        QVERIFY(awaitPlays(h, 3));
        QCOMPARE(h.state->compact()->miniAccent(), QColor(0x3E, 0xE7, 0xF2));
        // Out of the count-in the caption turns grey, while the accent goes back to cyan.
        QCOMPARE(h.state->compact()->miniCaptionColor(), QColor(0x8A, 0x94, 0xA0));
    }

    // The trainer row shows the run as it goes: stage, time left, measures left of the stage's
    // bars, the progress over the whole plan; the count-in holds the time and shows the banner.
    void trainerRowFollowsTheRun()
    {
        Harness h;
        h.state->compact()->enterMini();
        QSignalSpy changes(h.state->compact(), &CompactWindow::miniTrainerChanged);
        startTrainer(h, PracticePhase::playing);
        // The number of stages is taken from the plan, so the caption checks hold if the planning
        // of steps changes their count.
        const int stages =
            static_cast<int>(h.state->trainerController()->run().plan()->steps().size());
        const QString of = QStringLiteral("/%1 · ").arg(stages);
        QCOMPARE(h.state->compact()->miniTrainerCaption(),
                 QStringLiteral("Stage 1") + of + "5:04 left · 7/7");
        QCOMPARE(h.state->compact()->miniTrainerProgress(), 0.0);

        changes.clear();
        // Ten seconds in at four seconds a bar: two bars are done and the third is under way, so 5
        // of 7 are left.
        h.player->elapsedUs = 10'000'000;
        h.state->transport()->tick();
        QVERIFY(!changes.isEmpty());
        QCOMPARE(h.state->compact()->miniTrainerCaption(),
                 QStringLiteral("Stage 1") + of + "4:55 left · 5/7");
        // 4:55 is 295 s, measured against the whole 304 s plan and not the stage, which gives
        // about 0.03.
        QCOMPARE(h.state->compact()->miniTrainerProgress(), 1.0 - 295.0 / 304.0);

        h.time->advance(28000);
        QVERIFY(awaitPlays(h, 2));
        // The play position starts again with each request, so this is one second into the
        // count-in, not into the run.
        h.player->elapsedUs = 1'000'000;
        h.state->transport()->tick();
        QCOMPARE(h.state->compact()->miniTrainerCaption(),
                 QStringLiteral("Count-in — starts after this measure"));
        QCOMPARE(h.state->compact()->miniAccent(), QColor(0xFF, 0xA7, 0x42));
        // 277 s is the same 4:37 that stage 2 shows when it starts, so the second spent in the
        // count-in was not taken off.
        QCOMPARE(h.state->compact()->miniTrainerProgress(), 1.0 - 277.0 / 304.0);
        // The compact window shows the run's tempo; the metronome keeps its own.
        QCOMPARE(h.state->compact()->miniTempo(), 66);
        QCOMPARE(h.state->transport()->bpm(), 120);

        h.time->advance(3636);
        QVERIFY(awaitPlays(h, 3));
        h.player->elapsedUs = 0;
        h.state->transport()->tick();
        const int bars = h.state->trainerController()->run().plan()->steps()[1].bars;
        // At the start of a stage all its bars are left, and arg() fills both places marked %1
        // with the same number.
        QCOMPARE(h.state->compact()->miniTrainerCaption(),
                 QStringLiteral("Stage 2") + of + QStringLiteral("4:37 left · %1/%1").arg(bars));
        QCOMPARE(h.state->compact()->miniAccent(), QColor(0x3E, 0xE7, 0xF2));

        // The play button ends the whole run, count-in or not.
        h.state->compact()->onMiniPlayPressed();
        QVERIFY(!h.state->trainerController()->running());
        QVERIFY(!h.state->transport()->isPlaying());
        QCOMPARE(h.state->compact()->miniTrainerCaption(), QString());
        // The stop has to be the last request, or a later one could bring the sound back after the
        // run has ended.
        QCOMPARE(h.player->requests.back().kind, FakePlayer::Request::stop);
    }

    void windowSteps_data()
    {
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<QStringList>("calls");
        // The prefix on these three shows that the body was already compact at each call. The
        // calls on leaving carry none, because the full body is back before the window changes.
        const QStringList enter = {"mini: frameless 1", "mini: size 360x150", "mini: onTop 1"};
        QTest::newRow("not pinned")
            << false << enter + QStringList{"frameless 0", "size 640x780", "center", "onTop 0"};
        QTest::newRow("pinned") << true
                                << enter + QStringList{"frameless 0", "size 640x780", "center",
                                                       "onTop 1"};
    }
    // The body changes before the window, and leaving re-applies the user's pin.
    void windowSteps()
    {
        QFETCH(bool, pinned);
        QFETCH(QStringList, calls);
        Harness h;
        if (pinned)
            h.state->compact()->toggleAlwaysOnTop();
        // Drops the entry that pinning has just logged, so both rows start from an empty list.
        h.window->calls.clear();
        h.state->compact()->enterMini();
        h.state->compact()->enterMini(); // a second press changes nothing
        QVERIFY(h.state->compact()->isMini());
        h.state->compact()->exitMini();
        QVERIFY(!h.state->compact()->isMini());
        QCOMPARE(h.window->calls, calls);
        QCOMPARE(h.window->onTop, pinned);
    }

    // The pin is a stored setting; in the compact window the window stays on top regardless.
    void pinToggles()
    {
        Harness h;
        h.state->compact()->toggleAlwaysOnTop();
        QVERIFY(h.state->compact()->alwaysOnTop());
        QVERIFY(h.window->onTop);
        QVERIFY(h.state->savePending());
        // The setting is written after a delay, so the store is read once that time has passed. At
        // 100 ms a save is still pending, as closeSavesAtOnce relies on.
        h.time->advance(400);
        QCOMPARE(PlatformServices::instance().preferences().getBool("alwaysOnTop"), true);
        h.state->compact()->toggleAlwaysOnTop();
        QVERIFY(!h.window->onTop);

        h.state->compact()->enterMini();
        h.state->compact()->toggleAlwaysOnTop();
        QVERIFY(h.state->compact()->alwaysOnTop());
        h.state->compact()->toggleAlwaysOnTop();
        QVERIFY(!h.state->compact()->alwaysOnTop());
        // Setting and window differ here: the pin is off, yet the compact window stays on top.
        // Leaving it applies the setting, which the last check sees.
        QVERIFY(h.window->onTop);
        h.state->compact()->exitMini();
        QVERIFY(!h.window->onTop);
    }

    // Deltas as Qt reports them: a positive vertical delta is the wheel rolled up.
    void wheelOverTheTempo_data()
    {
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<QPoint>("pixels");
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("trainer");
        QTest::addColumn<int>("bpm");
        // The phase column holds an int, so the enum values are converted before they go in.
        const int none = Qt::NoScrollPhase;
        QTest::newRow("up raises") << QPoint(0, 120) << QPoint() << none << false << 121;
        QTest::newRow("down lowers") << QPoint(0, -120) << QPoint() << none << false << 119;
        QTest::newRow("horizontal lowers") << QPoint(120, 0) << QPoint() << none << false << 119;
        // With no angle delta the pixel delta decides, and six pixels in one event make a single
        // step of 1 BPM.
        QTest::newRow("touchpad pixels up raise")
            << QPoint() << QPoint(0, 6) << int(Qt::ScrollUpdate) << false << 121;
        QTest::newRow("touchpad begin is no step")
            << QPoint() << QPoint() << int(Qt::ScrollBegin) << false << 120;
        QTest::newRow("touchpad end is no step")
            << QPoint() << QPoint() << int(Qt::ScrollEnd) << false << 120;
        // The run owns the shown tempo; the metronome's stays as it was.
        QTest::newRow("trainer running") << QPoint(0, 120) << QPoint() << none << true << 120;
    }
    void wheelOverTheTempo()
    {
        QFETCH(QPoint, angle);
        QFETCH(QPoint, pixels);
        QFETCH(int, phase);
        QFETCH(bool, trainer);
        QFETCH(int, bpm);
        Harness h;
        h.state->compact()->enterMini();
        if (trainer)
            startTrainer(h, PracticePhase::playing);
        // The handler is called directly with the event's three values, so no wheel event or real
        // window is needed.
        h.state->compact()->onMiniWheel(angle, pixels, phase);
        QCOMPARE(h.state->transport()->bpm(), bpm);
    }

    void playButtonTogglesTheMetronome()
    {
        Harness h;
        h.state->compact()->enterMini();
        h.state->compact()->onMiniPlayPressed();
        QVERIFY(h.state->transport()->isPlaying());
        QVERIFY(h.state->compact()->miniShowsStop());
        h.state->compact()->onMiniPlayPressed();
        QVERIFY(!h.state->transport()->isPlaying());
        // During a trainer run, its count-in included, the button ends the run and never starts
        // the metronome.
        startTrainer(h, PracticePhase::countIn);
        QVERIFY(h.state->compact()->miniShowsStop());
        // The first press above already started the metronome, so the check compares with this
        // count instead of with zero.
        const int starts = h.player->count(FakePlayer::Request::start);
        h.state->compact()->onMiniPlayPressed();
        QVERIFY(!h.state->trainerController()->running());
        QVERIFY(!h.state->transport()->isPlaying());
        QCOMPARE(h.player->count(FakePlayer::Request::start), starts);
    }

    void dragStartsAWindowMove()
    {
        Harness h;
        h.state->compact()->enterMini();
        // Removes what entering the compact window logged, so the drag is the one entry left to
        // compare.
        h.window->calls.clear();
        h.state->compact()->startWindowDrag();
        QCOMPARE(h.window->calls, QStringList{"mini: drag"});
    }

    // Closing inside the save delay still stores the change; the window closes also when the
    // store fails.
    void closeSavesAtOnce()
    {
        Harness h;
        h.state->transport()->setBpm(133);
        // Short of the save delay, so the new tempo is still waiting when the window closes.
        h.time->advance(100);
        QVERIFY(h.state->savePending());
        h.state->onWindowClose();
        QVERIFY(!h.state->savePending());
        // Read without moving the time on: the value must be in the store when onWindowClose()
        // returns, not after the delay.
        QCOMPARE(PlatformServices::instance().preferences().getInt("bpm"), 133);
        QCOMPARE(h.log->waitedSaves.size(), std::size_t{1});
        // Polled through the event loop, because the window need not be closed yet when
        // onWindowClose() returns.
        QTRY_VERIFY(h.window->closed);
        QVERIFY(!h.window->preventClose);
    }
    void closeDespiteFailingStore()
    {
        Harness h(std::make_unique<FailingStore>());
        h.state->transport()->setBpm(90);
        h.state->onWindowClose();
        // The write throws during this close, and the window must still go. Otherwise a full disk
        // would leave the user with a window that cannot be closed.
        QTRY_VERIFY(h.window->closed);
        QVERIFY(!h.window->preventClose);
    }

    void todayTimeBeforeTheClock()
    {
        // No time is advanced, so this reads the value the tracker has straight after
        // construction, which must already be a valid text.
        Harness h;
        QCOMPARE(h.state->tracker()->todayTime(), QStringLiteral("0:00"));
    }
};

} // namespace taktora

// Runs on a QCoreApplication without a display. That is enough because the window is faked and the
// colours are plain values.
QTEST_GUILESS_MAIN(taktora::TestHomeCompact)
#include "test_home_compact.moc"
