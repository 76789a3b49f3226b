// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/click_synth.h"
#include "audio/sound_devices.h"
#include "audio/sound_file.h"
#include "audio/sound_request.h"
#include "platform/timer.h"
#include "practice/practice_seconds_map.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace taktora {

class PreferenceStore;
class SoundCapture;
class SleepInhibitor;
class WindowController;

// The main screen's seams to time, sound, the practice log and the platform. The program uses the
// real ones (makeDefaultHomeServices); tests hand in their own.

// Time and the timers on it.
class TimeSource : public TimerSource
{
public:
    ~TimeSource() override = default;
    // Local wall-clock time, microseconds since the epoch.
    virtual std::int64_t nowMicros() const = 0;
    // A clock that only moves forward, whatever the wall clock is set to; any fixed origin.
    virtual std::int64_t monotonicMicros() const = 0;
};

// The audio engine as the main screen uses it. Every sound is asked for with one request value;
// requests run one after another, and `done` runs on the interface thread with how the request
// ended (started, silent without a device, overtaken by a later one, stopped, or failed).
class MetronomePlayer
{
public:
    using Done = std::function<void(PlayOutcome)>;
    virtual ~MetronomePlayer() = default;

    virtual void init() = 0;
    virtual void play(SoundRequest request, Done done = {}) = 0;
    virtual void stop(Done done = {}) = 0;
    // False while no output device can be opened; the player keeps looking for one quietly.
    virtual bool outputAvailable() const { return true; }
    // The output to play on, by the name the audio library gives it (empty: the system default).
    virtual void setOutputDevice(const QString & /*name*/) {}
    // What plays now: whether a chosen output is missing, so the default plays in its place, and
    // the output latency in use (negative until known).
    struct Output
    {
        bool chosenMissing = false;
        int latencyMs = -1;
    };
    virtual Output output() const { return {}; }
    // `changed` runs on the interface thread whenever outputAvailable() or output() changes.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): overrides keep what they are given
    virtual void watchOutput(std::function<void()> /*changed*/) {}
    // Time until the latest requested sound is first heard; 0 once it is.
    virtual std::int64_t microsUntilHeard() const = 0;
    // Time until the last requested sample is heard; 0 once it is, or when the player cannot
    // tell.
    virtual std::int64_t microsUntilAllHeard() const { return 0; }
    virtual void setMasterVolume(double volume) = 0;
    // Stopwatch time since the current voice started; 0 when none sounds.
    virtual std::int64_t elapsedMicros() const = 0;
    // Time since the current voice's first sample was heard, output latency included, running
    // on across loop repetitions; the stopwatch when the device reports no position.
    virtual std::int64_t heardMicros() const = 0;
    // The engine itself, for pages that play through it; none for fakes.
    virtual QObject *engineObject() { return nullptr; }
};

// Where the practice log is read and written.
class PracticeLog
{
public:
    virtual ~PracticeLog() = default;
    // Delivers the stored log (or an empty one on any failure) on the interface thread.
    virtual void loadInitial(std::function<void(PracticeSecondsMap)> done) = 0;
    virtual void save(PracticeSecondsMap map) = 0;
    // Writes at once and returns when the files are written (the window is about to close).
    virtual void saveAndWait(PracticeSecondsMap map) = 0;
    // After the saves asked for before: copies the data folder's files to `directory` and goes
    // on there; `done(false)`, on the interface thread, when it cannot be written (nothing
    // changes then).
    virtual void moveTo(QString directory, std::function<void(bool)> done) = 0;
    // Delivers, on the interface thread, the seconds per day of those years that the data folder
    // holds beyond this computer's log (other computers' practice); a log kept on one computer
    // only delivers nothing.
    virtual void readElsewhere(std::vector<int> years,
                               std::function<void(PracticeSecondsMap)> done) = 0;
};

struct HomeServices
{
    std::shared_ptr<TimeSource> time;
    std::shared_ptr<MetronomePlayer> player;
    std::shared_ptr<PracticeLog> practiceLog;
    // The platform's, looked up on each use: the program may replace them while it runs.
    std::function<PreferenceStore &()> preferences;
    std::function<SleepInhibitor &()> sleepInhibitor;
    // The main window's controller; none without a window.
    std::function<WindowController *()> window;
    // The sound input the timing coach listens to; none when empty.
    std::function<std::unique_ptr<SoundCapture>()> capture;
    // The practice log's folder, where the timing log goes beside it; the standard one, used
    // while the user chose none.
    std::function<QString()> dataDirectory;
    std::function<QString()> standardDataDirectory;
    // This computer's id in the names of the files it writes there.
    std::function<QString()> deviceId;
    // The sound devices the program could open; none listed when empty.
    std::function<SoundDeviceList()> listDevices;
    // Reads a sound file as a click, on a worker thread; the listening library's reader when
    // empty.
    std::function<SoundFileResult(const std::string &)> readSoundFile;
};

// The given time, sound and log with the store, sleep inhibitor and window registered with
// PlatformServices.
HomeServices homeServicesOnPlatform(std::shared_ptr<TimeSource> time,
                                    std::shared_ptr<MetronomePlayer> player,
                                    std::shared_ptr<PracticeLog> practiceLog);

// Qt timers with the system's clocks, and the OpenAL engine: the program's own time and sound.
std::shared_ptr<TimeSource> makeSystemTime();
std::shared_ptr<MetronomePlayer> makeEnginePlayer();

// The program's own: Qt timers and local time, the OpenAL engine, the year files.
HomeServices makeDefaultHomeServices();

} // namespace taktora
