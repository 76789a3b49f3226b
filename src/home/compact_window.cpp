// SPDX-License-Identifier: GPL-3.0-or-later
// The compact window and always-on-top.
#include "home/compact_window.h"

#include "home/mini_look.h"
#include "home/trainer/trainer_run.h"
#include "platform/platform_services.h"
#include "shell/localizer.h"
#include "widgets/led_dial_geometry.h"

#include <QColor>
#include <algorithm>
#include <chrono>

namespace taktora {

namespace {

// Switches the main window between the full layout and a small frameless one that floats on top,
// and works out what the small body shows. Orders leave through the transport callbacks or the
// WindowController, which m_window looks up afresh for each action. The shown values are not
// cached: each getter computes them from the settings or the trainer run when it is read. That
// makes the signals essential, since a bound value refreshes only when its notify signal fires.
constexpr QSize miniSize{360, 150};
constexpr QSize normalSize{640, 780};

QColor argb(std::uint32_t value)
{
    // fromRgba() keeps the alpha byte; the QColor constructor that takes a packed value would drop
    // it and make every colour opaque.
    return QColor::fromRgba(value);
}

} // namespace

// The run is held by reference and must outlive this object. Both transport callbacks are called
// without a check, so they have to be set.
CompactWindow::CompactWindow(SettingsAccess settings, const TrainerRun &run, Transport transport,
                             std::function<WindowController *()> window, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_run(run),
      m_transport(std::move(transport)), m_window(std::move(window))
{
    // The caption's language, and the run's stage, remaining time and measures, which move
    // every frame while it runs.
    connect(Localizer::instance(), &Localizer::changed, this, &CompactWindow::miniTrainerChanged);
    connect(&run, &TrainerRun::changed, this, &CompactWindow::miniTrainerChanged);
    // miniTempo() reads the run while one is on and the settings otherwise, so both signals are
    // passed on to miniTempoChanged. Without this link the number would stay at the old tempo when
    // a run starts, changes step or ends.
    connect(this, &CompactWindow::miniTrainerChanged, this, &CompactWindow::miniTempoChanged);
    connect(this, &CompactWindow::settingsChanged, this, &CompactWindow::miniTempoChanged);
}

bool CompactWindow::trainerCountingIn() const
{
    return m_run.isRunning() && m_run.phase() == PracticePhase::countIn;
}

void CompactWindow::enterMini()
{
    if (m_isMini)
        return;
    // The body changes first, then the window around it.
    m_isMini = true;
    // Sent even when no window is found, so isMini describes the body's layout and not the state
    // of a real window.
    emit miniChanged();
    if (WindowController *window = m_window()) {
        window->setFrameless(true);
        window->setSize(miniSize);
        window->setAlwaysOnTop(true);
    }
}

void CompactWindow::exitMini()
{
    if (!m_isMini)
        return;
    m_isMini = false;
    emit miniChanged();
    if (WindowController *window = m_window()) {
        window->setFrameless(false);
        window->setSize(normalSize);
        // Centred after the resize, so that the position is worked out for 640 x 780 and not for
        // the compact size.
        window->center();
        // enterMini() forced the window on top, so the stored choice is put back here, including
        // one toggled while compact.
        window->setAlwaysOnTop(alwaysOnTop());
    }
}

void CompactWindow::toggleAlwaysOnTop()
{
    // Stored first, because alwaysOnTop() reads the flipped value back from the settings below.
    m_settings.update([](MainSettings &s) { s.alwaysOnTop = !s.alwaysOnTop; });
    // The compact window floats whatever the choice; it takes effect on leaving it.
    if (m_isMini)
        return;
    if (WindowController *window = m_window())
        window->setAlwaysOnTop(alwaysOnTop());
}

void CompactWindow::onMiniPlayPressed()
{
    // With a trainer plan the play toggle ends the whole run.
    m_transport.togglePlay();
}

void CompactWindow::onMiniWheel(QPoint angleDelta, QPoint pixelDelta, int phase)
{
    // During a run the shown tempo is the run's, so a wheel step would change the stored tempo
    // without any visible effect.
    if (m_run.isRunning())
        return;
    // The same rule as the dial's: rolling up raises the tempo.
    if (const auto step =
            dial::wheelStep(angleDelta, pixelDelta, static_cast<Qt::ScrollPhase>(phase)))
        m_transport.setBpm(m_settings.read().bpm + *step);
}

void CompactWindow::startWindowDrag()
{
    if (WindowController *window = m_window())
        window->startDrag();
}

CompactWindow::MiniTrainerInfo CompactWindow::miniTrainerInfo() const
{
    MiniTrainerInfo info;
    if (!m_run.isRunning())
        return info;
    // The run's live values, as the trainer tab shows them.
    const TrainerRun &run = m_run;
    // The plan is dereferenced unchecked, which relies on the return above for a run that is not
    // on.
    const auto &steps = run.plan()->steps();
    // The inner max keeps the upper bound at 0 for an empty plan, as std::clamp is undefined when
    // its bounds cross. With 4 steps, a step index of 4 gives 3.
    const int index = std::clamp(run.stepIndex(), 0, std::max(0, int(steps.size()) - 1));
    info.running = true;
    info.countingIn = run.phase() == PracticePhase::countIn;
    info.stepIndex = run.stepIndex();
    info.stages = static_cast<int>(steps.size());
    info.totalSeconds = run.totalSeconds();
    info.remainingSeconds = run.remainingSeconds();
    // Only this lookup uses the clamped index; an empty plan has no element 0 to read, hence the
    // test.
    info.bars = steps.empty() ? 0 : steps[static_cast<std::size_t>(index)].bars;
    info.measuresLeft = run.measuresLeft();
    return info;
}

QString CompactWindow::miniTrainerCaptionFor(const MiniTrainerInfo &info)
{
    if (!info.running)
        return {};
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    if (info.countingIn)
        return l10n.practiceCountInBanner();
    // The step index counts from 0 and the caption from 1: index 1 of 4 stages with 3 of 8
    // measures left passes 2 and 4, and ends in "3/8".
    return l10n.practiceStageShort(
               info.stepIndex + 1, info.stages,
               QString::fromStdString(mini::formatSeconds(info.remainingSeconds))) +
           QStringLiteral(" · %1/%2").arg(info.measuresLeft).arg(info.bars);
}

int CompactWindow::miniTempo() const
{
    return m_run.isRunning() ? m_run.bpm() : m_settings.read().bpm;
}

QColor CompactWindow::miniAccent() const
{
    const bool countingIn = trainerCountingIn();
    return argb(countingIn ? mini::amber : mini::cyan);
}

QColor CompactWindow::miniCaptionColor() const
{
    const bool countingIn = trainerCountingIn();
    return countingIn ? argb(mini::amber) : QColor(0x8A, 0x94, 0xA0);
}

double CompactWindow::miniTrainerProgress() const
{
    const MiniTrainerInfo info = miniTrainerInfo();
    // With no run both figures are 0, so trainerProgress() is also called with a total of 0.
    return mini::trainerProgress(info.remainingSeconds, info.totalSeconds);
}

double CompactWindow::miniLampDiameter() const
{
    return mini::lampRow(beats(m_settings.read().timeSignature)).diameter;
}

double CompactWindow::miniLampGap() const
{
    return mini::lampRow(beats(m_settings.read().timeSignature)).gap;
}

double CompactWindow::miniLampCell() const
{
    return mini::lampRow(beats(m_settings.read().timeSignature)).cell;
}

QVariantMap CompactWindow::miniLamp(int index, int currentBeat, double level) const
{
    const auto accents = secondaryAccents(m_settings.read().timeSignature);
    // The accents list beat indices, so they compare directly with the lamp's own index.
    const bool secondary = std::find(accents.begin(), accents.end(), index) != accents.end();
    const mini::LampLook look =
        mini::lampLook(index, currentBeat, secondary, miniLampDiameter(), level);
    // Always every glow slot, unused ones shown off, so the lamps keep their items from frame to
    // frame and only their values change.
    QVariantList glows;
    for (int i = 0; i < static_cast<int>(look.glows.size()); ++i) {
        const mini::Glow &glow = look.glows[static_cast<std::size_t>(i)];
        const bool on = i < look.glowCount;
        // A slot at or past glowCount is still sent with its colour, spread and blur, but with
        // "on" false and its opacity forced to 0.
        glows << QVariantMap{{QStringLiteral("on"), on},
                             {QStringLiteral("color"), argb(glow.color)},
                             {QStringLiteral("opacity"), on ? glow.opacity : 0.0},
                             {QStringLiteral("spread"), glow.spread},
                             {QStringLiteral("blur"), glow.blur}};
    }
    return {{QStringLiteral("color"), argb(look.color)},
            {QStringLiteral("diameter"), look.diameter},
            {QStringLiteral("glows"), glows}};
}

} // namespace taktora
