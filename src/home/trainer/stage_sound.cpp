// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/trainer/stage_sound.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <algorithm>

namespace taktora {

WavImage renderStageSound(const StageSound &s)
{
    if (s.countIn)
        return ClickSynth::buildCountInWav(s.beats, s.bpm);
    return ClickSynth::buildTrackWav(stageMeasure(s, s.bpm), s.levels, s.measures, s.gaps,
                                     s.firstBar);
}

MeasureSound stageMeasure(const StageSound &s, int bpm)
{
    return {s.voices, s.beats, bpm, s.clicks, s.polyrhythm, s.swingPercent};
}

namespace {
// A stage image is up to about 10 MB; two prepared ones (next stage and its count-in) suffice.
constexpr std::size_t maxKeptJobs = 3;
} // namespace

// One render. Only the interface thread touches its fields; the worker hands its result over
// with a queued call that holds a weak reference, so a dropped job is simply skipped.
struct BackgroundStageRenderer::Job
{
    StageSound sound;
    bool ready = false;
    bool claimed = false; // render() asked for it: deliver once, then forget
    bool delivered = false;
    WavImage wav;
    Done done;
};

BackgroundStageRenderer::BackgroundStageRenderer() = default;
BackgroundStageRenderer::~BackgroundStageRenderer() = default;

std::shared_ptr<BackgroundStageRenderer::Job>
BackgroundStageRenderer::jobFor(const StageSound &sound)
{
    std::erase_if(m_jobs, [](const auto &job) { return job->delivered; });
    auto it = std::find_if(m_jobs.begin(), m_jobs.end(),
                           [&](const auto &job) { return !job->claimed && job->sound == sound; });
    if (it != m_jobs.end())
        return *it;

    auto job = std::make_shared<Job>();
    job->sound = sound;
    std::weak_ptr<Job> weak = job;
    QThreadPool::globalInstance()->start([sound, weak] {
        WavImage wav = renderStageSound(sound);
        // The application object outlives every screen.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak, wav = std::move(wav)]() mutable {
                const std::shared_ptr<Job> job = weak.lock();
                if (!job)
                    return;
                job->ready = true;
                if (!job->claimed) {
                    job->wav = std::move(wav);
                    return;
                }
                job->delivered = true;
                Done done = std::move(job->done);
                done(std::move(wav));
            },
            Qt::QueuedConnection);
    });
    m_jobs.push_back(job);
    const auto unclaimed =
        std::count_if(m_jobs.begin(), m_jobs.end(), [](const auto &job) { return !job->claimed; });
    if (static_cast<std::size_t>(unclaimed) > maxKeptJobs) {
        auto oldest = std::find_if(m_jobs.begin(), m_jobs.end(),
                                   [](const auto &job) { return !job->claimed; });
        m_jobs.erase(oldest);
    }
    return job;
}

void BackgroundStageRenderer::prepare(const StageSound &sound)
{
    jobFor(sound);
}

void BackgroundStageRenderer::render(const StageSound &sound, Done done)
{
    std::shared_ptr<Job> job = jobFor(sound);
    job->claimed = true;
    if (!job->ready) {
        job->done = std::move(done);
        return;
    }
    job->delivered = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [job, done = std::move(done)]() mutable { done(std::move(job->wav)); },
        Qt::QueuedConnection);
}

} // namespace taktora
