// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/trainer/trainer_view.h"

#include "shell/localizer.h"

#include <algorithm>
#include <cmath>

namespace taktora {

// Gives the trainer's screens their values and passes their input on. Getters work out their
// result on each call, from the run or from a fresh read of the settings, and a single signal
// tells the bindings to ask again. Input goes out through the callbacks in m_settings; the one
// order given to the run directly is to stop. Duration, smoothness and range are locked during a
// run, while the tightness options stay open.
TrainerView::TrainerView(TrainerRun *run, TrainerSettingsAccess settings, QObject *parent)
    : QObject(parent), m_run(run), m_settings(std::move(settings))
{
    connect(run, &TrainerRun::changed, this, &TrainerView::changed);
    connect(run, &TrainerRun::runningChanged, this, &TrainerView::changed);
    connect(run, &TrainerRun::bpmChanged, this, &TrainerView::changed);
    // The getters compose translated texts, so a new language has to make the bindings read them
    // again.
    connect(Localizer::instance(), &Localizer::changed, this, &TrainerView::changed);
}

bool TrainerView::running() const
{
    // m_run is a QPointer and turns null when the run is destroyed. Getters that test running()
    // first may therefore use m_run, and also plan(), which holds a value exactly while a run is
    // active.
    return m_run && m_run->isRunning();
}

bool TrainerView::countingIn() const
{
    return running() && m_run->countingIn();
}

QString TrainerView::stageCaption() const
{
    if (!running())
        return {};
    return Localizer::instance()->catalog().practiceStageShort(
        m_run->stepIndex() + 1, static_cast<int>(m_run->plan()->steps().size()),
        formatSeconds(m_run->remainingSeconds()));
}

QString TrainerView::measuresText() const
{
    if (!running() || m_run->countingIn())
        return {};
    const PracticeStep &step =
        m_run->plan()->steps().at(static_cast<std::size_t>(m_run->stepIndex()));
    // Measures left come first, then the stage's total: "3 / 8" means three of eight are still to
    // play.
    return QStringLiteral("%1 / %2").arg(m_run->measuresLeft()).arg(step.bars);
}

bool TrainerView::stageEnding() const
{
    return running() && m_run->stageEnding();
}

double TrainerView::progress() const
{
    return running() ? m_run->progress() : 0.0;
}

int TrainerView::bpm() const
{
    // Asks only whether the run exists, not whether it is active, so an idle run still reports its
    // own tempo.
    return m_run ? m_run->bpm() : 0;
}

QString TrainerView::tempoSpan() const
{
    if (!running())
        return {};
    const auto &steps = m_run->plan()->steps();
    return QStringLiteral("%1 → %2").arg(steps.front().bpm).arg(steps.back().bpm);
}

QString TrainerView::incrementText() const
{
    return QStringLiteral("BPM · ") + Localizer::instance()->catalog().practiceStepIncrement(
                                          PracticePlan::stepBpmFor(m_settings.read().smoothness));
}

int TrainerView::practiceMinutes() const
{
    return m_settings.read().practiceMinutes;
}

QString TrainerView::minutesText() const
{
    return Localizer::instance()->catalog().minutesValue(practiceMinutes());
}

double TrainerView::smoothness() const
{
    return m_settings.read().smoothness;
}

QString TrainerView::smoothnessText() const
{
    const auto &texts = Localizer::instance()->tr();
    switch (smoothnessBand(smoothness())) {
    case 0:
        return texts.value(QStringLiteral("smoothnessStepped")).toString();
    case 2:
        return texts.value(QStringLiteral("smoothnessSmooth")).toString();
    default:
        return texts.value(QStringLiteral("smoothnessMedium")).toString();
    }
}

QString TrainerView::planSummary() const
{
    // One copy serves both the tempo step and the plan, so the summary describes a single state of
    // the settings. The plan is not told about the count-in option, so the total is the same with
    // it on or off.
    const TrainerSettings settings = m_settings.read();
    const PracticePlan plan = buildPlan(settings);
    return Localizer::instance()->catalog().planSummary(
        PracticePlan::stepBpmFor(settings.smoothness), static_cast<int>(plan.steps().size()),
        formatSeconds(plan.totalDuration().count() / 1000));
}

int TrainerView::rangeStart() const
{
    return roundHalfAway(m_settings.read().practiceRange.first);
}

int TrainerView::rangeEnd() const
{
    return roundHalfAway(m_settings.read().practiceRange.second);
}

void TrainerView::start()
{
    if (!running())
        m_settings.start();
}

void TrainerView::stop()
{
    if (m_run)
        m_run->stop();
}

void TrainerView::setPracticeMinutes(double value)
{
    // Rounding comes before the limits and the comparison: 0.4 becomes 0 and then 1, and a slider
    // moving from 5 to 5.2 stores nothing.
    const int minutes = std::clamp(roundHalfAway(value), 1, 30);
    if (running() || minutes == practiceMinutes())
        return;
    m_settings.setPracticeMinutes(minutes);
}

void TrainerView::setSmoothness(double value)
{
    const double smoothness = std::clamp(value, 0.0, 1.0);
    // Smoothness is not rounded, so even a tiny movement of the slider counts as a change and is
    // passed on.
    if (running() || smoothness == this->smoothness())
        return;
    m_settings.setSmoothness(smoothness);
}

void TrainerView::flushSave()
{
    m_settings.flushSave();
}

void TrainerView::setPracticeStart(int value)
{
    // Unlike the minutes, the value is passed on without being clamped or compared with the
    // current one.
    if (!running())
        m_settings.setPracticeStart(value);
}

void TrainerView::setPracticeEnd(int value)
{
    if (!running())
        m_settings.setPracticeEnd(value);
}

bool TrainerView::advanceWhenTight() const
{
    return m_settings.read().advanceWhenTight;
}

int TrainerView::tightSpreadMs() const
{
    return m_settings.read().tightSpreadMs;
}

QString TrainerView::tightSpreadText() const
{
    return QString::number(tightSpreadMs()) + QStringLiteral(" ms");
}

QString TrainerView::tightNote() const
{
    // An unset coachReady counts as not ready, so the note appears; testing it first also matters
    // because calling an empty std::function throws.
    if (!advanceWhenTight() || (m_settings.coachReady && m_settings.coachReady()))
        return {};
    return Localizer::instance()->tr().value(QStringLiteral("trainerTightNeedsCoach")).toString();
}

QString TrainerView::againText() const
{
    if (!running() || m_run->countingIn() || !m_run->againVerdict())
        return {};
    const StageVerdict &verdict = *m_run->againVerdict();
    const auto &texts = Localizer::instance()->tr();
    QString text = texts.value(QStringLiteral("trainerStageAgain")).toString();
    // The first repeat shows no number; the second adds ×2.
    if (m_run->stageRepeats() > 1)
        text += QStringLiteral(" ×%1").arg(m_run->stageRepeats());
    text += QStringLiteral(" · ");
    // With too few hits the reason replaces the figures. Otherwise the spread is rounded for
    // display, so 20.4 against a limit of 20 reads "20 ms ≥ 20 ms".
    if (verdict.tooFewHits())
        return text + texts.value(QStringLiteral("trainerTooFewHits")).toString();
    // The spread it got, not under the limit.
    return text + QStringLiteral("%1 ms \u2265 %2 ms")
                      .arg(std::llround(verdict.spreadMs))
                      .arg(verdict.limitMs);
}

void TrainerView::setAdvanceWhenTight(bool on)
{
    // No test for a run here or in the next setter: both options can be changed while one is
    // playing. An unchanged value is not stored again.
    if (on != advanceWhenTight())
        m_settings.setAdvanceWhenTight(on);
}

void TrainerView::setTightSpreadMs(double value)
{
    const int ms = std::clamp(roundHalfAway(value), minTightSpreadMs, maxTightSpreadMs);
    if (ms != tightSpreadMs())
        m_settings.setTightSpreadMs(ms);
}

int TrainerView::dialSize(double availableWidth)
{
    // The fraction goes first: 300.9 becomes 300 and gives 284. Widths under 256 all give 240,
    // those from 332 up give 316.
    return std::clamp(static_cast<int>(availableWidth) - 16, 240, 316);
}

int TrainerView::centerFontSize(double dialSize)
{
    // The larger digits need a dial of 290, which dialSize reaches at an available width of 306.
    return dialSize >= 290 ? 48 : 40;
}

void TrainerView::refresh()
{
    // Nothing is cached, so emitting the signal is all a refresh takes.
    emit changed();
}

} // namespace taktora
