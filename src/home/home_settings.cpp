// Loading, applying and saving the main settings.
#include "home_page_state.h"
#include "platform/platform_services.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace taktora {

namespace {

constexpr int saveDelayMs = 400;
constexpr int clockTickMs = 15'000;

// A stored real outside 0…1 is clamped; one that is not a number at all falls back.
double unitOr(std::optional<double> stored, double fallback)
{
    if (!stored || std::isnan(*stored))
        return fallback;
    return std::clamp(*stored, 0.0, 1.0);
}

// A stored whole number, also one beyond the range of int (in a number or in text), clamped;
// fractions and anything that is no number fall back.
int intOr(const PreferenceStore &prefs, const QString &key, int fallback, int low, int high)
{
    const auto stored = prefs.getDouble(key);
    if (!stored || !std::isfinite(*stored) || *stored != std::trunc(*stored))
        return fallback;
    return static_cast<int>(std::clamp(*stored, double(low), double(high)));
}

template <typename Enum>
Enum enumOr(const PreferenceStore &prefs, const QString &key,
            std::optional<Enum> (*fromName)(std::string_view), Enum fallback)
{
    const auto text = prefs.getString(key);
    if (!text)
        return fallback;
    const QByteArray utf8 = text->toUtf8();
    return fromName(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))
        .value_or(fallback);
}

QString nameOf(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Preset slots are JSON object texts; anything else leaves the slot empty.
void readPresets(const PreferenceStore &prefs, const QString &key,
                 std::array<PresetSlot, 5> &presetSlots)
{
    for (auto &slot : presetSlots)
        slot.reset();
    const auto texts = prefs.getStringList(key);
    if (!texts)
        return;
    for (std::size_t i = 0; i < presetSlots.size() && i < static_cast<std::size_t>(texts->size());
         ++i) {
        const QJsonDocument doc =
            QJsonDocument::fromJson(texts->at(static_cast<qsizetype>(i)).toUtf8());
        if (doc.isObject())
            presetSlots[i] = doc.object().toVariantMap();
    }
}

} // namespace

PracticeClock::TimePoint HomePageState::_clockNow() const
{
    return PracticeClock::TimePoint{std::chrono::duration_cast<PracticeClock::TimePoint::duration>(
        std::chrono::microseconds{m_services.time->nowMicros()})};
}

PracticeClock::Moment HomePageState::_clockMoment() const
{
    return {_clockNow(), std::chrono::microseconds{m_services.time->monotonicMicros()}};
}

QString HomePageState::_formatHm(std::int64_t seconds)
{
    return QString::fromStdString(PracticeClock::formatHm(seconds));
}

void HomePageState::_loadSettings()
{
    PreferenceStore &prefs = PlatformServices::instance().preferences();
    // Every field is assigned before the one redraw, so no half-loaded state is ever shown.
    _readSettings(prefs);
    emit settingsChanged();
    emit textsChanged();

    m_services.player->setMasterVolume(_masterVolume);
    if (_alwaysOnTop) {
        if (WindowController *window = PlatformServices::instance().windowController())
            window->setAlwaysOnTop(true);
    }

    QPointer<HomePageState> self(this);
    m_services.practiceLog->loadInitial([self](PracticeSecondsMap map) {
        if (self && self->m_setUp)
            self->_startPracticeClock(std::move(map));
    });
}

void HomePageState::_readSettings(const PreferenceStore &prefs)
{
    _bpm = intOr(prefs, QStringLiteral("bpm"), 120, ClickSynth::minBpm, ClickSynth::maxBpm);
    _timeSignature = enumOr(prefs, QStringLiteral("timeSignature"), &timeSignatureFromName,
                            TimeSignature::fourFour);
    _subdivision =
        enumOr(prefs, QStringLiteral("subdivision"), &subdivisionFromName, Subdivision::quarter);
    _flashEnabled = prefs.getBool(QStringLiteral("flashEnabled")).value_or(false);
    _flashAccentOnly = prefs.getBool(QStringLiteral("flashAccentOnly")).value_or(false);
    _countInEnabled = prefs.getBool(QStringLiteral("countInEnabled")).value_or(true);
    _practiceMinutes = intOr(prefs, QStringLiteral("practiceMinutes"), 5, 1, 30);
    _practiceRange = {double(intOr(prefs, QStringLiteral("practiceStartBpm"), 60,
                                   ClickSynth::minBpm, ClickSynth::maxBpm)),
                      double(intOr(prefs, QStringLiteral("practiceEndBpm"), 120, ClickSynth::minBpm,
                                   ClickSynth::maxBpm))};
    _smoothness = unitOr(prefs.getDouble(QStringLiteral("smoothness")), 0.5);
    _masterVolume = unitOr(prefs.getDouble(QStringLiteral("masterVolume")), 1.0);
    _volAccent = unitOr(prefs.getDouble(QStringLiteral("volAccent")), 1.0);
    _volNormal = unitOr(prefs.getDouble(QStringLiteral("volNormal")), 1.0);
    _volSub = unitOr(prefs.getDouble(QStringLiteral("volSub")), 1.0);
    _soundAccent =
        enumOr(prefs, QStringLiteral("soundAccent"), &clickTimbreFromName, ClickTimbre::beepHigh);
    _soundNormal =
        enumOr(prefs, QStringLiteral("soundNormal"), &clickTimbreFromName, ClickTimbre::beepMid);
    _soundSub =
        enumOr(prefs, QStringLiteral("soundSub"), &clickTimbreFromName, ClickTimbre::beepLow);
    _alwaysOnTop = prefs.getBool(QStringLiteral("alwaysOnTop")).value_or(false);
    _lightOffsetMs =
        intOr(prefs, QStringLiteral("lightOffsetMs"), 0, -maxLightOffsetMs, maxLightOffsetMs);
    readPresets(prefs, QStringLiteral("metroPresets"), _metroPresets);
    readPresets(prefs, QStringLiteral("trainerPresets"), _trainerPresets);
}

void HomePageState::_startPracticeClock(PracticeSecondsMap map)
{
    _practiceClock.emplace(std::move(map), std::chrono::seconds{3600});
    _practiceClock->touch(_clockMoment());
    _clockTimer = m_services.time->createTimer([this] { _onClockTick(); }, true);
    _clockTimer->start(clockTickMs);
    emit sessionTimeChanged();
}

void HomePageState::_touchClock()
{
    if (_practiceClock)
        _practiceClock->touch(_clockMoment());
}

QString HomePageState::sessionTime() const
{
    return _formatHm(_practiceClock ? _practiceClock->sessionSeconds() : 0);
}

void HomePageState::_updateSetting(const std::function<void()> &change)
{
    change();
    emit settingsChanged();
    _scheduleSave();
}

void HomePageState::_applySettings(const std::function<void()> &change)
{
    _updateSetting(change);
    _scheduleVoiceRestart();
}

void HomePageState::_scheduleSave()
{
    _saveTimer->start(saveDelayMs);
}

bool HomePageState::savePending() const
{
    return _saveTimer->isActive();
}

void HomePageState::_flushSave()
{
    if (!_saveTimer->isActive())
        return;
    _saveTimer->cancel();
    _saveNow();
}

void HomePageState::_saveNow(bool waitForLog)
{
    PreferenceStore &prefs = PlatformServices::instance().preferences();
    prefs.setInt(QStringLiteral("bpm"), _bpm);
    prefs.setString(QStringLiteral("timeSignature"), nameOf(name(_timeSignature)));
    prefs.setString(QStringLiteral("subdivision"), nameOf(name(_subdivision)));
    prefs.setBool(QStringLiteral("flashEnabled"), _flashEnabled);
    prefs.setBool(QStringLiteral("countInEnabled"), _countInEnabled);
    prefs.setInt(QStringLiteral("practiceMinutes"), _practiceMinutes);
    prefs.setInt(QStringLiteral("practiceStartBpm"),
                 static_cast<int>(std::lround(_practiceRange.first)));
    prefs.setInt(QStringLiteral("practiceEndBpm"),
                 static_cast<int>(std::lround(_practiceRange.second)));
    prefs.setDouble(QStringLiteral("smoothness"), _smoothness);
    prefs.setDouble(QStringLiteral("masterVolume"), _masterVolume);
    prefs.setDouble(QStringLiteral("volAccent"), _volAccent);
    prefs.setDouble(QStringLiteral("volSub"), _volSub);
    prefs.setString(QStringLiteral("soundAccent"), nameOf(name(_soundAccent)));
    prefs.setString(QStringLiteral("soundNormal"), nameOf(name(_soundNormal)));
    prefs.setString(QStringLiteral("soundSub"), nameOf(name(_soundSub)));
    prefs.setBool(QStringLiteral("flashAccentOnly"), _flashAccentOnly);
    prefs.setDouble(QStringLiteral("volNormal"), _volNormal);
    prefs.setBool(QStringLiteral("alwaysOnTop"), _alwaysOnTop);
    prefs.setInt(QStringLiteral("lightOffsetMs"), _lightOffsetMs);
    prefs.sync();
    if (!_practiceClock)
        return;
    if (waitForLog)
        m_services.practiceLog->saveAndWait(_practiceClock->snapshot());
    else
        m_services.practiceLog->save(_practiceClock->snapshot());
}

} // namespace taktora
