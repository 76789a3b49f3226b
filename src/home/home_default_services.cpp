// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own services for the main screen: Qt timers and local time, the OpenAL engine
// and the practice log's year files.
#include "audio/metronome_engine.h"
#include "audio/sound_capture.h"
#include "home/home_services.h"
#include "home/main_settings.h"
#include "platform/device_id.h"
#include "platform/platform_services.h"
#include "practice/practice_store.h"
#include "shell/practice_log_notice.h"

#include <QTimer>
#include <chrono>

namespace taktora {

namespace {

// Connects the main screen's time, player and practice log interfaces to the system clocks, one
// MetronomeEngine and one PracticeStore. The adapters mostly forward; what they add is turning the
// engine's futures into callbacks and sending the store's file troubles to the notice.
// makeDefaultHomeServices builds the three, lets homeServicesOnPlatform add the platform lookups,
// then adds device listing and capture. Those lookups ask PlatformServices at each call, but
// StorePracticeLog uses it in its constructor, so the platform services must be usable before the
// bundle is made.
class QtTimeSource : public TimeSource
{
public:
    // Wall clock time, which can jump either way when the system time is set; measure intervals
    // with monotonicMicros instead.
    std::int64_t nowMicros() const override
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    // Never runs backwards, but its zero point is unspecified: only the difference between two
    // readings means something.
    std::int64_t monotonicMicros() const override
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    std::unique_ptr<Timer> createTimer(std::function<void()> onTimeout, bool periodic) override
    {
        return std::make_unique<QtTimer>(std::move(onTimeout), periodic);
    }
};

class EnginePlayer : public MetronomePlayer
{
public:
    void init() override { m_engine.init(); }
    void play(SoundRequest request, Done done) override
    {
        whenDone(m_engine.play(std::move(request)), done);
    }
    void stop(Done done) override { whenDone(m_engine.stop(), done); }
    bool outputAvailable() const override { return m_engine.outputAvailable(); }
    void setOutputDevice(const QString &name) override
    {
        m_engine.setOutputDevice(name.toStdString());
    }
    Output output() const override
    {
        return {m_engine.chosenOutputMissing(), m_engine.outputLatencyMs()};
    }
    void watchOutput(std::function<void()> changed) override
    {
        // Copied here and moved only into the second connection; moving it here would leave the
        // second with an empty function. The engine is sender and context of both, so they last as
        // long as it does, and whatever the callback captures must last as long too.
        QObject::connect(&m_engine, &MetronomeEngine::outputChanged, &m_engine, changed);
        QObject::connect(&m_engine, &MetronomeEngine::outputAvailableChanged, &m_engine,
                         std::move(changed));
    }
    std::int64_t microsUntilHeard() const override
    {
        // The answer is for the engine's last serial, so ask before another sound is started if
        // the earlier one is meant.
        return m_engine.microsUntilHeard(m_engine.lastSerial());
    }
    std::int64_t microsUntilAllHeard() const override { return m_engine.microsUntilAllHeard(); }
    void setMasterVolume(double volume) override { m_engine.setMasterVolume(volume); }
    std::int64_t elapsedMicros() const override { return m_engine.elapsedUs(); }
    std::int64_t heardMicros() const override { return m_engine.soundingElapsedUs(); }
    // The engine is a member of this player: the pointer is borrowed, must not be deleted, and is
    // dead once the player is gone.
    QObject *engineObject() override { return &m_engine; }

private:
    // Turns each ending of the future into one PlayOutcome: a result is passed on as it is, an
    // exception becomes failed and a cancelled future becomes overtaken. The callback must not
    // throw, because an exception out of the first handler would reach onFailed and call it a
    // second time.
    void whenDone(QFuture<PlayOutcome> future, const Done &done)
    {
        // Dropping the future does not cancel the work behind it, so a caller without a callback
        // still gets its sound or its stop.
        if (!done)
            return;
        future.then(&m_engine, [done](PlayOutcome outcome) { done(outcome); })
            .onFailed(&m_engine, [done] { done(PlayOutcome::failed); })
            .onCanceled(&m_engine, [done] { done(PlayOutcome::overtaken); });
    }

    MetronomeEngine m_engine;
};

class StorePracticeLog : public PracticeLog
{
public:
    // The data directory is read once, here; a later change of folder has to come through moveTo.
    StorePracticeLog()
        : m_store(PlatformServices::instance().appData().path(),
                  &PlatformServices::instance().preferences())
    {
        // What happens to the files is told to the user once, above every page.
        auto *notice = PracticeLogNotice::instance();
        QObject::connect(&m_store, &PracticeStore::fileSetAside, notice,
                         &PracticeLogNotice::reportSetAside);
        QObject::connect(&m_store, &PracticeStore::saveFailed, notice,
                         &PracticeLogNotice::reportCannotSave);
    }
    void loadInitial(std::function<void(PracticeSecondsMap)> done) override
    {
        m_store.loadInitial(&m_store, std::move(done));
    }
    void save(PracticeSecondsMap map) override { m_store.save(std::move(map)); }
    void saveAndWait(PracticeSecondsMap map) override { m_store.saveNow(std::move(map)); }
    void moveTo(QString directory, std::function<void(bool)> done) override
    {
        m_store.moveTo(std::move(directory), &m_store, std::move(done));
    }
    void readElsewhere(std::vector<int> years,
                       std::function<void(PracticeSecondsMap)> done) override
    {
        m_store.readElsewhere(std::move(years), &m_store, std::move(done));
    }

private:
    PracticeStore m_store;
};

} // namespace

// Leaves listDevices, capture and readSoundFile unset. makeDefaultHomeServices fills the first
// two, and HomePageState supplies its own reader when the third is empty.
HomeServices homeServicesOnPlatform(std::shared_ptr<TimeSource> time,
                                    std::shared_ptr<MetronomePlayer> player,
                                    std::shared_ptr<PracticeLog> practiceLog)
{
    HomeServices services;
    services.time = std::move(time);
    services.player = std::move(player);
    services.practiceLog = std::move(practiceLog);
    // The return type must be spelled out: a lambda without it would deduce a plain value and try
    // to copy the store.
    services.preferences = []() -> PreferenceStore & {
        return PlatformServices::instance().preferences();
    };
    services.sleepInhibitor = []() -> SleepInhibitor & {
        return PlatformServices::instance().sleepInhibitor();
    };
    // This one gives a pointer, which may be null; callers test it before use.
    services.window = [] {
        return PlatformServices::instance().windowController();
    };
    services.dataDirectory = [] {
        return PlatformServices::instance().appData().path();
    };
    // Built anew at each call and independent of appData(), so DataFolder can be given the
    // standard folder and the current one as separate hooks.
    services.standardDataDirectory = [] {
        return StandardAppDataDirectory().path();
    };
    // Inside the lambda deviceId is the free function, not the member being assigned.
    services.deviceId = [] {
        return deviceId(PlatformServices::instance().preferences());
    };
    return services;
}

std::shared_ptr<TimeSource> makeSystemTime()
{
    return std::make_shared<QtTimeSource>();
}

std::shared_ptr<MetronomePlayer> makeEnginePlayer()
{
    return std::make_shared<EnginePlayer>();
}

HomeServices makeDefaultHomeServices()
{
    // C++ does not fix the order in which these arguments are built, so none of the three may rely
    // on another existing first.
    HomeServices services = homeServicesOnPlatform(makeSystemTime(), makeEnginePlayer(),
                                                   std::make_shared<StorePracticeLog>());
    services.listDevices = &listOpenAlDevices;
    // The input chosen in the options drawer, read when listening starts.
    services.capture = [] {
        return makeOpenAlCaptureOn(
            storedInputDevice(PlatformServices::instance().preferences()).toStdString());
    };
    return services;
}

} // namespace taktora
