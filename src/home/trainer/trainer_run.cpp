// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/trainer/trainer_run.h"

#include <QPointer>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace taktora {

namespace {

// Length in samples: one measure for a count-in, all measures for a stage. The measure is widened
// to 64 bits before the product, so a long stage does not overflow an int.
std::int64_t lengthOf(const StageSound &s)
{
    return std::int64_t{ClickSynth::samplesPerMeasure(s.beats, s.bpm)} *
           (s.countIn ? 1 : s.measures);
}

double samplesToMicros(std::int64_t samples)
{
    return static_cast<double>(samples) * 1e6 / ClickSynth::sampleRate;
}

} // namespace

TrainerRun::TrainerRun(TrainerServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    _practiceStepTimer = m_services.createTimer([this] { onStepTimer(); });
    _restartTimer = m_services.createTimer([this] {
        if (_practicePlan)
            _restartStageAudio();
    });
    m_decisionTimer = m_services.createTimer([this] { onDecision(); });
}

TrainerRun::~TrainerRun() = default;

PracticePlan TrainerRun::_buildPlan() const
{
    return buildPlan(m_services.settings());
}

long long TrainerRun::totalMs() const
{
    if (!_practicePlan)
        return 0;
    // A stage played again lengthens the total, so the remaining time in tick() goes back up by
    // that stage instead of running out early.
    return _practicePlan->totalDuration().count() + m_repeatedMs;
}

long long TrainerRun::totalSeconds() const
{
    return totalMs() / 1000;
}

double TrainerRun::progress() const
{
    const long long total = totalSeconds();
    if (total <= 0)
        return 0.0;
    // The total is rounded down to whole seconds and the remaining time up, so the clamp is
    // needed: with 1500 ms in all, 1 - 2 / 1 would give -1.
    return std::clamp(1.0 - static_cast<double>(_practiceRemainingSeconds) / total, 0.0, 1.0);
}

void TrainerRun::start()
{
    _restartTimer->cancel();
    _practiceStepTimer->cancel();
    m_decisionTimer->cancel();
    // Render and play callbacks carry the request number they were made under; raising it makes
    // those of an earlier run return without effect.
    ++m_request;
    // One seed for the whole run: a stage rebuilt after a restart, or for comparison with the
    // queue, gets the same one.
    m_gapSeed = QRandomGenerator::global()->generate64();
    _practicePlan = _buildPlan();
    m_repeatedMs = 0;
    m_repeatedBars = 0;
    m_pendingAgain.reset();
    m_endWaitedMs = 0;
    _practiceRemainingSeconds = totalSeconds();
    _practiceDoneMs = 0;
    // Forget the last run's tempo, so the first stage's is announced even when it is the same.
    _bpm = 0;
    emit runningChanged(true);
    _playPracticeStep(0);
}

void TrainerRun::_playPracticeStep(int index, bool again)
{
    if (!_practicePlan)
        return;
    showStage(index, again);
    playStageSound(index, _practicePlan->steps().at(static_cast<std::size_t>(index)).bars);
}

void TrainerRun::showStage(int index, bool again)
{
    const PracticeStep &step = _practicePlan->steps().at(static_cast<std::size_t>(index));
    if (again) {
        ++m_repeats;
        m_againVerdict = m_pendingAgain;
    } else {
        m_repeats = 0;
        m_againVerdict.reset();
    }
    m_pendingAgain.reset();
    // The stage's hits are those the coach hears from here on.
    m_stageFigures = coachFigures();
    _practiceStepOffsetMs = 0;
    _practiceStepIndex = index;
    _practicePhase = PracticePhase::playing;
    setBpm(step.bpm);
    _practiceStageEnding = false;
    _practiceMeasuresLeft = step.bars;
    emit changed();
}

// _practiceStepIndex stays on the stage before until showStage runs. That stage is already in
// _practiceDoneMs, and tick() adds nothing while the phase is countIn, so the remaining time
// stands still during a count-in.
void TrainerRun::showCountIn(int index)
{
    const PracticeStep &step = _practicePlan->steps().at(static_cast<std::size_t>(index));
    _practicePhase = PracticePhase::countIn;
    setBpm(step.bpm);
    _practiceStageEnding = false;
    emit changed();
}

void TrainerRun::_onPracticeStepEnd(int index)
{
    if (!_practicePlan)
        return;
    const auto &steps = _practicePlan->steps();
    const bool last = index + 1 >= static_cast<int>(steps.size());
    // This comes before anything is counted, because waiting re-arms the timer and this method
    // runs again for the same stage; counting first would add its duration twice.
    if (last && !m_pendingAgain && waitForLastSample(index))
        return;
    const PracticeStep &step = steps.at(static_cast<std::size_t>(index));
    _practiceDoneMs += step.duration.count();
    if (m_pendingAgain) {
        // Played once more: the plan grows by the stage, and its bars count on for the gaps.
        const StageSound again = againSound(m_services.settings(), index);
        // Only after `again` is built: againSound already adds this stage's bars, so raising
        // m_repeatedBars first would put firstBar one stage too far and it would not equal the
        // queued sound.
        m_repeatedMs += step.duration.count();
        m_repeatedBars += step.bars;
        if (!handOverQueued(again)) {
            _playPracticeStep(index, true);
            return;
        }
        showStage(index, true);
        m_services.audio->handedOver(again);
        armSoundEnd(false, index);
        followStage(index);
        return;
    }
    if (last) {
        stop();
        return;
    }
    // Read now, so switching the option during a run counts from the next stage change: what
    // was queued for the other choice is replaced.
    const TrainerSettings settings = m_services.settings();
    if (settings.countInEnabled) {
        const StageSound countIn = countInSound(settings, index + 1);
        // The sound is rebuilt from the current settings and compared with the queued one; on a
        // mismatch or a late render it is played anew, and _startCountIn clears the queue.
        if (!handOverQueued(countIn)) {
            _startCountIn(index + 1);
            return;
        }
        showCountIn(index + 1);
        m_services.audio->handedOver(countIn);
        // Nothing is queued here: queueAfter put the stage on the queue together with its
        // count-in.
        armSoundEnd(true, index + 1);
        return;
    }
    const PracticeStep &next = steps.at(static_cast<std::size_t>(index) + 1);
    const StageSound stage = stageSound(settings, index + 1, next.bars);
    if (!handOverQueued(stage)) {
        _playPracticeStep(index + 1);
        return;
    }
    showStage(index + 1);
    m_services.audio->handedOver(stage);
    armSoundEnd(false, index + 1);
    followStage(index + 1);
}

// The way in when no matching count-in was on the stream: renders it, plays it at once and, when
// it sounds, queues the stage behind it.
void TrainerRun::_startCountIn(int index)
{
    if (!_practicePlan)
        return;
    showCountIn(index);
    const TrainerSettings settings = m_services.settings();
    const StageSound sound = countInSound(settings, index);
    const std::uint64_t request = ++m_request;
    clearQueue();
    m_soundStarted = false;
    QPointer<TrainerRun> self = this;
    m_services.renderer->render(sound, [self, request, index, sound](WavImage wav) {
        // The render may finish after a stop, after a newer sound was asked for or after this
        // object is gone; the two checks drop it then.
        if (!self || request != self->m_request)
            return;
        self->m_services.audio->playOnce(std::move(wav), [self, request, index, sound] {
            if (!self || request != self->m_request || !self->_practicePlan)
                return;
            self->m_soundStarted = true;
            self->m_soundStart = 0;
            self->m_soundLength = lengthOf(sound);
            self->armSoundEnd(true, index);
            self->queueAfter(true, index);
        });
    });
}

void TrainerRun::stop()
{
    if (!_practicePlan)
        return;
    _practiceStepTimer->cancel();
    _restartTimer->cancel();
    m_decisionTimer->cancel();
    ++m_request;
    clearQueue();
    m_soundStarted = false;
    _practiceStepOffsetMs = 0;
    // From here on tick() and the timer callbacks see no plan and return, also when a slot of the
    // signals below calls them.
    _practicePlan.reset();
    _practiceStepIndex = 0;
    _practicePhase = PracticePhase::playing;
    _practiceStageEnding = false;
    _practiceDoneMs = 0;
    emit changed();
    emit runningChanged(false);
    m_services.audio->stop();
}

void TrainerRun::scheduleVoiceRestart()
{
    if (!_practicePlan)
        return;
    _restartTimer->start(voiceRestartDelayMs);
}

// Plays the stage again from the start of the bar it is in, for the bars left. With 8 bars of 2000
// ms and 5000 ms played, c is 2, the offset becomes 4000 and 6 bars are played; a second restart
// 3000 ms into that sound gives c = 3 and an offset of 6000.
void TrainerRun::_restartStageAudio()
{
    if (!_practicePlan || _practicePhase != PracticePhase::playing)
        return;
    const PracticeStep &step =
        _practicePlan->steps().at(static_cast<std::size_t>(_practiceStepIndex));
    const double d = static_cast<double>(step.duration.count());
    const double m = d / step.bars;
    // Before the sound of this stage has started, the engine clock still times the sound before.
    const long long clockMs = m_soundStarted ? soundClockMs() : 0;
    // The clamp leaves at least one bar to play even when the clock has run past the stage's end.
    const int c = std::clamp(static_cast<int>(std::floor((clockMs + _practiceStepOffsetMs) / m)), 0,
                             step.bars - 1);
    _practiceStepOffsetMs = roundHalfAway(c * m);
    _practiceStepTimer->cancel();
    playStageSound(_practiceStepIndex, step.bars - c);
}

void TrainerRun::tick()
{
    if (!_practicePlan)
        return;
    const auto &steps = _practicePlan->steps();
    const PracticeStep &step = steps.at(static_cast<std::size_t>(_practiceStepIndex));
    const long long durationMs = step.duration.count();
    const long long clockMs = soundClockMs();
    const bool playing = _practicePhase == PracticePhase::playing;

    long long played = 0;
    if (playing)
        played = std::min((m_soundStarted ? clockMs : 0) + _practiceStepOffsetMs, durationMs);
    const long long left = totalMs() - _practiceDoneMs - played;
    // Rounded up: 1500 ms left shows 2 s, and 0 appears only when nothing is left.
    const long long remaining = left <= 0 ? 0 : (left + 999) / 1000;

    int measuresLeft = _practiceMeasuresLeft;
    bool ending = _practiceStageEnding;
    if (playing && m_soundStarted) {
        const double measureMs = static_cast<double>(durationMs) / step.bars;
        const auto done = static_cast<long long>(
            std::floor(static_cast<double>(clockMs + _practiceStepOffsetMs) / measureMs));
        // With 4 bars of 2000 ms at 6500 ms, 3 are done and 1 is left, and the stage is ending
        // unless it is the last one.
        measuresLeft = static_cast<int>(std::clamp<long long>(step.bars - done, 1, step.bars));
        ending = measuresLeft == 1 && _practiceStepIndex + 1 < static_cast<int>(steps.size());
    }

    if (remaining == _practiceRemainingSeconds && measuresLeft == _practiceMeasuresLeft &&
        ending == _practiceStageEnding)
        return;
    _practiceRemainingSeconds = remaining;
    _practiceMeasuresLeft = measuresLeft;
    _practiceStageEnding = ending;
    emit changed();
}

StageSound TrainerRun::stageSound(const TrainerSettings &settings, int index, int measures) const
{
    const PracticeStep &step = _practicePlan->steps().at(static_cast<std::size_t>(index));
    StageSound sound;
    sound.voices = settings.voices;
    sound.beats = beats(settings.timeSignature);
    sound.bpm = step.bpm;
    sound.clicks = clicks(settings.subdivision);
    sound.polyrhythm = settings.polyrhythm;
    sound.swingPercent = settings.swingPercent;
    sound.measures = measures;
    sound.levels = effectiveBeatPattern(settings.beatLevels, sound.beats);
    if (sound.levels == defaultBeatPattern(sound.beats))
        sound.levels.clear(); // the default plays as before: a plain loop
    sound.gaps = settings.gaps;
    if (sound.gaps.active())
        sound.gaps.seed = m_gapSeed;
    // Gaps count the run's stage bars: those of the stages before, and of this one so far.
    std::int64_t bar = std::max(step.bars - measures, 0);
    for (int i = 0; i < index; ++i)
        bar += _practicePlan->steps().at(static_cast<std::size_t>(i)).bars;
    // With two stages of 8 bars before and 6 of this stage's 8 bars still to play, bar is 2 + 16 =
    // 18; the bars of stages played again come on top.
    sound.firstBar = bar + m_repeatedBars;
    return sound;
}

// The whole stage `index` once more, behind the pass that sounds.
StageSound TrainerRun::againSound(const TrainerSettings &settings, int index) const
{
    const PracticeStep &step = _practicePlan->steps().at(static_cast<std::size_t>(index));
    StageSound sound = stageSound(settings, index, step.bars);
    // While the pass before still sounds, its bars are not yet in m_repeatedBars, so they are
    // added here.
    sound.firstBar += step.bars;
    return sound;
}

// Voices, levels and gaps are left at their defaults, so changing these settings does not make a
// queued count-in differ.
StageSound TrainerRun::countInSound(const TrainerSettings &settings, int index) const
{
    StageSound sound;
    sound.countIn = true;
    sound.beats = beats(settings.timeSignature);
    sound.bpm = _practicePlan->steps().at(static_cast<std::size_t>(index)).bpm;
    return sound;
}

void TrainerRun::playStageSound(int index, int measures)
{
    const PracticeStep &step = _practicePlan->steps().at(static_cast<std::size_t>(index));
    const TrainerSettings settings = m_services.settings();
    const StageSound sound = stageSound(settings, index, measures);
    // A new request number outdates the timers and callbacks of the sound before, and the queue
    // built behind that sound is dropped with it.
    const std::uint64_t request = ++m_request;
    clearQueue();
    m_soundStarted = false;
    QPointer<TrainerRun> self = this;
    auto started = [self, request, index, sound] {
        if (!self || request != self->m_request || !self->_practicePlan)
            return;
        self->m_soundStarted = true;
        // A sound played directly is timed from zero on the engine clock; later ones on the same
        // stream start where the one before ended, as handOverQueued works out.
        self->m_soundStart = 0;
        self->m_soundLength = lengthOf(sound);
        self->armSoundEnd(false, index);
        // What follows goes on the stream behind this stage, rendered meanwhile.
        self->followStage(index);
    };
    if (isLongStage(step)) {
        m_services.audio->startLoop(sound, started);
        return;
    }
    m_services.renderer->render(sound, [self, request, started](WavImage wav) {
        if (!self || request != self->m_request)
            return;
        self->m_services.audio->playOnce(std::move(wav), started);
    });
}

// Queues what follows the current sound (the count-in before stage `index`, or stage `index`
// itself) behind it.
void TrainerRun::queueAfter(bool countIn, int index)
{
    const auto &steps = _practicePlan->steps();
    const TrainerSettings settings = m_services.settings();
    if (countIn) {
        const PracticeStep &step = steps.at(static_cast<std::size_t>(index));
        queueSound(stageSound(settings, index, step.bars), isLongStage(step));
        return;
    }
    if (index + 1 >= static_cast<int>(steps.size()))
        return;
    // The count-in goes in front and the stage is queued either way, so the two are handed over
    // one after the other.
    if (settings.countInEnabled)
        queueSound(countInSound(settings, index + 1), false);
    const PracticeStep &next = steps.at(static_cast<std::size_t>(index) + 1);
    queueSound(stageSound(settings, index + 1, next.bars), isLongStage(next));
}

std::optional<CoachFigures> TrainerRun::coachFigures() const
{
    return m_services.coach ? m_services.coach() : std::nullopt;
}

// Settles what comes behind a stage that has just begun: at once when no verdict is needed,
// otherwise through a timer that fires shortly before its end.
void TrainerRun::followStage(int index)
{
    m_decisionTimer->cancel();
    m_pendingAgain.reset();
    const auto &steps = _practicePlan->steps();
    const TrainerSettings settings = m_services.settings();
    // The last stage ends the run as planned; without the coach the option changes nothing.
    if (index + 1 >= static_cast<int>(steps.size()) || !settings.advanceWhenTight ||
        !coachFigures()) {
        queueAfter(false, index);
        return;
    }
    // Both ways on are rendered meanwhile, so the verdict can wait until the last moment.
    const PracticeStep &step = steps.at(static_cast<std::size_t>(index));
    const PracticeStep &next = steps.at(static_cast<std::size_t>(index) + 1);
    if (!isLongStage(step))
        m_services.renderer->prepare(againSound(settings, index));
    if (settings.countInEnabled)
        m_services.renderer->prepare(countInSound(settings, index + 1));
    if (!isLongStage(next))
        m_services.renderer->prepare(stageSound(settings, index + 1, next.bars));
    // onDecision compares this with m_request, so a verdict armed for a sound that was since
    // replaced is ignored.
    m_decisionRequest = m_request;
    m_decisionIndex = index;
    const double endUs = samplesToMicros(m_soundStart + m_soundLength);
    const auto now = static_cast<double>(m_services.audio->elapsedMicros());
    // If the sound ends at 8,000,000 us and the clock stands at 2,000,000, 6000 ms remain; the
    // timer gets that less decisionLeadMs, but not below 0, which leaves time to queue the choice.
    const long long untilEnd = std::llround((endUs - now) / 1000.0);
    m_decisionTimer->start(static_cast<int>(std::max(0LL, untilEnd - decisionLeadMs)));
}

// The stage's verdict: what follows it is queued now, the next stage or the same once more.
void TrainerRun::onDecision()
{
    if (!_practicePlan || m_decisionRequest != m_request)
        return;
    const int index = m_decisionIndex;
    const TrainerSettings settings = m_services.settings();
    const std::optional<CoachFigures> now = coachFigures();
    if (!settings.advanceWhenTight || !now) {
        queueAfter(false, index);
        return;
    }
    // A coach switched on during the stage heard only this stage.
    const StageVerdict verdict = judgeStage(
        figuresSince(m_stageFigures.value_or(CoachFigures{}), *now), settings.tightSpreadMs);
    if (!verdict.again) {
        queueAfter(false, index);
        return;
    }
    // _onPracticeStepEnd reads this to know that the stage is repeated, so it must agree with what
    // is queued here.
    m_pendingAgain = verdict;
    const PracticeStep &step = _practicePlan->steps().at(static_cast<std::size_t>(index));
    queueSound(againSound(settings, index), isLongStage(step));
}

void TrainerRun::queueSound(const StageSound &sound, bool loop)
{
    // Entries are found by id, not by pointer, because the queue may be cleared or popped while a
    // render is under way.
    const std::uint64_t id = ++m_queueSerial;
    m_queue.push_back({id, sound, loop, std::nullopt, false, false});
    if (loop) {
        sendQueued();
        return;
    }
    QPointer<TrainerRun> self = this;
    m_services.renderer->render(sound, [self, id](WavImage wav) {
        if (!self)
            return;
        if (Queued *q = self->queued(id)) {
            q->wav = std::move(wav);
            self->sendQueued();
        }
    });
}

// Hands the queued sounds to the engine in stream order, each as soon as it and every one
// before it is ready.
void TrainerRun::sendQueued()
{
    QPointer<TrainerRun> self = this;
    for (Queued &q : m_queue) {
        if (q.sent)
            continue;
        // Stops at the first sound still rendering: a loop that is ready must not overtake the
        // count-in before it.
        if (!q.loop && !q.wav)
            return;
        // Set before the call, so another pass over the queue does not send the sound twice.
        q.sent = true;
        auto onStream = [self, id = q.id] {
            if (!self)
                return;
            if (Queued *entry = self->queued(id))
                entry->onStream = true;
        };
        if (q.loop) {
            m_services.audio->queueLoop(q.sound, onStream);
        } else {
            WavImage wav = std::move(*q.wav);
            q.wav.reset();
            m_services.audio->queueOnce(std::move(wav), onStream);
        }
    }
}

TrainerRun::Queued *TrainerRun::queued(std::uint64_t id)
{
    for (Queued &q : m_queue)
        if (q.id == id)
            return &q;
    return nullptr;
}

void TrainerRun::clearQueue()
{
    // This empties only the run's own list; late callbacks then find no entry by their id and do
    // nothing.
    m_queue.clear();
}

// The next sound is `expected`: when it is the first one queued and already on the stream, it
// becomes the current sound where the one before ends.
bool TrainerRun::handOverQueued(const StageSound &expected)
{
    // All three must hold; otherwise the queue is left alone and the caller plays the sound
    // itself, which clears it.
    if (m_queue.empty() || !m_queue.front().onStream || !(m_queue.front().sound == expected))
        return false;
    m_queue.pop_front();
    // The new sound begins on the sample where the old one ended, not when the timer fired, so
    // lateness does not add up: start 0 and length 96000 give 96000, and a new length of 192000
    // then ends at 288000.
    m_soundStart += m_soundLength;
    m_soundLength = lengthOf(expected);
    m_soundStarted = true;
    return true;
}

void TrainerRun::armSoundEnd(bool countIn, int index)
{
    const double endUs = samplesToMicros(m_soundStart + m_soundLength);
    const auto left = static_cast<double>(m_services.audio->elapsedMicros());
    armStepTimer(std::llround((endUs - left) / 1000.0), countIn, index);
}

long long TrainerRun::soundClockMs() const
{
    const double us =
        static_cast<double>(m_services.audio->elapsedMicros()) - samplesToMicros(m_soundStart);
    // A handover a little ahead of the boundary gives a negative time, which counts as 0.
    return std::max(0LL, static_cast<long long>(std::floor(us / 1000.0)));
}

// The run ends when its last sample has been heard, not when the clock says the stage is over:
// a device that falls behind the clock (a starved machine) would otherwise lose the run's tail.
bool TrainerRun::waitForLastSample(int index)
{
    const std::int64_t left = m_services.audio->microsUntilAllHeard();
    if (left <= 0 || m_endWaitedMs >= endWaitLimitMs)
        return false;
    // Waits in steps of 1 to 100 ms: 250 ms left means 100, 100 and 50 if the device keeps pace.
    // m_endWaitedMs adds the steps up, so a device that does not finish cannot hold the run open;
    // once the limit is reached it ends anyway.
    const int ms = static_cast<int>(std::clamp<std::int64_t>((left + 999) / 1000, 1, 100));
    m_endWaitedMs += ms;
    armStepTimer(ms, false, index);
    return true;
}

void TrainerRun::armStepTimer(long long milliseconds, bool countIn, int index)
{
    // What the expiry needs is stored here, as the timer callback takes no arguments;
    // m_timerRequest lets onStepTimer ignore an expiry that belongs to a replaced sound.
    m_timerRequest = m_request;
    m_timerCountIn = countIn;
    m_timerIndex = index;
    _practiceStepTimer->start(static_cast<int>(std::max(0LL, milliseconds)));
}

void TrainerRun::onStepTimer()
{
    if (!_practicePlan || m_timerRequest != m_request)
        return;
    if (!m_timerCountIn) {
        _onPracticeStepEnd(m_timerIndex);
        return;
    }
    const int index = m_timerIndex;
    const PracticeStep &step = _practicePlan->steps().at(static_cast<std::size_t>(index));
    const StageSound stage = stageSound(m_services.settings(), index, step.bars);
    if (!handOverQueued(stage)) {
        _playPracticeStep(index);
        return;
    }
    showStage(index);
    m_services.audio->handedOver(stage);
    armSoundEnd(false, index);
    followStage(index);
}

void TrainerRun::setBpm(int bpm)
{
    // A repeat, or a stage after its own count-in, keeps the tempo, so the signal goes out once
    // per change.
    if (_bpm == bpm)
        return;
    _bpm = bpm;
    emit bpmChanged(bpm);
}

} // namespace taktora
