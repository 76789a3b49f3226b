// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/sound_request.h"
#include "coach/coach_listener.h"
#include "home/settings_access.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace taktora {

class TimeSource;
class Timer;
class TimingLogWriter;

// The timing coach as the main screen shows it: the switch, the latency figures, the last hits
// and the running mean, spread and tightness. It listens while the metronome or the trainer
// plays and the switch is on, and keeps each coached stretch in the timing log.
class CoachPart : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HomePageState")

    Q_PROPERTY(bool enabled READ enabled NOTIFY settingsChanged)
    Q_PROPERTY(int manualLatencyMs READ manualLatencyMs NOTIFY settingsChanged)
    Q_PROPERTY(bool listening READ listening NOTIFY listeningChanged)
    // The input could not be opened or went away; the metronome plays on.
    Q_PROPERTY(bool noInput READ noInput NOTIFY listeningChanged)
    // The round trip in use, and whether the clicks are heard in this session (near the
    // calibration, following their slow drift; never stored).
    Q_PROPERTY(double latencyMs READ latencyMs NOTIFY latencyChanged)
    Q_PROPERTY(bool latencyHeard READ latencyHeard NOTIFY latencyChanged)
    Q_PROPERTY(int hits READ hits NOTIFY readingChanged)
    Q_PROPERTY(double meanMs READ meanMs NOTIFY readingChanged)
    Q_PROPERTY(double spreadMs READ spreadMs NOTIFY readingChanged)
    Q_PROPERTY(int tightness READ tightness NOTIFY readingChanged)
    // The last hits' deviations in ms, oldest first (negative: early).
    Q_PROPERTY(QList<double> recentHits READ recentHits NOTIFY readingChanged)
    // The strip's marks, oldest first: {position} from 0 (50 ms early) to 1 (50 ms late) and
    // {level}, the newest brightest.
    Q_PROPERTY(QVariantList marks READ marks NOTIFY readingChanged)
    // The text key of the running mean's side (rushing, dragging, on the click) and its size.
    Q_PROPERTY(QString meanKey READ meanKey NOTIFY readingChanged)
    Q_PROPERTY(QString meanText READ meanText NOTIFY readingChanged)
    Q_PROPERTY(QString spreadText READ spreadText NOTIFY readingChanged)
    Q_PROPERTY(QString tightnessText READ tightnessText NOTIFY readingChanged)
    // The latency in use and the text key of where it came from (measured, stored, manual).
    Q_PROPERTY(QString latencyText READ latencyText NOTIFY latencyChanged)
    Q_PROPERTY(QString latencySourceKey READ latencySourceKey NOTIFY latencyChanged)
    Q_PROPERTY(QString manualLatencyText READ manualLatencyText NOTIFY settingsChanged)
    // The calibration: running, the text key of what to do now or why it failed (empty
    // otherwise), and which way and when it was last measured ("Measured through the
    // speakers, 3 days ago"), or that it never was.
    Q_PROPERTY(bool measuring READ measuring NOTIFY calibrationChanged)
    Q_PROPERTY(QString measureKey READ measureKey NOTIFY calibrationChanged)
    Q_PROPERTY(QString calibrationText READ calibrationText NOTIFY calibrationChanged)

public:
    static constexpr int kRecentHits = 12;
    static constexpr int maxManualLatencyMs = 500;
    static constexpr double kStripRangeMs = 50;
    static constexpr int kManualLatencyStepMs = 5;

    // Where the clicks are heard now; bpm 0 while nothing sounds.
    struct HeardClicks
    {
        int bpm = 0;
        int clicksPerBeat = 1;
        long long loopFrames = 0;
        std::int64_t heardMicros = 0; // since the sounding loop's first sample was heard
    };
    struct Hooks
    {
        std::function<HeardClicks()> heardClicks;
        std::function<bool()> playing;
        // The folder of the timing log (the practice log's).
        std::function<QString()> logDirectory;
        // This computer's id, in the names of the timing log files it writes.
        std::function<QString()> logDevice;
        // Plays the calibration's clicks in place of whatever sounds; `started` runs on the
        // interface thread with the time until the first is heard, or nothing when they cannot
        // sound.
        std::function<void(SoundRequest, std::function<void(std::optional<std::int64_t>)>)>
            playClicks;
        std::function<void()> stopClicks;
        // Time since the calibration's first click was heard; 0 before.
        std::function<std::int64_t()> clicksHeardMicros;
    };

    CoachPart(SettingsAccess settings, std::shared_ptr<TimeSource> time,
              CoachListener::CaptureFactory capture, Hooks hooks, QObject *parent = nullptr);
    ~CoachPart() override;

    bool enabled() const { return m_settings.read().coachEnabled; }
    int manualLatencyMs() const { return m_settings.read().coachLatencyMs; }
    bool listening() const { return m_listener->isRunning() && !m_noInput && !m_measuring; }
    bool noInput() const { return m_noInput; }
    double latencyMs() const { return m_latencyMs; }
    bool latencyHeard() const { return m_latencyHeard; }
    int hits() const { return int(m_reading.hits); }
    double meanMs() const { return m_reading.meanMs; }
    double spreadMs() const { return m_reading.spreadMs; }
    int tightness() const { return m_reading.tightness; }
    QList<double> recentHits() const { return m_recent; }
    QVariantList marks() const;
    QString meanKey() const;
    QString meanText() const;
    QString spreadText() const;
    QString tightnessText() const;
    QString latencyText() const;
    QString latencySourceKey() const;
    QString manualLatencyText() const;
    bool measuring() const { return m_measuring; }
    QString measureKey() const { return m_measureKey; }
    QString calibrationText() const;
    // Where a deviation sits on the strip: 0.5 on the click, clamped at the ends.
    static double stripPosition(double deviationMs);
    // Whole milliseconds without a sign ("8 ms").
    static QString millisText(double ms);

    Q_INVOKABLE void setEnabled(bool on);
    Q_INVOKABLE void setManualLatencyMs(int ms);
    Q_INVOKABLE void stepManualLatency(int steps)
    {
        setManualLatencyMs(manualLatencyMs() + steps * kManualLatencyStepMs);
    }
    // The calibration: plays LatencyCalibration::kClicks clicks (anything sounding stops) and
    // stores what the input heard, through the speakers or, with headphones, from the notes
    // played along. Playing ends it, as does cancelMeasuring().
    Q_INVOKABLE void measureLatency(bool headphones);
    Q_INVOKABLE void cancelMeasuring();
    // Playing started or stopped, or the switch changed: listens or not accordingly.
    void follow();
    // What sounds changed, as heard from now on: the grid follows at once.
    void heardClicksChanged();
    // Ends listening and keeps what was coached (the screen is going).
    void tearDown();

signals:
    void settingsChanged();
    void listeningChanged();
    void latencyChanged();
    void readingChanged();
    void calibrationChanged();
    // A coached stretch ended with this spread (the trainer's "advance only when tight").
    void sessionEnded(int hits, double spreadMs);
    // The timing log cannot be written (said once a run); its sessions wait for the next try.
    void logCannotSave();
    // A damaged timing log file was copied aside under this name; its readable sessions stay.
    void logFileSetAside(const QString &fileName);

private:
    void startListening();
    void stopListening();
    void placeClicks();
    // The median of m_anchorReadings (not empty).
    double middleReading() const;
    void keepSession();
    // The figure used when the input does not hear the clicks: the last measured, else manual.
    double fallbackLatencyMs() const;
    // Where the calibration's first click was heard, read once more: the median of all the
    // readings goes to the listener (one reading wavers by tens of ms through a sound server).
    void placeMeasureClicks();
    // Ends the calibration with this figure, or with the text key of why there is none.
    void finishMeasuring(std::optional<double> latencyMs, const QString &failureKey);

    SettingsAccess m_settings;
    std::shared_ptr<TimeSource> m_time;
    Hooks m_hooks;
    CoachListener *m_listener;
    std::unique_ptr<Timer> m_placeTimer;
    bool m_noInput = false;
    double m_latencyMs = 0;
    bool m_latencyHeard = false;
    CoachReading m_reading;
    QList<double> m_recent;
    HeardClicks m_sessionClicks;
    std::unique_ptr<TimingLogWriter> m_log;
    bool m_measuring = false;
    CalibrationWay m_measureWay = CalibrationWay::speakers;
    unsigned m_measureToken = 0;
    std::vector<std::int64_t> m_firstClickReadings; // monotonic µs
    // Where a session's clicks were read to be, on one grid (monotonic µs), and its interval.
    std::vector<double> m_anchorReadings;
    double m_anchorInterval = 0;
    bool m_firstClickHeard = false;
    QString m_measureKey;
};

} // namespace taktora
