// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/trainer/range_picker.h"

#include "home/trainer/trainer_view.h"

#include <algorithm>

namespace taktora {

// Keeps two wheels and two text fields in step with the range the trainer holds. An edit goes to
// the trainer, then the stored range is read back and shown, so an end that moved along with it
// appears too. While m_syncing is set, the wheel handlers ignore reports, because the picker
// itself is moving the wheels. Without a trainer, both ends read as minBpm and edits are not
// stored.
RangePicker::RangePicker(QObject *parent) : QObject(parent) {}

void RangePicker::setTrainer(TrainerView *trainer)
{
    if (m_trainer == trainer)
        return;
    m_trainer = trainer;
    emit trainerChanged();
    open();
}

int RangePicker::storedStart() const
{
    // The QPointer turns null when the view is destroyed, so this falls back to minBpm then too.
    return m_trainer ? m_trainer->rangeStart() : minBpm;
}

int RangePicker::storedEnd() const
{
    return m_trainer ? m_trainer->rangeEnd() : minBpm;
}

void RangePicker::open()
{
    // Showing the stored range is no edit: a start stored above the target stays as it is.
    syncWheelsQuietly();
    // Both fields are written even when focused, unlike in syncUnfocusedFields().
    setStartText(QString::number(storedStart()));
    setEndText(QString::number(storedEnd()));
}

void RangePicker::onStartWheel(int index)
{
    // A wheel that only echoes the item the picker gave it has not been moved.
    if (m_syncing || index == m_startIndex)
        return;
    setStartIndex(index);
    if (m_trainer)
        m_trainer->setPracticeStart(index + minBpm);
    // Storing the start may have moved the end as well; the end wheel then follows under
    // m_syncing, so onEndWheel() does not store that movement as an edit.
    if (m_endIndex != storedEnd() - minBpm) {
        setSyncing(true);
        setEndIndex(storedEnd() - minBpm);
        setSyncing(false);
    }
    syncUnfocusedFields();
}

void RangePicker::onEndWheel(int index)
{
    if (m_syncing || index == m_endIndex)
        return;
    setEndIndex(index);
    if (m_trainer)
        m_trainer->setPracticeEnd(index + minBpm);
    if (m_startIndex != storedStart() - minBpm) {
        setSyncing(true);
        setStartIndex(storedStart() - minBpm);
        setSyncing(false);
    }
    syncUnfocusedFields();
}

void RangePicker::commitText(bool startField)
{
    bool ok = false;
    const int value = (startField ? m_startText : m_endText).trimmed().toInt(&ok);
    // With 80 to 120 stored, a typed start of 150 becomes 120 and a typed end of 60 becomes 80.
    // The inner max and min keep the lower bound from passing the upper one, which std::clamp
    // requires.
    if (ok && m_trainer) {
        // A typed end never moves the other one: it stops at it (the wheels, which show the
        // other end moving, may push it).
        const int tempo = startField ? std::clamp(value, minBpm, std::max(minBpm, storedEnd()))
                                     : std::clamp(value, std::min(maxBpm, storedStart()), maxBpm);
        if (startField)
            m_trainer->setPracticeStart(tempo);
        else
            m_trainer->setPracticeEnd(tempo);
    }
    syncAll();
    // The field shows what was kept at once, even while it still has the focus.
    if (startField)
        setStartText(QString::number(storedStart()));
    else
        setEndText(QString::number(storedEnd()));
}

void RangePicker::syncAll()
{
    syncWheelsQuietly();
    syncUnfocusedFields();
}

void RangePicker::accept()
{
    setStartFocused(false);
    setEndFocused(false);
}

void RangePicker::setStartText(const QString &text)
{
    if (m_startText == text)
        return;
    m_startText = text;
    emit startTextChanged();
}

void RangePicker::setEndText(const QString &text)
{
    if (m_endText == text)
        return;
    m_endText = text;
    emit endTextChanged();
}

void RangePicker::setStartFocused(bool focused)
{
    if (m_startFocused == focused)
        return;
    m_startFocused = focused;
    emit startFocusedChanged();
    // The flag is already false here, so a repeated loss of focus returns early and commits
    // nothing twice.
    if (!focused)
        commitText(true);
}

void RangePicker::setEndFocused(bool focused)
{
    if (m_endFocused == focused)
        return;
    m_endFocused = focused;
    emit endFocusedChanged();
    if (!focused)
        commitText(false);
}

void RangePicker::setStartIndex(int index)
{
    if (m_startIndex == index)
        return;
    m_startIndex = index;
    emit startIndexChanged();
}

void RangePicker::setEndIndex(int index)
{
    if (m_endIndex == index)
        return;
    m_endIndex = index;
    emit endIndexChanged();
}

void RangePicker::setSyncing(bool syncing)
{
    if (m_syncing == syncing)
        return;
    m_syncing = syncing;
    emit syncingChanged();
}

void RangePicker::syncWheelsQuietly()
{
    // Raised before the indices change, since their signals can make the wheels report back at
    // once.
    setSyncing(true);
    setStartIndex(storedStart() - minBpm);
    setEndIndex(storedEnd() - minBpm);
    setSyncing(false);
}

void RangePicker::syncUnfocusedFields()
{
    // A focused field is skipped so that half-typed text is not overwritten.
    if (!m_startFocused)
        setStartText(QString::number(storedStart()));
    if (!m_endFocused)
        setEndText(QString::number(storedEnd()));
}

} // namespace taktora
