// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/main_settings.h"

#include "home/trainer/stage_tightness.h"
#include "platform/preference_store.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace taktora {

namespace {

// A string_view need not end in a null character, so the length is passed along.
QString nameOf(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Leaves the field untouched and returns false when the name is unknown; readMainSettings() then
// sets the row's fallback. The UTF-8 bytes stay in a local because the view handed to fromName
// points into them.
template <typename Enum>
bool setByName(Enum &field, const QVariant &value,
               std::optional<Enum> (*fromName)(std::string_view))
{
    const QByteArray utf8 = value.toString().toUtf8();
    const auto parsed =
        fromName(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    if (parsed)
        field = *parsed;
    return parsed.has_value();
}

// Each row names its field twice (read and write), in lambdas the table keeps as plain pointers.
#define TAKTORA_FIELD(expr, type)                                                                  \
    [](const MainSettings &s) { return QVariant::fromValue(type(s.expr)); },                       \
        [](MainSettings &s, const QVariant &v) {                                                   \
            s.expr = v.value<type>();                                                              \
            return true;                                                                           \
        }
// A device name: any name a device could have, else the row's default.
#define TAKTORA_DEVICE(field)                                                                      \
    [](const MainSettings &s) { return QVariant(s.field); },                                       \
        [](MainSettings &s, const QVariant &v) {                                                   \
            if (!isDeviceName(v.toString()))                                                       \
                return false;                                                                      \
            s.field = v.toString();                                                                \
            return true;                                                                           \
        }
// For enums stored by name: the overload of name() for the field's type writes the text, and
// fromName reads it back. The two must agree, or a saved choice comes back as the fallback.
#define TAKTORA_NAMED(expr, fromName)                                                              \
    [](const MainSettings &s) { return QVariant(nameOf(name(s.expr))); },                          \
        [](MainSettings &s, const QVariant &v) {                                                   \
            return setByName(s.expr, v, &(fromName));                                              \
        }

// A voice's sound: a timbre's name, or the prefix and a sound file's name; anything else is the
// row's default (a stored file whose name is unsafe plays the default timbre).
#define TAKTORA_VOICE_SOUND(voice)                                                                 \
    [](const MainSettings &s) { return voiceSoundText(s, voice); },                                \
        [](MainSettings &s, const QVariant &v) {                                                   \
            return setVoiceSound(s, voice, v);                                                     \
        }

// A sound file wins over the timbre: while one is set, the timbre is only its stand-by and is not
// written out.
QVariant voiceSoundText(const MainSettings &s, SoundVoice voice)
{
    const QString &file = s.soundFiles[static_cast<std::size_t>(voice)];
    if (!file.isEmpty())
        return QString(QLatin1String(soundFilePrefix) + file);
    return nameOf(name(s.voices.*timbreOf(voice)));
}

bool setVoiceSound(MainSettings &s, SoundVoice voice, const QVariant &v)
{
    const QString text = v.toString();
    QString &file = s.soundFiles[static_cast<std::size_t>(voice)];
    if (text.startsWith(QLatin1String(soundFilePrefix))) {
        const QString stored = text.mid(static_cast<qsizetype>(std::strlen(soundFilePrefix)));
        // Refused before anything is changed. The caller then applies the row's fallback, a timbre
        // name, which goes through the lower branch and clears the file.
        if (!isSoundFileName(stored))
            return false;
        // Until the file is read, and should it be gone, the voice plays its default timbre.
        s.voices.*timbreOf(voice) = ClickVoices{}.*timbreOf(voice);
        file = stored;
        return true;
    }
    // Cleared before the name is checked, so a voice never keeps an old file beside a newly chosen
    // timbre, not even when the name turns out to be unknown.
    file.clear();
    return setByName(s.voices.*timbreOf(voice), v, &clickTimbreFromName);
}

// One row per stored setting: key, type, fallback, lowest and highest value, reader, writer. The
// bounds count only for whole and real rows; units are always held to 0…1, and flags and names
// ignore them. Rows are applied from top to bottom, so a row whose setter looks at another field
// must come after that field's row. The list is built on first use and lives until the program
// ends.
const std::vector<SettingRow> &table()
{
    static const std::vector<SettingRow> rows = {
        {"bpm", SettingType::whole, 120, ClickSynth::minBpm, ClickSynth::maxBpm,
         TAKTORA_FIELD(bpm, int)},
        {"timeSignature", SettingType::name, QStringLiteral("fourFour"), 0, 0,
         TAKTORA_NAMED(timeSignature, timeSignatureFromName)},
        {"subdivision", SettingType::name, QStringLiteral("quarter"), 0, 0,
         TAKTORA_NAMED(subdivision, subdivisionFromName)},
        {"flashEnabled", SettingType::flag, false, 0, 0, TAKTORA_FIELD(flashEnabled, bool)},
        {"countInEnabled", SettingType::flag, true, 0, 0, TAKTORA_FIELD(countInEnabled, bool)},
        {"practiceMinutes", SettingType::whole, 5, 1, 30, TAKTORA_FIELD(practiceMinutes, int)},
        // The trainer's range is stored as two whole tempos.
        {"practiceStartBpm", SettingType::whole, 60, ClickSynth::minBpm, ClickSynth::maxBpm,
         [](const MainSettings &s) {
             // Rounded to the nearest whole tempo rather than cut off: 99.6 is stored as 100, not
             // 99.
             return QVariant(static_cast<int>(std::lround(s.practiceRange.first)));
         },
         [](MainSettings &s, const QVariant &v) {
             s.practiceRange.first = v.toInt();
             return true;
         }},
        {"practiceEndBpm", SettingType::whole, 120, ClickSynth::minBpm, ClickSynth::maxBpm,
         [](const MainSettings &s) {
             return QVariant(static_cast<int>(std::lround(s.practiceRange.second)));
         },
         [](MainSettings &s, const QVariant &v) {
             s.practiceRange.second = v.toInt();
             return true;
         }},
        {"smoothness", SettingType::unit, 0.5, 0, 0, TAKTORA_FIELD(smoothness, double)},
        {"trainerAdvanceWhenTight", SettingType::flag, false, 0, 0,
         TAKTORA_FIELD(trainerAdvanceWhenTight, bool)},
        {"trainerTightSpreadMs", SettingType::whole, defaultTightSpreadMs, minTightSpreadMs,
         maxTightSpreadMs, TAKTORA_FIELD(trainerTightSpreadMs, int)},
        {"masterVolume", SettingType::unit, 1.0, 0, 0, TAKTORA_FIELD(masterVolume, double)},
        {"volAccent", SettingType::unit, 1.0, 0, 0, TAKTORA_FIELD(voices.accentVolume, double)},
        {"volSub", SettingType::unit, 1.0, 0, 0, TAKTORA_FIELD(voices.subVolume, double)},
        {"soundAccent", SettingType::name, QStringLiteral("beepHigh"), 0, 0,
         TAKTORA_VOICE_SOUND(SoundVoice::accent)},
        {"soundNormal", SettingType::name, QStringLiteral("beepMid"), 0, 0,
         TAKTORA_VOICE_SOUND(SoundVoice::normal)},
        {"soundSub", SettingType::name, QStringLiteral("beepLow"), 0, 0,
         TAKTORA_VOICE_SOUND(SoundVoice::sub)},
        {"flashAccentOnly", SettingType::flag, false, 0, 0, TAKTORA_FIELD(flashAccentOnly, bool)},
        {"volNormal", SettingType::unit, 1.0, 0, 0, TAKTORA_FIELD(voices.normalVolume, double)},
        {"alwaysOnTop", SettingType::flag, false, 0, 0, TAKTORA_FIELD(alwaysOnTop, bool)},
        {"lightOffsetMs", SettingType::whole, 0, -maxLightOffsetMs, maxLightOffsetMs,
         TAKTORA_FIELD(lightOffsetMs, int)},
        // After timeSignature, whose beat count it is checked against; empty = the default.
        {"beatLevels", SettingType::name, QString(), 0, 0,
         [](const MainSettings &s) {
             return QVariant(QString::fromStdString(beatPatternLetters(s.beatLevels)));
         },
         [](MainSettings &s, const QVariant &v) {
             // Kept in a local because the view below points into its bytes.
             const QByteArray letters = v.toString().toLatin1();
             if (letters.isEmpty()) {
                 s.beatLevels.clear();
                 return true;
             }
             // The beat count comes from the time signature already set in `s`, so a pattern
             // refused for this meter leaves the row to its fallback, an empty pattern.
             auto pattern = parseBeatPattern(
                 std::string_view(letters.constData(), static_cast<std::size_t>(letters.size())),
                 beats(s.timeSignature));
             if (pattern)
                 s.beatLevels = std::move(*pattern);
             return pattern.has_value();
         }},
        {"gapOnBars", SettingType::whole, 0, 0, GapTraining::maxBars,
         TAKTORA_FIELD(gapOnBars, int)},
        {"gapOffBars", SettingType::whole, 0, 0, GapTraining::maxBars,
         TAKTORA_FIELD(gapOffBars, int)},
        {"randomMutePercent", SettingType::whole, 0, 0, GapTraining::maxRandomPercent,
         TAKTORA_FIELD(randomMutePercent, int)},
        {"lightsOffWhileMuted", SettingType::flag, false, 0, 0,
         TAKTORA_FIELD(lightsOffWhileMuted, bool)},
        // 0 is off; a stored 1…4 means the shortest timer.
        {"practiceTimerMinutes", SettingType::whole, 0, 0, maxPracticeTimerMinutes,
         [](const MainSettings &s) { return QVariant(s.practiceTimerMinutes); },
         [](MainSettings &s, const QVariant &v) {
             const int minutes = v.toInt();
             // Zero and below are handled first, because clamping alone would turn "off" into the
             // shortest timer.
             s.practiceTimerMinutes = minutes <= 0 ? 0
                                                   : std::clamp(minutes, minPracticeTimerMinutes,
                                                                maxPracticeTimerMinutes);
             return true;
         }},
        {"coachEnabled", SettingType::flag, false, 0, 0, TAKTORA_FIELD(coachEnabled, bool)},
        {"coachLatencyMs", SettingType::whole, 0, 0, maxCoachLatencyMs,
         TAKTORA_FIELD(coachLatencyMs, int)},
        {"coachMeasuredLatencyMs", SettingType::whole, -1, -1, maxCoachLatencyMs,
         TAKTORA_FIELD(coachMeasuredLatencyMs, int)},
        {"coachCalibration", SettingType::name, QStringLiteral("none"), 0, 0,
         TAKTORA_NAMED(coachCalibration, coachCalibrationFromName)},
        // A UTC date and time (ISO 8601); empty when not known.
        {"coachCalibratedAt", SettingType::name, QString(), 0, 0,
         [](const MainSettings &s) {
             // Zero seconds stands for "not known" and is written as empty text, not as the first
             // moment of 1970.
             return QVariant(s.coachCalibratedAt > 0
                                 ? QDateTime::fromSecsSinceEpoch(s.coachCalibratedAt, Qt::UTC)
                                       .toString(Qt::ISODate)
                                 : QString());
         },
         [](MainSettings &s, const QVariant &v) {
             const QString text = v.toString();
             const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
             // Empty text is valid and gives 0. Any other text must be a date after the start of
             // 1970, because 0 already means "not known": "1970-01-01T00:00:00Z" is refused.
             if (!text.isEmpty() && (!at.isValid() || at.toSecsSinceEpoch() <= 0))
                 return false;
             s.coachCalibratedAt = text.isEmpty() ? 0 : at.toSecsSinceEpoch();
             return true;
         }},
        // The first time, the sounds and the practice tools are open.
        {"drawerOpenSections", SettingType::name, QStringLiteral("sounds practiceTools"), 0, 0,
         [](const MainSettings &s) {
             return QVariant(QString::fromStdString(drawerSectionsText(s.drawerOpenSections)));
         },
         [](MainSettings &s, const QVariant &v) {
             // Empty text is a valid choice with every section closed. It differs from a missing
             // key, for which storedValue() supplies the two sections open at first.
             const QByteArray utf8 = v.toString().toUtf8();
             const auto open = parseDrawerSections(
                 std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
             if (open)
                 s.drawerOpenSections = *open;
             return open.has_value();
         }},
        {"outputDevice", SettingType::name, QString(), 0, 0, TAKTORA_DEVICE(outputDevice)},
        {"inputDevice", SettingType::name, QString(), 0, 0, TAKTORA_DEVICE(inputDevice)},
        {"soundPoly", SettingType::name, QStringLiteral("wood"), 0, 0,
         TAKTORA_VOICE_SOUND(SoundVoice::poly)},
        {"volPoly", SettingType::unit, 1.0, 0, 0, TAKTORA_FIELD(voices.polyVolume, double)},
        {"polyrhythm", SettingType::whole, 0, 0, maxPolyrhythm,
         [](const MainSettings &s) { return QVariant(s.polyrhythm); },
         [](MainSettings &s, const QVariant &v) {
             // Snapped on the way in, so a number within the row's bounds but not offered is
             // settled here, not by whoever reads the setting.
             s.polyrhythm = snappedPolyrhythm(v.toInt());
             return true;
         }},
        {"swingPercent", SettingType::real, straightSwingPercent, 50, 75,
         [](const MainSettings &s) { return QVariant(s.swingPercent); },
         [](MainSettings &s, const QVariant &v) {
             // storedValue() has only clamped the number to 50…75; the snapping to the steps in
             // use happens here.
             s.swingPercent = snappedSwingPercent(v.toDouble());
             return true;
         }},
        {"lightsOnly", SettingType::flag, false, 0, 0, TAKTORA_FIELD(lightsOnly, bool)},
    };
    return rows;
}

#undef TAKTORA_FIELD
#undef TAKTORA_NAMED
#undef TAKTORA_DEVICE

// The stored value of one row, or its fallback.
QVariant storedValue(const PreferenceStore &prefs, const SettingRow &row)
{
    // Returns a value of the row's type, within its bounds where it has them. Text is passed on
    // unchecked: judging it is left to the row's setter, which can refuse it.
    const QString key = QString::fromLatin1(row.key);
    switch (row.type) {
    case SettingType::whole: {
        // Also a number beyond the range of int (in a number or in text) is clamped; fractions
        // and anything that is no number fall back.
        const auto stored = prefs.getDouble(key);
        // Read as a double, so 120.0 counts as the whole number 120, while 120.5 and infinity give
        // the fallback.
        if (!stored || !std::isfinite(*stored) || *stored != std::trunc(*stored))
            return row.fallback;
        // Clamped while still a double, since converting a double beyond int's range is undefined.
        // For practiceMinutes, with bounds 1 and 30, a stored 1e12 becomes 30.
        return static_cast<int>(std::clamp(*stored, double(row.low), double(row.high)));
    }
    case SettingType::unit: {
        const auto stored = prefs.getDouble(key);
        // Only NaN has to be refused, because it has no place in an order and clamping would let
        // it through. Infinity is clamped to 1.
        if (!stored || std::isnan(*stored))
            return row.fallback;
        return std::clamp(*stored, 0.0, 1.0);
    }
    case SettingType::flag:
        return prefs.getBool(key).value_or(row.fallback.toBool());
    case SettingType::name:
        return prefs.getString(key).value_or(row.fallback.toString());
    case SettingType::real: {
        const auto stored = prefs.getDouble(key);
        if (!stored || std::isnan(*stored))
            return row.fallback;
        // Unlike a whole row, fractions are kept. With the swing's bounds of 50 and 75, a stored
        // 80 becomes 75 and 66.6 stays as it is for the setter to snap.
        return std::clamp(*stored, double(row.low), double(row.high));
    }
    }
    return row.fallback;
}

} // namespace

// Accepts only a plain name within one folder: no separators of either kind, no "." or "..", no
// control characters. The limit counts UTF-8 bytes, not characters, so 100 characters of three
// bytes each make 300 and are refused.
bool isSoundFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           name.toUtf8().size() <= 255 && std::none_of(name.begin(), name.end(), [](QChar c) {
               return c == QLatin1Char('/') || c == QLatin1Char('\\') ||
                      c.category() == QChar::Other_Control;
           });
}

// Gives a pointer to the member rather than a value, so one lookup serves for reading, for writing
// and for fetching the default from a fresh ClickVoices, as setVoiceSound() does. A new voice
// needs a case here and in sampleOf(), or it would share the accent's members.
ClickTimbre ClickVoices::*timbreOf(SoundVoice voice)
{
    switch (voice) {
    case SoundVoice::accent:
        return &ClickVoices::accentTimbre;
    case SoundVoice::normal:
        return &ClickVoices::normalTimbre;
    case SoundVoice::sub:
        return &ClickVoices::subTimbre;
    case SoundVoice::poly:
        return &ClickVoices::polyTimbre;
    }
    // Reached only with a value outside the enum; the accent is the answer so that the pointer is
    // always valid.
    return &ClickVoices::accentTimbre;
}

// The counterpart of timbreOf() for the shared sample of a voice; the two must pair the same voice
// with the same group of members.
std::shared_ptr<const SoundSample> ClickVoices::*sampleOf(SoundVoice voice)
{
    switch (voice) {
    case SoundVoice::accent:
        return &ClickVoices::accentSample;
    case SoundVoice::normal:
        return &ClickVoices::normalSample;
    case SoundVoice::sub:
        return &ClickVoices::subSample;
    case SoundVoice::poly:
        return &ClickVoices::polySample;
    }
    return &ClickVoices::accentSample;
}

// These words are what the coachCalibration row stores, so changing one makes settings saved with
// it fall back to "none".
std::string_view name(CoachCalibration way)
{
    switch (way) {
    case CoachCalibration::speakers:
        return "speakers";
    case CoachCalibration::headphones:
        return "headphones";
    case CoachCalibration::none:
        break;
    }
    return "none";
}

// Tries the name of each way in turn, so the spelling lives in name() alone. A way missing from
// this list could be saved but not read back.
std::optional<CoachCalibration> coachCalibrationFromName(std::string_view name)
{
    for (CoachCalibration way :
         {CoachCalibration::none, CoachCalibration::speakers, CoachCalibration::headphones}) {
        // Qualified because the parameter hides the function of the same name.
        if (taktora::name(way) == name)
            return way;
    }
    return std::nullopt;
}

// An empty name passes, and it is also the default of both device rows. The length counts UTF-16
// units, so a character outside the basic plane counts as two.
bool isDeviceName(const QString &name)
{
    return name.size() <= maxDeviceNameLength &&
           std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Reads this one key without building the whole settings, with the same check and the same empty
// fallback as the table's row, so both give the same device.
QString storedInputDevice(const PreferenceStore &prefs)
{
    const QString name = prefs.getString(QStringLiteral("inputDevice")).value_or(QString());
    return isDeviceName(name) ? name : QString();
}

// Bit i stands for entry i of drawerSectionNames: with bits 0 and 2 set (value 5), the first and
// third names are joined by a space. Bits beyond the list are dropped. Since names are stored and
// not numbers, the list can be reordered without changing what saved text means.
std::string drawerSectionsText(std::uint32_t open)
{
    std::string text;
    for (std::size_t i = 0; i < drawerSectionNames.size(); ++i) {
        if ((open & (1U << i)) == 0)
            continue;
        if (!text.empty())
            text += ' ';
        text += drawerSectionNames[i];
    }
    return text;
}

// The reverse of drawerSectionsText(), in any word order. It accepts or refuses the text as a
// whole: one unknown or repeated word gives nullopt, never a partial set.
std::optional<std::uint32_t> parseDrawerSections(std::string_view text)
{
    std::uint32_t open = 0;
    while (!text.empty()) {
        // Without a space left, find() returns npos, and the minimum turns that into the end of
        // the text.
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        // Drops the word and the space after it. In "sounds practiceTools" the first round removes
        // 7 characters; in the second, `end` is 13 and only 13 are left, so the minimum keeps the
        // removal inside the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Leading or doubled spaces give empty words, which are ignored.
        if (word.empty())
            continue;
        const auto *found = std::find(drawerSectionNames.begin(), drawerSectionNames.end(), word);
        if (found == drawerSectionNames.end())
            return std::nullopt;
        const std::uint32_t bit = 1U << static_cast<unsigned>(found - drawerSectionNames.begin());
        if ((open & bit) != 0)
            return std::nullopt;
        open |= bit;
    }
    return open;
}

double snappedSwingPercent(double percent)
{
    const double swing = effectiveSwingPercent(percent);
    const double triplet = swingPresets[2];
    if (std::abs(swing - triplet) < 0.05)
        return triplet;
    return std::round(swing);
}

int snappedPolyrhythm(int clicks)
{
    return effectivePolyrhythm(clicks);
}

// The span looks into the static list behind table(), so it stays valid for as long as the program
// runs.
std::span<const SettingRow> mainSettingsTable()
{
    return table();
}

// The seed is not a setting and is not stored; the caller picks it for each use.
GapTraining MainSettings::gapTraining(std::uint64_t seed) const
{
    return {gapOnBars, gapOffBars, randomMutePercent, seed};
}

// Runs every fallback through its row's setter, so defaults follow the same path and the same
// order as stored values. The results are ignored, so a fallback its own setter refuses would
// leave that field as it was constructed.
MainSettings MainSettings::defaults()
{
    MainSettings settings;
    for (const SettingRow &row : table())
        row.set(settings, row.fallback);
    return settings;
}

MainSettings readMainSettings(const PreferenceStore &prefs)
{
    MainSettings settings = MainSettings::defaults();
    for (const SettingRow &row : table()) {
        // A refused value may have left its field half changed, as when setVoiceSound() has
        // already cleared the file, so the fallback is set explicitly instead of relying on the
        // defaults above. One bad entry costs only its own setting.
        if (!row.set(settings, storedValue(prefs, row)))
            row.set(settings, row.fallback);
    }
    return settings;
}

BeatPattern presetBeatLevels(const QVariantMap &preset, TimeSignature ts)
{
    // Presets saved before levels existed, and broken ones, play the meter's default.
    const auto it = preset.constFind(QStringLiteral("levels"));
    // The type is checked because toString() would also turn a number into text, which could then
    // be read as letters.
    if (it == preset.constEnd() || it->typeId() != QMetaType::QString)
        return {};
    const QByteArray letters = it->toString().toLatin1();
    // Parsed against the preset's own meter, passed in as `ts`, and not the one in the current
    // settings.
    return parseBeatPattern(
               std::string_view(letters.constData(), static_cast<std::size_t>(letters.size())),
               beats(ts))
        .value_or(BeatPattern{});
}

// Writes every row, defaults included, and neither clamps nor checks: the bounds are enforced when
// the values are read back. Each type must be stored in a form that storedValue() can read.
void writeMainSettings(PreferenceStore &prefs, const MainSettings &settings)
{
    for (const SettingRow &row : table()) {
        const QString key = QString::fromLatin1(row.key);
        const QVariant value = row.get(settings);
        switch (row.type) {
        case SettingType::whole:
            // Stored as an integer but read back with getDouble(), which is how storedValue() can
            // also cope with fractions and oversized numbers.
            prefs.setInt(key, value.toInt());
            break;
        // Both are stored as doubles; they differ only in the bounds applied on reading.
        case SettingType::unit:
        case SettingType::real:
            prefs.setDouble(key, value.toDouble());
            break;
        case SettingType::flag:
            prefs.setBool(key, value.toBool());
            break;
        case SettingType::name:
            prefs.setString(key, value.toString());
            break;
        }
    }
}

} // namespace taktora
