// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and stopping the metronome, the tempo, and the beat shown on every frame.
#include "home/transport.h"

#include "home/beat_frame.h"
#include "home/trainer/trainer_run.h"
#include "platform/platform_services.h"

#include <QPointer>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace taktora {

Transport::Transport(SettingsAccess settings, HomeServices services, Hooks hooks, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_services(std::move(services)),
      m_hooks(std::move(hooks))
{
    auto &time = *m_services.time;
    _restartTimer = time.createTimer([this] { restart(); });
    _countInTimer = time.createTimer([this] { countInEnded(); });
    _changeTimer = time.createTimer([this] { changeHeard(); });
    _practiceTimer = time.createTimer([this] { updatePracticeTimer(); });
    _wakeTimer = time.createTimer([this] { restEnded(); });
    m_services.player->watchOutput([self = QPointer<Transport>(this)] {
        if (self)
            emit self->soundOutputChanged();
    });
}

Transport::~Transport() = default;

void Transport::tearDown()
{
    m_services.sleepInhibitor().disable();
    for (auto *timer : {_restartTimer.get(), _countInTimer.get(), _changeTimer.get(),
                        _practiceTimer.get(), _wakeTimer.get()})
        timer->cancel();
}

void Transport::scheduleRestart()
{
    if (_isPlaying)
        _restartTimer->start(TrainerRun::voiceRestartDelayMs);
}

void Transport::yieldToTrainer()
{
    if (_isPlaying)
        togglePlay();
    _restartTimer->cancel();
}

void Transport::followTrainer(bool running)
{
    setPlaying(running, false);
    syncWakelock();
}

void Transport::wakeFrames()
{
    _wakeTimer->cancel();
    if (!m_resting)
        return;
    m_resting = false;
    updateFrameNeeded();
}

// The end of a rest places the lights straight from the timer. Running the frame callback
// instead would draw a frame just for starting it (the render loop draws on every sync), and
// another one for the change; only a flash, which moves on every frame, asks for frames.
void Transport::restEnded()
{
    if (!m_resting)
        return;
    m_resting = false;
    tick();
    updateFrameNeeded();
}

void Transport::restUntilNextChange(double position, int bpm, bool blinking, int beatsPerMeasure)
{
    // The glow's breath and the clocks shown move on a few times a second.
    constexpr double longestRestMs = 200.0;
    if (bpm <= 0)
        return;
    // A fading flash moves on in steady steps of 50 a second: as smooth to the eye as the
    // frame callback, which without a display's refresh to wait for (a software renderer) draws
    // as fast as it can and takes whatever CPU there is.
    if (_flashLevel != 0.0) {
        m_resting = true;
        _wakeTimer->start(flashStepMs);
        updateFrameNeeded();
        return;
    }
    const double beatMs = 60'000.0 / bpm;
    const double within = position - std::floor(position);
    // A count-in blink turns off half way through the beat.
    double next = blinking && within < 0.5 ? 0.5 : 1.0;
    // The polyrhythm's marks light between the beats.
    if (const auto poly = beatsToNextPolyClick(position, beatsPerMeasure, settings().polyrhythm))
        next = std::min(next, within + *poly);
    // Rounded up, so the timer never wakes before the change; a wake a little early (the
    // heard position jitters by a fraction of a millisecond) only rests once more.
    const double restMs = std::min(std::ceil((next - within) * beatMs), longestRestMs);
    m_resting = true;
    _wakeTimer->start(std::max(1, static_cast<int>(restMs)));
    updateFrameNeeded();
}

void Transport::updateFrameNeeded()
{
    const bool needed = !m_resting && (_isPlaying || m_hooks.trainerRunning() ||
                                       _currentBeat != -1 || _flashLevel != 0.0);
    if (needed == m_frameNeeded)
        return;
    m_frameNeeded = needed;
    emit frameNeededChanged();
}

void Transport::setPlaying(bool playing, bool countingIn)
{
    if (playing == _isPlaying && countingIn == _countingIn)
        return;
    // A start shows nothing until its own first click, even when a stop in the same frame
    // (the trainer taking over from the metronome) left the old lights on.
    if (playing && !_isPlaying) {
        showBeat(-1);
        showFlash(0.0);
    }
    _isPlaying = playing;
    _countingIn = countingIn;
    emit playingChanged();
    wakeFrames();
    updateFrameNeeded();
}

void Transport::togglePlay()
{
    if (m_hooks.trainerRunning()) {
        m_hooks.stopPractice();
        return;
    }
    if (_isPlaying) {
        _restartTimer->cancel();
        _countInTimer->cancel();
        _changeTimer->cancel();
        m_changedVoices.clear();
        ++m_countInToken;
        ++m_voiceRequest;
        m_voiceBpm = 0;
        setPlaying(false, false);
        syncWakelock();
        m_services.player->stop();
        updatePracticeTimer();
        return;
    }
    setPlaying(true, false);
    syncWakelock();
    m_voiceBpm = 0; // nothing of an earlier voice sounds any more
    m_gapSeed = QRandomGenerator::global()->generate64();
    m_lightBar = -1;
    m_playStartUs = m_services.time->monotonicMicros();
    m_timerEndUs = 0;
    updatePracticeTimer();
    if (settings().countInEnabled)
        startMetronomeCountIn();
    else
        restart();
}

void Transport::restart()
{
    if (!_isPlaying)
        return;
    _countInTimer->cancel();
    ++m_countInToken;
    const bool loopSounds = !_countingIn && m_voiceLoopFrames > 0 && m_voiceBpm > 0;
    if (_countingIn)
        setPlaying(true, false);

    const MeasureSound measure = currentMeasure();
    const std::uint64_t request = ++m_voiceRequest;
    const long long loopFrames = measureFrames(measure.beats, measure.bpm);
    const int bpm = measure.bpm;
    const int measureBeats = measure.beats;
    QPointer<Transport> self(this);
    if (loopSounds) {
        // The loop changes on its own grid, the bar going on: a new tempo, sound or volume on
        // its next beat, a new meter, subdivision, levels or gaps at its next bar line. The bars
        // are counted on from the start, so gap training's cycle and dice go on. The screen
        // follows when the change is heard.
        SoundRequest change = currentLoop(SoundRequest::Where::beat);
        if (measureBeats != m_voiceBeats || measure.clicks != m_requestedClicks ||
            change.levels != m_voiceLevels || change.gaps != m_voiceGaps)
            change.where = SoundRequest::Where::bar;
        // The clicks heard change with the rest of the loop, when it is heard.
        m_requestedClicks = measure.clicks;
        m_voiceLevels = change.levels;
        m_voiceGaps = change.gaps;
        MetronomePlayer::Done done = [self, request, loopFrames, bpm, measureBeats,
                                      clicks = measure.clicks](PlayOutcome) {
            if (!self || request != self->m_voiceRequest)
                return;
            const std::int64_t due = self->m_services.time->monotonicMicros() +
                                     self->m_services.player->microsUntilHeard();
            // A later change that lands no later replaces those still to come.
            auto &pending = self->m_changedVoices;
            while (!pending.empty() && pending.back().dueUs >= due)
                pending.pop_back();
            pending.push_back({due, loopFrames, bpm, measureBeats, clicks});
            self->changeHeard();
        };
        m_services.player->play(std::move(change), std::move(done));
        return;
    }
    m_voiceClicks = measure.clicks;
    m_requestedClicks = measure.clicks;
    m_changedVoices.clear();
    m_lightBar = -1;
    startLoop(SoundRequest::Where::now,
              [self, request, loopFrames, bpm, measureBeats](PlayOutcome outcome) {
                  if (self && !self->voiceFailed(request, outcome))
                      self->voiceStarted(request, loopFrames, bpm, measureBeats);
              });
}

BeatPattern Transport::currentLevels() const
{
    return effectiveBeatPattern(settings().beatLevels, beats(settings().timeSignature));
}

GapTraining Transport::currentGaps() const
{
    return settings().gapTraining(m_gapSeed);
}

SoundRequest Transport::currentLoop(SoundRequest::Where where) const
{
    SoundRequest loop = SoundRequest::loop(currentMeasure(), where);
    loop.levels = currentLevels();
    loop.gaps = currentGaps();
    return loop;
}

void Transport::startLoop(SoundRequest::Where where, MetronomePlayer::Done done)
{
    SoundRequest loop = currentLoop(where);
    m_voiceLevels = loop.levels;
    m_voiceGaps = loop.gaps;
    m_services.player->play(std::move(loop), std::move(done));
}

bool Transport::beatSilent(long long heardMicros, int beat)
{
    const BeatPattern levels = currentLevels();
    if (beat < 0 || beat >= static_cast<int>(levels.size()))
        return false;
    if (levels[static_cast<std::size_t>(beat)] == BeatLevel::muted)
        return true;
    const GapTraining gaps = currentGaps();
    if (!gaps.active() || m_voiceLoopFrames <= 0 || heardMicros < 0)
        return false;
    const std::int64_t bar = heardMicros * ClickSynth::sampleRate / 1'000'000 / m_voiceLoopFrames;
    if (bar < m_lightBar || m_lightBar < 0) {
        m_lightBar = -1;
        m_lightMutes.clear();
    }
    // Forward from the last bar shown, deciding each as the player did.
    while (m_lightBar < bar) {
        const bool previousSilent = !m_lightMutes.empty() && m_lightMutes.front();
        ++m_lightBar;
        m_lightMutes = barMutes(gaps, static_cast<int>(levels.size()), m_lightBar,
                                m_lightBar > 0 && previousSilent);
    }
    return beat < static_cast<int>(m_lightMutes.size()) && m_lightMutes[std::size_t(beat)];
}

MeasureSound Transport::currentMeasure() const
{
    return MeasureSound{settings().voices,     beats(settings().timeSignature),
                        settings().bpm,        clicks(settings().subdivision),
                        settings().polyrhythm, settings().swingPercent};
}

void Transport::startMetronomeCountIn()
{
    setPlaying(true, true);
    const MeasureSound measure = currentMeasure();
    const std::uint64_t request = ++m_voiceRequest;
    const std::uint64_t token = ++m_countInToken;
    QPointer<Transport> self(this);
    m_services.player->play(
        SoundRequest::once(ClickSynth::buildCountInWav(measure.beats, measure.bpm)),
        [self, request, bpm = measure.bpm, measureBeats = measure.beats](PlayOutcome outcome) {
            if (self && !self->voiceFailed(request, outcome))
                self->voiceStarted(request, 0, bpm, measureBeats);
        });
    if (token != m_countInToken)
        return; // the count-in failed at once
    // The loop is queued behind the count-in and starts on its last sample, whatever the
    // interface does meanwhile; the timer only moves the screen from count-in to loop when the
    // loop's first click is heard. A count-in left meanwhile (stop, or a setting change that
    // started the loop at once) drops the queued loop and arms nothing.
    startLoop(SoundRequest::Where::next, [self, token, measure](PlayOutcome) {
        if (!self || token != self->m_countInToken || !self->_countingIn)
            return;
        self->m_countInLoop = measure;
        self->m_voiceClicks = measure.clicks;
        self->m_requestedClicks = measure.clicks;
        const auto untilHeard =
            static_cast<int>(self->m_services.player->microsUntilHeard() / 1000);
        self->_countInTimer->start(std::max(0, untilHeard));
    });
}

void Transport::countInEnded()
{
    wakeFrames();
    if (!_isPlaying || m_hooks.trainerRunning() || !_countingIn)
        return;
    ++m_countInToken;
    ++m_voiceRequest;
    voiceStarted(m_voiceRequest, measureFrames(m_countInLoop.beats, m_countInLoop.bpm),
                 m_countInLoop.bpm, m_countInLoop.beats);
    setPlaying(true, false);
}

// Shows each changed loop from when it is heard, and waits for the next one.
void Transport::changeHeard()
{
    wakeFrames();
    const std::int64_t now = m_services.time->monotonicMicros();
    const bool changed = !m_changedVoices.empty() && m_changedVoices.front().dueUs <= now;
    while (!m_changedVoices.empty() && m_changedVoices.front().dueUs <= now) {
        const ChangedVoice &voice = m_changedVoices.front();
        m_voiceLoopFrames = voice.loopFrames;
        m_voiceBpm = voice.bpm;
        m_voiceBeats = voice.beats;
        m_voiceClicks = voice.clicks;
        m_changedVoices.pop_front();
    }
    if (!m_changedVoices.empty())
        _changeTimer->start(static_cast<int>((m_changedVoices.front().dueUs - now + 999) / 1000));
    if (changed)
        emit heardLoopChanged();
}

// A start whose sound could not be loaded or played ends as a stop: the screen never shows
// playing in silence. (No device is no failure: time then runs on silently.)
bool Transport::voiceFailed(std::uint64_t request, PlayOutcome outcome)
{
    if (outcome != PlayOutcome::failed)
        return false;
    if (request == m_voiceRequest)
        stopAll();
    return true;
}

void Transport::voiceStarted(std::uint64_t request, long long loopFrames, int bpm, int measureBeats)
{
    if (request != m_voiceRequest)
        return;
    m_voiceLoopFrames = loopFrames;
    m_voiceBpm = bpm;
    m_voiceBeats = measureBeats;
    wakeFrames();
}

Transport::HeardLoop Transport::heardLoop() const
{
    if (!lit() || m_voiceBpm <= 0)
        return {};
    return {m_voiceBpm, m_voiceClicks, m_voiceLoopFrames, m_services.player->heardMicros()};
}

void Transport::stopAll()
{
    if (m_hooks.trainerRunning() || _isPlaying)
        togglePlay();
}

void Transport::openTuner()
{
    if (m_hooks.trainerRunning())
        return;
    // Requests to the engine run in order, so the tuner's sounds come after this stop.
    stopAll();
    emit tunerRequested();
}

void Transport::syncWakelock()
{
    SleepInhibitor &inhibitor = m_services.sleepInhibitor();
    if (_isPlaying)
        inhibitor.enable();
    else
        inhibitor.disable();
}

void Transport::setBpm(int value)
{
    if (m_hooks.trainerRunning())
        return;
    const int bpm = std::clamp(value, ClickSynth::minBpm, ClickSynth::maxBpm);
    m_settings.apply([bpm](MainSettings &s) { s.bpm = bpm; });
}

void Transport::tapTempo()
{
    if (const auto bpm = _tapTimes.tap(m_services.time->nowMicros()))
        setBpm(*bpm);
}

void Transport::spacePressed()
{
    m_hooks.touchClock();
    switch (m_hooks.currentTab()) {
    case 0:
        togglePlay();
        break;
    case 1:
        if (m_hooks.trainerRunning())
            m_hooks.stopPractice();
        else
            m_hooks.startPractice();
        break;
    default:
        break;
    }
}

void Transport::arrowPressed(int step)
{
    m_hooks.touchClock();
    if (m_hooks.currentTab() == 0)
        setBpm(settings().bpm + step);
}

void Transport::pointerActivity()
{
    m_hooks.touchClock();
}

void Transport::showBeat(int beat, int polyClick)
{
    if (beat == _currentBeat && polyClick == m_currentPolyClick)
        return;
    _currentBeat = beat;
    m_currentPolyClick = polyClick;
    emit currentBeatChanged();
}

void Transport::showFlash(double level)
{
    if (level == _flashLevel)
        return;
    _flashLevel = level;
    emit flashLevelChanged();
}

QString Transport::timerText() const
{
    if (m_timerSecondsLeft < 0)
        return {};
    return QStringLiteral("%1:%2")
        .arg(m_timerSecondsLeft / 60)
        .arg(m_timerSecondsLeft % 60, 2, 10, QLatin1Char('0'));
}

void Transport::setTimerSecondsLeft(int seconds)
{
    if (seconds == m_timerSecondsLeft)
        return;
    m_timerSecondsLeft = seconds;
    emit timerChanged();
}

void Transport::updatePracticeTimer()
{
    const int minutes = settings().practiceTimerMinutes;
    if (!_isPlaying || m_hooks.trainerRunning() || minutes <= 0) {
        _practiceTimer->cancel();
        m_timerEndUs = 0;
        setTimerSecondsLeft(-1);
        return;
    }
    // Counted from the press of play, so a change of the minutes while playing keeps the time
    // already played.
    const std::int64_t end = m_playStartUs + std::int64_t(minutes) * 60'000'000;
    const std::int64_t left = end - m_services.time->monotonicMicros();
    if (left <= 0) {
        togglePlay();
        // A soft pluck rather than an alarm: the practice is over, nothing is wrong.
        m_services.player->play(SoundRequest::once(ClickSynth::buildPluckWav(0.5, 1.6, 1.4, 523.25),
                                                   SoundRequest::Where::over));
        return;
    }
    setTimerSecondsLeft(static_cast<int>((left + 999'999) / 1'000'000));
    if (end != m_timerEndUs || !_practiceTimer->isActive()) {
        m_timerEndUs = end;
        _practiceTimer->start(static_cast<int>((left + 999) / 1000));
    }
}

void Transport::tick()
{
    if (m_hooks.trainerRunning())
        m_hooks.trainerTick();
    if (!_isPlaying) {
        showBeat(-1);
        showFlash(0.0);
        updateFrameNeeded();
        return;
    }

    updatePracticeTimer();
    if (!_isPlaying)
        return;
    MetronomePlayer &player = *m_services.player;
    const double elapsed = static_cast<double>(player.elapsedMicros()) / 1'000'000.0;
    if (elapsed != _elapsedSeconds) {
        _elapsedSeconds = elapsed;
        emit elapsedSecondsChanged();
    }

    // The beat heard now: the device's position in the voice, at the voice's own tempo and
    // meter (until a change has restarted the voice, the old measure is what is heard).
    const bool voiceKnown = m_voiceBpm > 0;
    const int voiceBpm = voiceKnown ? m_voiceBpm : settings().bpm;
    const int voiceBeats = voiceKnown ? m_voiceBeats : beats(settings().timeSignature);
    // The light offset moves only the lights, never the sound. Until the shifted moment reaches
    // the voice's first click the lights keep what they show (nothing after a fresh start, the
    // old voice's beat across a restart, whose clicks are still what is heard) and the flash is
    // dark.
    const std::optional<double> position = beatsAtLights(
        player.heardMicros(), settings().lightOffsetMs * 1000LL, m_voiceLoopFrames, voiceBpm);
    if (!position) {
        showFlash(0.0);
        updateFrameNeeded();
        return;
    }
    FlashRule flash;
    flash.enabled = flashShown(settings());
    // With the lights alone keeping time every beat flashes, whatever the flash's own choice.
    flash.accentOnly = settings().flashAccentOnly && !settings().lightsOnly;
    flash.suppressed = _countingIn || (m_hooks.trainerRunning() &&
                                       m_hooks.trainerPhase() != PracticePhase::playing);
    BeatFrame frame = beatFrameAt(*position, voiceBpm, voiceBeats, flash);
    const bool blinking = _countingIn || (m_hooks.trainerRunning() &&
                                          m_hooks.trainerPhase() == PracticePhase::countIn);
    // A count-in sounds every beat; otherwise the lights follow the beat's level: a muted beat
    // stays dark, a soft one lights dimmer.
    const BeatPattern levels = currentLevels();
    const BeatLevel level = !blinking && frame.beat >= 0 && frame.beat < int(levels.size())
                                ? levels[std::size_t(frame.beat)]
                                : BeatLevel::normal;
    const bool gapSilent =
        settings().lightsOffWhileMuted && !blinking && !m_hooks.trainerRunning() &&
        beatSilent(player.heardMicros() + settings().lightOffsetMs * 1000LL, frame.beat);
    if (level == BeatLevel::muted || gapSilent) {
        showBeat(-1);
        showFlash(0.0);
        restUntilNextChange(*position, voiceBpm, false, voiceBeats);
        updateFrameNeeded();
        return;
    }
    if (level == BeatLevel::soft)
        frame.flashLevel *= softFlashFactor;
    showBeat(frame.beat, blinking ? -1 : polyClickAt(*position, voiceBeats, settings().polyrhythm));
    if (blinking && frame.blinkOn != _countInBlinkOn) {
        _countInBlinkOn = frame.blinkOn;
        emit countInBlinkOnChanged();
    }
    showFlash(frame.flashLevel);
    restUntilNextChange(*position, voiceBpm, blinking, voiceBeats);
    updateFrameNeeded();
}

} // namespace taktora
