// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "coach/latency_calibration.h"
#include "coach/timing_coach.h"

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace taktora {

class SoundCapture;

// What the coach shows after each note: the note and the running figures.
struct CoachReading
{
    double deviationMs = 0;
    std::size_t hits = 0;
    double meanMs = 0;
    double spreadMs = 0;
    int tightness = 0;
};

// Coaches on a worker thread while started: opens the default input there, follows the click
// grid it is given and sends each note's reading back to the owner's thread. Nothing runs and
// no device is open while stopped.
class CoachListener : public QObject
{
    Q_OBJECT

public:
    using CaptureFactory = std::function<std::unique_ptr<SoundCapture>()>;
    using Clock = std::function<std::int64_t()>;
    using DetectorSource = std::function<std::unique_ptr<OnsetDetector>()>;

    static constexpr int kPollMs = 8;
    // A grid re-read that moves the clicks by less than this is taken for the jitter of
    // reading it (and taken up only while the latency is not decided yet); more is a restart.
    static constexpr double kRephaseMs = 30;
    // Samples the device dropped (its ring ran over while this worker stalled) show as reads
    // lagging the clock by more than kDropMs, read after read; a read that merely came late is
    // followed by one that catches up. The last kConfirmReads reads wait until that is known.
    // The gap is filled with silence, so later notes stay on the grid, and a start within
    // kAfterGapMs of where the capture came back is no note.
    static constexpr double kDropMs = 40;
    static constexpr std::size_t kConfirmReads = 3;
    static constexpr double kAfterGapMs = 30;

    // `monotonicMicros`: the clock setClicks' times are on (steady_clock when empty).
    CoachListener(CaptureFactory factory, Clock monotonicMicros = {}, QObject *parent = nullptr);
    ~CoachListener() override;

    // `fallbackLatencyMs`: used when the input does not hear the clicks; `measuredBy` when it
    // is the calibration's figure: through the speakers the clicks are then looked for near it
    // (see TimingCoach::setCalibrated), with headphones not at all. The new worker opens the
    // device only after the one stopped before it has closed it.
    void start(double fallbackLatencyMs, std::optional<CalibrationWay> measuredBy = std::nullopt);
    // Listens for the calibration instead: setClicks gives the first of its clicks (not any
    // one of an endless grid). Ends with `calibrated`, or `failed` without an input.
    void startCalibration(CalibrationWay way);
    // Tells the worker to end and returns at once: it closes the device on its own thread, so
    // a frame never waits for the sound server. Nothing more is delivered after this.
    void stop();
    bool isRunning() const { return m_worker.joinable(); }
    // Where the clicks are heard: one at `anchorMicros` (on the monotonic clock) and every
    // `microsPerClick` before and after it. Any thread.
    void setClicks(std::int64_t anchorMicros, double microsPerClick);
    // The frequencies of the clicks' tones (toneFrequencies of the sounds chosen), taken out
    // of the input to find notes played right on a click it hears. Any thread.
    void setClickTones(std::vector<double> tones);
    // Where the worker takes its onset detector; by default the listening library, loaded on
    // first use. No detector counts as no input. Set while stopped.
    void setDetectorSource(DetectorSource source) { m_detectors = std::move(source); }

signals:
    void reading(const taktora::CoachReading &reading);
    // The round trip decided after the first bars; `heard` when the input heard the clicks.
    void latencyDecided(double latencyMs, bool heard);
    // The calibration's figure; `found` false when the clicks (or the notes played along) were
    // not heard well enough. The worker has ended.
    void calibrated(double latencyMs, bool found);
    // The device could not be opened (`lost` false) or went away (`lost` true). The worker has
    // ended.
    void failed(bool lost);

private:
    struct Clicks
    {
        std::int64_t anchorMicros = 0;
        double microsPerClick = 0;
        unsigned version = 0;
    };
    // What a worker does: a session, or the calibration when `calibrate` is set.
    struct Job
    {
        double fallbackLatencyMs = 0;
        std::optional<CalibrationWay> measuredBy;
        std::optional<CalibrationWay> calibrate;
    };
    void run(unsigned generation, const Job &job);
    void launch(const Job &job);
    bool stopped(unsigned generation) const { return m_generation.load() != generation; }
    void post(unsigned generation, std::function<void()> deliver);

    CaptureFactory m_factory;
    Clock m_clock;
    DetectorSource m_detectors;
    std::thread m_worker;
    // The stopped worker, still closing its device: the next worker joins it before opening one.
    std::thread m_ending;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Clicks m_clicks;             // guarded by m_mutex
    std::vector<double> m_tones; // guarded by m_mutex
    unsigned m_tonesVersion = 0; // guarded by m_mutex
    // Which worker may run and deliver; changed under m_mutex, read anywhere.
    std::atomic<unsigned> m_generation{0};
};

} // namespace taktora

Q_DECLARE_METATYPE(taktora::CoachReading)
