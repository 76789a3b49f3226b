// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "home/settings_access.h"
#include "platform/timer.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace taktora {

class PreferenceStore;

// One preset slot: empty, or the stored JSON object (which may itself hold no keys).
using PresetSlot = std::optional<QVariantMap>;

// The five metronome and five trainer preset slots: listing, saving, loading and storing them.
class PresetSlots : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HomePageState")

    // Slot texts; an empty text is an empty slot.
    Q_PROPERTY(QStringList metroPresetLabels READ metroPresetLabels NOTIFY presetsChanged)
    Q_PROPERTY(QStringList trainerPresetLabels READ trainerPresetLabels NOTIFY presetsChanged)
    // During a trainer run the slots can be neither loaded, saved nor emptied.
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    // For a few seconds after a slot was emptied or saved over, the text key of what happened
    // ("presetDeleted", "presetReplaced"); empty when nothing can be undone.
    Q_PROPERTY(QString undoTextKey READ undoTextKey NOTIFY undoChanged)

public:
    using Slots = std::array<PresetSlot, 5>;

    // How long a deleted or overwritten slot can be brought back.
    static constexpr int undoMs = 6000;

    // `locked` tells whether a trainer run holds the settings; `store` is where slots are kept;
    // `timers` times the undo.
    PresetSlots(SettingsAccess settings, std::function<bool()> locked,
                std::function<PreferenceStore &()> store, TimerSource &timers,
                QObject *parent = nullptr);

    QStringList metroPresetLabels() const;
    QStringList trainerPresetLabels() const;
    const Slots &metroPresets() const { return m_metro; }
    const Slots &trainerPresets() const { return m_trainer; }
    bool locked() const { return m_locked(); }

    // Reads the stored slots; anything but a JSON object text leaves a slot empty.
    void read(const PreferenceStore &prefs);
    // Empties every slot as shown (the store has been cleared).
    void clear();

    Q_INVOKABLE void saveMetroPreset(int slot);
    Q_INVOKABLE void saveTrainerPreset(int slot);
    Q_INVOKABLE void loadMetroPreset(int slot);
    Q_INVOKABLE void loadTrainerPreset(int slot);
    Q_INVOKABLE void deletePreset(bool trainer, int slot);
    // Puts back the slot last emptied or saved over, while the undo is offered.
    Q_INVOKABLE void undo();
    QString undoTextKey() const;

signals:
    void presetsChanged();
    void lockedChanged();
    void undoChanged();

private:
    void persist();
    // The slot is about to be emptied or replaced: what it held can be brought back.
    void offerUndo(bool trainer, int slot, bool deleted);
    void dropUndo();

    SettingsAccess m_settings;
    std::function<bool()> m_locked;
    std::function<PreferenceStore &()> m_store;
    Slots m_metro;
    Slots m_trainer;
    struct Undo
    {
        bool trainer = false;
        int slot = 0;
        bool deleted = false;
        PresetSlot previous;
    };
    std::optional<Undo> m_undo;
    std::unique_ptr<Timer> m_undoTimer;
};

} // namespace taktora
