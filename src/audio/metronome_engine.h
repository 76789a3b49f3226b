#pragma once

#include "click_synth.h"
#include "monotonic_clock.h"
#include "sound_backend.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace taktora {

// How a play or stop request ended.
enum class PlayOutcome
{
    played,    // the voice started (the clock restarted with it)
    silent,    // no output device: nothing sounds, but the clock runs as if it did
    overtaken, // a later request or a stop came first; nothing of it sounds
    stopped,   // a stop request finished
    failed,    // the image could not be loaded or played; the voice before it is gone
};

// The program's one player. Keeps exactly one voice sounding (a looping measure or a one-shot
// image) plus an independent effect voice, and the stopwatch from which the screen derives the
// beat. Play and stop requests run one after another on the event loop; a request overtaken by
// a later one before or during its load never sounds. Images of the main voice are decoded and
// handed to the device on a worker thread, so a long trainer stage does not stall the interface.
class MetronomeEngine : public QObject
{
    Q_OBJECT

public:
    // Plays through the default OpenAL device, timed by the system clock.
    explicit MetronomeEngine(QObject *parent = nullptr);
    MetronomeEngine(std::unique_ptr<SoundBackend> backend,
                    std::shared_ptr<const MonotonicClock> clock, QObject *parent = nullptr);
    ~MetronomeEngine() override;

    // Opens the device (queued ahead of every later request) and applies the master volume.
    // Yields false when no device could be opened: the engine then runs silently.
    QFuture<bool> init();
    bool isInitialized() const;

    // Renders one measure now and queues it as a looping voice.
    QFuture<PlayOutcome> start(ClickTimbre accentTimbre, int beats, int bpm, int clicks,
                               ClickTimbre normalTimbre, double accentVolume, double normalVolume,
                               double subVolume, ClickTimbre subTimbre);
    // Queues a one-shot voice; it replaces whatever sounds, and nothing resumes afterwards.
    QFuture<PlayOutcome> playOnce(WavImage wav);
    // Drops every request queued before it and silences the voice.
    QFuture<PlayOutcome> stop();

    // Plays a one-shot over the main voice without touching it or the clock (the hourly cheer
    // over a running metronome). A new effect replaces the previous one.
    QFuture<PlayOutcome> playEffect(WavImage wav);
    void stopEffect();

    // Clamped to 0…1; applied to every voice at once.
    void setMasterVolume(double volume);
    double masterVolume() const { return _masterVolume; }

    // Time since the current voice started (stopped at 0 when idle). A one-shot that has
    // ended by itself keeps the clock running until the next request.
    std::int64_t elapsedUs() const { return _clock.elapsedUs(); }
    std::int64_t elapsedMs() const { return _clock.elapsedMs(); }
    bool clockRunning() const { return _clock.isRunning(); }

    // Time since the current voice's first sample reached the speaker, as the device reports
    // it (including output latency); falls back to the stopwatch when the device gives no
    // figure. Never negative; runs on across loop repetitions; 0 when idle.
    std::int64_t soundingElapsedUs() const;

    bool hasVoice() const { return _handle.has_value(); }
    // Sounds loaded so far by the main voice; each load's name is "measure_<n>.wav".
    int loadCounter() const { return _loadCounter; }

signals:
    void voiceStarted();
    void voiceStopped();

private:
    using Step = std::function<void()>;
    struct LoadJob;

    void _enqueue(Step step);
    void _runNext();
    void _scheduleRun();
    QFuture<PlayOutcome> _playWav(WavImage wav, bool looping);
    void _stopCurrent();
    void _finishLoad();

    std::unique_ptr<SoundBackend> _backend;
    std::optional<SoundBackend::SourceId> _source;
    std::optional<SoundBackend::VoiceId> _handle;
    std::optional<SoundBackend::SourceId> _effectSource;
    std::optional<SoundBackend::VoiceId> _effectHandle;
    int _loadCounter = 0;
    int _effectCounter = 0;
    std::deque<Step> _chain;
    bool _runScheduled = false;
    bool _running = false;
    std::uint64_t _generation = 0;
    double _masterVolume = 1.0;
    Stopwatch _clock;
    double _voiceSeconds = 0.0; // length of the current voice's image
    bool _voiceLooping = false;
    // The load in flight on _loader; the queue waits for it.
    std::unique_ptr<LoadJob> _loading;
    // One thread, so loads stay in order. Declared last: torn down first, before the backend
    // its jobs use.
    QThreadPool _loader;
};

} // namespace taktora
