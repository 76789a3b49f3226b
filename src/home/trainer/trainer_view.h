// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "home/trainer/trainer_run.h"
#include "home/trainer/trainer_settings.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace taktora {

// How the trainer's screens read and change the main screen's trainer settings and start a
// run. Each setter is stored in the main settings (redrawn, saved after a short delay).
struct TrainerSettingsAccess
{
    std::function<TrainerSettings()> read;
    std::function<void(int)> setPracticeMinutes;
    std::function<void(double)> setSmoothness;
    std::function<void(int)> setPracticeStart;
    std::function<void(int)> setPracticeEnd;
    // Starts a run through the main screen, which first silences the metronome.
    std::function<void()> start;
    // Writes a pending settings save at once (a slider was released).
    std::function<void()> flushSave;
    std::function<void(bool)> setAdvanceWhenTight;
    std::function<void(int)> setTightSpreadMs;
    // The coach is switched on and has an input: "advance only when tight" can hear the player.
    std::function<bool()> coachReady;
};

// What the trainer tab shows: the settings block (duration, range, smoothness, plan summary)
// and, while a run is active, the running view. One change signal: these values are cheap and
// change together.
class TrainerView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main screen owns the trainer view")

    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(bool countingIn READ countingIn NOTIFY changed)
    Q_PROPERTY(QString stageCaption READ stageCaption NOTIFY changed)
    Q_PROPERTY(QString measuresText READ measuresText NOTIFY changed)
    Q_PROPERTY(bool stageEnding READ stageEnding NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(int bpm READ bpm NOTIFY changed)
    Q_PROPERTY(QString tempoSpan READ tempoSpan NOTIFY changed)
    Q_PROPERTY(QString incrementText READ incrementText NOTIFY changed)

    Q_PROPERTY(int practiceMinutes READ practiceMinutes NOTIFY changed)
    Q_PROPERTY(QString minutesText READ minutesText NOTIFY changed)
    Q_PROPERTY(double smoothness READ smoothness NOTIFY changed)
    Q_PROPERTY(QString smoothnessText READ smoothnessText NOTIFY changed)
    Q_PROPERTY(QString planSummary READ planSummary NOTIFY changed)
    Q_PROPERTY(int rangeStart READ rangeStart NOTIFY changed)
    Q_PROPERTY(int rangeEnd READ rangeEnd NOTIFY changed)
    Q_PROPERTY(bool advanceWhenTight READ advanceWhenTight NOTIFY changed)
    Q_PROPERTY(int tightSpreadMs READ tightSpreadMs NOTIFY changed)
    Q_PROPERTY(QString tightSpreadText READ tightSpreadText NOTIFY changed)
    // One line when the option is on but the coach cannot hear the player; empty otherwise.
    Q_PROPERTY(QString tightNote READ tightNote NOTIFY changed)
    // While a stage is played again: "Again" with the spread it got against the limit.
    Q_PROPERTY(QString againText READ againText NOTIFY changed)

public:
    TrainerView(TrainerRun *run, TrainerSettingsAccess settings, QObject *parent = nullptr);

    bool running() const;
    bool countingIn() const;
    QString stageCaption() const;
    QString measuresText() const;
    bool stageEnding() const;
    double progress() const;
    int bpm() const;
    QString tempoSpan() const;
    QString incrementText() const;

    int practiceMinutes() const;
    QString minutesText() const;
    double smoothness() const;
    QString smoothnessText() const;
    QString planSummary() const;
    int rangeStart() const;
    int rangeEnd() const;
    bool advanceWhenTight() const;
    int tightSpreadMs() const;
    QString tightSpreadText() const;
    QString tightNote() const;
    QString againText() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void setPracticeMinutes(double value);
    Q_INVOKABLE void setSmoothness(double value);
    // A slider was released: its value is saved now, as with every other slider.
    Q_INVOKABLE void flushSave();
    Q_INVOKABLE void setPracticeStart(int value);
    Q_INVOKABLE void setPracticeEnd(int value);
    Q_INVOKABLE void setAdvanceWhenTight(bool on);
    // Rounded and clamped to minTightSpreadMs…maxTightSpreadMs.
    Q_INVOKABLE void setTightSpreadMs(double value);
    // The running view's dial: available width less 16, within 240…316.
    Q_INVOKABLE static int dialSize(double availableWidth);
    // The big tempo digits of the dial centre.
    Q_INVOKABLE static int centerFontSize(double dialSize);

public slots:
    // The settings or the language changed.
    void refresh();

signals:
    void changed();

private:
    QPointer<TrainerRun> m_run;
    TrainerSettingsAccess m_settings;
};

} // namespace taktora
