// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/practice_tools.h"

#include "shell/localizer.h"

#include <algorithm>

namespace taktora {

// Reads and edits the practice options: a level per beat, bar gaps, random muting, dark lights and
// the practice timer. The values live in the shared settings, while the selected beat is kept here
// and is negative when there is none. Level edits change a copy of the effective pattern and end
// in setLevels; the numeric setters clamp first and store only a real change. The lights switch
// and the timer are stored through m_settings.update, the rest through m_settings.apply. The
// changed signal also refreshes the texts and drops a selection the meter no longer has.
PracticeTools::PracticeTools(SettingsAccess settings, QObject *parent)
    : QObject(parent), m_settings(std::move(settings))
{
    connect(Localizer::instance(), &Localizer::changed, this, &PracticeTools::textsChanged);
    connect(this, &PracticeTools::changed, this, &PracticeTools::textsChanged);
    // A meter with fewer beats leaves no beat to stand on.
    connect(this, &PracticeTools::changed, this, [this] {
        // Indices count from 0: with beat 4 of a five-beat meter selected, a change to four beats
        // clears the selection.
        if (m_selectedBeat >= beatCount()) {
            m_selectedBeat = -1;
            emit selectedBeatChanged();
        }
    });
}

int PracticeTools::beatCount() const
{
    return beats(settings().timeSignature);
}

// The stored pattern may be empty, meaning the default, so code that needs actual levels calls
// this instead of reading the setting.
BeatPattern PracticeTools::levels() const
{
    return effectiveBeatPattern(settings().beatLevels, beatCount());
}

QString PracticeTools::beatLevels() const
{
    return QString::fromStdString(beatPatternLetters(levels()));
}

QStringList PracticeTools::groupingItems() const
{
    QStringList items;
    for (const AccentGrouping &grouping : accentGroupings(settings().timeSignature))
        items << QString::fromStdString(groupingLabel(grouping));
    return items;
}

int PracticeTools::groupingIndex() const
{
    const auto groupings = accentGroupings(settings().timeSignature);
    const BeatPattern current = levels();
    // The whole pattern must match, and the first match wins. Levels edited by hand that fit no
    // grouping give -1.
    for (std::size_t i = 0; i < groupings.size(); ++i)
        if (patternForGrouping(groupings[i]) == current)
            return static_cast<int>(i);
    return -1;
}

// The default is stored as no pattern, as before levels existed.
void PracticeTools::setLevels(BeatPattern pattern)
{
    // Brought to its stored form before the comparison below, so resetting levels that are already
    // stored as the default changes nothing.
    if (pattern == defaultBeatPattern(beatCount()))
        pattern.clear();
    if (pattern == settings().beatLevels)
        return;
    // The lambda holds the local pattern by reference, so the edit has to run before this method
    // returns.
    m_settings.apply([&pattern](MainSettings &s) { s.beatLevels = pattern; });
}

void PracticeTools::cycleBeatLevel(int beat)
{
    BeatPattern pattern = levels();
    if (beat < 0 || beat >= static_cast<int>(pattern.size()))
        return;
    // Refers into the local copy; nothing is stored until setLevels. Four presses bring a beat
    // back to where it began, and if that makes the default pattern again, it is stored as empty.
    BeatLevel &level = pattern[static_cast<std::size_t>(beat)];
    switch (level) {
    case BeatLevel::accent:
        level = BeatLevel::normal;
        break;
    case BeatLevel::normal:
        level = BeatLevel::soft;
        break;
    case BeatLevel::soft:
        level = BeatLevel::muted;
        break;
    case BeatLevel::muted:
        level = BeatLevel::accent;
        break;
    }
    setLevels(std::move(pattern));
}

void PracticeTools::chooseGrouping(int index)
{
    const auto groupings = accentGroupings(settings().timeSignature);
    if (index < 0 || index >= static_cast<int>(groupings.size()))
        return;
    // Replaces the levels of the whole bar, including those set by hand.
    setLevels(patternForGrouping(groupings[static_cast<std::size_t>(index)]));
}

void PracticeTools::resetLevels()
{
    setLevels(defaultBeatPattern(beatCount()));
}

bool PracticeTools::keyPressed(int key, int modifiers)
{
    const int count = beatCount();
    if (key == nextBeatKey) {
        // Shift goes back by adding count - 1, which keeps the sum from going negative before the
        // remainder: in four beats, 0 becomes 3 % 4 = 3 and 2 becomes 5 % 4 = 1.
        const int step = (modifiers & Qt::ShiftModifier) ? count - 1 : 1;
        // With nothing selected, both directions start at the first beat.
        m_selectedBeat = m_selectedBeat < 0 ? 0 : (m_selectedBeat + step) % count;
        emit selectedBeatChanged();
        return true;
    }
    if (key == levelKey) {
        // Without a selection, one press both selects the first beat and changes its level.
        if (m_selectedBeat < 0) {
            m_selectedBeat = 0;
            emit selectedBeatChanged();
        }
        cycleBeatLevel(m_selectedBeat);
        return true;
    }
    return false;
}

void PracticeTools::setGapOnBars(int bars)
{
    // Zero stays allowed because it means no gap cycle; a negative number becomes 0 too.
    const int v = std::clamp(bars, 0, GapTraining::maxBars);
    if (v != gapOnBars())
        m_settings.apply([v](MainSettings &s) { s.gapOnBars = v; });
}

void PracticeTools::setGapOffBars(int bars)
{
    const int v = std::clamp(bars, 0, GapTraining::maxBars);
    if (v != gapOffBars())
        m_settings.apply([v](MainSettings &s) { s.gapOffBars = v; });
}

void PracticeTools::setRandomMutePercent(int percent)
{
    const int v = std::clamp(percent, 0, GapTraining::maxRandomPercent);
    if (v != randomMutePercent())
        m_settings.apply([v](MainSettings &s) { s.randomMutePercent = v; });
}

void PracticeTools::setLightsOffWhileMuted(bool on)
{
    // Only the lights follow it: the sound goes on untouched.
    if (on != lightsOffWhileMuted())
        m_settings.update([on](MainSettings &s) { s.lightsOffWhileMuted = on; });
}

void PracticeTools::setPracticeTimerMinutes(int minutes)
{
    // Zero and below turn the timer off, while other values are held within the limits: 3 becomes
    // 5 and 200 becomes 120.
    const int v =
        minutes <= 0 ? 0 : std::clamp(minutes, minPracticeTimerMinutes, maxPracticeTimerMinutes);
    if (v != practiceTimerMinutes())
        m_settings.update([v](MainSettings &s) { s.practiceTimerMinutes = v; });
}

namespace {

// A value of 0 or less shows the localized "off" text in place of the number.
QString offOr(int value, const QString &text)
{
    return value <= 0 ? Localizer::instance()->catalog().settingOff() : text;
}

} // namespace

QString PracticeTools::gapOnText() const
{
    return offOr(gapOnBars(), QString::number(gapOnBars()));
}

QString PracticeTools::gapOffText() const
{
    return offOr(gapOffBars(), QString::number(gapOffBars()));
}

QString PracticeTools::randomMuteText() const
{
    return offOr(randomMutePercent(), QString::number(randomMutePercent()) + QLatin1Char('%'));
}

QString PracticeTools::timerText() const
{
    const int minutes = practiceTimerMinutes();
    return offOr(minutes, QString::number(minutes) + QLatin1Char(' ') +
                              Localizer::instance()->catalog().minutesShort());
}

void PracticeTools::stepPracticeTimer(int direction)
{
    const int minutes = practiceTimerMinutes();
    // From off, the first step goes straight to the minimum. Near the top the setter clamps: 118 +
    // 5 = 123 is stored as 120.
    if (direction > 0)
        setPracticeTimerMinutes(minutes <= 0 ? minPracticeTimerMinutes : minutes + 5);
    else if (direction < 0)
        setPracticeTimerMinutes(minutes <= minPracticeTimerMinutes ? 0 : minutes - 5);
}

} // namespace taktora
