// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "home/settings_access.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace taktora {

// The practice tools: the level of each beat (set on the dial or with the keys), the accent
// groups of the meter, gap training, the lights switch for silenced beats and the practice
// timer. Values live in the screen's main settings.
class PracticeTools : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HomePageState")

    // One letter per beat of the meter (A accent, N normal, S soft, M muted).
    Q_PROPERTY(QString beatLevels READ beatLevels NOTIFY changed)
    // The beat the level key acts on; −1 before the beat key was first pressed.
    Q_PROPERTY(int selectedBeat READ selectedBeat NOTIFY selectedBeatChanged)
    // "2+2+3", … for the meter; empty for meters without secondary accents.
    Q_PROPERTY(QStringList groupingItems READ groupingItems NOTIFY changed)
    // Beat 0 accented, the others normal.
    Q_PROPERTY(bool defaultLevels READ defaultLevels NOTIFY changed)
    // The grouping the levels are, or −1.
    Q_PROPERTY(int groupingIndex READ groupingIndex NOTIFY changed)
    Q_PROPERTY(int gapOnBars READ gapOnBars NOTIFY changed)
    Q_PROPERTY(int gapOffBars READ gapOffBars NOTIFY changed)
    Q_PROPERTY(int randomMutePercent READ randomMutePercent NOTIFY changed)
    Q_PROPERTY(bool lightsOffWhileMuted READ lightsOffWhileMuted NOTIFY changed)
    // 0: no timer.
    Q_PROPERTY(int practiceTimerMinutes READ practiceTimerMinutes NOTIFY changed)
    // The values as the drawer shows them: "Off", "3", "20%", "15 min".
    Q_PROPERTY(QString gapOnText READ gapOnText NOTIFY textsChanged)
    Q_PROPERTY(QString gapOffText READ gapOffText NOTIFY textsChanged)
    Q_PROPERTY(QString randomMuteText READ randomMuteText NOTIFY textsChanged)
    Q_PROPERTY(QString timerText READ timerText NOTIFY textsChanged)

public:
    // The keys: one moves between the beats, one cycles the level of the beat it is on.
    static constexpr int nextBeatKey = Qt::Key_B;
    static constexpr int levelKey = Qt::Key_L;

    explicit PracticeTools(SettingsAccess settings, QObject *parent = nullptr);

    QString beatLevels() const;
    int selectedBeat() const { return m_selectedBeat; }
    QStringList groupingItems() const;
    int groupingIndex() const;
    bool defaultLevels() const { return levels() == defaultBeatPattern(beatCount()); }
    int gapOnBars() const { return settings().gapOnBars; }
    int gapOffBars() const { return settings().gapOffBars; }
    int randomMutePercent() const { return settings().randomMutePercent; }
    bool lightsOffWhileMuted() const { return settings().lightsOffWhileMuted; }
    int practiceTimerMinutes() const { return settings().practiceTimerMinutes; }
    QString gapOnText() const;
    QString gapOffText() const;
    QString randomMuteText() const;
    QString timerText() const;

    // Accent → normal → soft → muted → accent.
    Q_INVOKABLE void cycleBeatLevel(int beat);
    Q_INVOKABLE void chooseGrouping(int index);
    // Back to the meter's default (beat 0 accented).
    Q_INVOKABLE void resetLevels();
    // A key pressed on the main screen; true when it was one of the tools' keys (Shift with the
    // beat key moves back).
    Q_INVOKABLE bool keyPressed(int key, int modifiers);
    // 1…8 each; 0 turns the cycle off.
    Q_INVOKABLE void setGapOnBars(int bars);
    Q_INVOKABLE void setGapOffBars(int bars);
    // 0…50.
    Q_INVOKABLE void setRandomMutePercent(int percent);
    Q_INVOKABLE void setLightsOffWhileMuted(bool on);
    // 0 (off) or 5…120.
    Q_INVOKABLE void setPracticeTimerMinutes(int minutes);
    // One step of the drawer's buttons: 5 minutes up or down, off below 5.
    Q_INVOKABLE void stepPracticeTimer(int direction);

signals:
    void changed();
    void selectedBeatChanged();
    void textsChanged();

private:
    const MainSettings &settings() const { return m_settings.read(); }
    int beatCount() const;
    BeatPattern levels() const;
    void setLevels(BeatPattern levels);

    SettingsAccess m_settings;
    int m_selectedBeat = -1;
};

} // namespace taktora
