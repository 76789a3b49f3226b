// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own services for the main screen: Qt timers and local time, the OpenAL engine
// and the practice log's year files.
#include "audio/metronome_engine.h"
#include "audio/sound_capture.h"
#include "home/home_services.h"
#include "platform/device_id.h"
#include "platform/platform_services.h"
#include "practice/practice_store.h"
#include "shell/practice_log_notice.h"

#include <QTimer>
#include <chrono>

namespace taktora {

namespace {

class QtTimeSource : public TimeSource
{
public:
    std::int64_t nowMicros() const override
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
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
    void start(const MeasureSound &m, Done done) override { whenDone(m_engine.start(m), done); }
    void playOnce(WavImage wav, Done done) override
    {
        whenDone(m_engine.playOnce(std::move(wav)), done);
    }
    void startNext(const MeasureSound &m, Done done) override
    {
        whenDone(m_engine.startNext(m), done);
    }
    void startPasses(const MeasureSound &m, int measures, bool next, Done done) override
    {
        whenDone(next ? m_engine.startNext(m, measures) : m_engine.start(m, measures), done);
    }
    void startPattern(const MeasureSound &m, const BeatPattern &levels, const GapTraining &gaps,
                      std::int64_t firstBar, int measures, bool next, Done done) override
    {
        whenDone(m_engine.startPattern(m, levels, gaps, firstBar, measures, next), done);
    }
    void playNext(WavImage wav, Done done) override
    {
        whenDone(m_engine.playNext(std::move(wav)), done);
    }
    bool requestFailed() const override { return m_failed; }
    bool outputAvailable() const override { return m_engine.outputAvailable(); }
    void watchOutput(std::function<void()> changed) override
    {
        QObject::connect(&m_engine, &MetronomeEngine::outputAvailableChanged, &m_engine,
                         std::move(changed));
    }
    std::int64_t microsUntilHeard() const override
    {
        return m_engine.microsUntilHeard(m_engine.lastSerial());
    }
    std::int64_t microsUntilAllHeard() const override { return m_engine.microsUntilAllHeard(); }
    void change(const MeasureSound &m, ChangeAt at, Done done) override
    {
        whenDone(m_engine.change(m, at), done);
    }
    void changePattern(const MeasureSound &m, const BeatPattern &levels, const GapTraining &gaps,
                       ChangeAt at, Done done) override
    {
        whenDone(m_engine.change(m, at, levels, gaps), done);
    }
    void stop(Done done) override { whenDone(m_engine.stop(), done); }
    void playEffect(WavImage wav) override { m_engine.playEffect(std::move(wav)); }
    void setMasterVolume(double volume) override { m_engine.setMasterVolume(volume); }
    std::int64_t elapsedMicros() const override { return m_engine.elapsedUs(); }
    std::int64_t heardMicros() const override { return m_engine.soundingElapsedUs(); }
    QObject *engineObject() override { return &m_engine; }

private:
    void whenDone(QFuture<PlayOutcome> future, const Done &done)
    {
        if (!done)
            return;
        // Failures complete the request too; requestFailed() tells them apart.
        future
            .then(&m_engine,
                  [this, done](PlayOutcome outcome) {
                      m_failed = outcome == PlayOutcome::failed;
                      done();
                      m_failed = false;
                  })
            .onFailed(&m_engine, [done] { done(); })
            .onCanceled(&m_engine, [done] { done(); });
    }

    MetronomeEngine m_engine;
    bool m_failed = false;
};

class StorePracticeLog : public PracticeLog
{
public:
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

HomeServices homeServicesOnPlatform(std::shared_ptr<TimeSource> time,
                                    std::shared_ptr<MetronomePlayer> player,
                                    std::shared_ptr<PracticeLog> practiceLog)
{
    HomeServices services;
    services.time = std::move(time);
    services.player = std::move(player);
    services.practiceLog = std::move(practiceLog);
    services.preferences = []() -> PreferenceStore & {
        return PlatformServices::instance().preferences();
    };
    services.sleepInhibitor = []() -> SleepInhibitor & {
        return PlatformServices::instance().sleepInhibitor();
    };
    services.window = [] {
        return PlatformServices::instance().windowController();
    };
    services.dataDirectory = [] {
        return PlatformServices::instance().appData().path();
    };
    services.standardDataDirectory = [] {
        return StandardAppDataDirectory().path();
    };
    services.deviceId = [] {
        return deviceId(PlatformServices::instance().preferences());
    };
    return services;
}

HomeServices makeDefaultHomeServices()
{
    HomeServices services =
        homeServicesOnPlatform(std::make_shared<QtTimeSource>(), std::make_shared<EnginePlayer>(),
                               std::make_shared<StorePracticeLog>());
    services.capture = &makeOpenAlCapture;
    return services;
}

} // namespace taktora
