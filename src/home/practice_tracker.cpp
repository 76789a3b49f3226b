// SPDX-License-Identifier: GPL-3.0-or-later
// Practice-time tracking on the main screen: the practice clock and its 15-second tick, the idle
// question, the half-hour chip bounce, the hourly celebration and the statistics panel.
#include "home/practice_tracker.h"

#include "audio/click_synth.h"
#include "practice/practice_seconds_variant.h"
#include "shell/localizer.h"

#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace taktora {

namespace {

// Drives practice time from one timer: start() hands the stored log to a PracticeClock, and
// onClockTick() then advances it, detects idleness and crossed half-hour marks, and schedules
// saves. Activity reaches the clock through touch() and the sounding hook. Seconds from other
// computers come back through setElsewhere(), which may run before or after start(). After stop()
// the clock is no longer ticked, and delayed callbacks check m_active before they act. The
// sounding and scheduleSave hooks are called without a test, so both must be set; readElsewhere
// may be left empty.
constexpr int clockTickMs = 15'000;
constexpr std::int64_t halfHourSeconds = 1800;
// Four ticks of 15 s make one save a minute.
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

// Index 0 falls to the default case, so the six texts answer to 0…5, the range showCongrats()
// draws from.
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

PracticeTracker::PracticeTracker(std::shared_ptr<TimeSource> time,
                                 std::shared_ptr<MetronomePlayer> player, Hooks hooks,
                                 QObject *parent)
    : QObject(parent), m_time(std::move(time)), m_player(std::move(player)),
      m_hooks(std::move(hooks))
{
    // The row labels are translated when statsRows() runs, so a language change must make the view
    // ask for them again.
    connect(Localizer::instance(), &Localizer::changed, this, &PracticeTracker::statsRowsChanged);
}

PracticeTracker::~PracticeTracker() = default;

void PracticeTracker::start(PracticeSecondsMap map)
{
    m_clock.emplace(std::move(map), std::chrono::seconds{3600});
    // Seconds that arrived before the clock existed were only held in m_elsewhere; here they reach
    // it.
    m_clock->setElsewhere(m_elsewhere);
    // Counts the start as activity, so idleness is measured from this moment.
    m_clock->touch(clockMoment());
    m_clockTimer = m_time->createTimer([this] { onClockTick(); }, true);
    m_clockTimer->start(clockTickMs);
    emit sessionTimeChanged();
    readElsewhere();
}

void PracticeTracker::setElsewhere(PracticeSecondsMap map)
{
    // The other computers' log is read again every minute or so; an unchanged result ends here and
    // redraws nothing.
    if (map == m_elsewhere)
        return;
    m_elsewhere = std::move(map);
    if (!m_clock)
        return;
    m_clock->setElsewhere(m_elsewhere);
    emit sessionTimeChanged();
    emit statsRowsChanged();
}

void PracticeTracker::readElsewhere()
{
    if (!m_hooks.readElsewhere || !m_active)
        return;
    // Last year too: a streak may run over New Year.
    const int year = static_cast<int>(PracticeClock::localDate(clockNow()).year());
    m_hooks.readElsewhere({year - 1, year});
}

void PracticeTracker::stop()
{
    // Only the tick is cancelled here. The question's time-out and the congratulation delay may
    // still fire, and they find m_active false.
    m_active = false;
    if (m_clockTimer)
        m_clockTimer->cancel();
}

void PracticeTracker::touch()
{
    if (m_clock)
        m_clock->touch(clockMoment());
}

PracticeClock::TimePoint PracticeTracker::clockNow() const
{
    return PracticeClock::TimePoint{std::chrono::duration_cast<PracticeClock::TimePoint::duration>(
        std::chrono::microseconds{m_time->nowMicros()})};
}

PracticeClock::Moment PracticeTracker::clockMoment() const
{
    return {clockNow(), std::chrono::microseconds{m_time->monotonicMicros()}};
}

QString PracticeTracker::formatHm(std::int64_t seconds)
{
    return QString::fromStdString(PracticeClock::formatHm(seconds));
}

QString PracticeTracker::sessionTime() const
{
    return formatHm(m_clock ? m_clock->sessionSeconds() : 0);
}

QString PracticeTracker::todayTime() const
{
    return formatHm(m_clock ? m_clock->secondsOn(clockNow()) : 0);
}

void PracticeTracker::onClockTick()
{
    // Without a clock there is nothing to advance, and after stop() a late tick must not ask,
    // celebrate or save.
    if (!m_clock || !m_active)
        return;
    const auto now = clockMoment();
    const bool sounding = m_hooks.sounding();
    // Sound counts as activity and is recorded before the tick and the idle test, so long playing
    // without a key press is not taken for absence.
    if (sounding)
        m_clock->touch(now);
    m_clock->tick(now);
    if (!sounding && !m_askingStillThere && m_clock->isIdle(now))
        askStillThere();

    const std::int64_t seconds = m_clock->sessionSeconds();
    const std::int64_t halfHours = seconds / halfHourSeconds;
    // Compares whole half hours before and after the tick, so a mark is noticed even when no tick
    // lands on it. From 1795 s to 1810 s the count goes from 0 to 1 and the chip bounces; from
    // 3590 s to 3605 s it goes from 1 to 2, which is even, so hour 1 is celebrated too.
    if (halfHours > m_lastSessionSeconds / halfHourSeconds && halfHours > 0) {
        startChipBounce();
        if (halfHours % 2 == 0)
            celebrateHour(static_cast<int>(halfHours / 2));
    }
    m_lastSessionSeconds = seconds;

    if (++m_ticksSinceSave >= ticksPerSave) {
        m_ticksSinceSave = 0;
        m_hooks.scheduleSave();
        // Another computer's practice, delivered by a sync tool, shows within a minute.
        readElsewhere();
    }
    emit sessionTimeChanged();
    emit statsRowsChanged();
}

void PracticeTracker::askStillThere()
{
    if (!m_clock || m_askingStillThere)
        return;
    // The clock keeps ticking while the question is open; this flag stops each further tick from
    // asking again.
    m_askingStillThere = true;
    // One time-out per showing; leaving it unanswered counts as away.
    if (!m_stillThereTimer)
        m_stillThereTimer = m_time->createTimer([this] { answerStillThere(false); });
    m_stillThereTimer->start(stillThereTimeoutMs);
    emit askingStillThereChanged();
}

void PracticeTracker::answerStillThere(bool stay)
{
    // The button and the dialog's own close both report; only the first answer counts.
    if (!m_askingStillThere)
        return;
    // Cleared before the signal goes out, so a dialog that closes in response and reports again is
    // turned away by the guard above.
    m_askingStillThere = false;
    if (m_stillThereTimer)
        m_stillThereTimer->cancel();
    emit askingStillThereChanged();
    if (!m_clock || !m_active)
        return;
    const auto now = clockMoment();
    if (stay) {
        m_clock->touch(now);
    } else {
        // Takes back the whole idle span, the minutes the question waited included.
        m_clock->stopAndRollback(now);
        // The mark comparison must start from the reduced time. After a rollback from 1810 s to
        // 1790 s, a next tick at 1805 s counts as crossing the half hour again; with 1810 kept it
        // would be missed.
        m_lastSessionSeconds = m_clock->sessionSeconds();
        m_hooks.scheduleSave();
    }
    emit sessionTimeChanged();
    emit statsRowsChanged();
}

void PracticeTracker::celebrateHour(int hours)
{
    ++m_celebrationCount;
    emit celebrationCountChanged();
    // Over whatever sounds: the metronome or the trainer carries on untouched.
    // The cheer is always the same sound: synthesized once, at the first celebration.
    static const WavImage cheer = ClickSynth::buildCheerWav();
    m_player->play(SoundRequest::once(cheer, SoundRequest::Where::over));
    // The timer's callback is created once and reused, so it reads the hours from this member when
    // it fires instead of capturing the first value.
    m_pendingCongratsHours = hours;
    if (!m_congratsTimer)
        m_congratsTimer = m_time->createTimer([this] { showCongrats(m_pendingCongratsHours); });
    m_congratsTimer->start(congratsDelayMs);
}

void PracticeTracker::showCongrats(int hours)
{
    if (!m_active)
        return;
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> bodyDraw(0, 5);
    std::uniform_int_distribution<int> titleDraw(0, 2);
    int index = bodyDraw(random);
    // Keeps the same body from showing twice running: a repeated draw moves to the next text, and
    // 5 wraps to 0. The initial −1 matches no draw, so the first one stands.
    if (index == m_lastCongratsIndex)
        index = (index + 1) % 6;
    m_lastCongratsIndex = index;

    const AppLocalizations &l10n = Localizer::instance()->catalog();
    const std::array<QString, 3> titles{l10n.congratsTitle(), l10n.congratsTitle2(),
                                        l10n.congratsTitle3()};
    m_congratsTitle =
        titles[static_cast<std::size_t>(titleDraw(random))] + QStringLiteral(" \U0001F389");
    m_congratsBody = congratsBodyText(l10n, index, hours);
    m_congratsOpen = true;
    emit congratsChanged();
}

void PracticeTracker::closeCongrats()
{
    if (!m_congratsOpen)
        return;
    m_congratsOpen = false;
    emit congratsChanged();
}

void PracticeTracker::startChipBounce()
{
    m_bounceStartMicros = m_time->nowMicros();
    m_bounceValue = 0.0;
    m_chipBouncing = true;
    if (!m_bounceTimer)
        m_bounceTimer = m_time->createTimer([this] { endChipBounce(); });
    // A new mark within the 5 s starts the 5 s anew.
    m_bounceTimer->start(bounceLengthMs);
    emit chipBounceChanged();
}

void PracticeTracker::endChipBounce()
{
    m_bounceValue = 0.0;
    if (!m_chipBouncing)
        return;
    m_chipBouncing = false;
    emit chipBounceChanged();
}

void PracticeTracker::onBounceFrame()
{
    if (!m_chipBouncing)
        return;
    const std::int64_t elapsed = m_time->nowMicros() - m_bounceStartMicros;
    // The remainder is taken twice so the phase stays in 0…1 (1 excluded) even if the clock was
    // set back during the bounce. An elapsed time of 1,000,000 µs leaves 100,000, or about 0.22;
    // −50,000 becomes 400,000, or about 0.89.
    const double value = static_cast<double>(((elapsed % bouncePeriodMicros) + bouncePeriodMicros) %
                                             bouncePeriodMicros) /
                         static_cast<double>(bouncePeriodMicros);
    if (value == m_bounceValue)
        return;
    m_bounceValue = value;
    emit chipBounceChanged();
}

double PracticeTracker::bouncePhase() const
{
    return 2.0 * std::numbers::pi * m_bounceValue;
}

double PracticeTracker::chipIconLift() const
{
    // The absolute sine gives two hops per 450 ms period. At a quarter period the icon is at its
    // full 3.5 while the text, shifted by that quarter, is at 0.
    return m_chipBouncing ? bounceLift * std::abs(std::sin(bouncePhase())) : 0.0;
}

double PracticeTracker::chipTextLift() const
{
    // A quarter period later, so icon and text hop in turn.
    return m_chipBouncing ? bounceLift * std::abs(std::sin(bouncePhase() - std::numbers::pi / 2))
                          : 0.0;
}

double PracticeTracker::chipScale() const
{
    // Swings between 1.07 and 1.17 while bouncing, so the chip stays larger than at rest
    // throughout.
    return m_chipBouncing ? 1.12 + 0.05 * std::sin(bouncePhase()) : 1.0;
}

void PracticeTracker::toggleStatsPanel()
{
    m_statsPanelOpen = !m_statsPanelOpen;
    emit statsPanelOpenChanged();
    // The rows are computed from the current time, so opening asks for fresh ones instead of
    // waiting up to 15 s for the next tick.
    if (m_statsPanelOpen)
        emit statsRowsChanged();
}

void PracticeTracker::closeStatsPanel()
{
    if (!m_statsPanelOpen)
        return;
    m_statsPanelOpen = false;
    emit statsPanelOpenChanged();
}

void PracticeTracker::openStatsDetails()
{
    closeStatsPanel();
    if (m_clock)
        emit statsPageRequested();
    // The result comes back through setElsewhere(), separately from the page request above.
    readElsewhere();
}

QVariant PracticeTracker::statsSnapshot() const
{
    return wrapSecondsByDay(m_clock ? m_clock->snapshot() : PracticeSecondsMap{});
}

QVariantList PracticeTracker::statsRows() const
{
    if (!m_clock)
        return {};
    const PracticeClock &clock = *m_clock;
    // One moment serves all the rows, so day, week, month and streak agree even when midnight
    // falls between two calls.
    const auto now = clockNow();
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    return {row(l10n.statsSession(), formatHm(clock.sessionSeconds()), true),
            row(l10n.statsToday(), formatHm(clock.secondsOn(now))),
            row(l10n.statsWeek(), formatHm(clock.weekSeconds(now))),
            row(l10n.statsMonth(), formatHm(clock.monthSeconds(now))),
            row(l10n.statsDailyAvg(), formatHm(clock.monthDailyAvgSeconds(now))),
            row(l10n.statsStreakLabel(), l10n.statsStreakDays(clock.streakDays(now)))};
}

} // namespace taktora
