// The main screen's side of the tempo trainer: the run's seams to the screen's timers and
// engine, its settings, and what the screen shows while it runs.
#include "home/beat_frame.h"
#include "home/home_page_state.h"
#include "platform/platform_services.h"

#include <QPointer>

namespace taktora {

// The engine as the run sees it; every started sound also tells the screen's beat tracking
// which tempo and meter it has.
class HomePageState::TrainerPlayer : public TrainerAudio
{
public:
    explicit TrainerPlayer(HomePageState &home) : m_home(home) {}

    void startLoop(const StageSound &s, Started started) override
    {
        const MeasureSound measure{s.voices, s.beats, s.bpm, s.clicks};
        // track() draws the voice request number here, before the engine is asked, so the
        // completion carries the number of this very start.
        auto done = track(std::move(started), measureFrames(s.beats, s.bpm), s.bpm, s.beats);
        if (plain(s))
            m_home.m_services.player->startPasses(measure, s.measures, false, std::move(done));
        else
            m_home.m_services.player->startPattern(measure, s.levels, s.gaps, s.firstBar,
                                                   s.measures, false, std::move(done));
    }
    // Uses onStream, not track: the earlier sound is still playing when this one is queued, so the
    // screen's beat must stay with it until handedOver.
    void queueLoop(const StageSound &s, Started queued) override
    {
        const MeasureSound measure{s.voices, s.beats, s.bpm, s.clicks};
        if (plain(s))
            m_home.m_services.player->startPasses(measure, s.measures, true, onStream(queued));
        else
            m_home.m_services.player->startPattern(measure, s.levels, s.gaps, s.firstBar,
                                                   s.measures, true, onStream(queued));
    }
    void queueOnce(WavImage wav, Started queued) override
    {
        m_home.m_services.player->playNext(std::move(wav), onStream(queued));
    }
    // The screen's beat follows the queued sound from its hand-over; its position is the
    // engine's, counted from that sound's first sample.
    void handedOver(const StageSound &s) override
    {
        Transport &transport = *m_home.m_transport;
        transport.voiceStarted(transport.nextVoiceRequest(), 0, s.bpm, s.beats);
    }
    // The sound brings no tempo or meter of its own, so the screen takes both from the settings at
    // the time of the call. A loop length of 0 stands for a sound that does not repeat.
    void playOnce(WavImage wav, Started started) override
    {
        const int beatCount = beats(m_home.m_settings.timeSignature);
        m_home.m_services.player->playOnce(
            std::move(wav), track(std::move(started), 0, m_home.m_settings.bpm, beatCount));
    }
    void stop() override { m_home.m_services.player->stop(); }
    std::int64_t elapsedMicros() const override
    {
        return m_home.m_services.player->elapsedMicros();
    }

private:
    // True when the bar needs neither gaps nor its own beat levels, so it can be played as simple
    // passes. The effective pattern is compared, so levels that amount to the default count as
    // plain too.
    static bool plain(const StageSound &s)
    {
        return !s.gaps.active() &&
               effectiveBeatPattern(s.levels, s.beats) == defaultBeatPattern(s.beats);
    }
    MetronomePlayer::Done onStream(Started queued)
    {
        // The player runs its own completions, so it outlives them.
        MetronomePlayer *const player = m_home.m_services.player.get();
        // A failed request ends here without calling `queued`, so the run is never told that a
        // sound is in line when it is not.
        return [player, queued = std::move(queued)] {
            if (!player->requestFailed())
                queued();
        };
    }
    // Wraps the run's callback so that the transport hears of the sound first. The QPointer covers
    // a transport that is gone by the time the engine answers; then, as after a failure, the run's
    // callback is not called.
    MetronomePlayer::Done track(Started started, long long loopFrames, int bpm, int beatCount)
    {
        const std::uint64_t request = m_home.m_transport->nextVoiceRequest();
        QPointer<Transport> transport(m_home.m_transport);
        return [transport, started = std::move(started), request, loopFrames, bpm, beatCount] {
            if (!transport || transport->voiceFailed(request))
                return;
            // Comes before started(), so whatever the run does in response finds the beat tracking
            // already on this sound.
            transport->voiceStarted(request, loopFrames, bpm, beatCount);
            started();
        };
    }

    // A plain reference: sharing this object does not keep the page alive, so the page must
    // outlive every call made through it.
    HomePageState &m_home;
};

void HomePageState::_setUpTrainer()
{
    m_trainerPlayer = std::make_shared<TrainerPlayer>(*this);
    TrainerServices services;
    // Holds its own share of the time source, which therefore lives as long as this factory does.
    services.createTimer = [time = m_services.time](std::function<void()> onTimeout) {
        return time->createTimer(std::move(onTimeout));
    };
    services.audio = m_trainerPlayer;
    services.renderer = std::make_shared<BackgroundStageRenderer>();
    // A function rather than a copy, so the run gets the settings as they are whenever it asks.
    services.settings = [this] {
        return _trainerSettings();
    };
    m_trainer = std::make_unique<TrainerRun>(std::move(services));

    TrainerSettingsAccess access;
    access.read = [this] {
        return _trainerSettings();
    };
    access.setPracticeMinutes = [this](int minutes) {
        _updateSetting([this, minutes] { m_settings.practiceMinutes = minutes; });
    };
    access.setSmoothness = [this](double smoothness) {
        _updateSetting([this, smoothness] { m_settings.smoothness = smoothness; });
    };
    access.setPracticeStart = [this](int v) {
        _setPracticeStart(v);
    };
    access.setPracticeEnd = [this](int v) {
        _setPracticeEnd(v);
    };
    access.start = [this] {
        _startPractice();
    };
    access.flushSave = [this] {
        flushSave();
    };
    m_trainerView = new TrainerView(m_trainer.get(), std::move(access), this);
    connect(this, &HomePageState::settingsChanged, m_trainerView, &TrainerView::refresh);

    // The page's copy of the plan is brought up to date first, because the transport and the
    // listeners of trainerChanged may read it.
    connect(m_trainer.get(), &TrainerRun::runningChanged, this, [this](bool running) {
        _syncTrainerState();
        m_transport->followTrainer(running);
        emit trainerChanged();
    });
    // Sets the tempo without _updateSetting: the screen follows each step of the run, but no step
    // schedules a save.
    connect(m_trainer.get(), &TrainerRun::bpmChanged, this, [this](int bpm) {
        m_settings.bpm = bpm;
        emit settingsChanged();
    });
    connect(m_trainer.get(), &TrainerRun::changed, this, &HomePageState::_syncTrainerState);
}

// The plan is copied only when a run starts or ends, while the phase is copied on every call.
// Whether frames are needed is likewise asked again only at a start or an end.
void HomePageState::_syncTrainerState()
{
    const bool planChanged = _practicePlan.has_value() != m_trainer->isRunning();
    if (planChanged)
        _practicePlan = m_trainer->plan();
    _practicePhase = m_trainer->phase();
    if (planChanged)
        m_transport->updateFrameNeeded();
}

TrainerSettings HomePageState::_trainerSettings() const
{
    TrainerSettings s;
    s.timeSignature = m_settings.timeSignature;
    s.subdivision = m_settings.subdivision;
    s.countInEnabled = m_settings.countInEnabled;
    s.voices = m_settings.voices;
    s.practiceMinutes = m_settings.practiceMinutes;
    s.practiceRange = m_settings.practiceRange;
    s.smoothness = m_settings.smoothness;
    s.beatLevels = m_settings.beatLevels;
    s.gaps = m_settings.gapTraining(0);
    return s;
}

void HomePageState::_startPractice()
{
    // A held plan means a run is under way, so a second start does nothing.
    if (_practicePlan)
        return;
    // The metronome never runs under a trainer run.
    m_transport->yieldToTrainer();
    m_trainer->_startPractice();
}

// Leaves _practicePlan alone; it is cleared through runningChanged and _syncTrainerState once the
// run has ended.
void HomePageState::_stopPractice()
{
    m_trainer->_stopPractice();
}

void HomePageState::_scheduleVoiceRestart()
{
    // Only the side that owns the sound restarts it: the run while there is a plan, otherwise the
    // metronome.
    if (_practicePlan) {
        m_trainer->_scheduleVoiceRestart();
        return;
    }
    m_transport->scheduleRestart();
}

void HomePageState::_setPracticeStart(int value)
{
    const auto range = rangeWithStart(m_settings.practiceRange, value);
    // A value that leaves the range as it was sends no signal and schedules no save.
    if (range != m_settings.practiceRange)
        _updateSetting([this, range] { m_settings.practiceRange = range; });
}

void HomePageState::_setPracticeEnd(int value)
{
    // The new end is worked out against the whole stored range, and the result is stored as one
    // value, so start and end change together.
    const auto range = rangeWithEnd(m_settings.practiceRange, value);
    if (range != m_settings.practiceRange)
        _updateSetting([this, range] { m_settings.practiceRange = range; });
}

} // namespace taktora
