// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace taktora {

class PitchDetector;
class SoundCapture;

// Listens to the default input on a worker thread while started: opens the device there, runs
// the pitch detector and the smoother, and sends the steady pitch back to the owner's thread.
// Nothing runs and no device is open while stopped.
class PitchListener : public QObject
{
    Q_OBJECT

public:
    using CaptureFactory = std::function<std::unique_ptr<SoundCapture>()>;
    using DetectorSource = std::function<std::unique_ptr<PitchDetector>()>;

    // The worker waits this long for more audio when none has arrived.
    static constexpr int kPollMs = 8;

    explicit PitchListener(CaptureFactory factory, QObject *parent = nullptr);
    ~PitchListener() override;

    void start();
    // Returns when the worker has ended and the device is closed.
    void stop();
    bool isRunning() const { return m_worker.joinable(); }
    // Where the worker takes its pitch detector; by default the listening library, loaded on
    // first use. No detector counts as no input. Set while stopped.
    void setDetectorSource(DetectorSource source) { m_detectors = std::move(source); }

signals:
    // The steady pitch in Hz; 0 when nothing is heard.
    void heard(double frequency);
    // The device could not be opened (`lost` false) or went away while listening (`lost` true).
    // The worker has ended.
    void failed(bool lost);

private:
    void run(unsigned generation);
    void post(unsigned generation, std::function<void()> deliver);

    CaptureFactory m_factory;
    DetectorSource m_detectors;
    std::thread m_worker;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    // Results of an earlier run that arrive after a stop are dropped.
    std::atomic<unsigned> m_generation{0};
};

} // namespace taktora
