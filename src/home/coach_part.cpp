// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/coach_part.h"

#include "audio/click_synth.h"
#include "coach/timing_log.h"
#include "home/home_services.h"
#include "platform/device_id.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace taktora {

namespace {
// How often the grid handed to the listener follows what sounds.
constexpr int kPlaceIntervalMs = 250;
} // namespace

CoachPart::CoachPart(SettingsAccess settings, std::shared_ptr<TimeSource> time,
                     CoachListener::CaptureFactory capture, Hooks hooks, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_time(std::move(time)),
      m_hooks(std::move(hooks)),
      m_listener(new CoachListener(
          std::move(capture), [clock = m_time] { return clock->monotonicMicros(); }, this))
{
    m_placeTimer = m_time->createTimer([this] { placeClicks(); }, true);
    m_latencyMs = fallbackLatencyMs();
    connect(m_listener, &CoachListener::reading, this, [this](const CoachReading &reading) {
        m_reading = reading;
        m_recent.append(reading.deviationMs);
        while (m_recent.size() > kRecentHits)
            m_recent.removeFirst();
        emit readingChanged();
    });
    connect(m_listener, &CoachListener::latencyDecided, this, [this](double ms, bool heard) {
        m_latencyMs = ms;
        m_latencyHeard = heard;
        if (heard) {
            const int rounded = int(std::lround(ms));
            m_settings.update([rounded](MainSettings &s) { s.coachMeasuredLatencyMs = rounded; });
        }
        emit latencyChanged();
    });
    // Settings changed elsewhere (a reset): the figure shown follows until the clicks are heard.
    connect(this, &CoachPart::settingsChanged, this, [this] {
        if (!m_latencyHeard)
            m_latencyMs = fallbackLatencyMs();
        emit latencyChanged();
    });
    connect(m_listener, &CoachListener::failed, this, [this](bool) {
        const bool wasListening = m_listener->isRunning();
        m_placeTimer->cancel();
        m_listener->stop();
        m_noInput = true;
        // The microphone went away mid-stretch: what was coached until then still counts.
        if (wasListening)
            keepSession();
        emit listeningChanged();
    });
}

CoachPart::~CoachPart() = default;

double CoachPart::stripPosition(double deviationMs)
{
    return std::clamp(0.5 + deviationMs / (2 * kStripRangeMs), 0.0, 1.0);
}

QString CoachPart::millisText(double ms)
{
    return QString::number(std::llabs(std::llround(ms))) + QStringLiteral(" ms");
}

QVariantList CoachPart::marks() const
{
    QVariantList out;
    const auto count = m_recent.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Older hits fade so the newest stands out, yet all stay visible.
        const double level = 0.3 + 0.7 * double(i + 1) / double(count);
        out.append(QVariantMap{{QStringLiteral("position"), stripPosition(m_recent[i])},
                               {QStringLiteral("level"), level}});
    }
    return out;
}

QString CoachPart::meanKey() const
{
    const long long rounded = std::llround(m_reading.meanMs);
    if (m_reading.hits == 0 || rounded == 0)
        return QStringLiteral("coachOnTime");
    return rounded < 0 ? QStringLiteral("coachRushing") : QStringLiteral("coachDragging");
}

QString CoachPart::meanText() const
{
    return m_reading.hits == 0 ? QString() : millisText(m_reading.meanMs);
}

QString CoachPart::spreadText() const
{
    return m_reading.hits < 2 ? QStringLiteral("\u2013") : millisText(m_reading.spreadMs);
}

QString CoachPart::tightnessText() const
{
    return m_reading.hits == 0 ? QStringLiteral("\u2013") : QString::number(m_reading.tightness);
}

QString CoachPart::latencyText() const
{
    return millisText(m_latencyMs);
}

QString CoachPart::latencySourceKey() const
{
    if (m_latencyHeard)
        return QStringLiteral("coachLatencyMeasured");
    return m_settings.read().coachMeasuredLatencyMs >= 0 ? QStringLiteral("coachLatencyStored")
                                                         : QStringLiteral("coachLatencyManual");
}

QString CoachPart::manualLatencyText() const
{
    return millisText(manualLatencyMs());
}

double CoachPart::fallbackLatencyMs() const
{
    const MainSettings &s = m_settings.read();
    return s.coachMeasuredLatencyMs >= 0 ? s.coachMeasuredLatencyMs : s.coachLatencyMs;
}

void CoachPart::setEnabled(bool on)
{
    if (on == enabled())
        return;
    m_settings.update([on](MainSettings &s) { s.coachEnabled = on; });
    emit settingsChanged();
    follow();
}

void CoachPart::setManualLatencyMs(int ms)
{
    const int clamped = std::clamp(ms, 0, maxManualLatencyMs);
    if (clamped == manualLatencyMs())
        return;
    // A figure typed in replaces the last measured one until the clicks are heard again.
    m_settings.update([clamped](MainSettings &s) {
        s.coachLatencyMs = clamped;
        s.coachMeasuredLatencyMs = -1;
    });
    emit settingsChanged();
}

void CoachPart::follow()
{
    const bool wanted = enabled() && m_hooks.playing && m_hooks.playing();
    if (wanted && !m_listener->isRunning() && !m_noInput)
        startListening();
    else if (!wanted)
        stopListening();
}

void CoachPart::tearDown()
{
    stopListening();
}

void CoachPart::startListening()
{
    m_reading = {};
    m_recent.clear();
    m_latencyHeard = false;
    m_latencyMs = fallbackLatencyMs();
    m_sessionClicks = {};
    placeClicks();
    m_listener->start(m_latencyMs, m_settings.read().coachMeasuredLatencyMs >= 0);
    m_placeTimer->start(kPlaceIntervalMs);
    emit readingChanged();
    emit latencyChanged();
    emit listeningChanged();
}

void CoachPart::stopListening()
{
    const bool wasListening = m_listener->isRunning();
    const bool hadNoInput = m_noInput;
    m_placeTimer->cancel();
    m_listener->stop();
    m_noInput = false;
    if (wasListening)
        keepSession();
    if (wasListening || hadNoInput)
        emit listeningChanged();
}

void CoachPart::placeClicks()
{
    if (!m_hooks.heardClicks)
        return;
    const HeardClicks clicks = m_hooks.heardClicks();
    if (clicks.bpm <= 0 || clicks.loopFrames <= 0)
        return;
    m_sessionClicks = clicks;
    // The latest loop start on the monotonic clock; clicks follow it evenly.
    const double loopMicros = double(clicks.loopFrames) * 1e6 / 44100.0;
    const double intoLoop = std::fmod(double(clicks.heardMicros), loopMicros);
    const auto anchor = m_time->monotonicMicros() - std::int64_t(std::llround(intoLoop));
    m_listener->setClicks(anchor, 60e6 / (double(clicks.bpm) * std::max(1, clicks.clicksPerBeat)));
    // The sounds may change while playing: their tones follow with the grid.
    m_listener->setClickTones(toneFrequencies(m_settings.read().voices));
}

void CoachPart::keepSession()
{
    if (m_reading.hits == 0 || m_sessionClicks.bpm <= 0 || !m_hooks.logDirectory)
        return;
    emit sessionEnded(int(m_reading.hits), m_reading.spreadMs);
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_time->nowMicros() / 1000).date();
    const std::string_view subdivision = name(m_settings.read().subdivision);
    TimingSession session{today.toString(Qt::ISODate).toStdString(),
                          m_sessionClicks.bpm,
                          std::string(subdivision),
                          int(m_reading.hits),
                          m_reading.meanMs,
                          m_reading.spreadMs};
    // Off the interface thread: a slow disk must not hold up a frame.
    // The data folder may have moved since the last session (the old writer finishes first).
    if (m_log && m_log->directory() != m_hooks.logDirectory())
        m_log.reset();
    if (!m_log) {
        TimingLogWriter::Reports reports;
        reports.cannotSave = [this] {
            emit logCannotSave();
        };
        reports.setAside = [this](const QString &name) {
            emit logFileSetAside(name);
        };
        m_log = std::make_unique<TimingLogWriter>(
            m_hooks.logDirectory(), m_hooks.logDevice ? m_hooks.logDevice() : makeDeviceId(), this,
            reports);
    }
    m_log->append(std::move(session));
}

} // namespace taktora
