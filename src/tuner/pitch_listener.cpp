// SPDX-License-Identifier: GPL-3.0-or-later
#include "tuner/pitch_listener.h"

#include "audio/sound_capture.h"
#include "listen/listen_module.h"
#include "listen/pitch_detector.h"
#include "tuner/heard_pitch.h"

#include <QMetaObject>
#include <chrono>
#include <vector>

namespace taktora {

namespace {
// Runs capture, detection and smoothing on a worker thread and hands the results to the owner's
// thread. start() launches run(), which loops until stop() sets m_stopping or the device fails,
// and post() queues the signals with the number of their run. m_mutex guards m_stopping, while
// m_generation decides whether a queued result still counts.
std::unique_ptr<PitchDetector> loadedPitchDetector()
{
    const ListenModule *module = listenModule();
    return module ? module->makePitchDetector() : nullptr;
}
} // namespace

PitchListener::PitchListener(CaptureFactory factory, QObject *parent)
    : QObject(parent), m_factory(std::move(factory)), m_detectors(&loadedPitchDetector)
{
}

PitchListener::~PitchListener()
{
    stop();
}

void PitchListener::start()
{
    if (isRunning())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = false;
    }
    // Starting and stopping both raise the number: results of run 1 are dropped once stop() has
    // made it 2.
    const unsigned generation = ++m_generation;
    m_worker = std::thread([this, generation] { run(generation); });
}

void PitchListener::stop()
{
    // A worker that ended by itself is still joinable, so stop() must be called before start() can
    // launch another.
    if (!isRunning())
        return;
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, so the worker cannot miss it between testing the flag and going to
        // sleep.
        m_stopping = true;
    }
    m_wake.notify_all();
    m_worker.join();
    ++m_generation;
}

void PitchListener::post(unsigned generation, std::function<void()> deliver)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, deliver = std::move(deliver)] {
            // Compared on delivery, not on posting, because a stop may come while the call waits
            // in the queue.
            if (generation == m_generation)
                deliver();
        },
        Qt::QueuedConnection);
}

void PitchListener::run(unsigned generation)
{
    // Without the detector there is nothing to listen with: shown as no input.
    std::unique_ptr<PitchDetector> detector = m_detectors ? m_detectors() : nullptr;
    // The factory is called only when there is a detector, so no device is opened in vain.
    std::unique_ptr<SoundCapture> capture = detector && m_factory ? m_factory() : nullptr;
    if (!capture || !capture->start(PitchDetector::kSampleRate)) {
        post(generation, [this] { emit failed(false); });
        return;
    }
    PitchSmoother smoother;
    std::vector<float> audio;
    double shown = 0;
    bool lost = false;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            if (m_stopping)
                break;
        }
        audio.clear();
        if (!capture->read(audio)) {
            lost = true;
            break;
        }
        if (audio.empty()) {
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, std::chrono::milliseconds(kPollMs),
                            [this] { return m_stopping; });
            continue;
        }
        bool changed = false;
        detector->feed(audio, [&](const PitchFrame &frame) { changed |= smoother.add(frame); });
        // One read may complete several frames; they lead to a single signal with the latest
        // reading.
        if (changed) {
            shown = smoother.frequency().value_or(0.0);
            post(generation, [this, shown] { emit heard(shown); });
        }
    }
    capture->stop();
    if (lost)
        post(generation, [this] { emit failed(true); });
}

} // namespace taktora
