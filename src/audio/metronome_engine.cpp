#include "metronome_engine.h"

#include "openal_backend.h"

#include <QPromise>

namespace taktora {

namespace {
template <typename T> QFuture<T> ready(T value)
{
    QPromise<T> p;
    p.start();
    p.addResult(value);
    p.finish();
    return p.future();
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

MetronomeEngine::~MetronomeEngine() = default;

QFuture<bool> MetronomeEngine::init()
{
    return ready(false);
}
bool MetronomeEngine::isInitialized() const
{
    return false;
}
QFuture<PlayOutcome> MetronomeEngine::start(ClickTimbre, int, int, int, ClickTimbre, double, double,
                                            double, ClickTimbre)
{
    return ready(PlayOutcome::silent);
}
QFuture<PlayOutcome> MetronomeEngine::playOnce(WavImage)
{
    return ready(PlayOutcome::silent);
}
QFuture<PlayOutcome> MetronomeEngine::stop()
{
    return ready(PlayOutcome::stopped);
}
QFuture<PlayOutcome> MetronomeEngine::playEffect(WavImage)
{
    return ready(PlayOutcome::silent);
}
void MetronomeEngine::stopEffect() {}
void MetronomeEngine::setMasterVolume(double) {}
std::int64_t MetronomeEngine::soundingElapsedUs() const
{
    return 0;
}
void MetronomeEngine::enqueue(Step) {}
void MetronomeEngine::runNext() {}
void MetronomeEngine::scheduleRun() {}
QFuture<PlayOutcome> MetronomeEngine::playWav(WavImage, bool)
{
    return ready(PlayOutcome::silent);
}
void MetronomeEngine::stopCurrent() {}

} // namespace taktora
