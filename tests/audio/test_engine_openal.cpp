// SPDX-License-Identifier: GPL-3.0-or-later
// The engine on OpenAL Soft, rendered through a loopback device: float32 mono output carries
// the 16-bit input exactly, so what is heard can be compared sample by sample.

#include "audio/metronome_engine.h"
#include "audio/openal_backend.h"
#include "engine_test_support.h"

#include <AL/al.h>
#include <QTest>
#include <atomic>
#include <thread>

using namespace taktora;
using namespace taktora::testing;

Q_DECLARE_METATYPE(taktora::PlayOutcome)
Q_DECLARE_METATYPE(taktora::GapTraining)

namespace {

struct Rig
{
    Rig()
    {
        auto loopback = std::make_unique<OpenAlBackend>(OpenAlBackend::Output::loopback);
        backend = loopback.get();
        engine = std::make_unique<MetronomeEngine>(std::move(loopback), clock);
        initialized = await(engine->init());
    }

    // Mixes the next frames, a device period at a time, the feeder keeping up as it would.
    std::vector<float> render(std::size_t frames) const
    {
        std::vector<float> out(frames, 1.0f);
        constexpr std::size_t period = 1024;
        for (std::size_t at = 0; at < frames; at += period) {
            engine->feedNow();
            if (!backend->render(std::span(out).subspan(at, std::min(period, frames - at))))
                qFatal("loopback rendering failed");
        }
        return out;
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    OpenAlBackend *backend = nullptr;
    std::unique_ptr<MetronomeEngine> engine;
    bool initialized = false;
};

std::vector<std::int16_t> samplesOf(const WavImage &image)
{
    return decodeWav(image)->samples;
}

WavImage measureImage(int beats, int bpm, int clicks, ClickTimbre timbre)
{
    return ClickSynth::buildMeasureWav(timbre, beats, bpm, clicks, timbre, timbre, 1, 0.8, 0.6);
}

// `measures` measures rendered in one image: what that many passes of the loop must sound like.
std::vector<std::int16_t> measuresInOne(int beats, int bpm, int clicks, ClickTimbre timbre,
                                        int measures)
{
    return decodeWav(ClickSynth::buildStepWav(timbre, beats, bpm, clicks, measures, timbre, 1, 0.8,
                                              0.6, timbre))
        ->samples;
}

MeasureSound loopMeasure(int beats, int bpm, int clicks, ClickTimbre timbre)
{
    return {{timbre, timbre, timbre, 1, 0.8, 0.6}, beats, bpm, clicks};
}

QFuture<PlayOutcome> startMeasure(MetronomeEngine &engine, int beats, int bpm, int clicks,
                                  ClickTimbre timbre)
{
    return engine.start(loopMeasure(beats, bpm, clicks, timbre));
}

// First frame at which the output is not the expected sample (scaled by gain), or -1.
qsizetype firstMismatch(const std::vector<float> &out, const std::vector<std::int16_t> &expected,
                        std::size_t offset, float gain = 1.0f, bool looping = false)
{
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::size_t at = offset + i;
        float want = 0.0f;
        if (looping)
            want = expected[at % expected.size()] / 32768.0f * gain;
        else if (at < expected.size())
            want = expected[at] / 32768.0f * gain;
        if (std::abs(out[i] - want) > 1e-6f)
            return qsizetype(i);
    }
    return -1;
}

} // namespace

class TestEngineOpenAl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loopedMeasureRepeatsSeamlessly_data();
    void loopedMeasureRepeatsSeamlessly();
    void soundsQueuedNextTouch();
    void soundQueuedBehindALoopStartsAtABarLine();
    void onlyTheLastOfQuickStartsSounds();
    void startThenStopStaysSilent();
    void oneShotReplacesTheLoopForGood();
    void masterVolumeScalesWhatIsHeard_data();
    void masterVolumeScalesWhatIsHeard();
    void effectSoundsOverTheLoop_data();
    void effectSoundsOverTheLoop();
    void soundingPositionFollowsTheDevice();
    void patternLoopEqualsTheRenderedTrack_data();
    void patternLoopEqualsTheRenderedTrack();
    void queuedPiecesAreToldTruly();
};

// Beat levels and gaps as the metronome plays them and as the render tool writes them.
static void patternRows()
{
    QTest::addColumn<int>("beats");
    QTest::addColumn<int>("bpm");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("levels");
    QTest::addColumn<GapTraining>("gaps");
    QTest::addColumn<int>("bars");
    QTest::newRow("levels only: one looped image")
        << 7 << 240 << 2 << "ANANSNM" << GapTraining{} << 4;
    QTest::newRow("7/8 as 2+2+3, 2 on 1 off")
        << 7 << 300 << 2 << "ANANANN" << GapTraining{2, 1, 0, 0} << 7;
    QTest::newRow("soft and muted beats, 30 % at random")
        << 4 << 200 << 1 << "ASMN" << GapTraining{0, 0, 30, 42} << 10;
    // Tails ring across every bar line, into silenced bars and out of them.
    QTest::newRow("1/4 at 400, thirty-seconds, 1 on 1 off and 50 %")
        << 1 << 400 << 8 << "" << GapTraining{1, 1, 50, 7} << 24;
}

void TestEngineOpenAl::initTestCase()
{
    Rig rig;
    QVERIFY2(rig.initialized, "OpenAL Soft's loopback device is not available");
}

void TestEngineOpenAl::loopedMeasureRepeatsSeamlessly_data()
{
    QTest::addColumn<int>("beats");
    QTest::addColumn<int>("bpm");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<ClickTimbre>("timbre");
    QTest::addColumn<int>("passes");
    QTest::newRow("1/4 at 400") << 1 << 400 << 1 << ClickTimbre::wood << 5;
    // Tails of the last clicks ring past every bar line and must go on in the next pass.
    QTest::newRow("7/8 at 400, thirty-seconds") << 7 << 400 << 8 << ClickTimbre::tick << 20;
    QTest::newRow("7/8 at 400, thirty-seconds, beeps")
        << 7 << 400 << 8 << ClickTimbre::beepLow << 20;
    QTest::newRow("3/4 at 97, triplets") << 3 << 97 << 3 << ClickTimbre::beepMid << 3;
}

void TestEngineOpenAl::loopedMeasureRepeatsSeamlessly()
{
    QFETCH(int, beats);
    QFETCH(int, bpm);
    QFETCH(int, clicks);
    QFETCH(ClickTimbre, timbre);
    QFETCH(int, passes);
    Rig rig;
    QCOMPARE(await(startMeasure(*rig.engine, beats, bpm, clicks, timbre)), PlayOutcome::played);
    // Every bar line is crossed without a gap or a seam: the passes equal the measures rendered
    // in one image, and the loop goes on beyond them.
    const auto expected = measuresInOne(beats, bpm, clicks, timbre, passes);
    const auto out = rig.render(expected.size());
    QCOMPARE(firstMismatch(out, expected, 0), -1);
    const auto more = measuresInOne(beats, bpm, clicks, timbre, passes + 1);
    const std::vector<std::int16_t> next(more.end() - std::ptrdiff_t(expected.size() / passes),
                                         more.end());
    QCOMPARE(firstMismatch(rig.render(next.size()), next, 0), -1);
}

// A count-in and the loop queued behind it, a stage and the count-in after it: each sound
// starts on the sample where the one before ends.
void TestEngineOpenAl::soundsQueuedNextTouch()
{
    Rig rig;
    const WavImage countIn = ClickSynth::buildCountInWav(4, 120);
    const auto first = rig.engine->playOnce(countIn);
    const auto loop = rig.engine->startNext(loopMeasure(4, 120, 2, ClickTimbre::wood), 3);
    const WavImage nextCountIn = ClickSynth::buildCountInWav(4, 130);
    const auto third = rig.engine->playNext(nextCountIn);
    QCOMPARE(await(first), PlayOutcome::played);
    QCOMPARE(await(loop), PlayOutcome::played);
    QCOMPARE(await(third), PlayOutcome::played);
    std::vector<std::int16_t> expected = samplesOf(countIn);
    const auto stage = measuresInOne(4, 120, 2, ClickTimbre::wood, 3);
    expected.insert(expected.end(), stage.begin(), stage.end());
    const auto after = samplesOf(nextCountIn);
    expected.insert(expected.end(), after.begin(), after.end());
    QCOMPARE(firstMismatch(rig.render(expected.size() + 3000), expected, 0), -1);
    QVERIFY(rig.engine->heard().ended);
}

// A one-shot queued behind an endless loop starts at the loop's first bar line not yet handed
// to the device.
void TestEngineOpenAl::soundQueuedBehindALoopStartsAtABarLine()
{
    Rig rig;
    QCOMPARE(await(rig.engine->start(loopMeasure(1, 400, 4, ClickTimbre::tick))),
             PlayOutcome::played);
    rig.render(6615 + 1000);
    const WavImage countIn = ClickSynth::buildCountInWav(2, 200);
    QCOMPARE(await(rig.engine->playNext(countIn)), PlayOutcome::played);
    const auto measures = measuresInOne(1, 400, 4, ClickTimbre::tick, 4);
    const auto out = rig.render(6615 * 4 + 30000);
    // The loop went on to some bar line, then the count-in followed at once.
    std::size_t bar = 0;
    for (std::size_t b = 2; b <= 4 && bar == 0; ++b) {
        std::vector<std::int16_t> expected(measures.begin() + 6615 + 1000,
                                           measures.begin() + std::ptrdiff_t(6615 * b));
        const auto tail = samplesOf(countIn);
        expected.insert(expected.end(), tail.begin(), tail.end());
        if (firstMismatch(
                std::vector<float>(out.begin(), out.begin() + std::ptrdiff_t(expected.size())),
                expected, 0) == -1)
            bar = b;
    }
    QVERIFY(bar != 0);
}

void TestEngineOpenAl::onlyTheLastOfQuickStartsSounds()
{
    Rig rig;
    const auto a = startMeasure(*rig.engine, 4, 120, 1, ClickTimbre::beepHigh);
    const auto b = startMeasure(*rig.engine, 4, 120, 2, ClickTimbre::wood);
    const auto c = startMeasure(*rig.engine, 2, 150, 3, ClickTimbre::tick);
    QCOMPARE(await(a), PlayOutcome::overtaken);
    QCOMPARE(await(b), PlayOutcome::overtaken);
    QCOMPARE(await(c), PlayOutcome::played);
    QCOMPARE(rig.engine->loadCounter(), 1);
    const auto third = measuresInOne(2, 150, 3, ClickTimbre::tick, 2);
    QCOMPARE(firstMismatch(rig.render(third.size()), third, 0), -1);
}

void TestEngineOpenAl::startThenStopStaysSilent()
{
    Rig rig;
    QCOMPARE(await(startMeasure(*rig.engine, 4, 120, 1, ClickTimbre::wood)), PlayOutcome::played);
    const auto request = startMeasure(*rig.engine, 3, 200, 2, ClickTimbre::tick);
    const auto stop = rig.engine->stop();
    QCOMPARE(await(request), PlayOutcome::overtaken);
    QCOMPARE(await(stop), PlayOutcome::stopped);
    const auto out = rig.render(20000);
    QCOMPARE(firstMismatch(out, {}, 0), -1);
    QCOMPARE(rig.backend->streamBufferCount(), 0);
    QCOMPARE(rig.engine->clockRunning(), false);
}

void TestEngineOpenAl::oneShotReplacesTheLoopForGood()
{
    Rig rig;
    QCOMPARE(await(startMeasure(*rig.engine, 1, 400, 1, ClickTimbre::wood)), PlayOutcome::played);
    rig.render(1000);
    const WavImage preview = ClickSynth::buildPreviewWav(ClickTimbre::beepHigh);
    QCOMPARE(await(rig.engine->playOnce(preview)), PlayOutcome::played);
    const auto samples = samplesOf(preview);
    // The preview from its first sample, then silence: the loop does not come back.
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    QCOMPARE(firstMismatch(rig.render(samples.size() + 30000), samples, 0), -1);
    QCOMPARE(rig.engine->queuedNames(), std::vector<std::string>{"measure_2.wav"});
}

void TestEngineOpenAl::masterVolumeScalesWhatIsHeard_data()
{
    QTest::addColumn<double>("volume");
    QTest::addColumn<float>("gain");
    QTest::newRow("half") << 0.5 << 0.5f;
    QTest::newRow("above 1 is full") << 1.5 << 1.0f;
    QTest::newRow("negative is silent") << -1.0 << 0.0f;
}

void TestEngineOpenAl::masterVolumeScalesWhatIsHeard()
{
    QFETCH(double, volume);
    QFETCH(float, gain);
    Rig rig;
    QCOMPARE(await(startMeasure(*rig.engine, 1, 400, 1, ClickTimbre::wood)), PlayOutcome::played);
    const auto measure = samplesOf(measureImage(1, 400, 1, ClickTimbre::wood));
    rig.render(4410);
    // Applied to the sounding loop at once; the mixer only smooths the step over a few frames.
    rig.engine->setMasterVolume(volume);
    rig.render(measure.size() - 4410);
    const auto out = rig.render(measure.size() * 2);
    QCOMPARE(firstMismatch(out, measure, 0, gain, true), -1);
}

void TestEngineOpenAl::effectSoundsOverTheLoop_data()
{
    QTest::addColumn<int>("beats");
    QTest::addColumn<int>("bpm");
    QTest::addColumn<ClickTimbre>("timbre");
    QTest::addColumn<QString>("effect");
    QTest::addColumn<int>("leadFrames"); // loop frames heard before the effect starts
    QTest::addColumn<double>("volume");
    // A timbre preview right at the start of a pass.
    QTest::newRow("preview over 1/4 at 400")
        << 1 << 400 << ClickTimbre::beepLow << "preview" << 6615 << 1.0;
    // The hourly cheer lands between the third and fourth click of a 4/4 measure; at half
    // volume the sum of both never clips.
    QTest::newRow("cheer over 4/4 at 120")
        << 4 << 120 << ClickTimbre::wood << "cheer" << 50000 << 0.5;
}

// The effect is mixed over the loop: every output sample is loop plus effect, the clicks stay on
// their samples (the loop is not restarted) and after the effect the loop goes on alone.
void TestEngineOpenAl::effectSoundsOverTheLoop()
{
    QFETCH(int, beats);
    QFETCH(int, bpm);
    QFETCH(ClickTimbre, timbre);
    QFETCH(QString, effect);
    QFETCH(int, leadFrames);
    QFETCH(double, volume);
    Rig rig;
    rig.engine->setMasterVolume(volume);
    QCOMPARE(await(startMeasure(*rig.engine, beats, bpm, 1, timbre)), PlayOutcome::played);
    const auto measure = samplesOf(measureImage(beats, bpm, 1, timbre));
    rig.render(std::size_t(leadFrames));
    const WavImage effectImage = effect == "cheer" ? ClickSynth::buildCheerWav()
                                                   : ClickSynth::buildPreviewWav(ClickTimbre::tick);
    const auto effectSamples = samplesOf(effectImage);
    const std::int64_t elapsedBefore = rig.engine->elapsedUs();
    rig.clock->advanceMs(5); // a later request would restart the stopwatch; the effect must not
    QCOMPARE(await(rig.engine->playEffect(effectImage)), PlayOutcome::played);
    QCOMPARE(rig.engine->elapsedUs(), elapsedBefore + 5000);
    QCOMPARE(rig.backend->loadedSourceCount(), 1);

    // The whole effect and one measure beyond it.
    const auto out = rig.render(effectSamples.size() + measure.size());
    const auto gain = float(volume);
    qsizetype mismatch = -1;
    for (std::size_t i = 0; i < out.size() && mismatch < 0; ++i) {
        const float loop = measure[(std::size_t(leadFrames) + i) % measure.size()] / 32768.0f;
        const float extra = i < effectSamples.size() ? effectSamples[i] / 32768.0f : 0.0f;
        if (std::abs(out[i] - (loop + extra) * gain) > 1e-6f)
            mismatch = qsizetype(i);
    }
    QCOMPARE(mismatch, -1);
}

void TestEngineOpenAl::soundingPositionFollowsTheDevice()
{
    Rig rig;
    QCOMPARE(await(startMeasure(*rig.engine, 1, 400, 1, ClickTimbre::wood)), PlayOutcome::played);
    // Two and a half passes of a 0.15 s loop are mixed in the device's steps of 1024 samples,
    // the clock running with them; then a little more time passes than the device has mixed.
    const std::size_t frames = 6615 * 5 / 2;
    for (std::size_t done = 0; done < frames; done += 1024) {
        const std::size_t step = std::min<std::size_t>(1024, frames - done);
        rig.render(step);
        rig.clock->now += std::int64_t(step) * 1'000'000'000 / 44100;
        rig.engine->feedNow();
    }
    rig.clock->advanceMs(5);
    const double expectedUs = frames * 1e6 / 44100 + 5000;
    const auto heard = rig.engine->soundingElapsedUs();
    QVERIFY2(std::abs(heard - expectedUs) < 1000, qPrintable(QString::number(heard)));
}

void TestEngineOpenAl::patternLoopEqualsTheRenderedTrack_data()
{
    patternRows();
}

// Bar after bar the feed equals the track rendered in one piece, silenced bars exactly silent.
void TestEngineOpenAl::patternLoopEqualsTheRenderedTrack()
{
    QFETCH(int, beats);
    QFETCH(int, bpm);
    QFETCH(int, clicks);
    QFETCH(QString, levels);
    QFETCH(GapTraining, gaps);
    QFETCH(int, bars);
    const MeasureSound sound = loopMeasure(beats, bpm, clicks, ClickTimbre::wood);
    const BeatPattern pattern =
        levels.isEmpty() ? BeatPattern{} : *parseBeatPattern(levels.toStdString(), beats);
    Rig rig;
    QCOMPARE(await(rig.engine->startPattern(sound, pattern, gaps)), PlayOutcome::played);
    const auto expected = samplesOf(ClickSynth::buildTrackWav(sound, pattern, bars, gaps));
    QCOMPARE(firstMismatch(rig.render(expected.size()), expected, 0), -1);
}

// The context's error state is shared with other threads' calls (a sound uploaded on the
// worker): whatever errors they leave, a piece is answered as queued exactly when it went on
// the stream's queue, so the engine never queues one twice nor loses one.
void TestEngineOpenAl::queuedPiecesAreToldTruly()
{
    OpenAlBackend backend(OpenAlBackend::Output::loopback);
    QVERIFY(backend.init());
    const auto stream = backend.openStream();
    QVERIFY(stream);
    std::atomic<bool> done = false;
    std::thread elsewhere([&done] {
        while (!done)
            alSourcef(0, AL_PITCH, -1.0f); // an error on the shared context
    });
    const std::vector<std::int16_t> piece(1024, 1000);
    int accepted = 0;
    for (int i = 0; i < 2000; ++i)
        accepted += backend.queueSamples(*stream, piece) ? 1 : 0;
    done = true;
    elsewhere.join();
    ALint queued = 0;
    alGetSourcei(*stream, AL_BUFFERS_QUEUED, &queued);
    QCOMPARE(queued, accepted);
    QVERIFY(accepted > 0);
}

QTEST_GUILESS_MAIN(TestEngineOpenAl)
#include "test_engine_openal.moc"
