#include "metronome_engine.h"

#include "openal_backend.h"

#include <QPromise>
#include <algorithm>
#include <cmath>
#include <string>

namespace taktora {

namespace {

template <typename T> using SharedPromise = std::shared_ptr<QPromise<T>>;

template <typename T> SharedPromise<T> newPromise()
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

template <typename T> void settle(const SharedPromise<T> &promise, T value)
{
    promise->addResult(value);
    promise->finish();
}

double imageSeconds(const WavImage &wav)
{
    if (wav.size() <= std::size_t(ClickSynth::headerSize))
        return 0.0;
    return double((wav.size() - ClickSynth::headerSize) / 2) / ClickSynth::sampleRate;
}

} // namespace

MetronomeEngine::MetronomeEngine(QObject *parent)
    : MetronomeEngine(std::make_unique<OpenAlBackend>(), MonotonicClock::system(), parent)
{
}

MetronomeEngine::MetronomeEngine(std::unique_ptr<SoundBackend> backend,
                                 std::shared_ptr<const MonotonicClock> clock, QObject *parent)
    : QObject(parent), m_backend(std::move(backend)), m_clock(std::move(clock))
{
}

MetronomeEngine::~MetronomeEngine()
{
    // Pending requests never run; their futures end cancelled.
    m_chain.clear();
    if (m_voice)
        m_backend->stop(*m_voice);
    if (m_source)
        m_backend->dispose(*m_source);
    stopEffect();
}

QFuture<bool> MetronomeEngine::init()
{
    auto promise = newPromise<bool>();
    // Queued ahead of every later request, so the first one already finds the device open.
    enqueue([this, promise] {
        const bool ok = m_backend->isInitialized() || m_backend->init();
        if (ok)
            m_backend->setGlobalVolume(m_masterVolume);
        settle(promise, ok);
    });
    return promise->future();
}

bool MetronomeEngine::isInitialized() const
{
    return m_backend->isInitialized();
}

QFuture<PlayOutcome> MetronomeEngine::start(ClickTimbre accentTimbre, int beats, int bpm,
                                            int clicks, ClickTimbre normalTimbre,
                                            double accentVolume, double normalVolume,
                                            double subVolume, ClickTimbre subTimbre)
{
    return playWav(ClickSynth::buildMeasureWav(accentTimbre, beats, bpm, clicks, normalTimbre,
                                               subTimbre, accentVolume, normalVolume, subVolume),
                   true);
}

QFuture<PlayOutcome> MetronomeEngine::playOnce(WavImage wav)
{
    return playWav(std::move(wav), false);
}

QFuture<PlayOutcome> MetronomeEngine::stop()
{
    ++m_generation;
    auto promise = newPromise<PlayOutcome>();
    enqueue([this, promise] {
        stopCurrent();
        settle(promise, PlayOutcome::stopped);
    });
    return promise->future();
}

QFuture<PlayOutcome> MetronomeEngine::playEffect(WavImage wav)
{
    auto promise = newPromise<PlayOutcome>();
    auto image = std::make_shared<WavImage>(std::move(wav));
    // In the queue only to run after init; requests of the main voice never drop it.
    enqueue([this, promise, image] {
        stopEffect();
        if (!m_backend->isInitialized()) {
            settle(promise, PlayOutcome::silent);
            return;
        }
        const std::string name = "effect_" + std::to_string(++m_effectCounter) + ".wav";
        const auto source = m_backend->loadMem(name, *image);
        image->clear();
        if (!source) {
            settle(promise, PlayOutcome::failed);
            return;
        }
        const auto voice = m_backend->play(*source, false);
        if (!voice) {
            m_backend->dispose(*source);
            settle(promise, PlayOutcome::failed);
            return;
        }
        m_effectSource = source;
        m_effectVoice = voice;
        settle(promise, PlayOutcome::played);
    });
    return promise->future();
}

void MetronomeEngine::stopEffect()
{
    if (const auto voice = std::exchange(m_effectVoice, std::nullopt))
        m_backend->stop(*voice);
    if (const auto source = std::exchange(m_effectSource, std::nullopt))
        m_backend->dispose(*source);
}

void MetronomeEngine::setMasterVolume(double volume)
{
    if (std::isnan(volume))
        return;
    m_masterVolume = std::clamp(volume, 0.0, 1.0);
    if (m_backend->isInitialized())
        m_backend->setGlobalVolume(m_masterVolume);
}

std::int64_t MetronomeEngine::soundingElapsedUs() const
{
    if (!m_clock.isRunning())
        return 0;
    const std::int64_t stopwatchUs = m_clock.elapsedUs();
    if (!m_voice)
        return stopwatchUs;
    const auto position = m_backend->position(*m_voice);
    if (!position || !position->latencyKnown || !position->playing)
        return stopwatchUs;
    double heard = position->offsetSeconds - position->latencySeconds;
    if (m_voiceLooping && m_voiceSeconds > 0.0) {
        // The device reports the offset within the loop; the stopwatch tells which pass.
        const double passes =
            std::round((stopwatchUs / 1e6 - position->offsetSeconds) / m_voiceSeconds);
        heard += std::max(0.0, passes) * m_voiceSeconds;
    }
    return std::max<std::int64_t>(0, std::llround(heard * 1e6));
}

void MetronomeEngine::enqueue(Step step)
{
    m_chain.push_back(std::move(step));
    scheduleRun();
}

void MetronomeEngine::scheduleRun()
{
    if (m_runScheduled || m_running || m_chain.empty())
        return;
    m_runScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_runScheduled = false;
            runNext();
        },
        Qt::QueuedConnection);
}

// One step per turn of the event loop: requests made meanwhile can overtake the ones queued.
void MetronomeEngine::runNext()
{
    if (m_chain.empty())
        return;
    Step step = std::move(m_chain.front());
    m_chain.pop_front();
    m_running = true;
    step();
    m_running = false;
    scheduleRun();
}

QFuture<PlayOutcome> MetronomeEngine::playWav(WavImage wav, bool looping)
{
    const std::uint64_t generation = ++m_generation;
    auto promise = newPromise<PlayOutcome>();
    auto image = std::make_shared<WavImage>(std::move(wav));
    enqueue([this, promise, image, generation, looping] {
        stopCurrent();
        if (m_generation != generation) {
            settle(promise, PlayOutcome::overtaken);
            return;
        }
        const double seconds = imageSeconds(*image);
        if (!m_backend->isInitialized()) {
            // No device: keep the beat display going without sound.
            m_voiceSeconds = seconds;
            m_voiceLooping = looping;
            m_clock.restart();
            settle(promise, PlayOutcome::silent);
            emit voiceStarted();
            return;
        }
        const std::string name = "measure_" + std::to_string(++m_loadCounter) + ".wav";
        const auto source = m_backend->loadMem(name, *image);
        image->clear();
        image->shrink_to_fit();
        if (!source) {
            settle(promise, PlayOutcome::failed);
            return;
        }
        // The load has completed; a request made while it ran wins.
        m_chain.push_front([this, promise, source, generation, looping, seconds] {
            if (m_generation != generation) {
                m_backend->dispose(*source);
                settle(promise, PlayOutcome::overtaken);
                return;
            }
            const auto voice = m_backend->play(*source, looping);
            if (!voice) {
                m_backend->dispose(*source);
                settle(promise, PlayOutcome::failed);
                return;
            }
            m_source = source;
            m_voice = voice;
            m_voiceSeconds = seconds;
            m_voiceLooping = looping;
            m_clock.restart();
            settle(promise, PlayOutcome::played);
            emit voiceStarted();
        });
    });
    return promise->future();
}

void MetronomeEngine::stopCurrent()
{
    const auto voice = std::exchange(m_voice, std::nullopt);
    const auto source = std::exchange(m_source, std::nullopt);
    const bool wasRunning = m_clock.isRunning();
    m_clock.reset();
    // A voice that has already ended, or fails to stop, must not block the queue.
    if (voice)
        m_backend->stop(*voice);
    if (source)
        m_backend->dispose(*source);
    if (voice || wasRunning)
        emit voiceStopped();
}

} // namespace taktora
