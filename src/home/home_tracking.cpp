// Practice-time tracking on the main screen: the 15-second clock tick, the idle question, the
// half-hour chip bounce, the hourly celebration and the statistics panel.
#include "audio/click_synth.h"
#include "home_page_state.h"
#include "practice/practice_seconds_variant.h"
#include "shell/localizer.h"

#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace taktora {

namespace {

// Turns clock ticks into practice time and what the screen shows of it. Each tick feeds the
// practice clock, may raise the idle question, and compares the session time with the previous
// tick's to find half-hour marks. A mark starts the chip bounce, and every second one also a cheer
// and, after a short delay, the congratulations. The bounce is one stored fraction of a period,
// renewed on frames, from which the lifts and the scale are computed. Timers are created on first
// use and then reused.
constexpr std::int64_t halfHourSeconds = 1800;
// At 15 seconds a tick, this asks for a save about once a minute.
constexpr int ticksPerSave = 4;
constexpr int stillThereTimeoutMs = 300'000;
constexpr int congratsDelayMs = 600;
constexpr int bounceLengthMs = 5'000;
constexpr std::int64_t bouncePeriodMicros = 450'000;
constexpr double bounceLift = 3.5;

QVariantMap row(const QString &label, const QString &value, bool emphasised = false)
{
    return {{QStringLiteral("label"), label},
            {QStringLiteral("value"), value},
            {QStringLiteral("emphasised"), emphasised}};
}

// Index 0 has no case of its own: it takes the default, the first text.
QString congratsBodyText(const AppLocalizations &l10n, int index, int hours)
{
    switch (index) {
    case 1:
        return l10n.congratsBody2(hours);
    case 2:
        return l10n.congratsBody3(hours);
    case 3:
        return l10n.congratsBody4(hours);
    case 4:
        return l10n.congratsBody5(hours);
    case 5:
        return l10n.congratsBody6(hours);
    default:
        return l10n.congratsBody(hours);
    }
}

} // namespace

void HomePageState::_onClockTick()
{
    if (!_practiceClock || !m_setUp)
        return;
    const auto now = _clockMoment();
    const bool sounding = _isPlaying || _practicePlan.has_value();
    // Sound counts as activity, so a long stretch of playing without touching the screen is not
    // taken for idleness.
    if (sounding)
        _practiceClock->touch(now);
    _practiceClock->tick(now);
    if (!sounding && !_askingStillThere && _practiceClock->isIdle(now))
        _askStillThere();

    const std::int64_t seconds = _practiceClock->sessionSeconds();
    const std::int64_t halfHours = seconds / halfHourSeconds;
    // Whole half hours are compared because a tick rarely lands exactly on a mark. From 1790 to
    // 1805 seconds the count goes from 0 to 1 and the chip bounces; from 3590 to 3605 it goes from
    // 1 to 2, which is even, so hour 1 is celebrated too.
    if (halfHours > _lastSessionSeconds / halfHourSeconds && halfHours > 0) {
        _startChipBounce();
        if (halfHours % 2 == 0)
            _celebrateHour(static_cast<int>(halfHours / 2));
    }
    _lastSessionSeconds = seconds;

    if (++_ticksSinceSave >= ticksPerSave) {
        _ticksSinceSave = 0;
        _scheduleSave();
    }
    emit sessionTimeChanged();
    emit statsRowsChanged();
}

void HomePageState::_askStillThere()
{
    if (!_practiceClock || _askingStillThere)
        return;
    _askingStillThere = true;
    // One time-out per showing; leaving it unanswered counts as away.
    if (!_stillThereTimer)
        _stillThereTimer = m_services.time->createTimer([this] { _answerStillThere(false); });
    _stillThereTimer->start(stillThereTimeoutMs);
    emit askingStillThereChanged();
}

void HomePageState::_answerStillThere(bool stay)
{
    // The button and the dialog's own close both report; only the first answer counts.
    if (!_askingStillThere)
        return;
    // Cleared before the signal goes out, so a dialog that closes in response and reports again is
    // turned away above.
    _askingStillThere = false;
    if (_stillThereTimer)
        _stillThereTimer->cancel();
    emit askingStillThereChanged();
    // The question is closed in any case; only the time keeping needs the clock and a page that is
    // set up.
    if (!_practiceClock || !m_setUp)
        return;
    const auto now = _clockMoment();
    if (stay) {
        _practiceClock->touch(now);
    } else {
        // Takes back the whole idle span, the minutes the question waited included.
        _practiceClock->stopAndRollback(now);
        // The next tick compares with this value. If 1810 seconds were rolled back to 1795 and the
        // old value stayed, a tick reaching 1810 again would miss the half-hour mark.
        _lastSessionSeconds = _practiceClock->sessionSeconds();
        _scheduleSave();
    }
    emit sessionTimeChanged();
    emit statsRowsChanged();
}

void HomePageState::_celebrateHour(int hours)
{
    ++_celebrationCount;
    emit celebrationCountChanged();
    // Over whatever sounds: the metronome or the trainer carries on untouched.
    // The cheer is always the same sound: synthesized once, at the first celebration.
    static const WavImage cheer = ClickSynth::buildCheerWav();
    m_services.player->playEffect(cheer);
    // Kept in a member because the timer's callback is created once: a captured number would stay
    // that of the first celebration.
    m_pendingCongratsHours = hours;
    if (!_congratsTimer)
        _congratsTimer =
            m_services.time->createTimer([this] { _showCongrats(m_pendingCongratsHours); });
    _congratsTimer->start(congratsDelayMs);
}

void HomePageState::_showCongrats(int hours)
{
    // The page may have been taken down during the delay.
    if (!m_setUp)
        return;
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> bodyDraw(0, 5);
    std::uniform_int_distribution<int> titleDraw(0, 2);
    int index = bodyDraw(random);
    // The same text is not shown twice running: a repeated draw moves on to the next one, and 5
    // wraps round to 0.
    if (index == _lastCongratsIndex)
        index = (index + 1) % 6;
    _lastCongratsIndex = index;

    const AppLocalizations &l10n = Localizer::instance()->catalog();
    const std::array<QString, 3> titles{l10n.congratsTitle(), l10n.congratsTitle2(),
                                        l10n.congratsTitle3()};
    m_congratsTitle =
        titles[static_cast<std::size_t>(titleDraw(random))] + QStringLiteral(" \U0001F389");
    m_congratsBody = congratsBodyText(l10n, index, hours);
    m_congratsOpen = true;
    emit congratsChanged();
}

void HomePageState::_closeCongrats()
{
    if (!m_congratsOpen)
        return;
    m_congratsOpen = false;
    emit congratsChanged();
}

void HomePageState::_startChipBounce()
{
    m_bounceStartMicros = m_services.time->nowMicros();
    m_bounceValue = 0.0;
    _chipBouncing = true;
    if (!_bounceTimer)
        _bounceTimer = m_services.time->createTimer([this] { _endChipBounce(); });
    // A new mark within the 5 s starts the 5 s anew.
    _bounceTimer->start(bounceLengthMs);
    emit chipBounceChanged();
}

void HomePageState::_endChipBounce()
{
    m_bounceValue = 0.0;
    if (!_chipBouncing)
        return;
    _chipBouncing = false;
    emit chipBounceChanged();
}

// Derives the bounce from the time since its start, not from a count of frames, so its speed does
// not depend on the frame rate.
void HomePageState::_onBounceFrame()
{
    if (!_chipBouncing)
        return;
    const std::int64_t elapsed = m_services.time->nowMicros() - m_bounceStartMicros;
    // The second remainder keeps the fraction from 0 up to 1 even if the wall clock is set back.
    // An elapsed time of 1,000,000 leaves 100,000, about 0.22 of a period; -100,000 becomes
    // 350,000, about 0.78.
    const double value = static_cast<double>(((elapsed % bouncePeriodMicros) + bouncePeriodMicros) %
                                             bouncePeriodMicros) /
                         static_cast<double>(bouncePeriodMicros);
    if (value == m_bounceValue)
        return;
    m_bounceValue = value;
    emit chipBounceChanged();
}

double HomePageState::bouncePhase() const
{
    return 2.0 * std::numbers::pi * m_bounceValue;
}

double HomePageState::chipIconLift() const
{
    return _chipBouncing ? bounceLift * std::abs(std::sin(bouncePhase())) : 0.0;
}

double HomePageState::chipTextLift() const
{
    // A quarter period later, so icon and text hop in turn.
    return _chipBouncing ? bounceLift * std::abs(std::sin(bouncePhase() - std::numbers::pi / 2))
                         : 0.0;
}

// Swings between 1.07 and 1.17 during a bounce and is exactly 1 at rest.
double HomePageState::chipScale() const
{
    return _chipBouncing ? 1.12 + 0.05 * std::sin(bouncePhase()) : 1.0;
}

void HomePageState::_toggleStatsPanel()
{
    m_statsPanelOpen = !m_statsPanelOpen;
    emit statsPanelOpenChanged();
    // The rows are computed when read, so an opening panel has to ask for them anew.
    if (m_statsPanelOpen)
        emit statsRowsChanged();
}

void HomePageState::_closeStatsPanel()
{
    if (!m_statsPanelOpen)
        return;
    m_statsPanelOpen = false;
    emit statsPanelOpenChanged();
}

void HomePageState::_openStatsDetails()
{
    _closeStatsPanel();
    if (_practiceClock)
        emit statsPageRequested();
}

QVariant HomePageState::statsSnapshot() const
{
    // Before there is a clock, the page gets an empty map, not an invalid value.
    return wrapSecondsByDay(_practiceClock ? _practiceClock->snapshot() : PracticeSecondsMap{});
}

QVariantList HomePageState::statsRows() const
{
    if (!_practiceClock)
        return {};
    const PracticeClock &clock = *_practiceClock;
    // One moment serves all rows, so midnight passing in between cannot mix two days.
    const auto now = _clockNow();
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    return {row(l10n.statsSession(), _formatHm(clock.sessionSeconds()), true),
            row(l10n.statsToday(), _formatHm(clock.secondsOn(now))),
            row(l10n.statsWeek(), _formatHm(clock.weekSeconds(now))),
            row(l10n.statsMonth(), _formatHm(clock.monthSeconds(now))),
            row(l10n.statsDailyAvg(), _formatHm(clock.monthDailyAvgSeconds(now))),
            row(l10n.statsStreakLabel(), l10n.statsStreakDays(clock.streakDays(now)))};
}

} // namespace taktora
