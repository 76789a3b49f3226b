// The engine on OpenAL Soft, rendered through a loopback device: float32 mono output carries
// the 16-bit input exactly, so what is heard can be compared sample by sample.

#include "engine_test_support.h"
#include "metronome_engine.h"
#include "openal_backend.h"

#include <QTest>

using namespace taktora;
using namespace taktora::testing;

Q_DECLARE_METATYPE(taktora::PlayOutcome)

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

    std::vector<float> render(std::size_t frames) const
    {
        std::vector<float> out(frames, 1.0f);
        if (!backend->render(out))
            qFatal("loopback rendering failed");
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

QFuture<PlayOutcome> startMeasure(MetronomeEngine &engine, int beats, int bpm, int clicks,
                                  ClickTimbre timbre)
{
    return engine.start(timbre, beats, bpm, clicks, timbre, 1, 0.8, 0.6, timbre);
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
    void onlyTheLastOfQuickStartsSounds();
    void startThenStopStaysSilent();
    void oneShotReplacesTheLoopForGood();
    void masterVolumeScalesWhatIsHeard_data();
    void masterVolumeScalesWhatIsHeard();
    void effectSoundsOverTheLoop_data();
    void effectSoundsOverTheLoop();
    void soundingPositionFollowsTheDevice();
};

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
    QTest::newRow("1/4 at 400") << 1 << 400 << 1 << ClickTimbre::wood;
    QTest::newRow("7/8 at 400, thirty-seconds") << 7 << 400 << 8 << ClickTimbre::tick;
    QTest::newRow("3/4 at 97, triplets") << 3 << 97 << 3 << ClickTimbre::beepMid;
}

void TestEngineOpenAl::loopedMeasureRepeatsSeamlessly()
{
    QFETCH(int, beats);
    QFETCH(int, bpm);
    QFETCH(int, clicks);
    QFETCH(ClickTimbre, timbre);
    Rig rig;
    QCOMPARE(await(startMeasure(*rig.engine, beats, bpm, clicks, timbre)), PlayOutcome::played);
    const auto measure = samplesOf(measureImage(beats, bpm, clicks, timbre));
    // Two and a half passes: every loop point is crossed without a gap or a seam.
    const auto out = rig.render(measure.size() * 5 / 2);
    QCOMPARE(firstMismatch(out, measure, 0, 1.0f, true), -1);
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
    QCOMPARE(rig.backend->loadedSourceCount(), 1);
    const auto third = samplesOf(measureImage(2, 150, 3, ClickTimbre::tick));
    QCOMPARE(firstMismatch(rig.render(third.size() + 5000), third, 0, 1.0f, true), -1);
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
    QCOMPARE(rig.backend->loadedSourceCount(), 0);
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
    QCOMPARE(rig.backend->loadedSourceCount(), 1);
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
    QCOMPARE(rig.backend->loadedSourceCount(), 2);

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
    // Two and a half passes of a 0.15 s loop have been mixed; the stopwatch roughly agrees.
    const std::size_t frames = 6615 * 5 / 2;
    rig.render(frames);
    rig.clock->advanceMs(380);
    const double expectedUs = frames * 1e6 / 44100;
    const auto heard = rig.engine->soundingElapsedUs();
    QVERIFY2(std::abs(heard - expectedUs) < 1000, qPrintable(QString::number(heard)));
}

QTEST_GUILESS_MAIN(TestEngineOpenAl)
#include "test_engine_openal.moc"
