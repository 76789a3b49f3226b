// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "home/home_services.h"
#include "practice/practice_clock.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace taktora {

// Practice time on the main screen: the practice clock and its tick, the idle "still there"
// question, the half-hour chip bounce, the hourly celebration and the statistics panel.
class PracticeTracker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HomePageState")

    Q_PROPERTY(QString sessionTime READ sessionTime NOTIFY sessionTimeChanged)
    // Today's practice time, as the compact window shows it.
    Q_PROPERTY(QString todayTime READ todayTime NOTIFY sessionTimeChanged)
    // The chip's hop: its parts' lift in pixels and its scale (about the bottom-left corner).
    Q_PROPERTY(bool chipBouncing READ chipBouncing NOTIFY chipBounceChanged)
    Q_PROPERTY(double chipIconLift READ chipIconLift NOTIFY chipBounceChanged)
    Q_PROPERTY(double chipTextLift READ chipTextLift NOTIFY chipBounceChanged)
    Q_PROPERTY(double chipScale READ chipScale NOTIFY chipBounceChanged)
    Q_PROPERTY(int celebrationCount READ celebrationCount NOTIFY celebrationCountChanged)
    Q_PROPERTY(bool askingStillThere READ askingStillThere NOTIFY askingStillThereChanged)
    Q_PROPERTY(bool congratsOpen READ congratsOpen NOTIFY congratsChanged)
    Q_PROPERTY(QString congratsTitle READ congratsTitle NOTIFY congratsChanged)
    Q_PROPERTY(QString congratsBody READ congratsBody NOTIFY congratsChanged)
    Q_PROPERTY(bool statsPanelOpen READ statsPanelOpen NOTIFY statsPanelOpenChanged)
    // The panel's rows: {label, value, emphasised}; empty before the clock exists.
    Q_PROPERTY(QVariantList statsRows READ statsRows NOTIFY statsRowsChanged)

public:
    // What the tracker asks of the rest of the screen.
    struct Hooks
    {
        // Whether the metronome or a trainer run sounds (that counts as activity).
        std::function<bool()> sounding;
        // The practice log and settings are due for a save.
        std::function<void()> scheduleSave;
        // Reads what the data folder holds of those years beyond this computer's log (other
        // computers' practice) and hands it to setElsewhere(); none reads nothing.
        std::function<void(std::vector<int>)> readElsewhere;
    };

    PracticeTracker(std::shared_ptr<TimeSource> time, std::shared_ptr<MetronomePlayer> player,
                    Hooks hooks, QObject *parent = nullptr);
    ~PracticeTracker() override;

    // Starts the clock on the stored log; until then nothing is counted.
    void start(PracticeSecondsMap map);
    // The screen goes: no tick, answer or celebration acts any more.
    void stop();
    // Activity: a key, a pointer, a started sound.
    void touch();
    // The other computers' seconds per day (see Hooks::readElsewhere), added to the shown times.
    void setElsewhere(PracticeSecondsMap map);

    const std::optional<PracticeClock> &clock() const { return m_clock; }
    QString sessionTime() const;
    QString todayTime() const;
    bool chipBouncing() const { return m_chipBouncing; }
    double chipIconLift() const;
    double chipTextLift() const;
    double chipScale() const;
    int celebrationCount() const { return m_celebrationCount; }
    bool askingStillThere() const { return m_askingStillThere; }
    bool congratsOpen() const { return m_congratsOpen; }
    QString congratsTitle() const { return m_congratsTitle; }
    QString congratsBody() const { return m_congratsBody; }
    bool statsPanelOpen() const { return m_statsPanelOpen; }
    QVariantList statsRows() const;
    int lastCongratsIndex() const { return m_lastCongratsIndex; }

    Q_INVOKABLE void toggleStatsPanel();
    Q_INVOKABLE void closeStatsPanel();
    // "Details": closes the panel and asks the screen to push the statistics page.
    Q_INVOKABLE void openStatsDetails();
    // A copy of the practice log for the statistics page (never the live map).
    Q_INVOKABLE QVariant statsSnapshot() const;
    // The still-there dialog closed: `stay` only for its button; any other way counts as away.
    Q_INVOKABLE void answerStillThere(bool stay);
    Q_INVOKABLE void closeCongrats();
    // Per frame while the chip bounces.
    Q_INVOKABLE void onBounceFrame();

    void askStillThere();
    void celebrateHour(int hours);
    void startChipBounce();

signals:
    void sessionTimeChanged();
    void chipBounceChanged();
    void celebrationCountChanged();
    void askingStillThereChanged();
    void congratsChanged();
    void statsPanelOpenChanged();
    void statsRowsChanged();
    void statsPageRequested();

private:
    void onClockTick();
    void readElsewhere();
    void showCongrats(int hours);
    void endChipBounce();
    double bouncePhase() const;
    // Now on the practice clock's time line, and a number of seconds as "h:mm".
    PracticeClock::TimePoint clockNow() const;
    // Wall clock for the calendar day, monotonic clock for idleness.
    PracticeClock::Moment clockMoment() const;
    static QString formatHm(std::int64_t seconds);

    std::shared_ptr<TimeSource> m_time;
    std::shared_ptr<MetronomePlayer> m_player;
    Hooks m_hooks;
    bool m_active = true;

    std::optional<PracticeClock> m_clock;
    // Held until the clock starts.
    PracticeSecondsMap m_elsewhere;
    std::unique_ptr<Timer> m_clockTimer;
    bool m_askingStillThere = false;
    int m_ticksSinceSave = 0;
    std::int64_t m_lastSessionSeconds = 0;
    int m_celebrationCount = 0;
    int m_lastCongratsIndex = -1;
    std::unique_ptr<Timer> m_stillThereTimer;
    std::unique_ptr<Timer> m_congratsTimer;
    int m_pendingCongratsHours = 0;
    bool m_congratsOpen = false;
    QString m_congratsTitle;
    QString m_congratsBody;
    // The bounce runs from a start time; its phase is read off the clock on each frame.
    std::unique_ptr<Timer> m_bounceTimer;
    bool m_chipBouncing = false;
    std::int64_t m_bounceStartMicros = 0;
    double m_bounceValue = 0.0;
    bool m_statsPanelOpen = false;
};

} // namespace taktora
