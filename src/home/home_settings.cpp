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

    m_services.player->setMasterVolume(m_settings.masterVolume);
    if (m_settings.alwaysOnTop) {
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
    m_settings = readMainSettings(prefs);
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
    writeMainSettings(prefs, m_settings);
    prefs.sync();
    if (!_practiceClock)
        return;
    if (waitForLog)
        m_services.practiceLog->saveAndWait(_practiceClock->snapshot());
    else
        m_services.practiceLog->save(_practiceClock->snapshot());
}

} // namespace taktora
