// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/metronome_engine.h"
#include "engine_test_support.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace taktora;
using namespace taktora::testing;

Q_DECLARE_METATYPE(taktora::PlayOutcome)
Q_DECLARE_METATYPE(taktora::ChangeAt)
Q_DECLARE_METATYPE(taktora::GapTraining)

namespace {

struct Rig
{
    explicit Rig(bool deviceAvailable = true)
    {
        auto fake = std::make_unique<FakeBackend>();
        fake->deviceAvailable = deviceAvailable;
        backend = fake.get();
        engine = std::make_unique<MetronomeEngine>(std::move(fake), clock);
        initialized = await(engine->init());
    }

    // Each tempo gives an image of its own length, so the bytes tell which request sounds.
    QFuture<PlayOutcome> start(int bpm) const
    {
        return engine->start(MeasureSound{ClickVoices{}, 4, bpm, 1});
    }
    // Tempi of the loops on the streams still open, told apart by their first samples.
    std::vector<int> soundingTempi(std::initializer_list<int> candidates) const
    {
        // Far enough for every candidate's second beat to be queued.
        playTo(150000, 0.0, true);
        std::vector<int> tempi;
        for (const auto &queued : backend->openStreams()) {
            for (int bpm : candidates) {
                if (!queued.empty() && startsWith(loopOf(bpm), queued))
                    tempi.push_back(bpm);
            }
        }
        return tempi;
    }
    static std::vector<std::int16_t> loopOf(int bpm)
    {
        return ClickSynth::buildLoopedMeasure(ClickTimbre::beepHigh, 4, bpm, 1,
                                              ClickTimbre::beepMid, ClickTimbre::beepLow, 1, 1, 1)
            .first;
    }
    static bool startsWith(const std::vector<std::int16_t> &whole,
                           const std::vector<std::int16_t> &part)
    {
        const std::size_t n = std::min(whole.size(), part.size());
        return std::equal(part.begin(), part.begin() + std::ptrdiff_t(n), whole.begin());
    }
    // The device has mixed `played` samples of the stream; the feeder keeps up.
    void playTo(std::int64_t played, double latency, bool latencyKnown) const
    {
        backend->report({played, latency, latencyKnown, true, false});
        for (std::int64_t fed = 0; fed <= played / MetronomeEngine::leadSamples + 1; ++fed)
            engine->feedNow();
    }
    // Runs the queue until the request's samples are being prepared on the worker. A measure at
    // 20 BPM takes long enough to render for the test to act meanwhile.
    void untilPreparing(int loads) const
    {
        const QDeadlineTimer deadline(60000);
        while (engine->loadCounter() < loads && !deadline.hasExpired())
            QCoreApplication::processEvents();
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    FakeBackend *backend = nullptr;
    std::unique_ptr<MetronomeEngine> engine;
    bool initialized = false;
};

} // namespace

class TestMetronomeEngine : public QObject
{
    Q_OBJECT

private slots:
    void lastRequestWins_data();
    void lastRequestWins();
    void requestOvertakenDuringItsLoad_data();
    void requestOvertakenDuringItsLoad();
    void oneShotReplacesTheLoopForGood();
    void everyLoadHasItsOwnName();
    void failedRequestsLeaveTheQueueWorking();
    void masterVolumeIsClampedAndApplied_data();
    void masterVolumeIsClampedAndApplied();
    void volumeSetBeforeInitIsAppliedByInit();
    void clockFollowsTheVoice();
    void soundingPosition_data();
    void soundingPosition();
    void effectVoiceLeavesTheMainVoiceAlone();
    void withoutDeviceEverythingCompletesSilently();
    void withoutDeviceHandOversKeepTime();
    void withoutDeviceNextWaitsForTheComingBar();
    void heardFollowsTheDeviceBetweenItsSteps_data();
    void heardFollowsTheDeviceBetweenItsSteps();
    void feederTopsUpEachNewStreamByItself();
    void deviceSleepsWhileNothingSounds();
    void changeKeepsTheGrid_data();
    void changeKeepsTheGrid();
    void patternChangeKeepsTheRun_data();
    void patternChangeKeepsTheRun();
    void outputComesBackOnTheNextBar_data();
    void outputComesBackOnTheNextBar();
    void loadRunsOffTheInterfaceThread_data();
    void loadRunsOffTheInterfaceThread();
    void engineRestsAfterAOneShot_data();
    void engineRestsAfterAOneShot();
    void heardStaysTrueAroundStops_data();
    void heardStaysTrueAroundStops();
    void outputIsLookedAfter_data();
    void outputIsLookedAfter();
    void outputGoesWhereItIsChosen_data();
    void outputGoesWhereItIsChosen();
    void heardStaysTrueOnSlowOutputs_data();
    void heardStaysTrueOnSlowOutputs();
};

void TestMetronomeEngine::lastRequestWins_data()
{
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QList<PlayOutcome>>("outcomes");
    QTest::addColumn<int>("soundingTempo"); // 0: silence
    QTest::addColumn<int>("loads");
    using P = PlayOutcome;
    QTest::newRow("start, start, start")
        << QStringList{"120", "121", "122"} << QList<P>{P::overtaken, P::overtaken, P::played}
        << 122 << 1;
    QTest::newRow("start then stop")
        << QStringList{"120", "stop"} << QList<P>{P::overtaken, P::stopped} << 0 << 0;
    QTest::newRow("stop then start")
        << QStringList{"stop", "130"} << QList<P>{P::stopped, P::played} << 130 << 1;
    QTest::newRow("start, stop, start")
        << QStringList{"120", "stop", "140"} << QList<P>{P::overtaken, P::stopped, P::played} << 140
        << 1;
}

void TestMetronomeEngine::lastRequestWins()
{
    QFETCH(QStringList, requests);
    QFETCH(QList<PlayOutcome>, outcomes);
    QFETCH(int, soundingTempo);
    QFETCH(int, loads);
    Rig rig;
    // All requests are made before the engine gets its next turn, as when a user changes a
    // setting several times quickly.
    QList<QFuture<PlayOutcome>> futures;
    for (const QString &r : requests)
        futures << (r == "stop" ? rig.engine->stop() : rig.start(r.toInt()));
    for (int i = 0; i < futures.size(); ++i)
        QCOMPARE(await(futures[i]), outcomes[i]);
    QCOMPARE(rig.engine->loadCounter(), loads);
    if (soundingTempo) {
        QCOMPARE(rig.soundingTempi({120, 121, 122, 130, 140}), std::vector<int>{soundingTempo});
    } else {
        QVERIFY(rig.backend->openStreams().empty());
        QVERIFY(!rig.engine->clockRunning());
    }
}

void TestMetronomeEngine::requestOvertakenDuringItsLoad_data()
{
    QTest::addColumn<bool>("overtakeWithStop");
    QTest::newRow("stop during the load") << true;
    QTest::newRow("another start during the load") << false;
}

void TestMetronomeEngine::requestOvertakenDuringItsLoad()
{
    QFETCH(bool, overtakeWithStop);
    Rig rig;
    QCOMPARE(await(rig.start(20)), PlayOutcome::played);
    const auto first = rig.start(21);
    rig.untilPreparing(2);
    QVERIFY(!first.isFinished());
    const auto second = overtakeWithStop ? rig.engine->stop() : rig.start(150);
    QCOMPARE(await(first), PlayOutcome::overtaken);
    QCOMPARE(await(second), overtakeWithStop ? PlayOutcome::stopped : PlayOutcome::played);
    // The stale sound never reaches the device.
    QVERIFY(rig.soundingTempi({21}).empty());
    if (overtakeWithStop) {
        QVERIFY(rig.backend->openStreams().empty());
        QCOMPARE(rig.engine->hasVoice(), false);
    } else {
        QCOMPARE(rig.soundingTempi({20, 21, 150}), std::vector<int>{150});
        QCOMPARE(rig.engine->loadCounter(), 3);
    }
}

void TestMetronomeEngine::oneShotReplacesTheLoopForGood()
{
    Rig rig;
    QCOMPARE(await(rig.start(120)), PlayOutcome::played);
    const WavImage preview = ClickSynth::buildPreviewWav(ClickTimbre::wood);
    QCOMPARE(await(rig.engine->playOnce(preview)), PlayOutcome::played);
    const std::vector<std::string> expected = {"open stream", "close stream", "open stream"};
    QCOMPARE(rig.backend->logged(), expected);
    QCOMPARE(rig.engine->queuedNames(), std::vector<std::string>{"measure_2.wav"});
    // Nothing brings the loop back: the preview alone is queued, then nothing; once it has been
    // heard the stream closes, as after a stop.
    rig.backend->report({1'000'000, 0.0, true, false, false});
    rig.engine->feedNow();
    QCOMPARE(rig.backend->logged(), expected);
    const auto streams = rig.backend->openStreams();
    QCOMPARE(streams.size(), std::size_t(1));
    QCOMPARE(streams[0], decodeWav(preview)->samples);
    QVERIFY(rig.engine->heard().ended);
    for (int turn = 0; turn < 20; ++turn) {
        QCoreApplication::processEvents();
        rig.engine->feedNow();
    }
    std::vector<std::string> rested = expected;
    rested.emplace_back("close stream");
    QCOMPARE(rig.backend->logged(), rested);
}

void TestMetronomeEngine::everyLoadHasItsOwnName()
{
    Rig rig;
    for (int bpm : {100, 101, 102})
        QCOMPARE(await(rig.start(bpm)), PlayOutcome::played);
    QCOMPARE(rig.engine->queuedNames(), std::vector<std::string>{"measure_3.wav"});
    QCOMPARE(await(rig.engine->playNext(ClickSynth::buildCountInWav(4, 100))), PlayOutcome::played);
    QCOMPARE(rig.engine->queuedNames(),
             (std::vector<std::string>{"measure_3.wav", "measure_4.wav"}));
    QCOMPARE(rig.engine->loadCounter(), 4);
    QCOMPARE(rig.backend->openStreams().size(), std::size_t(1));
}

void TestMetronomeEngine::failedRequestsLeaveTheQueueWorking()
{
    Rig rig;
    QCOMPARE(await(rig.start(120)), PlayOutcome::played);
    QCOMPARE(await(rig.engine->playOnce(WavImage{1, 2, 3})), PlayOutcome::failed);
    QVERIFY(rig.backend->openStreams().empty()); // the previous voice was stopped
    QVERIFY(!rig.engine->clockRunning());
    rig.backend->failPlays = true;
    QCOMPARE(await(rig.start(140)), PlayOutcome::failed);
    QVERIFY(rig.backend->openStreams().empty());
    rig.backend->failPlays = false;
    QCOMPARE(await(rig.start(150)), PlayOutcome::played);
    QCOMPARE(rig.soundingTempi({120, 140, 150}), std::vector<int>{150});
}

void TestMetronomeEngine::masterVolumeIsClampedAndApplied_data()
{
    QTest::addColumn<double>("requested");
    QTest::addColumn<double>("stored");
    QTest::newRow("above 1") << 1.5 << 1.0;
    QTest::newRow("negative") << -1.0 << 0.0;
    QTest::newRow("in range") << 0.42 << 0.42;
    QTest::newRow("not a number keeps the last value") << qQNaN() << 0.25;
}

void TestMetronomeEngine::masterVolumeIsClampedAndApplied()
{
    QFETCH(double, requested);
    QFETCH(double, stored);
    Rig rig;
    QCOMPARE(await(rig.start(120)), PlayOutcome::played);
    rig.engine->setMasterVolume(0.25);
    rig.engine->setMasterVolume(requested);
    QCOMPARE(rig.engine->masterVolume(), stored);
    // Applied at once, without re-rendering or restarting the voice.
    QCOMPARE(rig.backend->volumes.back(), stored);
    QCOMPARE(rig.engine->loadCounter(), 1);
}

void TestMetronomeEngine::volumeSetBeforeInitIsAppliedByInit()
{
    auto fake = std::make_unique<FakeBackend>();
    FakeBackend *backend = fake.get();
    MetronomeEngine engine(std::move(fake), std::make_shared<FakeClock>());
    engine.setMasterVolume(0.3);
    QVERIFY(backend->volumes.empty());
    QCOMPARE(await(engine.init()), true);
    QCOMPARE(backend->volumes, std::vector<double>{0.3});
}

void TestMetronomeEngine::clockFollowsTheVoice()
{
    Rig rig;
    QSignalSpy started(rig.engine.get(), &MetronomeEngine::voiceStarted);
    QCOMPARE(rig.engine->clockRunning(), false);
    QCOMPARE(rig.engine->elapsedUs(), 0);
    const auto request = rig.start(120);
    rig.clock->advanceMs(300); // time between the click and the voice's start is not counted
    QCOMPARE(await(request), PlayOutcome::played);
    QCOMPARE(rig.engine->elapsedUs(), 0);
    QCOMPARE(started.count(), 1);
    rig.clock->advanceMs(1250);
    QCOMPARE(rig.engine->elapsedMs(), 1250);
    QCOMPARE(rig.engine->elapsedUs(), 1250000);

    // A one-shot that has ended by itself keeps the clock running until the next request.
    QCOMPARE(await(rig.engine->playOnce(ClickSynth::buildPreviewWav(ClickTimbre::tick))),
             PlayOutcome::played);
    QCOMPARE(rig.engine->elapsedMs(), 0);
    rig.playTo(1'000'000, 0.0, false);
    rig.clock->advanceMs(5000);
    QCOMPARE(rig.engine->elapsedMs(), 5000);
    QCOMPARE(rig.engine->hasVoice(), true);

    QCOMPARE(await(rig.engine->stop()), PlayOutcome::stopped);
    QCOMPARE(rig.engine->clockRunning(), false);
    rig.clock->advanceMs(100);
    QCOMPARE(rig.engine->elapsedUs(), 0);
    QCOMPARE(rig.engine->soundingElapsedUs(), 0);
}

void TestMetronomeEngine::soundingPosition_data()
{
    QTest::addColumn<qint64>("played"); // stream samples mixed
    QTest::addColumn<double>("latency");
    QTest::addColumn<bool>("latencyKnown");
    QTest::addColumn<int>("heardSound"); // 1: the count-in, 2: the loop after it
    QTest::addColumn<qint64>("expectedUs");
    // A count-in of 1/4 at 120 BPM (22050 samples), then the loop queued behind it.
    QTest::newRow("latency subtracted") << qint64(11025) << 0.05 << true << 1 << qint64(200000);
    QTest::newRow("first sample not heard yet") << qint64(882) << 0.047 << true << 1 << qint64(0);
    QTest::newRow("count-in's last sample heard")
        << qint64(22049 + 2205) << 0.05 << true << 1 << qint64(499977);
    QTest::newRow("loop's first sample heard")
        << qint64(22050 + 2205) << 0.05 << true << 2 << qint64(0);
    QTest::newRow("loop runs on across passes")
        << qint64(22050 + 50000) << 0.0 << true << 2 << qint64(1133786);
    QTest::newRow("no latency figure")
        << qint64(22050 + 44100) << 0.0 << false << 2 << qint64(1000000);
}

void TestMetronomeEngine::soundingPosition()
{
    QFETCH(qint64, played);
    QFETCH(double, latency);
    QFETCH(bool, latencyKnown);
    QFETCH(int, heardSound);
    QFETCH(qint64, expectedUs);
    Rig rig;
    QCOMPARE(rig.engine->soundingElapsedUs(), 0);
    const auto countIn = rig.engine->playOnce(ClickSynth::buildCountInWav(1, 120));
    const std::uint64_t countInSerial = rig.engine->lastSerial();
    const auto loop = rig.engine->startNext(
        {{ClickTimbre::wood, ClickTimbre::wood, ClickTimbre::wood, 1, 1, 1}, 1, 120, 1});
    const std::uint64_t loopSerial = rig.engine->lastSerial();
    QCOMPARE(await(countIn), PlayOutcome::played);
    QCOMPARE(await(loop), PlayOutcome::played);
    rig.playTo(played, latency, latencyKnown);
    const auto heard = rig.engine->heard();
    QCOMPARE(heard.serial, heardSound == 1 ? countInSerial : loopSerial);
    QCOMPARE(heard.micros, expectedUs);
    QCOMPARE(rig.engine->soundingElapsedUs(), expectedUs);
}

void TestMetronomeEngine::effectVoiceLeavesTheMainVoiceAlone()
{
    Rig rig;
    QCOMPARE(await(rig.start(120)), PlayOutcome::played);
    rig.clock->advanceMs(700);
    const WavImage cheer = ClickSynth::buildCheerWav();
    QCOMPARE(await(rig.engine->playEffect(cheer)), PlayOutcome::played);
    QCOMPARE(rig.engine->elapsedMs(), 700); // the beat clock is not disturbed
    QCOMPARE(rig.soundingTempi({120}), std::vector<int>{120});
    QCOMPARE(rig.backend->sounding(), std::vector<std::string>{"effect_1.wav"});
    QCOMPARE(rig.engine->loadCounter(), 1);

    // Stopping the metronome leaves the cheer; a new effect replaces the old one.
    QCOMPARE(await(rig.engine->stop()), PlayOutcome::stopped);
    QVERIFY(rig.backend->openStreams().empty());
    QCOMPARE(rig.backend->sounding(), std::vector<std::string>{"effect_1.wav"});
    const WavImage pluck = ClickSynth::buildPluckWav(0.55, 4.2, 4.0, 110.0);
    QCOMPARE(await(rig.engine->playEffect(pluck)), PlayOutcome::played);
    QCOMPARE(rig.backend->sounding(), std::vector<std::string>{"effect_2.wav"});
    QCOMPARE(rig.backend->liveSources(), 1);
    rig.engine->stopEffect();
    QCOMPARE(rig.backend->liveSources(), 0);
}

void TestMetronomeEngine::withoutDeviceEverythingCompletesSilently()
{
    Rig rig(false);
    QCOMPARE(rig.initialized, false);
    const auto a = rig.start(120);
    const auto b = rig.start(130);
    QCOMPARE(await(a), PlayOutcome::overtaken);
    QCOMPARE(await(b), PlayOutcome::silent);
    // The beat display keeps going without sound.
    QCOMPARE(rig.engine->clockRunning(), true);
    rig.clock->advanceMs(400);
    QCOMPARE(rig.engine->soundingElapsedUs(), 400000);
    QCOMPARE(await(rig.engine->playOnce(ClickSynth::buildCheerWav())), PlayOutcome::silent);
    QCOMPARE(await(rig.engine->playEffect(ClickSynth::buildCheerWav())), PlayOutcome::silent);
    rig.engine->setMasterVolume(0.5);
    QCOMPARE(rig.engine->masterVolume(), 0.5);
    QCOMPARE(await(rig.engine->stop()), PlayOutcome::stopped);
    QVERIFY(rig.backend->sources.empty());
    QVERIFY(rig.backend->streams.empty());
    QVERIFY(rig.backend->volumes.empty());
}

// Without a device the stream's time is the stopwatch's: a sound queued next is "heard" when
// the one before would have ended, so the screen still moves on at the right moment.
void TestMetronomeEngine::outputComesBackOnTheNextBar_data()
{
    QTest::addColumn<bool>("deviceAtStart");
    QTest::newRow("unplugged while playing") << true;
    QTest::newRow("no device until later") << false;
}

// The engine keeps time silently while there is no device, opens the default one when it is
// back and goes on exactly where the music is, starting at the next bar line.
void TestMetronomeEngine::outputComesBackOnTheNextBar()
{
    QFETCH(bool, deviceAtStart);
    Rig rig(deviceAtStart);
    QSignalSpy availability(rig.engine.get(), &MetronomeEngine::outputAvailableChanged);
    const auto outcome = await(rig.start(120));
    QCOMPARE(outcome, deviceAtStart ? PlayOutcome::played : PlayOutcome::silent);
    if (deviceAtStart) {
        rig.playTo(22050, 0.0, true);
        rig.backend->deviceAvailable = false;
        rig.backend->report({22050, 0.0, true, false, true});
        rig.engine->feedNow();
        QTRY_VERIFY(!rig.engine->outputAvailable());
        QVERIFY(rig.backend->openStreams().empty());
        QCOMPARE(rig.engine->heard().micros, 500000);
        rig.clock->advanceMs(700);
    } else {
        QVERIFY(!rig.engine->outputAvailable());
        rig.clock->advanceMs(1200);
    }
    // The lights keep going through the silence.
    QCOMPARE(rig.engine->heard().micros, 1200000);

    rig.backend->report({0, 0.0, true, true, false});
    rig.backend->deviceAvailable = true;
    QTRY_VERIFY(rig.engine->outputAvailable());
    QCOMPARE(availability.count(), deviceAtStart ? 2 : 1);
    QCOMPARE(rig.backend->openStreams().size(), std::size_t(1));
    QCOMPARE(rig.engine->heard().micros, 1200000);

    // 1.2 s into a 2 s measure: silence up to the bar line, then the measure again. The device
    // plays in real time.
    const std::int64_t toBar = 88200 - 52920;
    for (std::int64_t mixed = 441; mixed <= toBar; mixed += 441) {
        rig.clock->advanceMs(10);
        rig.backend->report({mixed, 0.0, true, true, false});
        rig.engine->feedNow();
    }
    const auto queued = rig.backend->openStreams().front();
    QVERIFY(std::int64_t(queued.size()) > toBar + 4410);
    QVERIFY(std::all_of(queued.begin(), queued.begin() + toBar, [](auto v) { return v == 0; }));
    const auto measure =
        ClickSynth::buildLoopedMeasure(ClickTimbre::beepHigh, 4, 120, 1, ClickTimbre::beepMid,
                                       ClickTimbre::beepLow, 1, 1, 1)
            .carried;
    QVERIFY(std::equal(queued.begin() + toBar, queued.end(), measure.begin()));
}

// A device reports its position only at each mixing step (1024 samples here, 23 ms); what is
// heard, and so the lights, must still follow it within 2 ms all the time, without drift,
// whether the position is read often or only at the feeder's own pace.
void TestMetronomeEngine::heardFollowsTheDeviceBetweenItsSteps_data()
{
    QTest::addColumn<int>("pollUs");
    QTest::newRow("read every 0.7 ms") << 700;
    QTest::newRow("read every 5 ms, as the feeder does") << 5000;
}

void TestMetronomeEngine::heardFollowsTheDeviceBetweenItsSteps()
{
    QFETCH(int, pollUs);
    Rig rig;
    QCOMPARE(await(rig.start(120)), PlayOutcome::played);
    const std::int64_t startNs = rig.clock->now;
    std::int64_t worstUs = 0;
    for (std::int64_t us = 0; us <= 3'000'000; us += pollUs) {
        rig.clock->now = startNs + us * 1000;
        const std::int64_t device = us * 44100 / 1'000'000 / 1024 * 1024;
        rig.backend->report({device, 0.0, true, true, false});
        rig.engine->feedNow();
        if (us >= 50'000) // once the first steps have been seen
            worstUs = std::max(worstUs, std::abs(rig.engine->heard().micros - us));
    }
    QVERIFY2(worstUs <= 2000, qPrintable(QString::number(worstUs)));
}

// The feeder sleeps while no stream is open; each stream that opens must wake it, or the
// device runs dry once the first lead has played.
void TestMetronomeEngine::feederTopsUpEachNewStreamByItself()
{
    Rig rig;
    const std::int64_t played = 3 * MetronomeEngine::leadSamples;
    for (int bpm : {120, 90}) {
        QCOMPARE(await(rig.start(bpm)), PlayOutcome::played);
        rig.backend->report({played, 0.0, true, true, false});
        const auto queued = [&rig] {
            const auto streams = rig.backend->openStreams();
            return streams.empty() ? std::int64_t(0) : std::int64_t(streams.back().size());
        };
        QTRY_VERIFY_WITH_TIMEOUT(queued() >= played + MetronomeEngine::leadSamples, 5000);
        QCOMPARE(await(rig.engine->stop()), PlayOutcome::stopped);
    }
}

// A while after the last sound the device sleeps; whatever plays wakes it first (the backend
// logs a sound started on a sleeping device), and an effect still sounding keeps it awake.
void TestMetronomeEngine::deviceSleepsWhileNothingSounds()
{
    constexpr int longer = 3 * MetronomeEngine::deviceSleepDelayMs;
    Rig rig;
    QVERIFY(rig.backend->awake);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.backend->awake, longer);
    QCOMPARE(await(rig.start(120)), PlayOutcome::played);
    QVERIFY(rig.backend->awake);
    QCOMPARE(await(rig.engine->stop()), PlayOutcome::stopped);
    QVERIFY(rig.backend->awake); // a quick restart finds it awake
    QTRY_VERIFY_WITH_TIMEOUT(!rig.backend->awake, longer);
    const WavImage cheer = ClickSynth::buildPreviewWav(ClickTimbre::wood);
    QCOMPARE(await(rig.engine->playEffect(cheer)), PlayOutcome::played);
    QVERIFY(rig.backend->awake);
    rig.backend->reportedPosition = SoundBackend::VoicePosition{0.0, 0.0, true, true};
    QCOMPARE(await(rig.engine->stop()), PlayOutcome::stopped);
    QTest::qWait(MetronomeEngine::deviceSleepDelayMs + 500);
    QVERIFY(rig.backend->awake);
    rig.backend->reportedPosition = SoundBackend::VoicePosition{0.0, 0.0, true, false};
    QTRY_VERIFY_WITH_TIMEOUT(!rig.backend->awake, longer);
    QCOMPARE(await(rig.engine->playOnce(cheer)), PlayOutcome::played);
    for (const std::string &line : rig.backend->logged())
        QVERIFY2(line.find("sleeping") == std::string::npos, line.c_str());
}

void TestMetronomeEngine::changeKeepsTheGrid_data()
{
    QTest::addColumn<int>("toBeats");
    QTest::addColumn<int>("toBpm");
    QTest::addColumn<ChangeAt>("at");
    QTest::addColumn<std::int64_t>("cut");
    QTest::addColumn<int>("overtakenBpm"); // a change made just before, never heard; 0: none
    // Queued up to about 0.96 s of a 120 BPM 4/4 loop: beat 3 starts at 1 s, the bar at 2 s.
    QTest::newRow("faster on the beat") << 4 << 150 << ChangeAt::beat << std::int64_t(44100) << 0;
    QTest::newRow("slower on the beat") << 4 << 90 << ChangeAt::beat << std::int64_t(44100) << 0;
    QTest::newRow("tempo at the bar") << 4 << 150 << ChangeAt::bar << std::int64_t(88200) << 0;
    QTest::newRow("meter waits for the bar")
        << 3 << 120 << ChangeAt::beat << std::int64_t(88200) << 0;
    QTest::newRow("a second change replaces the first")
        << 4 << 90 << ChangeAt::beat << std::int64_t(44100) << 150;
}

// Every interval between clicks before a change is the old beat and every one after it the new
// one; the change falls on a beat of the bar that goes on (or on the bar line).
void TestMetronomeEngine::changeKeepsTheGrid()
{
    QFETCH(int, toBeats);
    QFETCH(int, toBpm);
    QFETCH(ChangeAt, at);
    QFETCH(std::int64_t, cut);
    QFETCH(int, overtakenBpm);
    Rig rig;
    QCOMPARE(await(rig.start(120)), PlayOutcome::played);
    rig.playTo(30000, 0.0, true);
    if (overtakenBpm)
        QCOMPARE(await(rig.engine->change({ClickVoices{}, 4, overtakenBpm, 1}, ChangeAt::beat)),
                 PlayOutcome::played);
    const MeasureSound to{
        {ClickTimbre::beepHigh, ClickTimbre::beepMid, ClickTimbre::beepLow, 1, 1, 1},
        toBeats,
        toBpm,
        1};
    QCOMPARE(await(rig.engine->change(to, at)), PlayOutcome::played);
    QCOMPARE(rig.backend->openStreams().size(), std::size_t(1)); // no restart
    rig.playTo(400000, 0.0, true);
    const auto queued = rig.backend->openStreams().front();

    // A click starts with a run of sound after at least 200 silent samples.
    std::vector<std::int64_t> onsets;
    std::int64_t quiet = 1000;
    for (std::size_t i = 0; i < queued.size(); ++i) {
        if (queued[i] != 0 && quiet >= 200)
            onsets.push_back(std::int64_t(i));
        quiet = queued[i] == 0 ? quiet + 1 : 0;
    }
    const auto changeAt = std::find(onsets.begin(), onsets.end(), cut + 1); // sin(0) is 0
    QVERIFY(changeAt != onsets.end());
    for (auto it = onsets.begin() + 1; it != onsets.end(); ++it) {
        const std::int64_t beat =
            it <= changeAt ? ClickSynth::beatOffset(120, 1) : ClickSynth::beatOffset(toBpm, 1);
        QCOMPARE(*it - *(it - 1), beat);
    }
    // The new loop's bars start with its accent, as its own measures do.
    const auto measure = Rig::loopOf(120); // 4/4 at 120 opens with the same accent as any
    const std::int64_t toBar =
        cut + ClickSynth::samplesPerMeasure(toBeats, toBpm) -
        (at == ChangeAt::beat && toBeats == 4 ? ClickSynth::beatOffset(toBpm, 2) : 0);
    QVERIFY(std::equal(measure.begin(), measure.begin() + 2000, queued.begin() + toBar));
}

void TestMetronomeEngine::patternChangeKeepsTheRun_data()
{
    QTest::addColumn<QString>("fromLevels"); // empty: the plain pattern
    QTest::addColumn<GapTraining>("fromGaps");
    QTest::addColumn<int>("toBpm");
    QTest::addColumn<QString>("toLevels");
    QTest::addColumn<GapTraining>("toGaps");
    QTest::addColumn<ChangeAt>("at");
    QTest::addColumn<int>("bar"); // the run's bar in which the change is asked for
    const GapTraining twoOnOneOff{2, 1, 0, 0};
    const GapTraining dice{2, 1, 30, 99};
    QTest::newRow("faster on the beat, 2 on 1 off")
        << "ANANANN" << twoOnOneOff << 155 << "ANANANN" << twoOnOneOff << ChangeAt::beat << 3;
    QTest::newRow("slower on the beat of a silent bar, the dice going on")
        << "ANANANN" << dice << 140 << "ANANANN" << dice << ChangeAt::beat << 5;
    QTest::newRow("new gaps at the bar line") << "ANANANN" << twoOnOneOff << 150 << "ANANANN"
                                              << GapTraining{1, 2, 0, 0} << ChangeAt::bar << 4;
    QTest::newRow("new levels at the bar line, the dice going on")
        << "ANANANN" << GapTraining{0, 0, 40, 5} << 150 << "ANNANAN" << GapTraining{0, 0, 40, 5}
        << ChangeAt::bar << 2;
    QTest::newRow("gaps from plain, counted from the start")
        << "" << GapTraining{} << 150 << "" << twoOnOneOff << ChangeAt::bar << 4;
    QTest::newRow("gaps off to plain")
        << "ANANANN" << twoOnOneOff << 150 << "" << GapTraining{} << ChangeAt::bar << 3;
    QTest::newRow("levels only, faster on the beat")
        << "ANANSNM" << GapTraining{} << 160 << "ANANSNM" << GapTraining{} << ChangeAt::beat << 1;
}

// A loop at beat levels with gap training changes like a plain one, on its next beat (or bar
// line), on the same stream: everything before the change is the old run's track, everything
// from it on is the new settings' track of the same run, bar for bar from the run's start, and
// the heard time counts the run's bars on.
void TestMetronomeEngine::patternChangeKeepsTheRun()
{
    QFETCH(QString, fromLevels);
    QFETCH(GapTraining, fromGaps);
    QFETCH(int, toBpm);
    QFETCH(QString, toLevels);
    QFETCH(GapTraining, toGaps);
    QFETCH(ChangeAt, at);
    QFETCH(int, bar);
    constexpr int beats = 7;
    constexpr int fromBpm = 150;
    const auto pattern = [](const QString &letters) {
        return letters.isEmpty() ? BeatPattern{} : *parseBeatPattern(letters.toStdString(), beats);
    };
    const MeasureSound from{ClickVoices{}, beats, fromBpm, 1};
    const MeasureSound to{ClickVoices{}, beats, toBpm, 1};
    Rig rig;
    QCOMPARE(await(rig.engine->startPattern(from, pattern(fromLevels), fromGaps)),
             PlayOutcome::played);
    const std::int64_t fromBar = ClickSynth::samplesPerMeasure(beats, fromBpm);
    const std::int64_t toBar = ClickSynth::samplesPerMeasure(beats, toBpm);
    rig.playTo(bar * fromBar + fromBar / 3 - MetronomeEngine::leadSamples, 0.0, true);
    const auto reached = std::int64_t(rig.backend->openStreams().front().size());
    const auto changed = rig.engine->change(to, at, pattern(toLevels), toGaps);
    const std::uint64_t serial = rig.engine->lastSerial();
    QCOMPARE(await(changed), PlayOutcome::played);
    QCOMPARE(rig.backend->openStreams().size(), std::size_t(1)); // no restart

    // The first beat (or bar line) not yet queued.
    std::int64_t cutBar = reached / fromBar;
    int beat = 0;
    if (at == ChangeAt::beat) {
        while (beat < beats && ClickSynth::beatOffset(fromBpm, beat) < reached % fromBar)
            ++beat;
    } else if (reached % fromBar > 0) {
        beat = beats;
    }
    if (beat == beats) {
        beat = 0;
        ++cutBar;
    }
    QCOMPARE(cutBar, std::int64_t(at == ChangeAt::beat ? bar : bar + 1));
    const std::int64_t cut = cutBar * fromBar + ClickSynth::beatOffset(fromBpm, beat);
    const std::int64_t toStart = cutBar * toBar + ClickSynth::beatOffset(toBpm, beat);
    const std::int64_t compared = 3 * toBar;
    rig.playTo(cut + compared, 0.0, true);
    const auto queued = rig.backend->openStreams().front();
    QVERIFY(std::int64_t(queued.size()) >= cut + compared);
    const auto before =
        decodeWav(ClickSynth::buildTrackWav(from, pattern(fromLevels), bar + 2, fromGaps))->samples;
    const auto after =
        decodeWav(ClickSynth::buildTrackWav(to, pattern(toLevels), bar + 5, toGaps))->samples;
    const auto firstDifference = [&](std::int64_t first, const std::vector<std::int16_t> &track,
                                     std::int64_t trackFirst, std::int64_t length) {
        for (std::int64_t i = 0; i < length; ++i) {
            if (queued[std::size_t(first + i)] != track[std::size_t(trackFirst + i)])
                return first + i;
        }
        return std::int64_t(-1);
    };
    QCOMPARE(firstDifference(0, before, 0, cut), std::int64_t(-1));
    // The clicks before the change have rung out by the beat it falls on (a beat lasts longer
    // than a click), so from the change on the stream is the new track exactly.
    QCOMPARE(firstDifference(cut, after, toStart, compared), std::int64_t(-1));

    rig.playTo(cut + 441, 0.0, true);
    QCOMPARE(rig.engine->heard().serial, serial);
    QCOMPARE(rig.engine->heard().micros, (toStart + 441) * 1'000'000 / 44100);
}

void TestMetronomeEngine::withoutDeviceHandOversKeepTime()
{
    Rig rig(false);
    const auto countIn = rig.engine->playOnce(ClickSynth::buildCountInWav(1, 120));
    const std::uint64_t countInSerial = rig.engine->lastSerial();
    const auto loop = rig.engine->startNext(
        {{ClickTimbre::wood, ClickTimbre::wood, ClickTimbre::wood, 1, 1, 1}, 1, 120, 1});
    const std::uint64_t loopSerial = rig.engine->lastSerial();
    QCOMPARE(await(countIn), PlayOutcome::silent);
    QCOMPARE(await(loop), PlayOutcome::silent);
    QCOMPARE(rig.engine->microsUntilHeard(loopSerial), 500000);
    rig.clock->advanceMs(499);
    QCOMPARE(rig.engine->heard().serial, countInSerial);
    rig.clock->advanceMs(1);
    QCOMPARE(rig.engine->heard().serial, loopSerial);
    QCOMPARE(rig.engine->heard().micros, 0);
}

// Without a device a sound queued behind an endless loop waits for the loop's next bar line
// from where the music is heard, not from the loop's first one.
void TestMetronomeEngine::withoutDeviceNextWaitsForTheComingBar()
{
    Rig rig(false);
    QCOMPARE(await(rig.start(120)), PlayOutcome::silent);
    rig.clock->advanceMs(5000);
    const auto next = rig.engine->playNext(ClickSynth::buildCountInWav(1, 120));
    const std::uint64_t serial = rig.engine->lastSerial();
    QCOMPARE(await(next), PlayOutcome::silent);
    QCOMPARE(rig.engine->microsUntilHeard(serial), 1000000);
    rig.clock->advanceMs(1000);
    QCOMPARE(rig.engine->heard().serial, serial);
}

void TestMetronomeEngine::loadRunsOffTheInterfaceThread_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("nothing") << "nothing";
    QTest::newRow("stop") << "stop";
    QTest::newRow("another start") << "start";
    QTest::newRow("an effect") << "effect";
    QTest::newRow("engine destroyed") << "destroy";
}

// While a long measure is rendered on the worker, the interface thread keeps running and may
// make requests; the queue still waits for it, the last request wins, and nothing leaks.
void TestMetronomeEngine::loadRunsOffTheInterfaceThread()
{
    QFETCH(QString, meanwhile);
    Rig rig;
    const auto first = rig.start(20);
    rig.untilPreparing(1);
    QVERIFY(!first.isFinished());
    QVERIFY(rig.backend->logged().empty()); // nothing reaches the device before it is ready
    QCOMPARE(rig.engine->clockRunning(), false);

    QFuture<PlayOutcome> second;
    if (meanwhile == "stop")
        second = rig.engine->stop();
    else if (meanwhile == "start")
        second = rig.start(150);
    else if (meanwhile == "effect")
        second = rig.engine->playEffect(ClickSynth::buildCheerWav());
    // Volume changes go through at once, load or not.
    rig.engine->setMasterVolume(0.5);
    QCOMPARE(rig.backend->volumes.back(), 0.5);
    rig.clock->advanceMs(80); // the load's duration is not counted in the beat

    if (meanwhile == "destroy") {
        rig.engine.reset(); // waits for the worker and drops what it prepared
        QVERIFY(first.isCanceled());
        return;
    }
    const PlayOutcome expected = meanwhile == "nothing" || meanwhile == "effect"
                                     ? PlayOutcome::played
                                     : PlayOutcome::overtaken;
    QCOMPARE(await(first), expected);
    if (expected == PlayOutcome::played)
        QCOMPARE(rig.engine->elapsedUs(), 0);
    if (second.isValid())
        QCOMPARE(await(second), meanwhile == "stop" ? PlayOutcome::stopped : PlayOutcome::played);
    std::vector<int> tempi = {20};
    if (meanwhile == "stop")
        tempi = {};
    else if (meanwhile == "start")
        tempi = {150};
    QCOMPARE(rig.soundingTempi({20, 150}), tempi);
    if (meanwhile == "effect")
        QCOMPARE(rig.backend->sounding(), std::vector<std::string>{"effect_1.wav"});
}

void TestMetronomeEngine::engineRestsAfterAOneShot_data()
{
    QTest::addColumn<QString>("sound");
    QTest::newRow("timbre preview") << "preview";
    QTest::newRow("tuner tone") << "tone";
    QTest::newRow("loop of two passes") << "passes";
    QTest::newRow("cheer while stopped") << "cheer";
}

// Once a sound that ends has been heard to its end with nothing after it, the engine rests as
// after a stop: the stream closes (so the feeder sleeps) and the device goes to sleep a while
// later. An effect played while stopped lets the device sleep again once it has ended.
void TestMetronomeEngine::engineRestsAfterAOneShot()
{
    QFETCH(QString, sound);
    constexpr int longer = 3 * MetronomeEngine::deviceSleepDelayMs;
    Rig rig;
    QTRY_VERIFY_WITH_TIMEOUT(!rig.backend->awake, longer);
    QFuture<PlayOutcome> played;
    if (sound == "preview")
        played = rig.engine->playOnce(ClickSynth::buildPreviewWav(ClickTimbre::wood));
    else if (sound == "tone")
        played = rig.engine->playOnce(ClickSynth::buildPluckWav(0.5, 0.3, 0.3, 110.0));
    else if (sound == "passes")
        played = rig.engine->start(MeasureSound{ClickVoices{}, 2, 400, 1}, 2);
    else
        played = rig.engine->playEffect(ClickSynth::buildCheerWav());
    QCOMPARE(await(played), PlayOutcome::played);
    QVERIFY(rig.backend->awake);
    if (sound == "cheer") {
        rig.backend->reportedPosition = SoundBackend::VoicePosition{2.4, 0.0, true, false};
    } else {
        QVERIFY(rig.engine->hasVoice());
        rig.backend->report({1'000'000, 0.0, true, false, false}); // played out, stopped
        QTRY_VERIFY(rig.backend->openStreams().empty());
        QVERIFY(!rig.engine->hasVoice());
        QCOMPARE(rig.backend->loggedCount("close stream"), 1);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!rig.backend->awake, longer);
    // The next sound wakes it and plays in full.
    QCOMPARE(await(rig.start(120)), PlayOutcome::played);
    QVERIFY(rig.backend->awake);
    QCOMPARE(rig.backend->openStreams().size(), std::size_t(1));
}

void TestMetronomeEngine::heardStaysTrueAroundStops_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::newRow("stream ran dry and is fed again") << "dry";
    QTest::newRow("source stopped, its end still on its way") << "stopped";
    QTest::newRow("sixty hours without a device") << "days";
}

// Where the sound is heard, read at the moments the device's own figures mislead: a stream that
// ran dry goes on from where it stopped (no reading from before runs it on), the last samples
// of a stopped source reach the speaker one output latency later, and a silent stream's clock
// counts any length of time.
void TestMetronomeEngine::heardStaysTrueAroundStops()
{
    QFETCH(QString, scenario);
    Rig rig(scenario != "days");
    if (scenario == "dry") {
        QCOMPARE(await(rig.start(120)), PlayOutcome::played);
        rig.playTo(10000, 0.0, true);
        rig.clock->advanceMs(20);
        rig.backend->report({10000, 0.0, true, false, false});
        rig.engine->feedNow();
        rig.clock->advanceMs(2000);
        rig.backend->report({10000, 0.0, true, true, false});
        rig.engine->feedNow();
        QCOMPARE(rig.engine->heard().micros, 10000 * 1'000'000LL / 44100);
    } else if (scenario == "stopped") {
        const auto preview = ClickSynth::buildPreviewWav(ClickTimbre::wood); // 15435 samples
        QCOMPARE(await(rig.engine->playOnce(preview)), PlayOutcome::played);
        rig.playTo(15000, 0.05, true);
        rig.backend->report({15435, 0.05, true, false, false});
        rig.engine->feedNow();
        QCOMPARE(rig.engine->heard().ended, false);
        QCOMPARE(rig.engine->microsUntilAllHeard(), 50000);
        rig.clock->advanceMs(30);
        QCOMPARE(rig.engine->microsUntilAllHeard(), 20000);
        rig.clock->advanceMs(20);
        QCOMPARE(rig.engine->heard().ended, true);
        QCOMPARE(rig.engine->microsUntilAllHeard(), 0);
    } else {
        QCOMPARE(await(rig.start(120)), PlayOutcome::silent);
        constexpr std::int64_t hours = 60;
        rig.clock->advanceMs(hours * 3'600'000);
        QCOMPARE(rig.engine->heard().micros, hours * 3'600'000'000LL);
    }
}

void TestMetronomeEngine::outputIsLookedAfter_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("device opens, its stream does not") << "stream";
    QTest::newRow("device lost while nothing plays") << "idle";
}

// The output shows as available only when it can sound, and a missing one is looked for until
// it is back.
void TestMetronomeEngine::outputIsLookedAfter()
{
    QFETCH(QString, fault);
    Rig rig;
    QVERIFY(rig.engine->outputAvailable());
    if (fault == "stream") {
        QCOMPARE(await(rig.start(120)), PlayOutcome::played);
        rig.backend->deviceAvailable = false;
        rig.backend->report({0, 0.0, true, false, true});
        rig.engine->feedNow();
        QTRY_VERIFY(!rig.engine->outputAvailable());
        rig.backend->failStreams = true;
        rig.backend->report({0, 0.0, true, true, false});
        rig.backend->deviceAvailable = true;
        QTRY_COMPARE(rig.backend->loggedCount("open stream"), 2); // the device opened again
        QVERIFY(!rig.engine->outputAvailable());
        rig.backend->failStreams = false;
    } else {
        rig.backend->deviceAvailable = false;
        rig.backend->lost = true;
        QTRY_VERIFY_WITH_TIMEOUT(!rig.engine->outputAvailable(), 5000);
        rig.backend->deviceAvailable = true;
    }
    QTRY_VERIFY(rig.engine->outputAvailable());
    if (fault == "stream") {
        QCOMPARE(rig.backend->openStreams().size(), std::size_t(1));
        QVERIFY(rig.engine->hasVoice());
    }
}

void TestMetronomeEngine::outputGoesWhereItIsChosen_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<double>("playingLatency"); // the device says 100 ms when it opens
    QTest::newRow("chosen while playing: on from the next bar line") << "choose" << 0.1;
    QTest::newRow("chosen while playing, its latency settling lower as it plays")
        << "choose" << 0.04;
    QTest::newRow("chosen while playing, its latency settling higher as it plays")
        << "choose" << 0.13;
    QTest::newRow("chosen one not connected: the default, then the chosen one") << "missing" << 0.1;
    QTest::newRow("chosen one lost: the default at the next beat, back at a bar") << "lost" << 0.1;
}

// The engine plays on the output chosen by name, on the default while that one is missing. A
// stream moving to another device keeps the grid the listener hears: what is heard runs on by
// the clock, the new stream is silent up to the next bar line (the next beat when the device
// was lost, so the sound is back at once) and its clicks come in on the clock's grid, with the
// latency the device tells as it plays, not the one it told when it opened.
void TestMetronomeEngine::outputGoesWhereItIsChosen()
{
    QFETCH(QString, scenario);
    QFETCH(double, playingLatency);
    Rig rig;
    rig.backend->latency = 0.1;
    rig.backend->streamLatency = playingLatency;
    rig.backend->newStreamsFromZero = true;
    const std::string chosen = "Studio-B";
    rig.backend->setListed(chosen, scenario != "missing");
    constexpr std::int64_t ahead = 4410;
    constexpr std::int64_t heardAt = 30000;
    constexpr std::int64_t bar = 88200;
    const auto loop = ClickSynth::buildLoopedMeasure(
        ClickTimbre::beepHigh, 4, 120, 1, ClickTimbre::beepMid, ClickTimbre::beepLow, 1, 1, 1);
    // The newest stream, opened while stream sample `heard` was heard: nothing jumps, and as the
    // device plays in real time the stream is silent up to stream sample `join`, then the loop
    // from there on, where it is heard on time. Returns the stream sample heard at the end.
    const auto joinsAt = [&](std::int64_t heard, std::int64_t join) -> std::int64_t {
        const auto fails = [](const char *what) {
            qWarning("%s", what);
            return std::int64_t(-1);
        };
        if (rig.engine->heard().micros != heard * 1'000'000 / 44100)
            return fails("what is heard jumped at the move");
        const auto latency = std::int64_t(std::llround(playingLatency * 44100));
        const std::int64_t silence = join - heard - latency;
        std::int64_t mixed = 0;
        while (mixed < silence) {
            rig.clock->advanceMs(10);
            mixed += 441;
            rig.backend->report({mixed, playingLatency, true, true, false});
            rig.engine->feedNow();
            if (std::abs(rig.engine->heard().micros - (heard + mixed) * 1'000'000 / 44100) > 1000)
                return fails("what is heard strays from the clock");
        }
        const auto queued = rig.backend->openStreams();
        if (queued.size() != 1)
            return fails("not one stream");
        const auto &samples = queued.front();
        if (std::int64_t(samples.size()) <= silence + 4410 ||
            !std::all_of(samples.begin(), samples.begin() + silence, [](auto v) { return v == 0; }))
            return fails("not silent up to the join");
        const auto &measure = join < bar ? loop.first : loop.carried;
        if (!std::equal(samples.begin() + silence, samples.begin() + silence + 4410,
                        measure.begin() + join % bar))
            return fails("the loop does not come in at the join");
        return heard + mixed;
    };
    const auto opened = [&rig] {
        const auto all = rig.backend->openedOutputs();
        return all.empty() ? std::string("none") : all.back();
    };

    if (scenario == "choose") {
        QCOMPARE(await(rig.start(120)), PlayOutcome::played);
        rig.playTo(heardAt, 0.0, true);
        rig.engine->setOutputDevice(chosen);
        QTRY_COMPARE(opened(), chosen);
        QVERIFY(!rig.engine->chosenOutputMissing());
        QVERIFY(joinsAt(heardAt, bar) > 0);
        QCOMPARE(rig.engine->outputLatencyMs(), int(std::lround(playingLatency * 1000)));
    } else if (scenario == "missing") {
        QSignalSpy changed(rig.engine.get(), &MetronomeEngine::outputChanged);
        rig.engine->setOutputDevice(chosen);
        QTRY_VERIFY(rig.engine->chosenOutputMissing());
        QCOMPARE(opened(), std::string());
        QVERIFY(!changed.isEmpty());
        QCOMPARE(await(rig.start(120)), PlayOutcome::played);
        QVERIFY(rig.engine->outputAvailable());
        rig.playTo(heardAt + ahead, 0.1, true);
        // Plugged in: found at a look, joined at the next bar line.
        rig.backend->setListed(chosen, true);
        QTRY_COMPARE_WITH_TIMEOUT(opened(), chosen, 5000);
        QVERIFY(!rig.engine->chosenOutputMissing());
        QVERIFY(joinsAt(heardAt, bar) > 0);
    } else {
        rig.engine->setOutputDevice(chosen);
        QTRY_COMPARE(opened(), chosen);
        QCOMPARE(await(rig.start(120)), PlayOutcome::played);
        rig.playTo(heardAt + ahead, 0.1, true);
        rig.backend->setListed(chosen, false);
        rig.backend->report({heardAt + ahead, 0.1, true, false, true});
        rig.engine->feedNow();
        QTRY_VERIFY(rig.engine->chosenOutputMissing());
        QCOMPARE(opened(), std::string());
        QVERIFY(rig.engine->outputAvailable());
        const std::int64_t heard = joinsAt(heardAt, 44100); // beat 3, the first still ahead
        QVERIFY(heard > 0);
        rig.backend->setListed(chosen, true);
        QTRY_COMPARE_WITH_TIMEOUT(opened(), chosen, 5000);
        QVERIFY(!rig.engine->chosenOutputMissing());
        QVERIFY(joinsAt(heard, bar) > 0);
    }
}

void TestMetronomeEngine::heardStaysTrueOnSlowOutputs_data()
{
    QTest::addColumn<int>("latencyMs");
    for (int ms : {20, 150, 300, 500})
        QTest::addRow("%d ms", ms) << ms;
}

// Outputs with long latencies (Bluetooth): a sound is kept until it has been heard, not only
// mixed, so what is heard, the time until a trainer's next stage is heard and the time until
// everything is heard stay within 2 ms of the truth all along a count-in and two stages.
void TestMetronomeEngine::heardStaysTrueOnSlowOutputs()
{
    QFETCH(int, latencyMs);
    Rig rig;
    const WavImage countInWav = ClickSynth::buildCountInWav(1, 120);
    const auto countIn = rig.engine->playOnce(countInWav);
    const std::uint64_t countInSerial = rig.engine->lastSerial();
    const auto first = rig.engine->startNext(MeasureSound{ClickVoices{}, 4, 120, 1}, 2);
    const std::uint64_t firstSerial = rig.engine->lastSerial();
    const auto second = rig.engine->startNext(MeasureSound{ClickVoices{}, 3, 140, 1}, 1);
    const std::uint64_t secondSerial = rig.engine->lastSerial();
    QCOMPARE(await(countIn), PlayOutcome::played);
    QCOMPARE(await(first), PlayOutcome::played);
    QCOMPARE(await(second), PlayOutcome::played);

    const auto countInLength = std::int64_t(decodeWav(countInWav)->samples.size());
    const std::vector<std::pair<std::uint64_t, std::int64_t>> starts{
        {countInSerial, 0},
        {firstSerial, countInLength},
        {secondSerial, countInLength + 2 * ClickSynth::samplesPerMeasure(4, 120)}};
    const std::int64_t total = starts.back().second + ClickSynth::samplesPerMeasure(3, 140);
    const auto toMicros = [](double samples) {
        return std::int64_t(std::llround(samples * 1'000'000.0 / ClickSynth::sampleRate));
    };
    constexpr std::int64_t tolerance = 2000;
    constexpr double near = 2e-3 * ClickSynth::sampleRate;
    std::int64_t worst = 0;
    const std::int64_t startNs = rig.clock->now;
    for (std::int64_t us = 0;; us += 1000) {
        // The device mixes in real time; what it mixes is heard one latency later.
        rig.clock->now = startNs + us * 1000;
        const std::int64_t mixed = us * ClickSynth::sampleRate / 1'000'000;
        rig.backend->report(
            {std::min(mixed, total), latencyMs / 1000.0, true, mixed < total, false});
        rig.engine->feedNow();
        const double truth = double(mixed) - latencyMs * ClickSynth::sampleRate / 1000.0;
        if (truth > double(total) + near)
            break;
        auto sounding = starts.front();
        for (const auto &start : starts) {
            if (double(start.second) <= truth)
                sounding = start;
        }
        const auto heard = rig.engine->heard();
        const bool byABoundary = std::any_of(starts.begin() + 1, starts.end(), [&](const auto &s) {
            return std::abs(double(s.second) - truth) <= near;
        });
        if (!byABoundary) {
            QCOMPARE(heard.serial, sounding.first);
            worst =
                std::max(worst, std::abs(heard.micros -
                                         toMicros(std::max(0.0, truth - double(sounding.second)))));
        }
        worst = std::max(worst, std::abs(rig.engine->microsUntilAllHeard() -
                                         toMicros(std::max(0.0, double(total) - truth))));
        worst = std::max(worst,
                         std::abs(rig.engine->microsUntilHeard(secondSerial) -
                                  toMicros(std::max(0.0, double(starts.back().second) - truth))));
    }
    QVERIFY2(worst <= tolerance, qPrintable(QString::number(worst)));
    QVERIFY(rig.engine->heard().ended);
}

QTEST_GUILESS_MAIN(TestMetronomeEngine)
#include "test_metronome_engine.moc"
