// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/coach_part.h"

#include "audio/click_synth.h"
#include "coach/timing_log.h"
#include "home/home_services.h"
#include "platform/device_id.h"
#include "shell/localizer.h"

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
    // Shown only: a session never stores what it heard, the calibration does.
    connect(m_listener, &CoachListener::latencyDecided, this, [this](double ms, bool heard) {
        m_latencyMs = ms;
        m_latencyHeard = heard;
        emit latencyChanged();
    });
    connect(m_listener, &CoachListener::calibrated, this, [this](double ms, bool found) {
        finishMeasuring(found ? std::optional(ms) : std::nullopt,
                        m_measureWay == CalibrationWay::speakers
                            ? QStringLiteral("coachMeasureFailedSpeakers")
                            : QStringLiteral("coachMeasureFailedHeadphones"));
    });
    // Settings changed elsewhere (a reset): the figure shown follows until the clicks are heard.
    connect(this, &CoachPart::settingsChanged, this, [this] {
        if (!m_latencyHeard)
            m_latencyMs = fallbackLatencyMs();
        emit latencyChanged();
        emit calibrationChanged();
    });
    connect(Localizer::instance(), &Localizer::changed, this, &CoachPart::calibrationChanged);
    connect(m_listener, &CoachListener::failed, this, [this](bool) {
        if (m_measuring) {
            finishMeasuring(std::nullopt, QStringLiteral("coachNoInput"));
            return;
        }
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
    if (!on)
        cancelMeasuring();
    m_settings.update([on](MainSettings &s) { s.coachEnabled = on; });
    emit settingsChanged();
    follow();
}

void CoachPart::setManualLatencyMs(int ms)
{
    const int clamped = std::clamp(ms, 0, maxManualLatencyMs);
    if (clamped == manualLatencyMs())
        return;
    // A figure typed in replaces the last measured one until the next calibration.
    m_settings.update([clamped](MainSettings &s) {
        s.coachLatencyMs = clamped;
        s.coachMeasuredLatencyMs = -1;
        s.coachCalibration = CoachCalibration::none;
        s.coachCalibratedAt = 0;
    });
    emit settingsChanged();
}

void CoachPart::measureLatency(bool headphones)
{
    if (m_measuring || !m_hooks.playClicks)
        return;
    stopListening();
    m_measuring = true;
    m_measureWay = headphones ? CalibrationWay::headphones : CalibrationWay::speakers;
    m_measureKey = headphones ? QStringLiteral("coachMeasuringHeadphones")
                              : QStringLiteral("coachMeasuringSpeakers");
    const unsigned token = ++m_measureToken;
    m_listener->startCalibration(m_measureWay);
    // The default sounds at full level, whatever the player chose: they are heard best.
    SoundRequest clicks = SoundRequest::loop(
        MeasureSound{ClickVoices{}, 4, LatencyCalibration::kBpm, 1}, SoundRequest::Where::now);
    clicks.passes = LatencyCalibration::kClicks / 4;
    m_firstClickReadings.clear();
    m_firstClickHeard = false;
    m_hooks.playClicks(std::move(clicks), [this, token](std::optional<std::int64_t> untilHeard) {
        if (token != m_measureToken || !m_measuring)
            return;
        if (!untilHeard) {
            finishMeasuring(std::nullopt, QStringLiteral("noSoundOutput"));
            return;
        }
        // A first guess, until the clicks are heard and their place can be read.
        m_firstClickReadings = {m_time->monotonicMicros() + *untilHeard};
        placeMeasureClicks();
        m_placeTimer->start(kPlaceIntervalMs);
    });
    emit calibrationChanged();
    emit listeningChanged();
}

void CoachPart::cancelMeasuring()
{
    if (!m_measuring)
        return;
    if (m_hooks.stopClicks)
        m_hooks.stopClicks();
    finishMeasuring(std::nullopt, QString());
}

void CoachPart::placeMeasureClicks()
{
    const std::int64_t heard = m_hooks.clicksHeardMicros ? m_hooks.clicksHeardMicros() : 0;
    if (heard > 0) {
        if (!m_firstClickHeard)
            m_firstClickReadings.clear();
        m_firstClickHeard = true;
        m_firstClickReadings.push_back(m_time->monotonicMicros() - heard);
    }
    if (m_firstClickReadings.empty())
        return;
    std::vector<std::int64_t> readings = m_firstClickReadings;
    const auto mid = readings.begin() + std::ptrdiff_t(readings.size() / 2);
    std::nth_element(readings.begin(), mid, readings.end());
    m_listener->setClicks(*mid, 60e6 / LatencyCalibration::kBpm);
}

void CoachPart::finishMeasuring(std::optional<double> latencyMs, const QString &failureKey)
{
    if (!m_measuring)
        return;
    m_measuring = false;
    m_placeTimer->cancel();
    ++m_measureToken;
    m_listener->stop();
    m_measureKey = latencyMs ? QString() : failureKey;
    if (latencyMs) {
        // A player leading the clicks in headphones counts as no delay at all.
        const int rounded = std::clamp(int(std::lround(*latencyMs)), 0, maxManualLatencyMs);
        const CoachCalibration way = m_measureWay == CalibrationWay::speakers
                                         ? CoachCalibration::speakers
                                         : CoachCalibration::headphones;
        const std::int64_t at = m_time->nowMicros() / 1'000'000;
        m_settings.update([rounded, way, at](MainSettings &s) {
            s.coachMeasuredLatencyMs = rounded;
            s.coachCalibration = way;
            s.coachCalibratedAt = at;
        });
        emit settingsChanged();
    }
    emit calibrationChanged();
    emit listeningChanged();
}

QString CoachPart::calibrationText() const
{
    const MainSettings &s = m_settings.read();
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    if (s.coachMeasuredLatencyMs < 0)
        return l10n.coachNotMeasured();
    // Stored before the way was kept: those came from the clicks heard.
    const bool headphones = s.coachCalibration == CoachCalibration::headphones;
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_time->nowMicros() / 1000).date();
    const QDate measured =
        QDateTime::fromSecsSinceEpoch(s.coachCalibratedAt, Qt::UTC).toLocalTime().date();
    const qint64 days = s.coachCalibratedAt > 0 ? measured.daysTo(today) : -1;
    // Unknown, or after today (the clock was set back): said without the time.
    if (days < 0 || days > 100000)
        return headphones ? l10n.coachCalibratedHeadphones() : l10n.coachCalibratedSpeakers();
    const QString when = days == 0 ? l10n.coachCalibratedToday() : l10n.coachDaysAgo(int(days));
    return headphones ? l10n.coachCalibratedHeadphonesWhen(when)
                      : l10n.coachCalibratedSpeakersWhen(when);
}

void CoachPart::follow()
{
    // Playing started while measuring: the clicks are gone, the calibration with them.
    if (m_measuring) {
        if (!(m_hooks.playing && m_hooks.playing()))
            return;
        finishMeasuring(std::nullopt, QString());
    }
    const bool wanted = enabled() && m_hooks.playing && m_hooks.playing();
    if (wanted && !m_listener->isRunning() && !m_noInput)
        startListening();
    else if (!wanted)
        stopListening();
}

void CoachPart::heardClicksChanged()
{
    if (listening())
        placeClicks();
}

void CoachPart::tearDown()
{
    cancelMeasuring();
    stopListening();
}

void CoachPart::startListening()
{
    m_reading = {};
    m_recent.clear();
    m_latencyHeard = false;
    m_latencyMs = fallbackLatencyMs();
    m_sessionClicks = {};
    m_anchorReadings.clear();
    placeClicks();
    // Without a calibration the clicks are looked for anywhere in the first bars (the figure
    // heard is shown, never stored); with one, only near it, or not at all with headphones.
    const MainSettings &s = m_settings.read();
    std::optional<CalibrationWay> measuredBy;
    if (s.coachMeasuredLatencyMs >= 0)
        measuredBy = s.coachCalibration == CoachCalibration::headphones ? CalibrationWay::headphones
                                                                        : CalibrationWay::speakers;
    m_listener->start(m_latencyMs, measuredBy);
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
    if (m_measuring) {
        placeMeasureClicks();
        return;
    }
    if (!m_hooks.heardClicks)
        return;
    const HeardClicks clicks = m_hooks.heardClicks();
    if (clicks.bpm <= 0 || clicks.loopFrames <= 0)
        return;
    m_sessionClicks = clicks;
    // The latest loop start on the monotonic clock; clicks follow it evenly.
    const double loopMicros = double(clicks.loopFrames) * 1e6 / 44100.0;
    const double intoLoop = std::fmod(double(clicks.heardMicros), loopMicros);
    const double anchor = double(m_time->monotonicMicros()) - intoLoop;
    const double interval = 60e6 / (double(clicks.bpm) * std::max(1, clicks.clicksPerBeat));
    // Each reading wavers by tens of ms through a sound server: the listener is given the
    // median of those on the same grid, each moved onto the first one's click. A new tempo or
    // a jump past the listener's jitter (a restart) begins anew.
    const double median = m_anchorReadings.empty() ? anchor : middleReading();
    const double off = std::remainder(anchor - median, interval);
    if (interval != m_anchorInterval || std::abs(off) > CoachListener::kRephaseMs * 1000)
        m_anchorReadings.clear();
    m_anchorInterval = interval;
    m_anchorReadings.push_back(
        m_anchorReadings.empty() ? anchor
                                 : m_anchorReadings.front() +
                                       std::remainder(anchor - m_anchorReadings.front(), interval));
    m_listener->setClicks(std::llround(middleReading()), interval);
    // The sounds may change while playing: their tones follow with the grid.
    m_listener->setClickTones(toneFrequencies(m_settings.read().voices));
}

double CoachPart::middleReading() const
{
    std::vector<double> readings = m_anchorReadings;
    const auto mid = readings.begin() + std::ptrdiff_t(readings.size() / 2);
    std::nth_element(readings.begin(), mid, readings.end());
    return *mid;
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
