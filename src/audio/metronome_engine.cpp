// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/metronome_engine.h"

#include "audio/bar_feed.h"
#include "audio/openal_backend.h"

#include <QPromise>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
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

constexpr std::int64_t endless = std::numeric_limits<std::int64_t>::max();
// How often the feeder tops the stream up and reads the device's position. The position is
// followed by the reading seen soonest after one of the device's mixing steps; with a period
// unrelated to the device's (23 ms), some reading each second falls well within 1 ms of a step,
// so a shorter period would only wake the processor more often.
constexpr auto feederPeriod = std::chrono::milliseconds(5);
// Readings older than this no longer steer the position.
constexpr std::int64_t readingWindowNs = 1'000'000'000;
// How far the position runs on by the clock past the device's last step (a stalled device
// stops the lights soon).
constexpr std::int64_t maxRunOnSamples = 4096;

// The silenced beats of a loop's run bars `bar` − 1 and `bar` (none without gaps; all before
// the run's first bar).
std::pair<BarMutes, BarMutes> mutesAround(const GapTraining &gaps, int beats, std::int64_t bar)
{
    if (!gaps.active())
        return {};
    if (bar <= 0)
        return {BarMutes(static_cast<std::size_t>(beats), true),
                barMuteSequence(gaps, beats, 0, 1).front()};
    auto two = barMuteSequence(gaps, beats, bar - 1, 2);
    return {std::move(two[0]), std::move(two[1])};
}

// Samples in `ns` nanoseconds, without overflow however long the time.
std::int64_t samplesIn(std::int64_t ns)
{
    constexpr std::int64_t second = 1'000'000'000;
    return ns / second * ClickSynth::sampleRate + ns % second * ClickSynth::sampleRate / second;
}

} // namespace

// What a request asks for, turned into samples on the worker.
struct MetronomeEngine::Content
{
    std::optional<WavImage> image;
    MeasureSound measure;
    int measures = 0; // passes of the loop; 0: endless
    BeatPattern levels;
    GapTraining gaps;
    std::int64_t firstBar = 0;
};

// Bars rendered one at a time as the feeder reaches them, for loops whose bars differ (gaps).
// Only the feeder touches it, under the feed lock; it only moves forward.
struct MetronomeEngine::BarFeed
{
    MeasureSound sound;
    BeatPattern levels;
    GapTraining gaps;
    std::int64_t barLength = 0;
    std::int64_t firstBar = 0; // the run's bar number of the loop's first bar
    std::int64_t bar = -1;     // the loop's bar in `samples`
    std::int64_t decided = -1; // the run's bar that `current` holds
    BarMutes previous;
    BarMutes current;
    std::vector<std::int16_t> samples;

    const std::vector<std::int16_t> &barAt(std::int64_t n)
    {
        if (n == bar)
            return samples;
        if (n < bar || bar < 0)
            decided = -1;
        // Decided exactly as barMuteSequence does, from the run's first bar on, so the feed
        // equals the rendered track; the bar before the loop's first is all silence.
        while (decided < firstBar + n) {
            const bool previousSilent = decided >= 0 && !current.empty() && current.front();
            previous = std::move(current);
            ++decided;
            current = barMutes(gaps, sound.beats, decided, previousSilent);
        }
        if (n == 0)
            previous.assign(static_cast<std::size_t>(sound.beats), true);
        bar = n;
        samples = renderBar(sound, levels, previous, current);
        return samples;
    }
};

// One sound on the stream: `head`, then `body` `repeats` times (endless when negative).
struct MetronomeEngine::Segment
{
    std::uint64_t serial = 0;
    std::string name;
    std::vector<std::int16_t> head;
    std::vector<std::int16_t> body;
    std::int64_t repeats = 0;
    std::int64_t start = 0;       // stream sample of its first sample
    std::int64_t lead = 0;        // samples of its measure before its first one (joined mid-bar)
    std::int64_t limit = endless; // cut short here by a change
    std::optional<MeasureSound> measure; // what a loop plays…
    BeatPattern levels;                  // …at these levels…
    GapTraining gaps;                    // …with these silences
    std::int64_t runBar = 0;             // the run's bar number of its bar line at start − lead
    // Bars made as they are fed, in place of body (a change puts its seam in head first).
    std::shared_ptr<BarFeed> feed;

    // Samples from one bar line to the next; 0 for a one-shot.
    std::int64_t barLength() const
    {
        return feed ? feed->barLength : static_cast<std::int64_t>(body.size());
    }
    std::int64_t length() const
    {
        std::int64_t n = endless;
        if (feed)
            n = repeats >= 0 ? (repeats + 1) * feed->barLength - lead : endless;
        else if (repeats >= 0 || body.empty())
            n = static_cast<std::int64_t>(head.size()) +
                static_cast<std::int64_t>(body.size()) * std::max<std::int64_t>(repeats, 0);
        return std::min(n, limit);
    }
    std::int64_t end() const
    {
        const std::int64_t n = length();
        return n == endless ? endless : start + n;
    }
    // Copies from stream sample `at` on; returns how many were copied.
    std::size_t copy(std::int64_t at, std::span<std::int16_t> out) const
    {
        std::size_t done = 0;
        std::int64_t k = at - start;
        const std::int64_t stop = length();
        const auto headSize = static_cast<std::int64_t>(head.size());
        const auto bodySize = static_cast<std::int64_t>(body.size());
        while (done < out.size() && k < stop) {
            std::int64_t n = 0;
            if (feed && k >= headSize) {
                const std::int64_t inBar = (k + lead) % feed->barLength;
                const auto &bar = feed->barAt((k + lead) / feed->barLength);
                n = std::min<std::int64_t>(feed->barLength - inBar,
                                           std::int64_t(out.size() - done));
                n = std::min(n, stop - k);
                std::copy_n(bar.begin() + inBar, n, out.begin() + std::ptrdiff_t(done));
            } else if (k < headSize) {
                n = std::min<std::int64_t>(headSize - k, std::int64_t(out.size() - done));
                n = std::min(n, stop - k);
                std::copy_n(head.begin() + k, n, out.begin() + std::ptrdiff_t(done));
            } else {
                const std::int64_t inBody = (k - headSize) % bodySize;
                n = std::min<std::int64_t>(bodySize - inBody, std::int64_t(out.size() - done));
                n = std::min(n, stop - k);
                std::copy_n(body.begin() + inBody, n, out.begin() + std::ptrdiff_t(done));
            }
            done += static_cast<std::size_t>(n);
            k += n;
        }
        return done;
    }
};

// A main-voice preparation: the content goes to the worker, the samples come back. The event
// queue already orders both hand-overs; the lock also states it to race checkers, which do not
// see Qt's own locks.
struct MetronomeEngine::LoadJob
{
    using Prepared = std::shared_ptr<Segment>;

    explicit LoadJob(std::shared_ptr<Content> c)
    {
        const std::lock_guard lock(handOver);
        content = std::move(c);
    }
    std::shared_ptr<Content> takeContent()
    {
        const std::lock_guard lock(handOver);
        return std::move(content);
    }
    void putPrepared(Prepared segment)
    {
        const std::lock_guard lock(handOver);
        prepared = std::move(segment);
    }
    Prepared takePrepared()
    {
        const std::lock_guard lock(handOver);
        return std::move(prepared);
    }

    std::function<void(Prepared)> finish; // interface thread only

private:
    std::mutex handOver;
    std::shared_ptr<Content> content;
    Prepared prepared;
};

MetronomeEngine::MetronomeEngine(QObject *parent)
    : MetronomeEngine(std::make_unique<OpenAlBackend>(), MonotonicClock::system(), parent)
{
}

MetronomeEngine::MetronomeEngine(std::unique_ptr<SoundBackend> backend,
                                 std::shared_ptr<const MonotonicClock> clock, QObject *parent)
    : QObject(parent), _backend(std::move(backend)), _time(clock), _clock(clock),
      _silentClock(std::move(clock))
{
    _loader.setMaxThreadCount(1);
    _piece.resize(static_cast<std::size_t>(pieceSamples));
    _reopenTimer.setInterval(reopenIntervalMs);
    _sleepTimer.setSingleShot(true);
    _sleepTimer.setInterval(deviceSleepDelayMs);
    connect(&_sleepTimer, &QTimer::timeout, this,
            [this] { _enqueue([this] { _sleepIfSilent(); }); });
    connect(&_reopenTimer, &QTimer::timeout, this, [this] {
        _enqueue([this] {
            if (!_backend->isInitialized())
                _openOutput();
        });
    });
    // A stream notices the device going on its own; with none open it is asked now and then.
    _deviceCheckTimer.setInterval(deviceCheckIntervalMs);
    connect(&_deviceCheckTimer, &QTimer::timeout, this, [this] {
        _lookForChosenOutput();
        {
            const std::lock_guard lock(_feedLock);
            if (_stream || _lossSeen || !_backend->isInitialized() || !_backend->deviceLost())
                return;
            _lossSeen = true;
        }
        _onDeviceLost();
    });
    _deviceCheckTimer.start();
    _feeder = std::thread([this] { _feederLoop(); });
}

MetronomeEngine::~MetronomeEngine()
{
    {
        const std::lock_guard lock(_feedLock);
        _feederQuit = true;
    }
    _feedWake.notify_all();
    _feeder.join();
    // A load in flight finishes first; what it prepared is dropped.
    _loader.waitForDone();
    if (_loading)
        _loading->takePrepared();
    _loading.reset();
    // Pending requests never run; their futures end cancelled.
    _chain.clear();
    if (_stream)
        _backend->closeStream(*_stream);
    stopEffect();
}

void MetronomeEngine::_feederLoop()
{
    std::unique_lock lock(_feedLock);
    while (!_feederQuit) {
        _feedLocked();
        // With no stream open there is nothing to feed nor any position to follow: sleep until
        // one opens rather than wake hundreds of times a second in a stopped program.
        if (_stream)
            _feedWake.wait_for(lock, feederPeriod, [this] { return _feederQuit; });
        else
            _feedWake.wait(lock, [this] { return _feederQuit || _stream.has_value(); });
    }
}

void MetronomeEngine::feedNow()
{
    const std::lock_guard lock(_feedLock);
    _feedLocked();
}

void MetronomeEngine::_feedLocked()
{
    if (!_stream)
        return;
    const auto status = _backend->streamStatus(*_stream);
    if (!status)
        return;
    if (status->deviceLost) {
        // Device calls other than the stream's belong to the owning thread.
        if (!std::exchange(_lossSeen, true))
            QMetaObject::invokeMethod(this, "_onDeviceLost", Qt::QueuedConnection);
        return;
    }
    const std::int64_t played = std::min(_streamOrigin + status->playedSamples, _queuedEnd);
    if (_joining)
        _joinLocked(*status, played);
    const std::int64_t heard =
        _joining ? _silentOrigin + samplesIn(_silentClock.elapsedNs()) : _heardFromLocked(*status);
    if (status->latencyKnown && _takeLatency(status->latencySeconds))
        QMetaObject::invokeMethod(this, "_announceLatency", Qt::QueuedConnection);
    // Everything heard and nothing more to come: the engine rests as after a stop.
    if (!status->playing && !_restPosted && !_segments.empty() &&
        heard >= _segments.back()->end()) {
        _restPosted = true;
        QMetaObject::invokeMethod(this, "_restIfDone", Qt::QueuedConnection);
    }
    // Sounds heard to their end are forgotten; the last one stays to report the position. A
    // sound mixed long ago may still be on its way (Bluetooth takes up to half a second).
    while (_segments.size() > 1 && _segments[1]->start <= heard)
        _segments.pop_front();
    while (_queuedEnd - played < leadSamples) {
        // Joining a device, only silence goes out until the stream is set to the device's
        // latency, and not all of it: the stream may yet move either way.
        const std::span<std::int16_t> piece =
            _joining ? std::span(_piece).first(static_cast<std::size_t>(std::clamp<std::int64_t>(
                           _mutedUntil - leadSamples / 2 - _queuedEnd, 0, pieceSamples)))
                     : std::span(_piece);
        std::size_t filled = 0;
        for (const auto &segment : _segments) {
            if (filled == piece.size())
                break;
            const std::int64_t at = _queuedEnd + std::int64_t(filled);
            if (segment->end() <= at || segment->start > at)
                continue;
            filled += segment->copy(at, piece.subspan(filled));
        }
        if (filled == 0)
            return;
        if (_mutedUntil > _queuedEnd) {
            const auto muted = std::min<std::int64_t>(_mutedUntil - _queuedEnd, filled);
            std::fill_n(_piece.begin(), muted, std::int16_t(0));
        }
        if (!_backend->queueSamples(*_stream, piece.first(filled)))
            return;
        _queuedEnd += std::int64_t(filled);
    }
}

// A stream joining a device plays silence up to the grid line it joins at, while the clock kept
// since the last device still tells what is heard. The device's latency figure when it opens
// may be far from the one it settles on as it plays (a sound server's buffer filling), so just
// before the sound comes in the stream is set once more by the figure of the moment, to sound
// on the clock's grid.
void MetronomeEngine::_joinLocked(const SoundBackend::StreamStatus &status, std::int64_t played)
{
    if (_mutedUntil - played >= leadSamples)
        return;
    _joining = false;
    _readings.clear();
    _dryNs.reset();
    if (!status.playing || !status.latencyKnown)
        return;
    _latencySamples = std::llround(status.latencySeconds * ClickSynth::sampleRate);
    const std::int64_t clock = _silentOrigin + samplesIn(_silentClock.elapsedNs());
    const std::int64_t shift = clock - (played - _latencySamples);
    // Only silence has gone out, ending half a lead before the grid line: the stream moves freely
    // as long as it stays silence.
    if (_queuedEnd + shift <= _mutedUntil) {
        _streamOrigin += shift;
        _queuedEnd += shift;
    }
}

std::int64_t MetronomeEngine::_heardSampleLocked() const
{
    if (!_session)
        return 0;
    if (!_stream || _joining)
        return _silentOrigin + samplesIn(_silentClock.elapsedNs());
    const auto status = _backend->streamStatus(*_stream);
    if (!status)
        return 0;
    return _heardFromLocked(*status);
}

std::int64_t MetronomeEngine::_heardFromLocked(const SoundBackend::StreamStatus &status) const
{
    const std::int64_t played = std::min(_streamOrigin + status.playedSamples, _queuedEnd);
    const std::int64_t now = _time->nowNs();
    if (!status.playing) {
        // The last samples mixed are still on their way to the speaker; and the readings from
        // before the stream ran dry say nothing of where it goes on when fed again.
        _readings.clear();
        if (!_dryNs)
            _dryNs = now;
        return played - std::max<std::int64_t>(0, _latencySamples - samplesIn(now - *_dryNs));
    }
    _dryNs.reset();
    _latencySamples =
        status.latencyKnown ? std::llround(status.latencySeconds * ClickSynth::sampleRate) : 0;
    return _smoothedLocked(played, now) - _latencySamples;
}

// The device reports its position only as of its last mixing step, tens of milliseconds
// apart. Each reading seen soon after a step, run on by the clock, is a lower bound of where the
// device is; the largest one follows the device within the feeder's polling period.
std::int64_t MetronomeEngine::_smoothedLocked(std::int64_t played, std::int64_t now) const
{
    if (!_readings.empty() && played < _readings.back().sample)
        _readings.clear(); // a new stream
    if (_readings.empty() || _readings.back().sample != played)
        _readings.push_back({now, played});
    while (_readings.size() > 1 && now - _readings.front().ns > readingWindowNs)
        _readings.pop_front();
    std::int64_t best = played;
    for (const Reading &r : _readings)
        best = std::max(best, r.sample + samplesIn(now - r.ns));
    return std::min({best, played + maxRunOnSamples, _queuedEnd});
}

// Where the stream is heard by the clock, run on from the device's readings without the limits
// that stop the lights on a stalled device: a device that went away stopped reporting some time
// before it was seen gone, and the music goes on by the clock meanwhile.
std::int64_t MetronomeEngine::_heardByClockLocked() const
{
    if (_readings.empty())
        return _heardSampleLocked();
    const std::int64_t now = _time->nowNs();
    std::int64_t best = std::numeric_limits<std::int64_t>::min();
    for (const Reading &r : _readings)
        best = std::max(best, r.sample + samplesIn(now - r.ns));
    return best - _latencySamples;
}

MetronomeEngine::Heard MetronomeEngine::heard() const
{
    const std::lock_guard lock(_feedLock);
    Heard result;
    if (!_session || _segments.empty())
        return result;
    const std::int64_t at = _heardSampleLocked();
    const Segment *current = _segments.front().get();
    for (const auto &segment : _segments) {
        if (segment->start <= at)
            current = segment.get();
    }
    result.serial = current->serial;
    // A loop changed while it played counts on from the run's first bar, so its bars keep their
    // numbers (and the silences of gap training stay where they are heard).
    const std::int64_t into = std::max<std::int64_t>(0, at - current->start) + current->lead +
                              current->runBar * current->barLength();
    result.micros = into * 1'000'000 / ClickSynth::sampleRate;
    result.ended = at >= _segments.back()->end();
    return result;
}

std::int64_t MetronomeEngine::microsUntilAllHeard() const
{
    const std::lock_guard lock(_feedLock);
    if (!_session || _segments.empty())
        return 0;
    const std::int64_t end = _segments.back()->end();
    if (end == endless)
        return 0;
    const std::int64_t ahead = end - _heardSampleLocked();
    return ahead > 0 ? ahead * 1'000'000 / ClickSynth::sampleRate : 0;
}

std::int64_t MetronomeEngine::microsUntilHeard(std::uint64_t serial) const
{
    const std::lock_guard lock(_feedLock);
    for (const auto &segment : _segments) {
        if (segment->serial == serial) {
            const std::int64_t ahead = segment->start - _heardSampleLocked();
            return ahead > 0 ? ahead * 1'000'000 / ClickSynth::sampleRate : 0;
        }
    }
    return 0;
}

std::int64_t MetronomeEngine::soundingElapsedUs() const
{
    return heard().micros;
}

bool MetronomeEngine::hasVoice() const
{
    const std::lock_guard lock(_feedLock);
    return _session;
}

std::vector<std::string> MetronomeEngine::queuedNames() const
{
    const std::lock_guard lock(_feedLock);
    std::vector<std::string> names;
    for (const auto &segment : _segments)
        names.push_back(segment->name);
    return names;
}

QFuture<bool> MetronomeEngine::init()
{
    auto promise = newPromise<bool>();
    // Queued ahead of every later request, so the first one already finds the device open.
    _enqueue([this, promise] {
        if (!_backend->isInitialized())
            _openOutput();
        _sleepTimer.start();
        settle(promise, _backend->isInitialized());
    });
    return promise->future();
}

void MetronomeEngine::_setOutputAvailable(bool available)
{
    if (available)
        _reopenTimer.stop();
    else if (!_reopenTimer.isActive())
        _reopenTimer.start();
    if (_outputAvailable == available)
        return;
    _outputAvailable = available;
    emit outputAvailableChanged();
}

// The device is gone: the stream goes silent but keeps time from where it was heard, and goes
// on at once on the default device, or as soon as a device opens again.
void MetronomeEngine::_onDeviceLost()
{
    _enqueue([this] {
        {
            const std::lock_guard lock(_feedLock);
            if (!_lossSeen)
                return;
        }
        _moveOutput(Join::beat);
    });
}

// Gives the open device up and opens the chosen one (or the default); meanwhile the stream keeps
// time silently from where it was heard.
void MetronomeEngine::_moveOutput(Join join)
{
    {
        const std::lock_guard lock(_feedLock);
        _lossSeen = false;
        if (_stream) {
            const std::int64_t at = _session ? _heardByClockLocked() : 0;
            _backend->closeStream(*_stream);
            _stream.reset();
            if (_session) {
                _silentOrigin = at;
                _silentClock.restart();
            }
        }
    }
    stopEffect();
    _backend->shutdown();
    _openOutput(join);
    // A device opened while nothing sounds may rest again.
    _sleepTimer.start();
}

// Opens the chosen device, or the default. A stream that has been keeping time silently joins it
// on the next grid line, so the music goes on in time rather than from wherever the device came.
void MetronomeEngine::_openOutput(Join join)
{
    bool available = _backend->init();
    bool latencyChanged = false;
    if (available) {
        _backend->setGlobalVolume(_masterVolume);
        const auto latency = _backend->outputLatencySeconds();
        latencyChanged = latency && _takeLatency(*latency);
        const std::lock_guard lock(_feedLock);
        if (_session && !_stream) {
            // The first sample queued is heard one output latency from now: the stream starts
            // that much further on, so its clicks fall on the grid the listener heard.
            const std::int64_t ahead =
                latency ? std::llround(std::clamp(*latency, 0.0, 1.0) * ClickSynth::sampleRate) : 0;
            const std::int64_t now = _heardSampleLocked() + ahead;
            _backend->setDeviceAwake(true);
            _stream = _backend->openStream();
            if (_stream) {
                _streamOrigin = now;
                _queuedEnd = now;
                _mutedUntil = _resumePointLocked(now, join);
                _joining = _mutedUntil > now;
                // Readings of the device before say nothing of this one.
                _readings.clear();
                _dryNs.reset();
                _latencySamples = ahead;
                _feedLocked();
                _feedWake.notify_all();
            } else {
                // A device that plays nothing is no output: given up, to be opened again.
                _backend->shutdown();
                available = false;
            }
        }
    }
    _setOutputAvailable(available);
    _updateOutputState();
    if (latencyChanged)
        emit outputChanged();
}

void MetronomeEngine::setOutputDevice(std::string name)
{
    _enqueue([this, name = std::move(name)]() mutable {
        if (name == _outputName)
            return;
        _outputName = std::move(name);
        _backend->chooseOutput(_outputName);
        if (_backend->isInitialized())
            _moveOutput(Join::bar);
        else
            _updateOutputState();
    });
}

void MetronomeEngine::_updateOutputState()
{
    const bool missing =
        !_outputName.empty() && _backend->isInitialized() && !_backend->onChosenOutput();
    if (missing == _chosenMissing)
        return;
    _chosenMissing = missing;
    emit outputChanged();
}

// Asks on the worker whether the chosen output is listed again; the library may take a while.
void MetronomeEngine::_lookForChosenOutput()
{
    if (!_chosenMissing || _lookingForChosen)
        return;
    _lookingForChosen = true;
    _loader.start([this, name = _outputName] {
        _chosenListed = _backend->outputListed(name);
        QMetaObject::invokeMethod(this, "_chosenOutputListed", Qt::QueuedConnection);
    });
}

void MetronomeEngine::_chosenOutputListed()
{
    _lookingForChosen = false;
    if (!_chosenListed.load()) {
        _chosenRefused = false;
        return;
    }
    if (_chosenRefused)
        return;
    _enqueue([this] {
        if (!_chosenMissing || !_backend->isInitialized())
            return;
        _moveOutput(Join::bar);
        // Listed but it would not open: not tried again until it has left the list, so the
        // sound does not break off at every look.
        _chosenRefused = _chosenMissing;
    });
}

bool MetronomeEngine::_takeLatency(double seconds)
{
    const int ms = static_cast<int>(std::lround(std::clamp(seconds, 0.0, 10.0) * 1000.0));
    // A millisecond or two of jitter in the device's figure is not news.
    const int shown = _latencyMs.load();
    if (shown >= 0 && std::abs(ms - shown) <= 2)
        return false;
    _latencyMs.store(ms);
    return true;
}

void MetronomeEngine::_announceLatency()
{
    emit outputChanged();
}

// The first bar line (or beat) of a loop at or after stream sample `at`; a one-shot, which has no
// bars the engine knows of, goes on from `at` itself.
std::int64_t MetronomeEngine::_resumePointLocked(std::int64_t at, Join join) const
{
    for (const auto &segment : _segments) {
        if (segment->start > at || segment->end() <= at)
            continue;
        const std::int64_t bar = segment->barLength();
        if (bar == 0)
            return at;
        const std::int64_t barLine = segment->start - segment->lead;
        const std::int64_t into = at - barLine;
        if (join == Join::beat && segment->measure) {
            const std::int64_t barStart = barLine + into / bar * bar;
            for (int beat = 0; beat < segment->measure->beats; ++beat) {
                const std::int64_t beatAt =
                    barStart + ClickSynth::beatOffset(segment->measure->bpm, beat);
                if (beatAt >= at)
                    return std::min(segment->end(), beatAt);
            }
        }
        return std::min(segment->end(), barLine + (into + bar - 1) / bar * bar);
    }
    return at;
}

bool MetronomeEngine::isInitialized() const
{
    return _backend->isInitialized();
}

QFuture<PlayOutcome> MetronomeEngine::play(SoundRequest request)
{
    using Where = SoundRequest::Where;
    if (request.where == Where::over) {
        if (!request.image)
            return QtFuture::makeReadyFuture(PlayOutcome::failed);
        return playEffect(std::move(*request.image));
    }
    auto content = std::make_shared<Content>();
    content->image = std::move(request.image);
    content->measure = request.measure;
    content->measures = std::max(request.passes, 0);
    content->firstBar = std::max<std::int64_t>(request.firstBar, 0);
    content->levels = std::move(request.levels);
    content->gaps = request.gaps;
    const Placement placement = request.where == Where::next   ? Placement::next
                                : request.where == Where::beat ? Placement::beat
                                : request.where == Where::bar  ? Placement::bar
                                                               : Placement::now;
    return _play(content, placement);
}

QFuture<PlayOutcome> MetronomeEngine::start(const MeasureSound &measure, int measures)
{
    SoundRequest request = SoundRequest::loop(measure);
    request.passes = measures;
    return play(std::move(request));
}

QFuture<PlayOutcome> MetronomeEngine::startPattern(const MeasureSound &measure, BeatPattern levels,
                                                   GapTraining gaps, std::int64_t firstBar,
                                                   int measures, bool next)
{
    SoundRequest request =
        SoundRequest::loop(measure, next ? SoundRequest::Where::next : SoundRequest::Where::now);
    request.levels = std::move(levels);
    request.gaps = gaps;
    request.firstBar = firstBar;
    request.passes = measures;
    return play(std::move(request));
}

QFuture<PlayOutcome> MetronomeEngine::playOnce(WavImage wav)
{
    return play(SoundRequest::once(std::move(wav)));
}

QFuture<PlayOutcome> MetronomeEngine::playNext(WavImage wav)
{
    return play(SoundRequest::once(std::move(wav), SoundRequest::Where::next));
}

QFuture<PlayOutcome> MetronomeEngine::startNext(const MeasureSound &measure, int measures)
{
    SoundRequest request = SoundRequest::loop(measure, SoundRequest::Where::next);
    request.passes = measures;
    return play(std::move(request));
}

QFuture<PlayOutcome> MetronomeEngine::change(const MeasureSound &measure, ChangeAt at,
                                             BeatPattern levels, GapTraining gaps)
{
    SoundRequest request = SoundRequest::loop(measure, SoundRequest::changeAt(at));
    request.levels = std::move(levels);
    request.gaps = gaps;
    return play(std::move(request));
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
        _backend->setDeviceAwake(true);
        const auto voice = _backend->play(*source, false);
        if (!voice) {
            _backend->dispose(*source);
            settle(promise, PlayOutcome::failed);
            return;
        }
        _effectSource = source;
        _effectHandle = voice;
        _sleepTimer.start(); // looks again once the effect may have ended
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

QFuture<PlayOutcome> MetronomeEngine::_play(const std::shared_ptr<Content> &content,
                                            Placement placement)
{
    // A sound queued next belongs to what sounds now: only a later replacement or stop drops
    // it, not another sound queued next.
    const std::uint64_t generation = placement == Placement::next ? _generation : ++_generation;
    const std::uint64_t serial = ++_serial;
    auto promise = newPromise<PlayOutcome>();
    _enqueue([this, promise, content, generation, serial, placement] {
        if (_generation != generation) {
            settle(promise, PlayOutcome::overtaken);
            return;
        }
        // Only what goes to the device is named.
        std::string name = _backend->isInitialized()
                               ? "measure_" + std::to_string(++_loadCounter) + ".wav"
                               : std::string();
        auto job = std::make_unique<LoadJob>(content);
        job->finish = [this, promise, generation, placement, serial,
                       name = std::move(name)](std::shared_ptr<Segment> segment) {
            if (!segment) {
                if (placement != Placement::next)
                    _stopCurrent();
                settle(promise, PlayOutcome::failed);
                return;
            }
            // A request made while the samples were prepared wins.
            if (_generation != generation) {
                settle(promise, PlayOutcome::overtaken);
                return;
            }
            segment->serial = serial;
            segment->name = name;
            const bool silent = !_backend->isInitialized();
            if (!_commit(std::move(segment), placement)) {
                _stopCurrent();
                settle(promise, PlayOutcome::failed);
                return;
            }
            settle(promise, silent ? PlayOutcome::silent : PlayOutcome::played);
            emit voiceStarted();
        };
        // Rendering a measure or decoding a long stage takes milliseconds to tens of them:
        // done on the worker while the queue waits and the interface keeps running.
        _loading = std::move(job);
        LoadJob *const loading = _loading.get();
        _loader.start([this, loading] {
            const std::shared_ptr<Content> c = loading->takeContent();
            auto segment = std::make_shared<Segment>();
            if (c->image) {
                auto decoded = decodeWav(*c->image);
                if (decoded && decoded->sampleRate == ClickSynth::sampleRate)
                    segment->head = std::move(decoded->samples);
                else
                    segment.reset();
            } else if (c->gaps.active()) {
                MeasureSound m = c->measure;
                m.beats = std::max(m.beats, 1);
                m.clicks = std::max(m.clicks, 1);
                m.bpm = std::clamp(m.bpm, ClickSynth::minBpm, ClickSynth::maxBpm);
                auto feed = std::make_shared<BarFeed>();
                feed->sound = m;
                feed->levels = effectiveBeatPattern(c->levels, m.beats);
                feed->gaps = c->gaps;
                feed->firstBar = c->firstBar;
                feed->barLength = ClickSynth::samplesPerMeasure(m.beats, m.bpm);
                feed->barAt(0); // the first bar is ready before the stream starts
                segment->feed = std::move(feed);
                segment->repeats = c->measures > 0 ? c->measures - 1 : -1;
                segment->measure = m;
                segment->levels = segment->feed->levels;
                segment->gaps = c->gaps;
            } else {
                const MeasureSound &m = c->measure;
                auto loop = ClickSynth::buildLoopedMeasure(m, c->levels);
                segment->head = std::move(loop.first);
                segment->body = std::move(loop.carried);
                segment->repeats = c->measures > 0 ? c->measures - 1 : -1;
                segment->measure = m;
                segment->levels = effectiveBeatPattern(c->levels, std::max(m.beats, 1));
            }
            loading->putPrepared(std::move(segment));
            QMetaObject::invokeMethod(this, "_finishLoad", Qt::QueuedConnection);
        });
    });
    return promise->future();
}

// Puts a prepared sound on the stream: in place of everything (now) or behind what is queued
// (next). Cheap: the samples are ready and only the first pieces are handed to the device.
bool MetronomeEngine::_commit(std::shared_ptr<Segment> segment, Placement placement)
{
    const bool device = _backend->isInitialized();
    bool restarted = false;
    {
        const std::lock_guard lock(_feedLock);
        if (placement == Placement::next && _session) {
            // Without a device nothing is queued ahead: the stream has reached what is heard.
            const std::int64_t reached = _stream ? _queuedEnd : _heardSampleLocked();
            if (!_segments.empty()) {
                Segment &last = *_segments.back();
                std::int64_t at = last.end();
                if (at == endless && last.feed) {
                    const std::int64_t bar = last.feed->barLength;
                    const std::int64_t into = std::max<std::int64_t>(0, reached - last.start);
                    last.limit = (into + last.lead + bar - 1) / bar * bar - last.lead;
                    at = last.end();
                } else if (at == endless) {
                    // An endless loop ends at its first bar line not yet queued.
                    const auto headSize = static_cast<std::int64_t>(last.head.size());
                    const auto bodySize = static_cast<std::int64_t>(last.body.size());
                    const std::int64_t past =
                        std::max<std::int64_t>(0, reached - last.start - headSize + bodySize - 1);
                    last.repeats = past / bodySize;
                    at = last.end();
                }
                segment->start = std::max(at, reached);
            } else {
                segment->start = reached;
            }
            _segments.push_back(std::move(segment));
            _feedLocked();
            return true;
        }
        if ((placement == Placement::beat || placement == Placement::bar) &&
            _changeLocked(segment, placement))
            return true;
        _endStreamLocked();
        if (device) {
            _backend->setDeviceAwake(true);
            _stream = _backend->openStream();
            if (!_stream)
                return false;
        }
        segment->start = 0;
        _segments.push_back(std::move(segment));
        _session = true;
        _silentClock.restart();
        _feedLocked();
        if (device && _queuedEnd == 0) {
            _backend->closeStream(*_stream);
            _stream.reset();
            _segments.clear();
            _session = false;
            return false;
        }
        restarted = true;
        _feedWake.notify_all();
    }
    if (restarted)
        _clock.restart();
    return true;
}

// Ends the endless loop that sounds on its first beat (or bar line) not yet queued and puts the
// new loop there, joined at the same beat of its own measure, its bars numbered on from the
// run's (so gap training's cycle and dice go on). False when no such loop sounds.
bool MetronomeEngine::_changeLocked(std::shared_ptr<Segment> &segment, Placement placement)
{
    if (!_session || _segments.empty() || !segment->measure)
        return false;
    Segment *last = _segments.back().get();
    const std::int64_t bar = last->barLength();
    if (!last->measure || last->length() != endless ||
        (!last->feed && std::int64_t(last->head.size()) + last->lead != bar))
        return false;
    const MeasureSound &to = *segment->measure;
    // Bar lines of the loop fall on its start minus its lead, plus whole measures.
    const std::int64_t barLine = last->start - last->lead;
    const std::int64_t reached = std::max(_stream ? _queuedEnd : _heardSampleLocked(), last->start);
    const std::int64_t into = reached - barLine;
    std::int64_t measureStart = barLine + into / bar * bar;
    const std::int64_t offset = into % bar;
    const MeasureSound from = *last->measure;
    int beat = 0;
    if (placement == Placement::beat && from.beats == to.beats) {
        while (beat < from.beats && ClickSynth::beatOffset(from.bpm, beat) < offset)
            ++beat;
    } else if (offset > 0) {
        beat = from.beats;
    }
    if (beat == from.beats) {
        beat = 0;
        measureStart += bar;
    }
    const std::int64_t cut = measureStart + ClickSynth::beatOffset(from.bpm, beat);
    const std::int64_t cutBar = last->runBar + (measureStart - barLine) / bar;
    const std::int64_t toAt = ClickSynth::beatOffset(to.bpm, beat);
    segment->start = cut;
    segment->lead = toAt;
    segment->runBar = cutBar;
    // The loop whose clicks ring on into the new one, where in its bar the cut falls and which
    // of the run's bars that is.
    const Segment *ringing = last;
    std::int64_t fromAt = cut - measureStart;
    std::int64_t ringingBar = cutBar;
    if (cut == last->start) {
        // Not a sample of that loop was queued: it goes, and what rings on into the new one is
        // the sound before it, if a loop was cut there.
        _segments.pop_back();
        ringing = nullptr;
        if (!_segments.empty() && _segments.back()->measure && _segments.back()->end() == cut) {
            ringing = _segments.back().get();
            const std::int64_t beforeBar = ringing->barLength();
            const std::int64_t beforeInto = cut - (ringing->start - ringing->lead);
            fromAt = beforeBar > 0 ? beforeInto % beforeBar : 0;
            ringingBar = ringing->runBar + (beforeBar > 0 ? beforeInto / beforeBar : 0);
        }
    } else {
        last->limit = cut - last->start;
    }
    std::vector<std::int16_t> seam;
    if (ringing) {
        const auto [fromPrevious, fromCurrent] =
            mutesAround(ringing->gaps, ringing->measure->beats, ringingBar);
        const auto toMutes = mutesAround(segment->gaps, to.beats, cutBar).second;
        seam =
            ClickSynth::buildSeam(*ringing->measure, {ringing->levels, &fromPrevious, &fromCurrent},
                                  fromAt, to, {segment->levels, nullptr, &toMutes}, beat);
    }
    if (segment->feed) {
        // The bars are made by the feeder from the run's bar of the cut on; the seam leads.
        BarFeed &feed = *segment->feed;
        feed.firstBar = cutBar;
        feed.bar = -1;
        const std::int64_t rest = feed.barLength - toAt;
        seam.resize(static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(seam.size()), rest)));
        segment->head = std::move(seam);
        _segments.push_back(std::move(segment));
        _feedWake.notify_all();
        return true;
    }
    std::vector<std::int16_t> head(segment->head.begin() + std::ptrdiff_t(toAt),
                                   segment->head.end());
    std::copy_n(seam.begin(), std::min(seam.size(), head.size()), head.begin());
    segment->head = std::move(head);
    _segments.push_back(std::move(segment));
    _feedLocked();
    return true;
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

// Closes the stream and forgets everything on it.
void MetronomeEngine::_endStreamLocked()
{
    if (_stream)
        _backend->closeStream(*_stream);
    _stream.reset();
    _session = false;
    _segments.clear();
    _queuedEnd = 0;
    _streamOrigin = 0;
    _silentOrigin = 0;
    _mutedUntil = 0;
    _readings.clear();
    _dryNs.reset();
    _latencySamples = 0;
    _restPosted = false;
    _joining = false;
}

void MetronomeEngine::_stopCurrent()
{
    bool had = false;
    {
        const std::lock_guard lock(_feedLock);
        had = _session;
        _endStreamLocked();
        _silentClock.reset();
    }
    const bool wasRunning = _clock.isRunning();
    _clock.reset();
    _sleepTimer.start();
    if (had || wasRunning)
        emit voiceStopped();
}

void MetronomeEngine::_restIfDone()
{
    _enqueue([this] {
        {
            const std::lock_guard lock(_feedLock);
            _restPosted = false;
            if (!_stream || _segments.empty() || _heardSampleLocked() < _segments.back()->end())
                return;
            // The clock runs on: it tells how long ago the sound began until the next request.
            _endStreamLocked();
        }
        _sleepTimer.start();
    });
}

void MetronomeEngine::_sleepIfSilent()
{
    {
        const std::lock_guard lock(_feedLock);
        if (_stream)
            return;
    }
    if (_effectHandle) {
        const auto effect = _backend->position(*_effectHandle);
        if (effect && effect->playing) {
            _sleepTimer.start();
            return;
        }
    }
    _backend->setDeviceAwake(false);
}

} // namespace taktora
