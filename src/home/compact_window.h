// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "home/mini_look.h"
#include "home/settings_access.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace taktora {

class TrainerRun;
class WindowController;

// The compact window: entering and leaving it, always-on-top, and what its body shows of the
// metronome and a trainer run.
class CompactWindow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HomePageState")

    Q_PROPERTY(bool isMini READ isMini NOTIFY miniChanged)
    Q_PROPERTY(bool alwaysOnTop READ alwaysOnTop NOTIFY settingsChanged)
    // The metronome's tempo, or the run's while one is on.
    Q_PROPERTY(int miniTempo READ miniTempo NOTIFY miniTempoChanged)
    Q_PROPERTY(QColor miniAccent READ miniAccent NOTIFY miniTrainerChanged)
    Q_PROPERTY(QString miniTrainerCaption READ miniTrainerCaption NOTIFY miniTrainerChanged)
    Q_PROPERTY(QColor miniCaptionColor READ miniCaptionColor NOTIFY miniTrainerChanged)
    Q_PROPERTY(double miniTrainerProgress READ miniTrainerProgress NOTIFY miniTrainerChanged)
    Q_PROPERTY(bool miniShowsStop READ miniShowsStop NOTIFY miniTrainerChanged)
    Q_PROPERTY(double miniLampDiameter READ miniLampDiameter NOTIFY settingsChanged)
    Q_PROPERTY(double miniLampGap READ miniLampGap NOTIFY settingsChanged)
    Q_PROPERTY(double miniLampCell READ miniLampCell NOTIFY settingsChanged)
    Q_PROPERTY(int miniLampGlowSlots READ miniLampGlowSlots CONSTANT)

public:
    // What the compact window asks of the transport.
    struct Transport
    {
        std::function<void()> togglePlay;
        std::function<void(int)> setBpm;
    };

    // `window` finds the main window's controller (none without a window).
    CompactWindow(SettingsAccess settings, const TrainerRun &run, Transport transport,
                  std::function<WindowController *()> window, QObject *parent = nullptr);

    // What the trainer shows in the compact window; filled from the run.
    struct MiniTrainerInfo
    {
        bool running = false;
        bool countingIn = false;
        int stepIndex = 0;
        int stages = 0;
        long long remainingSeconds = 0;
        long long totalSeconds = 0;
        int measuresLeft = 0;
        int bars = 0;
    };
    static QString miniTrainerCaptionFor(const MiniTrainerInfo &info);
    MiniTrainerInfo miniTrainerInfo() const;
    bool isMini() const { return m_isMini; }
    bool alwaysOnTop() const { return m_settings.read().alwaysOnTop; }
    int miniTempo() const;
    QColor miniAccent() const;
    QColor miniCaptionColor() const;
    QString miniTrainerCaption() const { return miniTrainerCaptionFor(miniTrainerInfo()); }
    double miniTrainerProgress() const;
    bool miniShowsStop() const { return m_settings.sounding(); }
    double miniLampDiameter() const;
    double miniLampGap() const;
    double miniLampCell() const;
    static int miniLampGlowSlots() { return static_cast<int>(mini::LampLook{}.glows.size()); }

    Q_INVOKABLE void enterMini();
    Q_INVOKABLE void exitMini();
    Q_INVOKABLE void toggleAlwaysOnTop();
    // The compact play button: the metronome, or the end of a trainer run.
    Q_INVOKABLE void onMiniPlayPressed();
    // One wheel event over the compact tempo row, as Qt reports it; phase is a Qt::ScrollPhase.
    Q_INVOKABLE void onMiniWheel(QPoint angleDelta, QPoint pixelDelta, int phase);
    Q_INVOKABLE void startWindowDrag();
    // { color, diameter, glows: [{ color, opacity, spread, blur }] } of one beat lamp.
    Q_INVOKABLE QVariantMap miniLamp(int index, int currentBeat, double level) const;

signals:
    void miniChanged();
    void miniTrainerChanged();
    void miniTempoChanged();
    void settingsChanged();

private:
    bool trainerCountingIn() const;

    SettingsAccess m_settings;
    const TrainerRun &m_run;
    Transport m_transport;
    std::function<WindowController *()> m_window;
    bool m_isMini = false;
};

} // namespace taktora
