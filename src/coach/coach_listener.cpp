// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/coach_listener.h"

#include "audio/sound_capture.h"
#include "listen/listen_module.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

namespace taktora {

namespace {
std::int64_t steadyMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::unique_ptr<OnsetDetector> loadedOnsetDetector()
{
    const ListenModule *module = listenModule();
    return module ? module->makeOnsetDetector() : nullptr;
}
} // namespace

CoachListener::CoachListener(CaptureFactory factory, Clock monotonicMicros, QObject *parent)
    : QObject(parent), m_factory(std::move(factory)),
      m_clock(monotonicMicros ? std::move(monotonicMicros) : Clock(&steadyMicros)),
      m_detectors(&loadedOnsetDetector)
{
    qRegisterMetaType<CoachReading>();
}

CoachListener::~CoachListener()
{
    stop();
    // Each worker joins the one before it: this waits for all of them.
    if (m_ending.joinable())
        m_ending.join();
}

void CoachListener::start(double fallbackLatencyMs, std::optional<CalibrationWay> measuredBy)
{
    launch({fallbackLatencyMs, measuredBy, std::nullopt});
}

void CoachListener::startCalibration(CalibrationWay way)
{
    launch({0, std::nullopt, way});
}

void CoachListener::launch(const Job &job)
{
    if (isRunning())
        return;
    unsigned generation = 0;
    {
        std::lock_guard lock(m_mutex);
        generation = ++m_generation;
    }
    m_worker = std::thread([this, generation, job, previous = std::move(m_ending)]() mutable {
        if (previous.joinable())
            previous.join();
        run(generation, job);
    });
}

void CoachListener::stop()
{
    if (!isRunning())
        return;
    {
        std::lock_guard lock(m_mutex);
        ++m_generation;
    }
    m_wake.notify_all();
    // Joined by the next worker or the destructor. The one before it has been joined already.
    m_ending = std::move(m_worker);
}

void CoachListener::setClicks(std::int64_t anchorMicros, double microsPerClick)
{
    std::lock_guard lock(m_mutex);
    if (m_clicks.anchorMicros == anchorMicros && m_clicks.microsPerClick == microsPerClick)
        return;
    m_clicks.anchorMicros = anchorMicros;
    m_clicks.microsPerClick = microsPerClick;
    ++m_clicks.version;
}

void CoachListener::setClickTones(std::vector<double> tones)
{
    std::lock_guard lock(m_mutex);
    if (m_tones == tones)
        return;
    m_tones = std::move(tones);
    ++m_tonesVersion;
}

void CoachListener::post(unsigned generation, std::function<void()> deliver)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, deliver = std::move(deliver)] {
            if (generation == m_generation)
                deliver();
        },
        Qt::QueuedConnection);
}

void CoachListener::run(unsigned generation, const Job &job)
{
    if (stopped(generation))
        return;
    // Without the detector there is nothing to listen with: shown as no input.
    std::unique_ptr<OnsetDetector> detector = m_detectors ? m_detectors() : nullptr;
    std::unique_ptr<SoundCapture> capture = detector && m_factory ? m_factory() : nullptr;
    if (!capture || !capture->start(TimingCoach::kSampleRate)) {
        post(generation, [this] { emit failed(false); });
        return;
    }
    constexpr double kRate = TimingCoach::kSampleRate;
    // A second detector finds the notes in the input without the click tones.
    std::optional<TimingCoach> coach;
    std::optional<LatencyCalibration> calibration;
    if (job.calibrate) {
        calibration.emplace(std::move(detector), *job.calibrate);
    } else {
        coach.emplace(std::move(detector), ClickGrid{}, job.fallbackLatencyMs, m_detectors());
        coach->setCalibrated(job.measuredBy.has_value());
        if (job.measuredBy == CalibrationWay::headphones)
            coach->setClicksUnheard();
    }
    unsigned tonesVersion = 0;
    TimingStats stats;
    std::vector<float> audio;
    // Samples handed to the coach or waiting for it, the silence put in for dropped ones
    // included: the coach's positions stay on the clock.
    std::int64_t captured = 0;
    std::int64_t fed = 0;
    struct Held
    {
        std::vector<float> audio;
        double lagMicros = 0; // behind the earliest lag seen when it was read
    };
    std::deque<Held> held;
    // Where silence stands for dropped samples, with the margin after it: [from, to).
    struct Gap
    {
        std::int64_t from = 0;
        std::int64_t to = 0;
    };
    std::vector<Gap> gaps;
    constexpr std::size_t kKeptGaps = 64;
    // The monotonic time of the first captured sample: the earliest any read allows, as a read
    // comes some time after its last sample arrived.
    double originMicros = std::numeric_limits<double>::infinity();
    Clicks placed;
    double placedOrigin = 0;
    bool decided = false;
    bool lost = false;
    for (;;) {
        Clicks clicks;
        {
            std::unique_lock lock(m_mutex);
            if (stopped(generation))
                break;
            clicks = m_clicks;
            if (coach && m_tonesVersion != tonesVersion) {
                tonesVersion = m_tonesVersion;
                coach->setClickTones(m_tones);
            }
        }
        audio.clear();
        if (!capture->read(audio)) {
            lost = true;
            break;
        }
        if (audio.empty()) {
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, std::chrono::milliseconds(kPollMs),
                            [this, generation] { return stopped(generation); });
            continue;
        }
        captured += std::int64_t(audio.size());
        const double lag = double(m_clock()) - double(captured) * 1e6 / kRate;
        originMicros = std::min(originMicros, lag);
        held.push_back({audio, lag - originMicros});
        if (held.size() == kConfirmReads &&
            std::all_of(held.begin(), held.end(),
                        [](const Held &h) { return h.lagMicros > kDropMs * 1000; })) {
            // Dropped before the first of them: silence in their place.
            double missingMicros = held.front().lagMicros;
            for (const Held &h : held)
                missingMicros = std::min(missingMicros, h.lagMicros);
            const auto missing = std::int64_t(std::llround(missingMicros * kRate / 1e6));
            Held silence{std::vector<float>(std::size_t(missing), 0.0F), 0};
            held.push_front(std::move(silence));
            captured += missing;
            for (Held &h : held)
                h.lagMicros = std::max(0.0, h.lagMicros - missingMicros);
            const auto margin = std::int64_t(std::llround(kAfterGapMs * kRate / 1000));
            // The notes of the first bars come out only once the latency is decided: the
            // recent gaps are kept until then and beyond.
            if (gaps.size() == kKeptGaps)
                gaps.erase(gaps.begin());
            gaps.push_back({fed, fed + missing + margin});
        }
        // The grid in captured samples, counted from its first click after the capture began.
        // Where the clicks are heard is read with some jitter (the output's reported delay
        // wavers by ±10 ms through a sound server): a re-read that moves them by less than
        // kRephaseMs is that jitter and keeps the grid, or every note would move with it.
        if (clicks.microsPerClick > 0 && clicks.version != placed.version) {
            const bool newTempo = clicks.microsPerClick != placed.microsPerClick;
            const double jumpMicros = std::remainder(
                double(clicks.anchorMicros - placed.anchorMicros), clicks.microsPerClick);
            if (calibration || newTempo || std::abs(jumpMicros) > kRephaseMs * 1000) {
                // Moved for real (a restart): the clicks are listened for again.
                if (coach && !newTempo && coach->latencySource() != LatencySource::fallback) {
                    coach->remeasure();
                    decided = false;
                }
                placed = clicks;
                placedOrigin = std::numeric_limits<double>::infinity();
            } else if (coach && coach->latencySource() == LatencySource::measuring) {
                // Nothing is placed before the latency is decided: a finer reading is taken.
                placed = clicks;
                placedOrigin = std::numeric_limits<double>::infinity();
            } else {
                placed.version = clicks.version;
            }
        }
        if (placed.microsPerClick > 0 && std::abs(originMicros - placedOrigin) > 20) {
            const double interval = placed.microsPerClick * kRate / 1e6;
            const double anchor = (double(placed.anchorMicros) - originMicros) * kRate / 1e6;
            if (calibration)
                calibration->setClicks(anchor, interval);
            else
                coach->setGrid({anchor - std::floor(anchor / interval) * interval, interval});
            placedOrigin = originMicros;
        }
        std::vector<TimingHit> hits;
        while (held.size() > (held.front().lagMicros > kDropMs * 1000 ? kConfirmReads - 1 : 0)) {
            if (calibration) {
                calibration->feed(held.front().audio);
            } else {
                const std::vector<TimingHit> found = coach->feed(held.front().audio);
                hits.insert(hits.end(), found.begin(), found.end());
            }
            fed += std::int64_t(held.front().audio.size());
            held.pop_front();
        }
        if (calibration && calibration->decided()) {
            const std::optional<double> latency = calibration->latencyMs();
            post(generation, [this, latency] {
                emit this->calibrated(latency.value_or(0), latency.has_value());
            });
            break;
        }
        for (const TimingHit &hit : hits) {
            if (std::any_of(gaps.begin(), gaps.end(), [&hit](const Gap &gap) {
                    return hit.sample >= gap.from && hit.sample < gap.to;
                }))
                continue; // in the dark, or the capture coming back mid-note
            // Counted here too: the notes of the first bars arrive together.
            stats.add(hit.deviationMs);
            const CoachReading reading{hit.deviationMs, stats.hits(), stats.meanMs(),
                                       stats.spreadMs(), stats.tightness()};
            post(generation, [this, reading] { emit this->reading(reading); });
        }
        if (coach && !decided && coach->latencySource() != LatencySource::measuring) {
            decided = true;
            const double latency = coach->latencyMs();
            const bool heard = coach->latencySource() == LatencySource::heard;
            post(generation, [this, latency, heard] { emit latencyDecided(latency, heard); });
        }
    }
    capture->stop();
    if (lost)
        post(generation, [this] { emit failed(true); });
}

} // namespace taktora
