// The compact window, always-on-top, and the main window's close request.
#include "home_page_state.h"
#include "mini_look.h"
#include "platform/platform_services.h"
#include "shell/localizer.h"
#include "widgets/led_dial_geometry.h"

#include <QColor>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace taktora {

namespace {

constexpr QSize miniSize{360, 150};
constexpr QSize normalSize{640, 780};

QColor argb(std::uint32_t value)
{
    return QColor::fromRgba(value);
}

WindowController *windowController()
{
    return PlatformServices::instance().windowController();
}

} // namespace

void HomePageState::_setUpMini()
{
    // Every value the compact body shows of the trainer and the transport moves with these.
    for (auto signal : {&HomePageState::trainerChanged, &HomePageState::playingChanged,
                        &HomePageState::elapsedSecondsChanged, &HomePageState::textsChanged})
        connect(this, signal, this, &HomePageState::miniTrainerChanged);
    // The run's stage, remaining time and measures move every frame while it runs.
    connect(m_trainer.get(), &TrainerRun::changed, this, &HomePageState::miniTrainerChanged);
}

void HomePageState::_enterMini()
{
    if (_isMini)
        return;
    // The body changes first, then the window around it.
    _isMini = true;
    emit miniChanged();
    if (WindowController *window = windowController()) {
        window->setFrameless(true);
        window->setSize(miniSize);
        window->setAlwaysOnTop(true);
    }
}

void HomePageState::_exitMini()
{
    if (!_isMini)
        return;
    _isMini = false;
    emit miniChanged();
    if (WindowController *window = windowController()) {
        window->setFrameless(false);
        window->setSize(normalSize);
        window->center();
        window->setAlwaysOnTop(m_settings.alwaysOnTop);
    }
}

void HomePageState::_toggleAlwaysOnTop()
{
    _updateSetting([this] { m_settings.alwaysOnTop = !m_settings.alwaysOnTop; });
    // The compact window floats whatever the choice; it takes effect on leaving it.
    if (_isMini)
        return;
    if (WindowController *window = windowController())
        window->setAlwaysOnTop(m_settings.alwaysOnTop);
}

void HomePageState::_onMiniPlayPressed()
{
    // With a trainer plan the play toggle ends the whole run.
    _togglePlay();
}

void HomePageState::_onMiniWheel(QPoint angleDelta, QPoint pixelDelta, int phase)
{
    if (_practicePlan)
        return;
    // The same rule as the dial's: rolling up raises the tempo.
    if (const auto step =
            dial::wheelStep(angleDelta, pixelDelta, static_cast<Qt::ScrollPhase>(phase)))
        _setBpm(m_settings.bpm + *step);
}

void HomePageState::_startWindowDrag()
{
    if (WindowController *window = windowController())
        window->startDrag();
}

QString HomePageState::miniTodayTime() const
{
    return _formatHm(_practiceClock ? _practiceClock->secondsOn(_clockNow()) : 0);
}

HomePageState::MiniTrainerInfo HomePageState::miniTrainerInfo() const
{
    MiniTrainerInfo info;
    if (!_practicePlan)
        return info;
    // The run's live values, as the trainer tab shows them.
    const TrainerRun &run = *m_trainer;
    const auto &steps = _practicePlan->steps();
    const int index = std::clamp(run.stepIndex(), 0, std::max(0, int(steps.size()) - 1));
    info.running = true;
    info.countingIn = _practicePhase == PracticePhase::countIn;
    info.stepIndex = run.stepIndex();
    info.stages = static_cast<int>(steps.size());
    info.totalSeconds = run.totalSeconds();
    info.remainingSeconds = run.remainingSeconds();
    info.bars = steps.empty() ? 0 : steps[static_cast<std::size_t>(index)].bars;
    info.measuresLeft = run.measuresLeft();
    return info;
}

QString HomePageState::miniTrainerCaptionFor(const MiniTrainerInfo &info)
{
    if (!info.running)
        return {};
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    if (info.countingIn)
        return l10n.practiceCountInBanner();
    return l10n.practiceStageShort(
               info.stepIndex + 1, info.stages,
               QString::fromStdString(mini::formatSeconds(info.remainingSeconds))) +
           QStringLiteral(" · %1/%2").arg(info.measuresLeft).arg(info.bars);
}

QColor HomePageState::miniAccent() const
{
    const bool countingIn = _practicePlan && _practicePhase == PracticePhase::countIn;
    return argb(countingIn ? mini::amber : mini::cyan);
}

QColor HomePageState::miniCaptionColor() const
{
    const bool countingIn = _practicePlan && _practicePhase == PracticePhase::countIn;
    return countingIn ? argb(mini::amber) : QColor(0x8A, 0x94, 0xA0);
}

double HomePageState::miniTrainerProgress() const
{
    const MiniTrainerInfo info = miniTrainerInfo();
    return mini::trainerProgress(info.remainingSeconds, info.totalSeconds);
}

double HomePageState::miniLampDiameter() const
{
    return mini::lampRow(beatsPerMeasure()).diameter;
}

double HomePageState::miniLampGap() const
{
    return mini::lampRow(beatsPerMeasure()).gap;
}

double HomePageState::miniLampCell() const
{
    return mini::lampRow(beatsPerMeasure()).cell;
}

QVariantMap HomePageState::_miniLamp(int index, int currentBeat, double level) const
{
    const auto accents = secondaryAccents(m_settings.timeSignature);
    const bool secondary = std::find(accents.begin(), accents.end(), index) != accents.end();
    const mini::LampLook look =
        mini::lampLook(index, currentBeat, secondary, miniLampDiameter(), level);
    QVariantList glows;
    for (int i = 0; i < look.glowCount; ++i) {
        const mini::Glow &glow = look.glows[static_cast<std::size_t>(i)];
        glows << QVariantMap{{QStringLiteral("color"), argb(glow.color)},
                             {QStringLiteral("opacity"), glow.opacity},
                             {QStringLiteral("spread"), glow.spread},
                             {QStringLiteral("blur"), glow.blur}};
    }
    return {{QStringLiteral("color"), argb(look.color)},
            {QStringLiteral("diameter"), look.diameter},
            {QStringLiteral("glows"), glows}};
}

void HomePageState::onWindowClose()
{
    // Closing while asked whether anyone is there counts as away: the idle hour is not practice.
    if (_askingStillThere)
        _answerStillThere(false);
    _saveTimer->cancel();
    // The window closes even when writing fails.
    try {
        _saveNow(true);
    } catch (...) {
    }
    if (WindowController *window = windowController()) {
        window->setPreventClose(false);
        // Queued: a close asked for while the window is still handling the request that brought
        // us here would be swallowed.
        QTimer::singleShot(0, window, [window] { window->close(); });
    }
}

} // namespace taktora
