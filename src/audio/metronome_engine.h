// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/click_synth.h"
#include "audio/monotonic_clock.h"
#include "audio/sound_backend.h"
#include "audio/sound_request.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace taktora {

// The program's one player. The main voice is one stream of samples kept queued on the device
// a little ahead of what is heard by the engine's feeder thread; each sound it plays (a looping
// measure, a count-in, a trainer stage) is a stretch of that stream, so a sound queued "next"
// starts on the very sample where the one before ends, whatever the interface thread is doing.
// A loop carries the tails of its clicks across the bar line, so n passes sound exactly like n
// measures rendered in one image. Besides the main voice there is an independent effect voice.
// Play and stop requests run one after another on the event loop; a request overtaken by a
// later one before or during its preparation never sounds. Images are decoded and measures
// rendered on a worker thread, so the interface never waits for them.
// It plays on the output chosen by name, or on the system default while that one is missing.
// When the output device goes away (headphones unplugged) the engine keeps time silently,
// opens the default device at once and goes on at the next beat; any other change of device
// (a new choice, the chosen one back) goes on at the next bar line. Either way the stream joins
// the new device on the grid it had, its output latency allowed for.
class MetronomeEngine : public QObject
{
    Q_OBJECT

public:
    // Samples the feeder keeps queued ahead of the device (about 280 ms, so a busy machine does
    // not starve it), and the size of one queued piece.
    static constexpr std::int64_t leadSamples = 12288;
    static constexpr std::int64_t pieceSamples = 1024;
    // How often a missing output device is looked for again.
    static constexpr int reopenIntervalMs = 500;
    // How long the device goes on mixing after the last sound ends. Asleep, its thread rests;
    // waking it takes a moment on some devices, so a quick stop and start never puts it to sleep.
    static constexpr int deviceSleepDelayMs = 2000;
    // How often the device is asked whether it is still there while no stream plays.
    static constexpr int deviceCheckIntervalMs = 1000;

    // Where the main voice is heard now.
    struct Heard
    {
        std::uint64_t serial = 0; // the request whose sound is heard (see lastSerial); 0: none
        std::int64_t micros = 0;  // since that sound's first sample was heard; never negative
        bool ended = false;       // everything queued has been heard
    };

    // Plays through the default OpenAL device, timed by the system clock.
    explicit MetronomeEngine(QObject *parent = nullptr);
    MetronomeEngine(std::unique_ptr<SoundBackend> backend,
                    std::shared_ptr<const MonotonicClock> clock, QObject *parent = nullptr);
    ~MetronomeEngine() override;

    // Opens the device (queued ahead of every later request) and applies the master volume.
    // Yields false when no device could be opened: the engine then runs silently and keeps
    // looking for one.
    QFuture<bool> init();
    bool isInitialized() const;
    // False from a failed init or a lost device until a device is open again.
    bool outputAvailable() const { return _outputAvailable; }
    // Plays on the output of that name from now on (empty: the system default), moving what
    // sounds at its next bar line. While no device of that name opens the default plays, and
    // the engine looks for the chosen one now and then.
    void setOutputDevice(std::string name);
    // True while a chosen output is missing and the default device plays in its place.
    bool chosenOutputMissing() const { return _chosenMissing; }
    // The output latency in use, in milliseconds; negative until a device has told it.
    int outputLatencyMs() const { return _latencyMs.load(); }

    // Plays what `request` describes where it says: a loop is rendered on the worker; with
    // Where::over the one-shot plays as playEffect() does. The named requests below are
    // shorthands for it.
    QFuture<PlayOutcome> play(SoundRequest request);
    // Replaces whatever sounds with a loop of one measure, rendered on the worker, for
    // `measures` passes, then silence (endless when 0).
    QFuture<PlayOutcome> start(const MeasureSound &measure, int measures = 0);
    // Replaces whatever sounds with a one-shot; nothing resumes afterwards.
    QFuture<PlayOutcome> playOnce(WavImage wav);
    // A loop of `measure` at the beat `levels` (empty: the default) with the bars and beats
    // that `gaps` silences, its first bar being bar `firstBar` of a run; `measures` passes
    // (endless when 0), at once or queued as startNext. Without gaps the loop is one measure
    // image; with them each bar is rendered as it is fed.
    QFuture<PlayOutcome> startPattern(const MeasureSound &measure, BeatPattern levels,
                                      GapTraining gaps, std::int64_t firstBar = 0, int measures = 0,
                                      bool next = false);
    // Queues a one-shot to start on the sample where what is queued ends (a looping measure
    // ends at its next bar line). With nothing sounding it starts at once.
    QFuture<PlayOutcome> playNext(WavImage wav);
    // The same for a loop: `measures` passes, or endless when 0.
    QFuture<PlayOutcome> startNext(const MeasureSound &measure, int measures = 0);
    // Changes the endless loop that sounds to `measure` on its next beat or bar line, the first
    // not yet handed to the device, with the clicks before it ringing on; a change of the beat
    // count waits for the bar line. With no endless loop sounding it starts as start() does.
    // Like start(), it overtakes requests made before it. A loop at beat `levels` (empty: the
    // default) with `gaps` goes on counting the bars of the run it changes, so the cycle and the
    // dice of gap training go on where they were.
    QFuture<PlayOutcome> change(const MeasureSound &measure, ChangeAt at, BeatPattern levels = {},
                                GapTraining gaps = {});
    // Drops every request queued before it and silences the voice.
    QFuture<PlayOutcome> stop();
    // The serial of the latest play request, known as soon as the request is made.
    std::uint64_t lastSerial() const { return _serial; }

    // Plays a one-shot over the main voice without touching it or the clock (the hourly cheer
    // over a running metronome). A new effect replaces the previous one.
    QFuture<PlayOutcome> playEffect(WavImage wav);
    void stopEffect();

    // Clamped to 0…1; applied to every voice at once.
    void setMasterVolume(double volume);
    double masterVolume() const { return _masterVolume; }

    // Time since the latest sound that replaced the one before started (stopped at 0 when
    // idle). A one-shot that has ended by itself keeps the clock running until the next
    // request.
    std::int64_t elapsedUs() const { return _clock.elapsedUs(); }
    std::int64_t elapsedMs() const { return _clock.elapsedMs(); }
    bool clockRunning() const { return _clock.isRunning(); }

    // Which sound is heard and for how long, from the device's position in the stream minus
    // its output latency; without a device, from the stopwatch. Any thread.
    Heard heard() const;
    // Time until the first sample of the sound of request `serial` is heard; 0 once it is, or
    // when that sound is not on the stream.
    std::int64_t microsUntilHeard(std::uint64_t serial) const;
    // Time until the last sample on the stream is heard; 0 once it is, when idle, or when the
    // stream loops without end.
    std::int64_t microsUntilAllHeard() const;
    // heard().micros of whatever is heard; 0 when idle.
    std::int64_t soundingElapsedUs() const;

    bool hasVoice() const;
    // Sounds prepared so far by the main voice; each one's name is "measure_<n>.wav".
    int loadCounter() const { return _loadCounter; }
    // Names of the sounds on the stream, the one heard (or last heard) first.
    std::vector<std::string> queuedNames() const;
    // Tops the stream up at once instead of waiting for the feeder's next turn.
    void feedNow();

signals:
    void voiceStarted();
    void voiceStopped();
    void outputAvailableChanged();
    // chosenOutputMissing() or outputLatencyMs() changed.
    void outputChanged();

private:
    using Step = std::function<void()>;
    struct LoadJob;
    struct Segment;
    enum class Placement
    {
        now,
        next,
        beat,
        bar,
    };
    struct Content;
    struct BarFeed;

    void _enqueue(Step step);
    void _runNext();
    void _scheduleRun();
    QFuture<PlayOutcome> _play(const std::shared_ptr<Content> &content, Placement placement);
    void _stopCurrent();
    // Lets the device stop mixing when neither the stream nor an effect can sound, or looks
    // again later while an effect still sounds.
    void _sleepIfSilent();
    // Closes the stream once everything on it has been heard.
    Q_INVOKABLE void _restIfDone();
    void _endStreamLocked();
    // Called by name from worker threads: a call by name leaves the worker nothing to free
    // after the interface thread has run it.
    Q_INVOKABLE void _finishLoad();
    bool _commit(std::shared_ptr<Segment> segment, Placement placement);
    bool _changeLocked(std::shared_ptr<Segment> &segment, Placement placement);
    void _feedLocked();
    void _joinLocked(const SoundBackend::StreamStatus &status, std::int64_t played);
    std::int64_t _heardSampleLocked() const;
    std::int64_t _heardByClockLocked() const;
    std::int64_t _heardFromLocked(const SoundBackend::StreamStatus &status) const;
    std::int64_t _smoothedLocked(std::int64_t played, std::int64_t now) const;
    void _feederLoop();
    Q_INVOKABLE void _onDeviceLost();
    // Which grid line a stream joining a device waits for.
    enum class Join
    {
        beat,
        bar,
    };
    void _moveOutput(Join join);
    void _openOutput(Join join = Join::bar);
    void _setOutputAvailable(bool available);
    void _updateOutputState();
    void _lookForChosenOutput();
    Q_INVOKABLE void _chosenOutputListed();
    Q_INVOKABLE void _announceLatency();
    // Keeps the figure the drawer shows; true when it changed by more than jitter. Any thread.
    bool _takeLatency(double seconds);
    std::int64_t _resumePointLocked(std::int64_t at, Join join) const;

    std::unique_ptr<SoundBackend> _backend;
    std::shared_ptr<const MonotonicClock> _time;
    std::optional<SoundBackend::SourceId> _effectSource;
    std::optional<SoundBackend::VoiceId> _effectHandle;
    int _loadCounter = 0;
    int _effectCounter = 0;
    std::uint64_t _serial = 0;
    std::deque<Step> _chain;
    bool _runScheduled = false;
    bool _running = false;
    std::uint64_t _generation = 0;
    double _masterVolume = 1.0;
    bool _outputAvailable = true;
    std::string _outputName;     // the output asked for; empty: the system default
    bool _chosenMissing = false; // …and the default plays in its place
    bool _lookingForChosen = false;
    bool _chosenRefused = false; // listed, yet it did not open
    std::atomic<bool> _chosenListed = false;
    std::atomic<int> _latencyMs = -1;
    QTimer _reopenTimer;
    QTimer _sleepTimer;
    QTimer _deviceCheckTimer;
    Stopwatch _clock;

    // The stream, shared with the feeder thread.
    mutable std::mutex _feedLock;
    std::condition_variable _feedWake;
    bool _feederQuit = false;
    bool _session = false; // a stream (or, without a device, its silent stand-in) is running
    std::optional<SoundBackend::VoiceId> _stream;
    std::deque<std::shared_ptr<Segment>> _segments; // in stream order
    std::int64_t _queuedEnd = 0;                    // stream samples handed to the device
    std::int64_t _streamOrigin = 0; // stream sample of the device stream's first sample
    std::int64_t _mutedUntil = 0;   // queued as silence before this stream sample
    bool _joining = false;          // the silence before it goes out, the clock still tells
    Stopwatch _silentClock;         // the stream's time without a device…
    std::int64_t _silentOrigin = 0; // …counted from this stream sample
    bool _lossSeen = false;         // the device was found gone; the recovery is on its way
    // The device's position as first seen after each of its mixing steps, with the time seen.
    struct Reading
    {
        std::int64_t ns = 0;
        std::int64_t sample = 0;
    };
    mutable std::deque<Reading> _readings;
    mutable std::int64_t _latencySamples = 0;   // the output latency last reported
    mutable std::optional<std::int64_t> _dryNs; // when the stream was first seen stopped
    bool _restPosted = false;                   // a rest is on its way to the owning thread
    std::vector<std::int16_t> _piece;

    // The load in flight on _loader; the queue waits for it.
    std::unique_ptr<LoadJob> _loading;
    // One thread, so loads stay in order. Declared after the backend: torn down first.
    QThreadPool _loader;
    std::thread _feeder;
};

} // namespace taktora
