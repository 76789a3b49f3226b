// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fake_timers.h"
#include "home/trainer/stage_sound.h"
#include "home/trainer/trainer_run.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace taktora::test {

// Hand-driven time: timers fire only when the test advances the clock.
using Timeline = FakeClock;

// Records what the run asks to play; a sound "starts" when the test delivers it.
class FakeAudio : public TrainerAudio
{
public:
    explicit FakeAudio(Timeline &timeline) : m_timeline(timeline) {}

    struct Request
    {
        bool loop = false;
        StageSound loopMeasure;
        WavImage wav;
        bool queued = false;
    };

    void startLoop(const StageSound &measure, Started started) override
    {
        requests.push_back({true, measure, {}});
        m_pending.push_back(std::move(started));
    }
    void playOnce(WavImage wav, Started started) override
    {
        requests.push_back({false, {}, std::move(wav)});
        m_pending.push_back(std::move(started));
    }
    // Queued sounds go on the stream at once and do not restart the clock.
    void queueLoop(const StageSound &measure, Started queued) override
    {
        requests.push_back({true, measure, {}, true});
        queued();
    }
    void queueOnce(WavImage wav, Started queued) override
    {
        requests.push_back({false, {}, std::move(wav), true});
        queued();
    }
    void handedOver(const StageSound &sound) override { handOvers.push_back(sound); }
    void stop() override
    {
        ++stops;
        m_pending.clear();
        m_startedAtMs.reset();
    }
    std::int64_t elapsedMicros() const override
    {
        return m_startedAtMs ? (m_timeline.nowMs - *m_startedAtMs) * 1000 : 0;
    }
    // A device that lags behind the clock: its last sample is heard at `lastHeardAtMs`.
    std::int64_t microsUntilAllHeard() const override
    {
        return lastHeardAtMs ? std::max<long long>(0, *lastHeardAtMs - m_timeline.nowMs) * 1000 : 0;
    }
    bool deliver()
    {
        if (m_pending.empty())
            return false;
        auto started = std::move(m_pending.front());
        m_pending.pop_front();
        m_startedAtMs = m_timeline.nowMs;
        started();
        return true;
    }

    std::vector<Request> requests;
    std::vector<StageSound> handOvers;
    int stops = 0;
    std::optional<long long> lastHeardAtMs;

private:
    Timeline &m_timeline;
    std::deque<Started> m_pending;
    std::optional<long long> m_startedAtMs;
};

// Renders nothing: the "image" is the index of the request, so the test can tell which
// rendered sound reached the engine.
class FakeRenderer : public StageRenderer
{
public:
    void prepare(const StageSound &sound) override { prepared.push_back(sound); }
    void render(const StageSound &sound, Done done) override
    {
        rendered.push_back(sound);
        m_pending.emplace_back(static_cast<std::uint8_t>(rendered.size() - 1), std::move(done));
    }
    bool deliver()
    {
        if (m_pending.empty())
            return false;
        auto [tag, done] = std::move(m_pending.front());
        m_pending.pop_front();
        done(WavImage{tag});
        return true;
    }

    std::vector<StageSound> rendered;
    std::vector<StageSound> prepared;

private:
    std::deque<std::pair<std::uint8_t, Done>> m_pending;
};

// A run wired to the fakes; settle() completes every render and sound start.
struct RunFixture
{
    Timeline timeline;
    std::shared_ptr<FakeAudio> audio = std::make_shared<FakeAudio>(timeline);
    std::shared_ptr<FakeRenderer> renderer = std::make_shared<FakeRenderer>();
    TrainerSettings settings;
    // What the coach has heard so far; nothing: it is off or has no input.
    std::optional<CoachFigures> coach;
    std::unique_ptr<TrainerRun> run;

    RunFixture()
    {
        TrainerServices services;
        services.createTimer = [this](std::function<void()> onTimeout) {
            return timeline.createTimer(std::move(onTimeout));
        };
        services.audio = audio;
        services.renderer = renderer;
        services.settings = [this] {
            return settings;
        };
        services.coach = [this] {
            return coach;
        };
        run = std::make_unique<TrainerRun>(std::move(services));
        timeline.settle = [this] {
            settle();
        };
    }

    void settle()
    {
        while (renderer->deliver() || audio->deliver()) {
        }
    }
    void advance(long long ms)
    {
        timeline.advance(ms);
        run->tick();
    }
    const StageSound &lastRendered() const { return renderer->rendered.back(); }
};

} // namespace taktora::test
