// Starting and stopping the metronome, the tempo, and the beat shown on every frame.
#include "beat_frame.h"
#include "home_page_state.h"
#include "platform/platform_services.h"

#include <algorithm>
#include <cmath>

namespace taktora {

void HomePageState::_setPlaying(bool playing, bool countingIn)
{
    if (playing == _isPlaying && countingIn == _countingIn)
        return;
    // A start shows nothing until its own first click, even when a stop in the same frame
    // (the trainer taking over from the metronome) left the old lights on.
    if (playing && !_isPlaying) {
        _showBeat(-1);
        _showFlash(0.0);
    }
    _isPlaying = playing;
    _countingIn = countingIn;
    emit playingChanged();
    _updateFrameNeeded();
}

void HomePageState::_togglePlay()
{
    if (_practicePlan) {
        _stopPractice();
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
        _setPlaying(false, false);
        _syncWakelock();
        m_services.player->stop();
        return;
    }
    _setPlaying(true, false);
    _syncWakelock();
    m_voiceBpm = 0; // nothing of an earlier voice sounds any more
    if (m_settings.countInEnabled)
        _startMetronomeCountIn();
    else
        _restart();
}

void HomePageState::_restart()
{
    if (!_isPlaying)
        return;
    _countInTimer->cancel();
    ++m_countInToken;
    const bool loopSounds = !_countingIn && m_voiceLoopFrames > 0 && m_voiceBpm > 0;
    if (_countingIn)
        _setPlaying(true, false);

    const MeasureSound measure = _currentMeasure();
    const std::uint64_t request = ++m_voiceRequest;
    const long long loopFrames = measureFrames(measure.beats, measure.bpm);
    const int bpm = measure.bpm;
    const int measureBeats = measure.beats;
    QPointer<HomePageState> self(this);
    if (loopSounds) {
        // The loop changes on its own grid, the bar going on: a new tempo, sound or volume on
        // its next beat, a new meter or subdivision at its next bar line. The screen follows
        // when the change is heard.
        const ChangeAt at = measureBeats == m_voiceBeats && measure.clicks == m_voiceClicks
                                ? ChangeAt::beat
                                : ChangeAt::bar;
        m_voiceClicks = measure.clicks;
        m_services.player->change(measure, at, [self, request, loopFrames, bpm, measureBeats] {
            if (!self || request != self->m_voiceRequest)
                return;
            const std::int64_t due = self->m_services.time->monotonicMicros() +
                                     self->m_services.player->microsUntilHeard();
            // A later change that lands no later replaces those still to come.
            auto &pending = self->m_changedVoices;
            while (!pending.empty() && pending.back().dueUs >= due)
                pending.pop_back();
            pending.push_back({due, loopFrames, bpm, measureBeats});
            self->_changeHeard();
        });
        return;
    }
    m_voiceClicks = measure.clicks;
    m_changedVoices.clear();
    m_services.player->start(measure, [self, request, loopFrames, bpm, measureBeats] {
        if (self && !self->_voiceFailed(request))
            self->_voiceStarted(request, loopFrames, bpm, measureBeats);
    });
}

MeasureSound HomePageState::_currentMeasure() const
{
    return MeasureSound{m_settings.voices, beats(m_settings.timeSignature), m_settings.bpm,
                        clicks(m_settings.subdivision)};
}

void HomePageState::_startMetronomeCountIn()
{
    _setPlaying(true, true);
    const MeasureSound measure = _currentMeasure();
    const std::uint64_t request = ++m_voiceRequest;
    const std::uint64_t token = ++m_countInToken;
    QPointer<HomePageState> self(this);
    m_services.player->playOnce(ClickSynth::buildCountInWav(measure.beats, measure.bpm),
                                [self, request, bpm = measure.bpm, measureBeats = measure.beats] {
                                    if (self && !self->_voiceFailed(request))
                                        self->_voiceStarted(request, 0, bpm, measureBeats);
                                });
    if (token != m_countInToken)
        return; // the count-in failed at once
    // The loop is queued behind the count-in and starts on its last sample, whatever the
    // interface does meanwhile; the timer only moves the screen from count-in to loop when the
    // loop's first click is heard. A count-in left meanwhile (stop, or a setting change that
    // started the loop at once) drops the queued loop and arms nothing.
    m_services.player->startNext(measure, [self, token, measure] {
        if (!self || token != self->m_countInToken || !self->_countingIn)
            return;
        self->m_countInLoop = measure;
        self->m_voiceClicks = measure.clicks;
        const auto untilHeard =
            static_cast<int>(self->m_services.player->microsUntilHeard() / 1000);
        self->_countInTimer->start(std::max(0, untilHeard));
    });
}

void HomePageState::_countInEnded()
{
    if (!_isPlaying || _practicePlan || !_countingIn)
        return;
    ++m_countInToken;
    ++m_voiceRequest;
    _voiceStarted(m_voiceRequest, measureFrames(m_countInLoop.beats, m_countInLoop.bpm),
                  m_countInLoop.bpm, m_countInLoop.beats);
    _setPlaying(true, false);
}

// Shows each changed loop from when it is heard, and waits for the next one.
void HomePageState::_changeHeard()
{
    const std::int64_t now = m_services.time->monotonicMicros();
    while (!m_changedVoices.empty() && m_changedVoices.front().dueUs <= now) {
        const ChangedVoice &voice = m_changedVoices.front();
        m_voiceLoopFrames = voice.loopFrames;
        m_voiceBpm = voice.bpm;
        m_voiceBeats = voice.beats;
        m_changedVoices.pop_front();
    }
    if (!m_changedVoices.empty())
        _changeTimer->start(static_cast<int>((m_changedVoices.front().dueUs - now + 999) / 1000));
}

// A start whose sound could not be loaded or played ends as a stop: the screen never shows
// playing in silence. (No device is no failure: time then runs on silently.)
bool HomePageState::_voiceFailed(std::uint64_t request)
{
    if (!m_services.player->requestFailed())
        return false;
    if (request == m_voiceRequest)
        _stopAllPlayback();
    return true;
}

void HomePageState::_voiceStarted(std::uint64_t request, long long loopFrames, int bpm,
                                  int measureBeats)
{
    if (request != m_voiceRequest)
        return;
    m_voiceLoopFrames = loopFrames;
    m_voiceBpm = bpm;
    m_voiceBeats = measureBeats;
}

void HomePageState::_stopAllPlayback()
{
    if (_practicePlan || _isPlaying)
        _togglePlay();
}

void HomePageState::_syncWakelock()
{
    SleepInhibitor &inhibitor = m_services.sleepInhibitor();
    if (_isPlaying)
        inhibitor.enable();
    else
        inhibitor.disable();
}

void HomePageState::_setBpm(int value)
{
    if (_practicePlan)
        return;
    const int bpm = std::clamp(value, ClickSynth::minBpm, ClickSynth::maxBpm);
    _applySettings([this, bpm] { m_settings.bpm = bpm; });
}

void HomePageState::_onTapTempo()
{
    if (const auto bpm = _tapTimes.tap(m_services.time->nowMicros()))
        _setBpm(*bpm);
}

void HomePageState::_onSpacePressed()
{
    _touchClock();
    switch (_lastTabIndex) {
    case 0:
        _togglePlay();
        break;
    case 1:
        if (_practicePlan)
            _stopPractice();
        else
            _startPractice();
        break;
    default:
        break;
    }
}

void HomePageState::_onArrowPressed(int step)
{
    _touchClock();
    if (_lastTabIndex == 0)
        _setBpm(m_settings.bpm + step);
}

void HomePageState::_onPointerActivity()
{
    _touchClock();
}

void HomePageState::_showBeat(int beat)
{
    if (beat == _currentBeat)
        return;
    _currentBeat = beat;
    emit currentBeatChanged();
}

void HomePageState::_showFlash(double level)
{
    if (level == _flashLevel)
        return;
    _flashLevel = level;
    emit flashLevelChanged();
}

void HomePageState::_onTick()
{
    if (_practicePlan)
        m_trainer->_onTick();
    if (!_isPlaying) {
        _showBeat(-1);
        _showFlash(0.0);
        _updateFrameNeeded();
        return;
    }

    MetronomePlayer &player = *m_services.player;
    const double elapsed = static_cast<double>(player.elapsedMicros()) / 1'000'000.0;
    if (elapsed != _elapsedSeconds) {
        _elapsedSeconds = elapsed;
        emit elapsedSecondsChanged();
    }

    // The beat heard now: the device's position in the voice, at the voice's own tempo and
    // meter (until a change has restarted the voice, the old measure is what is heard).
    const bool voiceKnown = m_voiceBpm > 0;
    const int voiceBpm = voiceKnown ? m_voiceBpm : m_settings.bpm;
    const int voiceBeats = voiceKnown ? m_voiceBeats : beats(m_settings.timeSignature);
    // The light offset moves only the lights, never the sound. Until the shifted moment reaches
    // the voice's first click the lights keep what they show (nothing after a fresh start, the
    // old voice's beat across a restart, whose clicks are still what is heard) and the flash is
    // dark.
    const std::optional<double> position = beatsAtLights(
        player.heardMicros(), m_settings.lightOffsetMs * 1000LL, m_voiceLoopFrames, voiceBpm);
    if (!position) {
        _showFlash(0.0);
        _updateFrameNeeded();
        return;
    }
    FlashRule flash;
    flash.enabled = m_settings.flashEnabled;
    flash.accentOnly = m_settings.flashAccentOnly;
    flash.suppressed =
        _countingIn || (_practicePlan.has_value() && _practicePhase != PracticePhase::playing);
    const BeatFrame frame = beatFrameAt(*position, voiceBpm, voiceBeats, flash);

    _showBeat(frame.beat);
    const bool blinking =
        _countingIn || (_practicePlan.has_value() && _practicePhase == PracticePhase::countIn);
    if (blinking && frame.blinkOn != _countInBlinkOn) {
        _countInBlinkOn = frame.blinkOn;
        emit countInBlinkOnChanged();
    }
    _showFlash(frame.flashLevel);
    _updateFrameNeeded();
}

} // namespace taktora
