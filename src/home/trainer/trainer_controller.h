// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "home/home_services.h"
#include "home/settings_access.h"
#include "home/trainer/trainer_run.h"
#include "home/trainer/trainer_view.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace taktora {

class Transport;

// The main screen's tempo trainer: owns the run, plays it through the screen's engine and
// transport, and keeps the trainer settings in the screen's main settings. The screen asks it
// whether a run is on; nothing else keeps a copy of the plan or the phase.
class TrainerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HomePageState")

    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(taktora::TrainerView *view READ view CONSTANT)

public:
    // What the run and the tab learn of the timing coach.
    struct Coach
    {
        // The running figures while it listens; nothing otherwise.
        std::function<std::optional<CoachFigures>()> figures;
        // Switched on, with an input.
        std::function<bool()> ready;
    };

    // `showTempo` puts the run's tempo on the screen without storing it.
    TrainerController(SettingsAccess settings, const HomeServices &services, Transport &transport,
                      std::function<void(int bpm)> showTempo, Coach coach = {},
                      QObject *parent = nullptr);
    ~TrainerController() override;

    bool running() const { return m_run->isRunning(); }
    PracticePhase phase() const { return m_run->phase(); }
    const TrainerRun &run() const { return *m_run; }
    TrainerView *view() const { return m_view; }
    int practiceMinutes() const { return m_settings.read().practiceMinutes; }
    std::pair<double, double> practiceRange() const { return m_settings.read().practiceRange; }
    double smoothness() const { return m_settings.read().smoothness; }

    // Silences the metronome, then starts a run (none while one is on).
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    void setPracticeStart(int value);
    void setPracticeEnd(int value);
    // A click sound or voice volume changed: the sounding stage restarts 150 ms after the last
    // change.
    void scheduleVoiceRestart() { m_run->scheduleVoiceRestart(); }
    // The per-frame callback.
    void tick() { m_run->tick(); }

signals:
    void runningChanged();

private:
    class Player;
    TrainerSettings settings() const;

    SettingsAccess m_settings;
    Transport &m_transport;
    std::shared_ptr<Player> m_player;
    std::unique_ptr<TrainerRun> m_run;
    TrainerView *m_view = nullptr;
};

} // namespace taktora
