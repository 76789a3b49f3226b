#include "trainer_run.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace taktora {

TrainerRun::TrainerRun(TrainerServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    _practiceStepTimer = m_services.createTimer([this] { onStepTimer(); });
    _restartTimer = m_services.createTimer([this] {
        if (_practicePlan)
            _restartStageAudio();
    });
}

TrainerRun::~TrainerRun() = default;

PracticePlan TrainerRun::_buildPlan() const
{
    return buildPlan(m_services.settings());
}

long long TrainerRun::totalSeconds() const
{
    if (!_practicePlan)
        return 0;
    return _practicePlan->totalDuration().count() / 1000;
}

double TrainerRun::progress() const
{
    const long long total = totalSeconds();
    if (total <= 0)
        return 0.0;
    return std::clamp(1.0 - static_cast<double>(_practiceRemainingSeconds) / total, 0.0, 1.0);
}

void TrainerRun::_startPractice()
{
    _restartTimer->cancel();
    _practiceStepTimer->cancel();
    ++m_request;
    _practicePlan = _buildPlan();
    _practiceRemainingSeconds = totalSeconds();
    _practiceDoneMs = 0;
    // Forget the last run's tempo, so the first stage's is announced even when it is the same.
    _bpm = 0;
    emit runningChanged(true);
    _playPracticeStep(0);
}

void TrainerRun::_playPracticeStep(int index)
{
    if (!_practicePlan)
        return;
    const PracticeStep &step = _practicePlan->steps().at(static_cast<std::size_t>(index));
    _practiceStepOffsetMs = 0;
    _practiceStepIndex = index;
    _practicePhase = PracticePhase::playing;
    setBpm(step.bpm);
    _practiceStageEnding = false;
    _practiceMeasuresLeft = step.bars;
    emit changed();
    playStageSound(index, step.bars);
}

void TrainerRun::_onPracticeStepEnd(int index)
{
    if (!_practicePlan)
        return;
    const auto &steps = _practicePlan->steps();
    _practiceDoneMs += steps.at(static_cast<std::size_t>(index)).duration.count();
    if (index + 1 >= static_cast<int>(steps.size())) {
        _stopPractice();
        return;
    }
    // Read now, so switching the option during a run counts from the next stage change.
    if (m_services.settings().countInEnabled)
        _startCountIn(index + 1);
    else
        _playPracticeStep(index + 1);
}

void TrainerRun::_startCountIn(int index)
{
    if (!_practicePlan)
        return;
    const PracticeStep &step = _practicePlan->steps().at(static_cast<std::size_t>(index));
    _practicePhase = PracticePhase::countIn;
    setBpm(step.bpm);
    _practiceStageEnding = false;
    emit changed();

    const TrainerSettings settings = m_services.settings();
    const int lengthMs = countInMs(beats(settings.timeSignature), step.bpm);
    const std::uint64_t request = ++m_request;
    m_soundStarted = false;
    QPointer<TrainerRun> self = this;
    m_services.renderer->render(
        countInSound(settings, index), [self, request, index, lengthMs](WavImage wav) {
            if (!self || request != self->m_request)
                return;
            self->m_services.audio->playOnce(std::move(wav), [self, request, index, lengthMs] {
                if (!self || request != self->m_request || !self->_practicePlan)
                    return;
                self->m_soundStarted = true;
                self->armStepTimer(lengthMs, true, index);
            });
        });
}

void TrainerRun::_stopPractice()
{
    if (!_practicePlan)
        return;
    _practiceStepTimer->cancel();
    _restartTimer->cancel();
    ++m_request;
    m_soundStarted = false;
    _practiceStepOffsetMs = 0;
    _practicePlan.reset();
    _practiceStepIndex = 0;
    _practicePhase = PracticePhase::playing;
    _practiceStageEnding = false;
    _practiceDoneMs = 0;
    emit changed();
    emit runningChanged(false);
    m_services.audio->stop();
}

void TrainerRun::_scheduleVoiceRestart()
{
    if (!_practicePlan)
        return;
    _restartTimer->start(voiceRestartDelayMs);
}

void TrainerRun::_restartStageAudio()
{
    if (!_practicePlan || _practicePhase != PracticePhase::playing)
        return;
    const PracticeStep &step =
        _practicePlan->steps().at(static_cast<std::size_t>(_practiceStepIndex));
    const double d = static_cast<double>(step.duration.count());
    const double m = d / step.bars;
    // Before the sound of this stage has started, the engine clock still times the sound before.
    const long long clockMs = m_soundStarted ? m_services.audio->elapsedMicros() / 1000 : 0;
    const int c = std::clamp(static_cast<int>(std::floor((clockMs + _practiceStepOffsetMs) / m)), 0,
                             step.bars - 1);
    _practiceStepOffsetMs = roundHalfAway(c * m);
    _practiceStepTimer->cancel();
    playStageSound(_practiceStepIndex, step.bars - c);
}

void TrainerRun::_onTick()
{
    if (!_practicePlan)
        return;
    const auto &steps = _practicePlan->steps();
    const PracticeStep &step = steps.at(static_cast<std::size_t>(_practiceStepIndex));
    const long long durationMs = step.duration.count();
    const long long clockMs = m_services.audio->elapsedMicros() / 1000;
    const bool playing = _practicePhase == PracticePhase::playing;

    long long played = 0;
    if (playing)
        played = std::min((m_soundStarted ? clockMs : 0) + _practiceStepOffsetMs, durationMs);
    const long long totalMs = _practicePlan->totalDuration().count();
    const long long left = totalMs - _practiceDoneMs - played;
    const long long remaining = left <= 0 ? 0 : (left + 999) / 1000;

    int measuresLeft = _practiceMeasuresLeft;
    bool ending = _practiceStageEnding;
    if (playing && m_soundStarted) {
        const double measureMs = static_cast<double>(durationMs) / step.bars;
        const auto done = static_cast<long long>(
            std::floor(static_cast<double>(clockMs + _practiceStepOffsetMs) / measureMs));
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
    sound.measures = measures;
    return sound;
}

StageSound TrainerRun::countInSound(const TrainerSettings &settings, int index) const
{
    StageSound sound;
    sound.countIn = true;
    sound.beats = beats(settings.timeSignature);
    sound.bpm = _practicePlan->steps().at(static_cast<std::size_t>(index)).bpm;
    return sound;
}

void TrainerRun::prepareAfter(int index)
{
    const auto &steps = _practicePlan->steps();
    if (index + 1 >= static_cast<int>(steps.size()))
        return;
    const TrainerSettings settings = m_services.settings();
    if (settings.countInEnabled)
        m_services.renderer->prepare(countInSound(settings, index + 1));
    const PracticeStep &next = steps.at(static_cast<std::size_t>(index) + 1);
    if (!isLongStage(next))
        m_services.renderer->prepare(stageSound(settings, index + 1, next.bars));
}

void TrainerRun::playStageSound(int index, int measures)
{
    const PracticeStep &step = _practicePlan->steps().at(static_cast<std::size_t>(index));
    const TrainerSettings settings = m_services.settings();
    const std::uint64_t request = ++m_request;
    m_soundStarted = false;
    QPointer<TrainerRun> self = this;
    auto started = [self, request, index] {
        if (!self || request != self->m_request || !self->_practicePlan)
            return;
        self->m_soundStarted = true;
        const PracticeStep &current =
            self->_practicePlan->steps().at(static_cast<std::size_t>(index));
        self->armStepTimer(current.duration.count() - self->_practiceStepOffsetMs, false, index);
        // The next stage's sound renders while this one plays.
        self->prepareAfter(index);
    };
    if (isLongStage(step)) {
        m_services.audio->startLoop(stageSound(settings, index, 1), started);
        return;
    }
    m_services.renderer->render(stageSound(settings, index, measures),
                                [self, request, started](WavImage wav) {
                                    if (!self || request != self->m_request)
                                        return;
                                    self->m_services.audio->playOnce(std::move(wav), started);
                                });
}

void TrainerRun::armStepTimer(long long milliseconds, bool countIn, int index)
{
    m_timerRequest = m_request;
    m_timerCountIn = countIn;
    m_timerIndex = index;
    _practiceStepTimer->start(static_cast<int>(std::max(0LL, milliseconds)));
}

void TrainerRun::onStepTimer()
{
    if (!_practicePlan || m_timerRequest != m_request)
        return;
    if (m_timerCountIn)
        _playPracticeStep(m_timerIndex);
    else
        _onPracticeStepEnd(m_timerIndex);
}

void TrainerRun::setBpm(int bpm)
{
    if (_bpm == bpm)
        return;
    _bpm = bpm;
    emit bpmChanged(bpm);
}

} // namespace taktora
