#pragma once

// Shared helpers of the engine tests: a hand-driven clock, a recording backend and a way to
// let the engine's queue run to a request's completion.

#include "metronome_engine.h"

#include <QCoreApplication>
#include <QFuture>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace taktora::testing {

class FakeClock : public MonotonicClock
{
public:
    std::int64_t nowNs() const override { return now; }
    void advanceMs(std::int64_t ms) { now += ms * 1000000; }
    std::int64_t now = 1'000'000'000;
};

// Records every call; loads, plays and positions can be made to fail or report by hand.
class FakeBackend : public SoundBackend
{
public:
    struct Source
    {
        std::string name;
        std::size_t bytes = 0;
        bool disposed = false;
    };
    struct Voice
    {
        SourceId source = 0;
        bool looping = false;
        bool stopped = false;
    };

    bool init() override
    {
        initialized = deviceAvailable;
        return initialized;
    }
    bool isInitialized() const override { return initialized; }
    void setGlobalVolume(double v) override { volumes.push_back(v); }
    std::optional<SourceId> loadMem(std::string_view name,
                                    std::span<const std::uint8_t> wav) override
    {
        log.push_back("load " + std::string(name));
        if (onLoad)
            std::exchange(onLoad, nullptr)(); // runs once
        if (failLoads)
            return std::nullopt;
        sources.push_back({std::string(name), wav.size(), false});
        return SourceId(sources.size());
    }
    std::optional<VoiceId> play(SourceId source, bool looping) override
    {
        log.push_back("play " + sources[source - 1].name + (looping ? " looping" : " once"));
        if (failPlays)
            return std::nullopt;
        voices.push_back({source, looping, false});
        return VoiceId(voices.size());
    }
    bool stop(VoiceId voice) override
    {
        log.push_back("stop " + sources[voices[voice - 1].source - 1].name);
        voices[voice - 1].stopped = true;
        return true;
    }
    bool dispose(SourceId source) override
    {
        log.push_back("dispose " + sources[source - 1].name);
        sources[source - 1].disposed = true;
        return true;
    }
    std::optional<VoicePosition> position(VoiceId) const override { return reportedPosition; }

    // Voices neither stopped nor disposed.
    std::vector<std::string> sounding() const
    {
        std::vector<std::string> names;
        for (const auto &v : voices) {
            if (!v.stopped && !sources[v.source - 1].disposed)
                names.push_back(sources[v.source - 1].name);
        }
        return names;
    }
    int liveSources() const
    {
        return int(std::count_if(sources.begin(), sources.end(),
                                 [](const Source &s) { return !s.disposed; }));
    }

    bool deviceAvailable = true;
    bool initialized = false;
    bool failLoads = false;
    bool failPlays = false;
    std::function<void()> onLoad; // called once, during the next load
    std::optional<VoicePosition> reportedPosition;
    std::vector<double> volumes;
    std::vector<std::string> log;
    std::vector<Source> sources;
    std::vector<Voice> voices;
};

// Runs the event loop until the request has completed.
template <typename T> T await(const QFuture<T> &future)
{
    for (int turn = 0; turn < 10000 && !future.isFinished(); ++turn)
        QCoreApplication::processEvents();
    if (!future.isFinished())
        qFatal("engine request never completed");
    return future.result();
}

} // namespace taktora::testing
