#include "engine_test_support.h"
#include "metronome_engine.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace taktora;
using namespace taktora::testing;

Q_DECLARE_METATYPE(taktora::PlayOutcome)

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
        return engine->start(ClickTimbre::beepHigh, 4, bpm, 1, ClickTimbre::beepMid, 1, 1, 1,
                             ClickTimbre::beepLow);
    }
    std::size_t bytesOf(int bpm) const
    {
        return ClickSynth::buildMeasureWav(ClickTimbre::beepHigh, 4, bpm, 1, ClickTimbre::beepMid,
                                           ClickTimbre::beepLow, 1, 1, 1)
            .size();
    }
    std::vector<std::size_t> soundingBytes() const
    {
        std::vector<std::size_t> bytes;
        for (const auto &v : backend->voices) {
            const auto &s = backend->sources[v.source - 1];
            if (!v.stopped && !s.disposed)
                bytes.push_back(s.bytes);
        }
        return bytes;
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    FakeBackend *backend = nullptr;
    std::unique_ptr<MetronomeEngine> engine;
    bool initialized = false;
};

// Holds every image on the worker until opened, and counts prepared sounds not yet freed.
class GatedBackend : public FakeBackend
{
public:
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        QThread *preparedOn = nullptr; // set once prepare() has been entered
        std::atomic<int> alive{0};

        QThread *enteredOn()
        {
            std::lock_guard lock(mutex);
            return preparedOn;
        }
        void openIt()
        {
            {
                std::lock_guard lock(mutex);
                open = true;
            }
            opened.notify_all();
        }
    };
    struct Counted : Prepared
    {
        Counted(std::size_t size, std::shared_ptr<Gate> g) : Prepared(size), gate(std::move(g))
        {
            ++gate->alive;
        }
        ~Counted() override { --gate->alive; }
        Counted(const Counted &) = delete;
        Counted &operator=(const Counted &) = delete;
        std::shared_ptr<Gate> gate;
    };

    std::unique_ptr<PreparedSound> prepare(std::vector<std::uint8_t> wav) const override
    {
        std::unique_lock lock(gate->mutex);
        gate->preparedOn = QThread::currentThread();
        gate->opened.wait(lock, [this] { return gate->open; });
        return std::make_unique<Counted>(wav.size(), gate);
    }

    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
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
    void loadRunsOffTheInterfaceThread_data();
    void loadRunsOffTheInterfaceThread();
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
    QCOMPARE(int(rig.backend->sources.size()), loads);
    if (soundingTempo) {
        QCOMPARE(rig.soundingBytes(), std::vector<std::size_t>{rig.bytesOf(soundingTempo)});
        QCOMPARE(rig.backend->liveSources(), 1);
    } else {
        QVERIFY(rig.soundingBytes().empty());
        QCOMPARE(rig.backend->liveSources(), 0);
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
    QFuture<PlayOutcome> second;
    rig.backend->onLoad = [&] {
        second = overtakeWithStop ? rig.engine->stop() : rig.start(150);
    };
    const auto first = rig.start(120);
    QCOMPARE(await(first), PlayOutcome::overtaken);
    QCOMPARE(await(second), overtakeWithStop ? PlayOutcome::stopped : PlayOutcome::played);
    // The stale load is thrown away unplayed: at most one extra sound loaded, and disposed.
    QVERIFY(rig.backend->sources[0].disposed);
    QCOMPARE(std::count(rig.backend->log.begin(), rig.backend->log.end(),
                        std::string("play measure_1.wav looping")),
             0);
    if (overtakeWithStop) {
        QVERIFY(rig.soundingBytes().empty());
        QCOMPARE(rig.backend->liveSources(), 0);
        QCOMPARE(rig.engine->hasVoice(), false);
    } else {
        QCOMPARE(rig.soundingBytes(), std::vector<std::size_t>{rig.bytesOf(150)});
        QCOMPARE(int(rig.backend->sources.size()), 2);
    }
}

void TestMetronomeEngine::oneShotReplacesTheLoopForGood()
{
    Rig rig;
    QCOMPARE(await(rig.start(120)), PlayOutcome::played);
    const WavImage preview = ClickSynth::buildPreviewWav(ClickTimbre::wood);
    QCOMPARE(await(rig.engine->playOnce(preview)), PlayOutcome::played);
    const std::vector<std::string> expected = {"load measure_1.wav", "play measure_1.wav looping",
                                               "stop measure_1.wav", "dispose measure_1.wav",
                                               "load measure_2.wav", "play measure_2.wav once"};
    QCOMPARE(rig.backend->log, expected);
    // Nothing brings the loop back.
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    QCOMPARE(rig.backend->log.size(), expected.size());
    QCOMPARE(rig.soundingBytes(), std::vector<std::size_t>{preview.size()});
}

void TestMetronomeEngine::everyLoadHasItsOwnName()
{
    Rig rig;
    for (int bpm : {100, 101, 102})
        QCOMPARE(await(rig.start(bpm)), PlayOutcome::played);
    QCOMPARE(rig.backend->sources[0].name, "measure_1.wav");
    QCOMPARE(rig.backend->sources[1].name, "measure_2.wav");
    QCOMPARE(rig.backend->sources[2].name, "measure_3.wav");
    QCOMPARE(rig.engine->loadCounter(), 3);
    QCOMPARE(rig.backend->liveSources(), 1);
}

void TestMetronomeEngine::failedRequestsLeaveTheQueueWorking()
{
    Rig rig;
    QCOMPARE(await(rig.start(120)), PlayOutcome::played);
    rig.backend->failLoads = true;
    QCOMPARE(await(rig.start(130)), PlayOutcome::failed);
    QVERIFY(rig.soundingBytes().empty()); // the previous voice was stopped first
    QVERIFY(!rig.engine->clockRunning());
    rig.backend->failLoads = false;
    rig.backend->failPlays = true;
    QCOMPARE(await(rig.start(140)), PlayOutcome::failed);
    QCOMPARE(rig.backend->liveSources(), 0); // the unplayable sound is not leaked
    rig.backend->failPlays = false;
    QCOMPARE(await(rig.start(150)), PlayOutcome::played);
    QCOMPARE(rig.soundingBytes(), std::vector<std::size_t>{rig.bytesOf(150)});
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
    QCOMPARE(int(rig.backend->sources.size()), 1);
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
    rig.backend->reportedPosition = SoundBackend::VoicePosition{0.0, 0.0, true, false};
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
    QTest::addColumn<bool>("looping");
    QTest::addColumn<int>("stopwatchMs");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("latency");
    QTest::addColumn<bool>("latencyKnown");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<qint64>("expectedUs");
    // One measure of 1/4 at 120 BPM lasts 0.5 s.
    QTest::newRow("one-shot, latency subtracted")
        << false << 1010 << 1.0 << 0.05 << true << true << qint64(950000);
    QTest::newRow("first sample not heard yet")
        << true << 20 << 0.02 << 0.047 << true << true << qint64(0);
    QTest::newRow("loop, third pass")
        << true << 1270 << 0.22 << 0.047 << true << true << qint64(1173000);
    QTest::newRow("loop, just wrapped")
        << true << 1502 << 0.001 << 0.047 << true << true << qint64(1454000);
    QTest::newRow("no latency figure: stopwatch")
        << true << 1270 << 0.22 << 0.0 << false << true << qint64(1270000);
    QTest::newRow("one-shot ended: stopwatch")
        << false << 7000 << 0.0 << 0.05 << true << false << qint64(7000000);
}

void TestMetronomeEngine::soundingPosition()
{
    QFETCH(bool, looping);
    QFETCH(int, stopwatchMs);
    QFETCH(double, offset);
    QFETCH(double, latency);
    QFETCH(bool, latencyKnown);
    QFETCH(bool, playing);
    QFETCH(qint64, expectedUs);
    Rig rig;
    QCOMPARE(rig.engine->soundingElapsedUs(), 0);
    const WavImage measure = ClickSynth::buildMeasureWav(
        ClickTimbre::wood, 1, 120, 1, ClickTimbre::wood, ClickTimbre::wood, 1, 1, 1);
    const auto request = looping ? rig.engine->start(ClickTimbre::wood, 1, 120, 1,
                                                     ClickTimbre::wood, 1, 1, 1, ClickTimbre::wood)
                                 : rig.engine->playOnce(measure);
    QCOMPARE(await(request), PlayOutcome::played);
    rig.clock->advanceMs(stopwatchMs);
    rig.backend->reportedPosition =
        SoundBackend::VoicePosition{offset, latency, latencyKnown, playing};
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
    QCOMPARE(rig.soundingBytes(), (std::vector<std::size_t>{rig.bytesOf(120), cheer.size()}));
    QCOMPARE(rig.engine->loadCounter(), 1);

    // Stopping the metronome leaves the cheer; a new effect replaces the old one.
    QCOMPARE(await(rig.engine->stop()), PlayOutcome::stopped);
    QCOMPARE(rig.soundingBytes(), std::vector<std::size_t>{cheer.size()});
    const WavImage pluck = ClickSynth::buildPluckWav(0.55, 4.2, 4.0, 110.0);
    QCOMPARE(await(rig.engine->playEffect(pluck)), PlayOutcome::played);
    QCOMPARE(rig.soundingBytes(), std::vector<std::size_t>{pluck.size()});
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
    QVERIFY(rig.backend->volumes.empty());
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

// While a long image is prepared on the worker, the interface thread keeps running and may make
// requests; the queue still waits for the load, the last request wins, and nothing leaks.
void TestMetronomeEngine::loadRunsOffTheInterfaceThread()
{
    QFETCH(QString, meanwhile);
    auto gated = std::make_unique<GatedBackend>();
    GatedBackend *backend = gated.get();
    const auto gate = backend->gate;
    auto clock = std::make_shared<FakeClock>();
    auto engine = std::make_unique<MetronomeEngine>(std::move(gated), clock);
    QVERIFY(await(engine->init()));
    const auto start = [&](int bpm) {
        return engine->start(ClickTimbre::beepHigh, 4, bpm, 1, ClickTimbre::beepMid, 1, 1, 1,
                             ClickTimbre::beepLow);
    };
    const auto first = start(120);
    QTRY_VERIFY_WITH_TIMEOUT(gate->enteredOn() != nullptr, 60000);
    QVERIFY(gate->enteredOn() != QThread::currentThread());
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    QVERIFY(!first.isFinished());
    QVERIFY(backend->log.empty()); // nothing is loaded or played before the image is ready
    QCOMPARE(engine->clockRunning(), false);

    QFuture<PlayOutcome> second;
    if (meanwhile == "stop")
        second = engine->stop();
    else if (meanwhile == "start")
        second = start(150);
    else if (meanwhile == "effect")
        second = engine->playEffect(ClickSynth::buildCheerWav());
    // Volume changes go through at once, load or not.
    engine->setMasterVolume(0.5);
    QCOMPARE(backend->volumes.back(), 0.5);
    clock->advanceMs(80); // the load's duration is not counted in the beat
    gate->openIt();

    if (meanwhile == "destroy") {
        engine.reset(); // waits for the worker and frees what it prepared
        QVERIFY(first.isCanceled());
        QCOMPARE(gate->alive.load(), 0);
        return;
    }
    const PlayOutcome expected = meanwhile == "nothing" || meanwhile == "effect"
                                     ? PlayOutcome::played
                                     : PlayOutcome::overtaken;
    QCOMPARE(await(first), expected);
    if (expected == PlayOutcome::played)
        QCOMPARE(engine->elapsedUs(), 0);
    if (second.isValid())
        QCOMPARE(await(second), meanwhile == "stop" ? PlayOutcome::stopped : PlayOutcome::played);
    QCOMPARE(gate->alive.load(), 0);
    std::vector<std::string> sounding = {"measure_1.wav"};
    if (meanwhile == "stop" || meanwhile == "start") {
        // The stale sound was named, then thrown away unplayed.
        QCOMPARE(backend->log[0], "load measure_1.wav");
        QCOMPARE(backend->log[1], "dispose measure_1.wav");
        sounding = meanwhile == "stop" ? std::vector<std::string>{}
                                       : std::vector<std::string>{"measure_2.wav"};
    } else if (meanwhile == "effect") {
        // Queued behind the load, then sounding over the new voice.
        QCOMPARE(backend->log[1], "play measure_1.wav looping");
        sounding.push_back("effect_1.wav");
    }
    QCOMPARE(backend->sounding(), sounding);
}

QTEST_GUILESS_MAIN(TestMetronomeEngine)
#include "test_metronome_engine.moc"
