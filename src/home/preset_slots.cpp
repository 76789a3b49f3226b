// SPDX-License-Identifier: GPL-3.0-or-later
// The five metronome and five trainer preset slots: listing, saving, loading and storing them.
#include "home/preset_slots.h"

#include "home/trainer/trainer_settings.h"
#include "platform/platform_services.h"
#include "shell/localizer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace taktora {

namespace {

// Keeps each slot as an optional map of JSON values, so keys this code doesn't know survive a read
// and a write. read() fills the slots from the preference store; saving, deleting and undoing
// change the map in memory, announce it and then write both lists back through persist(). Before a
// slot is overwritten or emptied, offerUndo() keeps its old content until a timer or a later
// change drops it. Stored values are checked for type when used, and loading brings them into
// range before they reach the settings. While the lock is on, saving, deleting, undoing and
// loading do nothing.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A stored number (never a text, boolean or anything else) as written by a save.
std::optional<double> numberAt(const QVariantMap &slot, const QString &key)
{
    const auto it = slot.constFind(key);
    if (it == slot.constEnd())
        return std::nullopt;
    // Integers and doubles both occur: a slot saved in this session holds the types it was given,
    // one read back holds what the JSON conversion produced. A number stored as text is refused,
    // and the caller's fallback applies.
    switch (it->typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        const double value = it->toDouble();
        if (!std::isfinite(value))
            return std::nullopt;
        return value;
    }
    default:
        return std::nullopt;
    }
}

// Truncated towards zero and kept inside int before any clamp.
std::optional<int> intAt(const QVariantMap &slot, const QString &key)
{
    const auto value = numberAt(slot, key);
    if (!value)
        return std::nullopt;
    // Converting a double outside int's range is undefined, so the clamp comes before the cast.
    // 120.9 gives 120, and 5e12 gives 1,000,000,000.
    return static_cast<int>(std::clamp(std::trunc(*value), -1e9, 1e9));
}

std::optional<QString> textAt(const QVariantMap &slot, const QString &key)
{
    const auto it = slot.constFind(key);
    if (it == slot.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

template <typename Enum>
std::optional<Enum> enumAt(const QVariantMap &slot, const QString &key,
                           std::optional<Enum> (*fromName)(std::string_view))
{
    const auto text = textAt(slot, key);
    if (!text)
        return std::nullopt;
    // The view passed on points into this byte array, which therefore has to be a named variable
    // that outlives the call.
    const QByteArray utf8 = text->toUtf8();
    return fromName(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// A real written with a decimal point even when whole: 1.0, 0.5, 0.0.
QString realText(double value)
{
    // The shortest form that reads back as the same double. 1.0 comes out as "1" and gets ".0"
    // appended; 0.00001 comes out as "1e-05" and is left alone, since a suffix after the exponent
    // would break the number.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString jsonText(const QVariant &value)
{
    const QJsonValue json = QJsonValue::fromVariant(value);
    // A lone value is printed through a one-element array, then unwrapped.
    QJsonArray array{json};
    QByteArray text = QJsonDocument(array).toJson(QJsonDocument::Compact);
    // Compact output has exactly one bracket at each end and no line break, so cutting one
    // character from both sides leaves the value: ["ts"] becomes "ts" with its quotes.
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

// Compact JSON with the known keys first, in the order a save writes them; keys a save never
// writes are kept after them so nothing stored is lost.
QString slotText(const PresetSlot &stored, const QStringList &order, const QString &realKey)
{
    if (!stored)
        return {};
    const QVariantMap &slot = *stored;
    QStringList fields;
    auto field = [&](const QString &key, const QVariant &value) {
        QString text;
        // Tells whether a double can be written as an integer without loss, so 120.0 is stored as
        // 120. Below 1e15 every whole double is exact and fits a long long.
        const bool whole = value.typeId() == QMetaType::Double && std::isfinite(value.toDouble()) &&
                           value.toDouble() == std::trunc(value.toDouble()) &&
                           std::abs(value.toDouble()) < 1e15;
        // The real key is tested first; otherwise a smoothness of 1.0 would count as whole and
        // lose its decimal point. If the key holds something other than a number, it is written as
        // plain JSON.
        if (key == realKey && numberAt(slot, key))
            text = realText(value.toDouble());
        else if (whole && order.contains(key))
            text = QString::number(static_cast<long long>(value.toDouble()));
        else
            text = jsonText(value);
        fields << jsonText(key) + QLatin1Char(':') + text;
    };
    for (const QString &key : order) {
        const auto it = slot.constFind(key);
        if (it != slot.constEnd())
            field(key, *it);
    }
    // The map iterates in key order, so the unknown keys come out in the same order on each save.
    for (auto it = slot.constBegin(); it != slot.constEnd(); ++it) {
        if (!order.contains(it.key()))
            field(it.key(), it.value());
    }
    return QLatin1Char('{') + fields.join(QLatin1Char(',')) + QLatin1Char('}');
}

const QStringList metroOrder{QStringLiteral("bpm"),  QStringLiteral("ts"),
                             QStringLiteral("sub"),  QStringLiteral("levels"),
                             QStringLiteral("poly"), QStringLiteral("swing")};
const QStringList trainerOrder{QStringLiteral("min"), QStringLiteral("start"),
                               QStringLiteral("end"), QStringLiteral("smooth")};

QString numberShown(const QVariantMap &slot, const QString &key, int fallback)
{
    return QString::number(intAt(slot, key).value_or(fallback));
}

// Has to hold before a slot number is cast to std::size_t, where a negative one would turn into a
// huge index.
bool validSlot(int slot)
{
    return slot >= 0 && slot < 5;
}

// Preset slots are JSON object texts; anything else leaves the slot empty.
void readPresets(const PreferenceStore &prefs, const QString &key,
                 std::array<PresetSlot, 5> &presetSlots)
{
    // Emptied first, so a missing list, a short one or a text that doesn't parse leaves no preset
    // from an earlier read. A list with three texts fills at most slots 0 to 2; texts after the
    // fifth are ignored.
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

PresetSlots::PresetSlots(SettingsAccess settings, std::function<bool()> locked,
                         std::function<PreferenceStore &()> store, TimerSource &timers,
                         QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_locked(std::move(locked)),
      m_store(std::move(store)), m_undoTimer(timers.createTimer([this] { dropUndo(); }))
{
    // The trainer slots' minute texts follow the interface language.
    connect(Localizer::instance(), &Localizer::changed, this, &PresetSlots::presetsChanged);
}

void PresetSlots::read(const PreferenceStore &prefs)
{
    readPresets(prefs, QStringLiteral("metroPresets"), m_metro);
    readPresets(prefs, QStringLiteral("trainerPresets"), m_trainer);
    // The offer holds a slot from before this read; taking it afterwards would put old content
    // over what was just read.
    dropUndo();
    emit presetsChanged();
}

// Empties the slots in memory only; the stored lists keep their content until the next persist().
void PresetSlots::clear()
{
    for (auto &slot : m_metro)
        slot.reset();
    for (auto &slot : m_trainer)
        slot.reset();
    dropUndo();
    emit presetsChanged();
}

QStringList PresetSlots::metroPresetLabels() const
{
    QStringList labels;
    for (const PresetSlot &stored : m_metro) {
        if (!stored) {
            // An empty slot still gets an entry, so a label's position stays equal to its slot
            // number.
            labels << QString();
            continue;
        }
        const QVariantMap &slot = *stored;
        const auto ts = enumAt(slot, QStringLiteral("ts"), &timeSignatureFromName);
        const auto sub = enumAt(slot, QStringLiteral("sub"), &subdivisionFromName);
        const auto bpm = intAt(slot, QStringLiteral("bpm"));
        // Each part stands alone: a slot without a usable tempo shows "?", and an unknown meter or
        // subdivision leaves its place blank.
        labels << (bpm ? QString::number(*bpm) : QStringLiteral("?")) + QStringLiteral(" BPM · ") +
                      (ts ? fromUtf8(label(*ts)) : QString()) + QLatin1Char(' ') +
                      (sub ? fromUtf8(label(*sub)) : QString());
    }
    return labels;
}

QStringList PresetSlots::trainerPresetLabels() const
{
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    QStringList labels;
    for (const PresetSlot &stored : m_trainer) {
        if (!stored) {
            labels << QString();
            continue;
        }
        const QVariantMap &slot = *stored;
        // Shows the stored numbers without the limits loading applies: a slot with start 140 and
        // end 100 reads "140 → 100" here but loads as 140 to 140.
        labels << numberShown(slot, QStringLiteral("start"), 60) + QStringLiteral(" → ") +
                      numberShown(slot, QStringLiteral("end"), 120) + QStringLiteral(" BPM · ") +
                      l10n.minutesValue(intAt(slot, QStringLiteral("min")).value_or(5));
    }
    return labels;
}

// Writes both lists whole, whichever slot changed, so it must run after the change is in memory.
// An empty slot is written as an empty text to keep the later ones in their positions.
void PresetSlots::persist()
{
    PreferenceStore &prefs = m_store();
    QStringList metro;
    for (const PresetSlot &slot : m_metro)
        metro << slotText(slot, metroOrder, QString());
    QStringList trainer;
    for (const PresetSlot &slot : m_trainer)
        trainer << slotText(slot, trainerOrder, QStringLiteral("smooth"));
    prefs.setStringList(QStringLiteral("metroPresets"), metro);
    prefs.setStringList(QStringLiteral("trainerPresets"), trainer);
    prefs.sync();
}

void PresetSlots::saveMetroPreset(int slot)
{
    if (locked() || !validSlot(slot))
        return;
    const MainSettings &settings = m_settings.read();
    QVariantMap preset;
    preset.insert(QStringLiteral("bpm"), settings.bpm);
    preset.insert(QStringLiteral("ts"), fromUtf8(name(settings.timeSignature)));
    preset.insert(QStringLiteral("sub"), fromUtf8(name(settings.subdivision)));
    // Only a pattern of its own: a preset with the default stays as it always was.
    if (!settings.beatLevels.empty())
        preset.insert(QStringLiteral("levels"), fromUtf8(beatPatternLetters(settings.beatLevels)));
    // The same for the polyrhythm and swing: written only when on.
    if (settings.polyrhythm != 0)
        preset.insert(QStringLiteral("poly"), settings.polyrhythm);
    if (settings.swingPercent != straightSwingPercent)
        preset.insert(QStringLiteral("swing"), settings.swingPercent);
    // Must come before the assignment, because offerUndo() copies what the slot holds at that
    // moment.
    offerUndo(false, slot, false);
    m_metro[static_cast<std::size_t>(slot)] = preset;
    emit presetsChanged();
    persist();
}

void PresetSlots::saveTrainerPreset(int slot)
{
    if (locked() || !validSlot(slot))
        return;
    const MainSettings &settings = m_settings.read();
    QVariantMap preset;
    preset.insert(QStringLiteral("min"), settings.practiceMinutes);
    preset.insert(QStringLiteral("start"), roundHalfAway(settings.practiceRange.first));
    preset.insert(QStringLiteral("end"), roundHalfAway(settings.practiceRange.second));
    preset.insert(QStringLiteral("smooth"), settings.smoothness);
    offerUndo(true, slot, false);
    m_trainer[static_cast<std::size_t>(slot)] = preset;
    emit presetsChanged();
    persist();
}

void PresetSlots::deletePreset(bool trainer, int slot)
{
    if (locked() || !validSlot(slot))
        return;
    auto &presets = trainer ? m_trainer : m_metro;
    // Deleting an empty slot ends here, so it neither withdraws an undo still on offer nor writes
    // the store.
    if (!presets[static_cast<std::size_t>(slot)])
        return;
    offerUndo(trainer, slot, true);
    presets[static_cast<std::size_t>(slot)].reset();
    emit presetsChanged();
    persist();
}

void PresetSlots::offerUndo(bool trainer, int slot, bool deleted)
{
    const PresetSlot &previous = (trainer ? m_trainer : m_metro)[static_cast<std::size_t>(slot)];
    // Saving into an empty slot loses nothing.
    if (!previous) {
        // An older offer, even for another slot, ends here too: undo only ever reverts the latest
        // change.
        dropUndo();
        return;
    }
    // There is a single place for an undo, so a new offer replaces the previous one and starts its
    // time afresh.
    m_undo = Undo{trainer, slot, deleted, previous};
    m_undoTimer->start(undoMs);
    emit undoChanged();
}

void PresetSlots::dropUndo()
{
    // Cancelled even when nothing is on offer; the signal below goes out only if an offer really
    // ends.
    m_undoTimer->cancel();
    if (!m_undo)
        return;
    m_undo.reset();
    emit undoChanged();
}

void PresetSlots::undo()
{
    if (!m_undo || locked())
        return;
    const Undo undo = *m_undo;
    (undo.trainer ? m_trainer : m_metro)[static_cast<std::size_t>(undo.slot)] = undo.previous;
    // The offer is used up, and the restoring itself makes no new one, so an undo can't be undone.
    // The previous content is never empty, as offerUndo() refuses empty slots.
    dropUndo();
    emit presetsChanged();
    persist();
}

QString PresetSlots::undoTextKey() const
{
    if (!m_undo)
        return {};
    // Returns a key for the text, not the text itself. Saving over a filled slot gives the
    // "replaced" key, deleting gives the other.
    return m_undo->deleted ? QStringLiteral("presetDeleted") : QStringLiteral("presetReplaced");
}

void PresetSlots::loadMetroPreset(int slot)
{
    if (locked() || !validSlot(slot) || !m_metro[static_cast<std::size_t>(slot)])
        return;
    // A copy, so the values read inside the callback don't depend on the slot staying unchanged
    // while the settings are applied.
    const QVariantMap preset = *m_metro[static_cast<std::size_t>(slot)];
    m_settings.apply([&preset](MainSettings &s) {
        // A missing or unusable tempo, meter or subdivision leaves the current setting as it is,
        // unlike the polyrhythm and swing below, which fall back to fixed values.
        if (const auto bpm = intAt(preset, QStringLiteral("bpm")))
            s.bpm = std::clamp(*bpm, ClickSynth::minBpm, ClickSynth::maxBpm);
        if (const auto ts = enumAt(preset, QStringLiteral("ts"), &timeSignatureFromName))
            s.timeSignature = *ts;
        if (const auto sub = enumAt(preset, QStringLiteral("sub"), &subdivisionFromName))
            s.subdivision = *sub;
        // Needs the meter set above, since the levels are worked out for s.timeSignature; run
        // earlier, it would use the meter from before the load.
        s.beatLevels = presetBeatLevels(preset, s.timeSignature);
        // A preset without them plays straight, with no polyrhythm.
        s.polyrhythm = snappedPolyrhythm(intAt(preset, QStringLiteral("poly")).value_or(0));
        s.swingPercent = snappedSwingPercent(
            numberAt(preset, QStringLiteral("swing")).value_or(straightSwingPercent));
    });
}

void PresetSlots::loadTrainerPreset(int slot)
{
    if (locked() || !validSlot(slot) || !m_trainer[static_cast<std::size_t>(slot)])
        return;
    const QVariantMap preset = *m_trainer[static_cast<std::size_t>(slot)];
    m_settings.update([&preset](MainSettings &s) {
        // Minutes are kept within 1…30, so a stored 45 loads as 30; without a usable value the
        // current setting stays.
        if (const auto minutes = intAt(preset, QStringLiteral("min")))
            s.practiceMinutes = std::clamp(*minutes, 1, 30);
        const int start = std::clamp(intAt(preset, QStringLiteral("start")).value_or(60),
                                     ClickSynth::minBpm, ClickSynth::maxBpm);
        const int end = std::clamp(intAt(preset, QStringLiteral("end")).value_or(120),
                                   ClickSynth::minBpm, ClickSynth::maxBpm);
        // The end never lies below the start: a stored 140 to 100 becomes 140 to 140, given that
        // both are within the tempo limits.
        s.practiceRange = {static_cast<double>(start), static_cast<double>(std::max(start, end))};
        // Without a usable number the smoothness becomes 0.5; one outside the range is pulled to
        // its edge, so 1.7 loads as 1.0.
        s.smoothness =
            std::clamp(numberAt(preset, QStringLiteral("smooth")).value_or(0.5), 0.0, 1.0);
    });
}

} // namespace taktora
