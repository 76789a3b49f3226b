// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer run on the main screen: its seams to the screen's timers, engine and transport,
// and its settings.
#include "home/trainer/trainer_controller.h"

#include "home/beat_frame.h"
#include "home/transport.h"

#include <QPointer>

namespace taktora {

// The engine as the run sees it; every started sound also tells the transport's beat tracking
// which tempo and meter it has.
class TrainerController::Player : public TrainerAudio
{
public:
    // The settings and the tempo are passed as functions and read when a sound is played, so the
    // player holds no copy that could go stale.
    Player(std::shared_ptr<MetronomePlayer> player, Transport &transport,
           std::function<const MainSettings &()> settings, std::function<int()> runBpm)
        : m_player(std::move(player)), m_transport(transport), m_settings(std::move(settings)),
          m_runBpm(std::move(runBpm))
    {
    }

    void startLoop(const StageSound &s, Started started) override
    {
        auto done = track(std::move(started), measureFrames(s.beats, s.bpm), s.bpm, s.beats);
        m_player->play(stageLoop(s, SoundRequest::Where::now), std::move(done));
    }
    // This sound waits behind the one that plays, so only the run is told that it is on the
    // stream; the transport hears of it later, in handedOver.
    void queueLoop(const StageSound &s, Started queued) override
    {
        m_player->play(stageLoop(s, SoundRequest::Where::next), onStream(std::move(queued)));
    }
    void queueOnce(WavImage wav, Started queued) override
    {
        m_player->play(SoundRequest::once(std::move(wav), SoundRequest::Where::next),
                       onStream(std::move(queued)));
    }
    // The screen's beat follows the queued sound from its hand-over; its position is the
    // engine's, counted from that sound's first sample.
    void handedOver(const StageSound &s) override
    {
        m_transport.voiceStarted(m_transport.nextVoiceRequest(), 0, s.bpm, s.beats);
    }
    void playOnce(WavImage wav, Started started) override
    {
        // A rendered sound carries no tempo or meter, so they are read here. The run sets its
        // tempo in showStage or showCountIn before it asks for the sound, so m_runBpm already
        // gives the new one. The loop length is 0 because nothing repeats.
        m_player->play(SoundRequest::once(std::move(wav)),
                       track(std::move(started), 0, m_runBpm(), beats(m_settings().timeSignature)));
    }
    void stop() override { m_player->stop(); }
    std::int64_t elapsedMicros() const override { return m_player->elapsedMicros(); }
    std::int64_t microsUntilAllHeard() const override { return m_player->microsUntilAllHeard(); }

private:
    // Builds one measure and lets the engine repeat it: a stage of 8 measures becomes a
    // one-measure loop with 8 passes. firstBar carries the stage's place in the run.
    static SoundRequest stageLoop(const StageSound &s, SoundRequest::Where where)
    {
        SoundRequest loop = SoundRequest::loop(stageMeasure(s, s.bpm), where);
        loop.levels = s.levels;
        loop.gaps = s.gaps;
        loop.firstBar = s.firstBar;
        loop.passes = s.measures;
        return loop;
    }
    // A failed outcome is dropped: the run's queue entry then stays marked as not on the stream,
    // handOverQueued refuses it, and the run plays the sound afresh at the change.
    static MetronomePlayer::Done onStream(Started queued)
    {
        return [queued = std::move(queued)](PlayOutcome outcome) {
            if (outcome != PlayOutcome::failed)
                queued();
        };
    }
    MetronomePlayer::Done track(Started started, long long loopFrames, int bpm, int beatCount)
    {
        // Taken before the play call, so the outcome is reported to the transport under the number
        // of this very request.
        const std::uint64_t request = m_transport.nextVoiceRequest();
        // The callback may run after the transport is gone; the guarded pointer turns it into a
        // no-op then.
        QPointer<Transport> transport(&m_transport);
        return [transport, started = std::move(started), request, loopFrames, bpm,
                beatCount](PlayOutcome outcome) {
            if (!transport || transport->voiceFailed(request, outcome))
                return;
            transport->voiceStarted(request, loopFrames, bpm, beatCount);
            started();
        };
    }

    std::shared_ptr<MetronomePlayer> m_player;
    Transport &m_transport;
    std::function<const MainSettings &()> m_settings;
    // The tempo of the stage or count-in the run shows.
    std::function<int()> m_runBpm;
};

TrainerController::TrainerController(SettingsAccess settings, const HomeServices &services,
                                     Transport &transport, std::function<void(int bpm)> showTempo,
                                     Coach coach, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_transport(transport)
{
    // Reads through m_settings because the parameter has been moved from. m_run does not exist
    // yet; the lambda looks it up on each call, and the player is first used by the run itself.
    m_player = std::make_shared<Player>(services.player, transport, m_settings.read,
                                        [this] { return m_run->bpm(); });
    TrainerServices runServices;
    // Copies the time service's pointer: `services` is a reference that need not outlive this
    // constructor.
    runServices.createTimer = [time = services.time](std::function<void()> onTimeout) {
        return time->createTimer(std::move(onTimeout));
    };
    runServices.audio = m_player;
    runServices.renderer = std::make_shared<BackgroundStageRenderer>();
    runServices.settings = [this] {
        return this->settings();
    };
    runServices.coach = std::move(coach.figures);
    m_run = std::make_unique<TrainerRun>(std::move(runServices));

    TrainerSettingsAccess access;
    access.read = [this] {
        return this->settings();
    };
    access.setPracticeMinutes = [this](int minutes) {
        m_settings.update([minutes](MainSettings &s) { s.practiceMinutes = minutes; });
    };
    access.setSmoothness = [this](double smoothness) {
        m_settings.update([smoothness](MainSettings &s) { s.smoothness = smoothness; });
    };
    // Start and end go through the class's own setters, which work out a whole range from one
    // changed end and skip the update when nothing changes.
    access.setPracticeStart = [this](int v) {
        setPracticeStart(v);
    };
    access.setPracticeEnd = [this](int v) {
        setPracticeEnd(v);
    };
    access.setAdvanceWhenTight = [this](bool on) {
        m_settings.update([on](MainSettings &s) { s.trainerAdvanceWhenTight = on; });
    };
    access.setTightSpreadMs = [this](int ms) {
        m_settings.update([ms](MainSettings &s) { s.trainerTightSpreadMs = ms; });
    };
    access.coachReady = std::move(coach.ready);
    access.start = [this] {
        start();
    };
    access.flushSave = m_settings.flushSave;
    m_view = new TrainerView(m_run.get(), std::move(access), this);

    // The transport is brought up to date before runningChanged goes out, so whoever listens to
    // this controller finds it already told of the run's new state.
    connect(m_run.get(), &TrainerRun::runningChanged, this, [this](bool running) {
        m_transport.updateFrameNeeded();
        m_transport.followTrainer(running);
        emit runningChanged();
    });
    connect(m_run.get(), &TrainerRun::bpmChanged, this, std::move(showTempo));
}

TrainerController::~TrainerController() = default;

TrainerSettings TrainerController::settings() const
{
    // The run calls this anew when it builds sounds, so a changed setting reaches the next sound
    // without a new run.
    const MainSettings &m = m_settings.read();
    TrainerSettings s;
    s.timeSignature = m.timeSignature;
    s.subdivision = m.subdivision;
    s.countInEnabled = m.countInEnabled;
    s.voices = m.voices;
    s.practiceMinutes = m.practiceMinutes;
    s.practiceRange = m.practiceRange;
    s.smoothness = m.smoothness;
    s.beatLevels = m.beatLevels;
    s.polyrhythm = m.polyrhythm;
    s.swingPercent = m.swingPercent;
    s.gaps = m.gapTraining(0);
    s.advanceWhenTight = m.trainerAdvanceWhenTight;
    s.tightSpreadMs = m.trainerTightSpreadMs;
    return s;
}

void TrainerController::start()
{
    // TrainerRun::start does not check this itself: called during a run it would build a new plan
    // and begin from the first stage.
    if (running())
        return;
    // The metronome never runs under a trainer run.
    m_transport.yieldToTrainer();
    m_run->start();
}

void TrainerController::stop()
{
    m_run->stop();
}

void TrainerController::setPracticeStart(int value)
{
    const auto range = rangeWithStart(practiceRange(), value);
    if (range != practiceRange())
        m_settings.update([range](MainSettings &s) { s.practiceRange = range; });
}

void TrainerController::setPracticeEnd(int value)
{
    const auto range = rangeWithEnd(practiceRange(), value);
    if (range != practiceRange())
        m_settings.update([range](MainSettings &s) { s.practiceRange = range; });
}

} // namespace taktora
