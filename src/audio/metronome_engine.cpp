#include "metronome_engine.h"

#include "openal_backend.h"

#include <QPromise>
#include <algorithm>
#include <cmath>
#include <mutex>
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

// A main-voice load: the image goes to the worker, the prepared sound comes back. The event
// queue already orders both hand-overs; the lock also states it to race checkers, which do not
// see Qt's own locks.
struct MetronomeEngine::LoadJob
{
    using Prepared = std::unique_ptr<SoundBackend::PreparedSound>;

    explicit LoadJob(WavImage wav)
    {
        const std::lock_guard lock(handOver);
        image = std::move(wav);
    }
    WavImage takeImage()
    {
        const std::lock_guard lock(handOver);
        return std::move(image);
    }
    void putPrepared(Prepared sound)
    {
        const std::lock_guard lock(handOver);
        prepared = std::move(sound);
    }
    Prepared takePrepared()
    {
        const std::lock_guard lock(handOver);
        return std::move(prepared);
    }

    std::function<void(Prepared)> finish; // interface thread only

private:
    std::mutex handOver;
    WavImage image;
    Prepared prepared;
};

MetronomeEngine::MetronomeEngine(QObject *parent)
    : MetronomeEngine(std::make_unique<OpenAlBackend>(), MonotonicClock::system(), parent)
{
}

MetronomeEngine::MetronomeEngine(std::unique_ptr<SoundBackend> backend,
                                 std::shared_ptr<const MonotonicClock> clock, QObject *parent)
    : QObject(parent), _backend(std::move(backend)), _clock(std::move(clock))
{
    _loader.setMaxThreadCount(1);
}

MetronomeEngine::~MetronomeEngine()
{
    // A load in flight finishes first; what it prepared is freed while the backend exists.
    _loader.waitForDone();
    if (_loading)
        _loading->takePrepared();
    _loading.reset();
    // Pending requests never run; their futures end cancelled.
    _chain.clear();
    if (_handle)
        _backend->stop(*_handle);
    if (_source)
        _backend->dispose(*_source);
    stopEffect();
}

QFuture<bool> MetronomeEngine::init()
{
    auto promise = newPromise<bool>();
    // Queued ahead of every later request, so the first one already finds the device open.
    _enqueue([this, promise] {
        const bool ok = _backend->isInitialized() || _backend->init();
        if (ok)
            _backend->setGlobalVolume(_masterVolume);
        settle(promise, ok);
    });
    return promise->future();
}

bool MetronomeEngine::isInitialized() const
{
    return _backend->isInitialized();
}

QFuture<PlayOutcome> MetronomeEngine::start(ClickTimbre accentTimbre, int beats, int bpm,
                                            int clicks, ClickTimbre normalTimbre,
                                            double accentVolume, double normalVolume,
                                            double subVolume, ClickTimbre subTimbre)
{
    return _playWav(ClickSynth::buildMeasureWav(accentTimbre, beats, bpm, clicks, normalTimbre,
                                                subTimbre, accentVolume, normalVolume, subVolume),
                    true);
}

QFuture<PlayOutcome> MetronomeEngine::playOnce(WavImage wav)
{
    return _playWav(std::move(wav), false);
}

QFuture<PlayOutcome> MetronomeEngine::stop()
{
    ++_generation;
    auto promise = newPromise<PlayOutcome>();
    _enqueue([this, promise] {
        _stopCurrent();
        settle(promise, PlayOutcome::stopped);
    });
    return promise->future();
}

QFuture<PlayOutcome> MetronomeEngine::playEffect(WavImage wav)
{
    auto promise = newPromise<PlayOutcome>();
    auto image = std::make_shared<WavImage>(std::move(wav));
    // In the queue only to run after init; requests of the main voice never drop it.
    _enqueue([this, promise, image] {
        stopEffect();
        if (!_backend->isInitialized()) {
            settle(promise, PlayOutcome::silent);
            return;
        }
        const std::string name = "effect_" + std::to_string(++_effectCounter) + ".wav";
        // Effects are short: loaded in place, the image moved in rather than copied.
        const auto source = _backend->loadPrepared(name, _backend->prepare(std::move(*image)));
        if (!source) {
            settle(promise, PlayOutcome::failed);
            return;
        }
        const auto voice = _backend->play(*source, false);
        if (!voice) {
            _backend->dispose(*source);
            settle(promise, PlayOutcome::failed);
            return;
        }
        _effectSource = source;
        _effectHandle = voice;
        settle(promise, PlayOutcome::played);
    });
    return promise->future();
}

void MetronomeEngine::stopEffect()
{
    if (const auto voice = std::exchange(_effectHandle, std::nullopt))
        _backend->stop(*voice);
    if (const auto source = std::exchange(_effectSource, std::nullopt))
        _backend->dispose(*source);
}

void MetronomeEngine::setMasterVolume(double volume)
{
    if (std::isnan(volume))
        return;
    _masterVolume = std::clamp(volume, 0.0, 1.0);
    if (_backend->isInitialized())
        _backend->setGlobalVolume(_masterVolume);
}

std::int64_t MetronomeEngine::soundingElapsedUs() const
{
    if (!_clock.isRunning())
        return 0;
    const std::int64_t stopwatchUs = _clock.elapsedUs();
    if (!_handle)
        return stopwatchUs;
    const auto position = _backend->position(*_handle);
    if (!position || !position->latencyKnown || !position->playing)
        return stopwatchUs;
    double heard = position->offsetSeconds - position->latencySeconds;
    if (_voiceLooping && _voiceSeconds > 0.0) {
        // The device reports the offset within the loop; the stopwatch tells which pass.
        const double passes =
            std::round((stopwatchUs / 1e6 - position->offsetSeconds) / _voiceSeconds);
        heard += std::max(0.0, passes) * _voiceSeconds;
    }
    return std::max<std::int64_t>(0, std::llround(heard * 1e6));
}

void MetronomeEngine::_enqueue(Step step)
{
    _chain.push_back(std::move(step));
    _scheduleRun();
}

void MetronomeEngine::_scheduleRun()
{
    if (_runScheduled || _running || _loading || _chain.empty())
        return;
    _runScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            _runScheduled = false;
            _runNext();
        },
        Qt::QueuedConnection);
}

// One step per turn of the event loop: requests made meanwhile can overtake the ones queued.
void MetronomeEngine::_runNext()
{
    if (_chain.empty() || _loading)
        return;
    Step step = std::move(_chain.front());
    _chain.pop_front();
    _running = true;
    step();
    _running = false;
    _scheduleRun();
}

QFuture<PlayOutcome> MetronomeEngine::_playWav(WavImage wav, bool looping)
{
    const std::uint64_t generation = ++_generation;
    auto promise = newPromise<PlayOutcome>();
    auto image = std::make_shared<WavImage>(std::move(wav));
    _enqueue([this, promise, image, generation, looping] {
        _stopCurrent();
        if (_generation != generation) {
            settle(promise, PlayOutcome::overtaken);
            return;
        }
        const double seconds = imageSeconds(*image);
        if (!_backend->isInitialized()) {
            // No device: keep the beat display going without sound.
            _voiceSeconds = seconds;
            _voiceLooping = looping;
            _clock.restart();
            settle(promise, PlayOutcome::silent);
            emit voiceStarted();
            return;
        }
        std::string name = "measure_" + std::to_string(++_loadCounter) + ".wav";
        auto job = std::make_unique<LoadJob>(std::move(*image));
        job->finish = [this, promise, generation, looping, seconds, name = std::move(name)](
                          std::unique_ptr<SoundBackend::PreparedSound> prepared) {
            const auto source = _backend->loadPrepared(name, std::move(prepared));
            if (!source) {
                settle(promise, PlayOutcome::failed);
                return;
            }
            // A request made while the load ran wins.
            if (_generation != generation) {
                _backend->dispose(*source);
                settle(promise, PlayOutcome::overtaken);
                return;
            }
            const auto voice = _backend->play(*source, looping);
            if (!voice) {
                _backend->dispose(*source);
                settle(promise, PlayOutcome::failed);
                return;
            }
            _source = source;
            _handle = voice;
            _voiceSeconds = seconds;
            _voiceLooping = looping;
            _clock.restart();
            settle(promise, PlayOutcome::played);
            emit voiceStarted();
        };
        // Decoding a long stage and copying it to the device takes tens of milliseconds: done
        // on the worker while the queue waits and the interface keeps running.
        _loading = std::move(job);
        LoadJob *const loading = _loading.get();
        const SoundBackend *const backend = _backend.get();
        _loader.start([this, backend, loading] {
            loading->putPrepared(backend->prepare(loading->takeImage()));
            QMetaObject::invokeMethod(this, &MetronomeEngine::_finishLoad, Qt::QueuedConnection);
        });
    });
    return promise->future();
}

void MetronomeEngine::_finishLoad()
{
    if (!_loading)
        return;
    const std::unique_ptr<LoadJob> job = std::move(_loading);
    _running = true;
    job->finish(job->takePrepared());
    _running = false;
    _scheduleRun();
}

void MetronomeEngine::_stopCurrent()
{
    const auto voice = std::exchange(_handle, std::nullopt);
    const auto source = std::exchange(_source, std::nullopt);
    const bool wasRunning = _clock.isRunning();
    _clock.reset();
    // A voice that has already ended, or fails to stop, must not block the queue.
    if (voice)
        _backend->stop(*voice);
    if (source)
        _backend->dispose(*source);
    if (voice || wasRunning)
        emit voiceStopped();
}

} // namespace taktora
