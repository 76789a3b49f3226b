// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared helpers of the engine tests: a hand-driven clock, a recording backend and a way to
// let the engine's queue run to a request's completion.

#include "audio/metronome_engine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace taktora::testing {

class FakeClock : public MonotonicClock
{
public:
    std::int64_t nowNs() const override { return now; }
    void advanceMs(std::int64_t ms) { now += ms * 1000000; }
    // Read by the engine's feeder thread as well.
    std::atomic<std::int64_t> now = 1'000'000'000;
};

// Records every call; loads, plays and positions can be made to fail or report by hand.
// Only prepare() runs on the engine's worker, and it touches none of the recorded state.
class FakeBackend : public SoundBackend
{
public:
    struct Prepared : PreparedSound
    {
        explicit Prepared(std::size_t size) : bytes(size) {}
        std::size_t bytes;
    };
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
        if (initialized) {
            lost = false;
            const std::lock_guard lock(streamLock);
            onChosen = chosen.empty() || outputs.count(chosen) > 0;
            opened.push_back(onChosen ? chosen : std::string());
        }
        return initialized;
    }
    void chooseOutput(const std::string &name) override { chosen = name; }
    bool onChosenOutput() const override { return onChosen; }
    // Asked on the engine's worker.
    bool outputListed(const std::string &name) const override
    {
        const std::lock_guard lock(streamLock);
        return outputs.count(name) > 0;
    }
    std::optional<double> outputLatencySeconds() const override { return latency; }
    // An output of that name comes or goes.
    void setListed(const std::string &name, bool listed)
    {
        const std::lock_guard lock(streamLock);
        if (listed)
            outputs.insert(name);
        else
            outputs.erase(name);
    }
    // The output each init() opened, the default as "".
    std::vector<std::string> openedOutputs() const
    {
        const std::lock_guard lock(streamLock);
        return opened;
    }
    bool isInitialized() const override { return initialized; }
    void setGlobalVolume(double v) override { volumes.push_back(v); }
    std::unique_ptr<PreparedSound> prepare(std::vector<std::uint8_t> wav) const override
    {
        return std::make_unique<Prepared>(wav.size());
    }
    std::optional<SourceId> loadPrepared(std::string_view name,
                                         std::unique_ptr<PreparedSound> sound) override
    {
        log.push_back("load " + std::string(name));
        if (onLoad)
            std::exchange(onLoad, nullptr)(); // runs once
        const auto *prepared = dynamic_cast<const Prepared *>(sound.get());
        if (failLoads || !prepared)
            return std::nullopt;
        sources.push_back({std::string(name), prepared->bytes, false});
        return SourceId(sources.size());
    }
    std::optional<VoiceId> play(SourceId source, bool looping) override
    {
        log.push_back("play " + sources[source - 1].name + (looping ? " looping" : " once"));
        if (!awake)
            log.push_back("played on a sleeping device");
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

    // Streams are fed from the engine's feeder thread as well: their records are locked.
    struct Stream
    {
        std::vector<std::int16_t> samples;
        bool closed = false;
    };
    std::optional<VoiceId> openStream() override
    {
        const std::lock_guard lock(streamLock);
        log.push_back("open stream");
        if (!awake)
            log.push_back("stream opened on a sleeping device");
        if (failPlays || failStreams)
            return std::nullopt;
        streams.push_back({});
        return VoiceId(streams.size());
    }
    bool queueSamples(VoiceId stream, std::span<const std::int16_t> samples) override
    {
        const std::lock_guard lock(streamLock);
        auto &s = streams[stream - 1];
        s.samples.insert(s.samples.end(), samples.begin(), samples.end());
        return true;
    }
    std::optional<StreamStatus> streamStatus(VoiceId stream) override
    {
        const std::lock_guard lock(streamLock);
        if (streams[stream - 1].closed)
            return std::nullopt;
        if (newStreamsFromZero && stream > reportedFor)
            return StreamStatus{0, streamLatency.value_or(latency.value_or(0.0)), true, true,
                                false};
        StreamStatus status = reportedStatus;
        status.playedSamples = std::min<std::int64_t>(
            status.playedSamples, std::int64_t(streams[stream - 1].samples.size()));
        return status;
    }
    bool closeStream(VoiceId stream) override
    {
        const std::lock_guard lock(streamLock);
        log.push_back("close stream");
        streams[stream - 1].closed = true;
        return true;
    }
    void shutdown() override { initialized = false; }
    void setDeviceAwake(bool on) override
    {
        const std::lock_guard lock(streamLock);
        awake = on;
    }
    bool deviceLost() const override { return lost; }

    // Samples queued on each stream still open.
    std::vector<std::vector<std::int16_t>> openStreams() const
    {
        const std::lock_guard lock(streamLock);
        std::vector<std::vector<std::int16_t>> open;
        for (const auto &s : streams) {
            if (!s.closed)
                open.push_back(s.samples);
        }
        return open;
    }
    void report(StreamStatus status)
    {
        const std::lock_guard lock(streamLock);
        reportedStatus = status;
        reportedFor = streams.size();
    }
    std::vector<std::string> logged() const
    {
        const std::lock_guard lock(streamLock);
        return log;
    }
    int loggedCount(const std::string &line) const
    {
        const auto lines = logged();
        return int(std::count(lines.begin(), lines.end(), line));
    }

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
    std::string chosen;
    bool onChosen = true;
    std::set<std::string> outputs; // named outputs that are there
    std::vector<std::string> opened;
    std::optional<double> latency;       // told by the device when it opens…
    std::optional<double> streamLatency; // …and by a fresh stream as it plays (else the same)
    // A stream opened after the last report() starts from nothing, at the device's latency.
    std::atomic<bool> newStreamsFromZero = false;
    std::size_t reportedFor = 0;
    bool awake = true;
    bool initialized = false;
    bool failLoads = false;
    bool failPlays = false;
    std::atomic<bool> failStreams = false; // streams cannot be opened, other voices can
    std::atomic<bool> lost = false;        // the device went away; init() brings it back
    std::function<void()> onLoad;          // called once, during the next load
    std::optional<VoicePosition> reportedPosition;
    mutable std::mutex streamLock;
    std::vector<Stream> streams;
    StreamStatus reportedStatus{0, 0.0, true, true, false};
    std::vector<double> volumes;
    std::vector<std::string> log;
    std::vector<Source> sources;
    std::vector<Voice> voices;
};

// Runs the event loop until the request has completed (loads finish on a worker thread).
template <typename T> T await(const QFuture<T> &future)
{
    const QDeadlineTimer deadline(60000);
    while (!future.isFinished() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::yieldCurrentThread();
    }
    if (!future.isFinished())
        qFatal("engine request never completed");
    return future.result();
}

} // namespace taktora::testing
