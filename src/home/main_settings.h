// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/click_synth.h"

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace taktora {

class PreferenceStore;

// How the timing coach's stored latency was measured: not at all (typed in, or never), from
// the clicks heard through the speakers, or from notes played along in headphones.
enum class CoachCalibration
{
    none,
    speakers,
    headphones,
};
std::string_view name(CoachCalibration way);
std::optional<CoachCalibration> coachCalibrationFromName(std::string_view name);

// The main screen's stored settings: what loading fills, saving writes and a reset restores.
struct MainSettings
{
    int bpm = 0;
    TimeSignature timeSignature = TimeSignature::fourFour;
    Subdivision subdivision = Subdivision::quarter;
    bool flashEnabled = false;
    bool flashAccentOnly = false;
    bool countInEnabled = false;
    // How much later than heard the beat lights show (earlier when negative), in ms.
    int lightOffsetMs = 0;
    double masterVolume = 0.0;
    ClickVoices voices;
    bool alwaysOnTop = false;
    int practiceMinutes = 0;
    std::pair<double, double> practiceRange;
    double smoothness = 0.0;
    // The trainer plays a stage again until the coach hears it with a spread under this.
    bool trainerAdvanceWhenTight = false;
    int trainerTightSpreadMs = 0;
    // One level per beat of the meter; empty plays the default pattern.
    BeatPattern beatLevels;
    // Gap training: play gapOnBars, silence gapOffBars (1…8 each; 0 = no cycle).
    int gapOnBars = 0;
    int gapOffBars = 0;
    int randomMutePercent = 0;
    // The beat lights go dark with the silenced beats (a true test), instead of going on.
    bool lightsOffWhileMuted = false;
    // Stop playing after this many minutes; 0 = no timer.
    int practiceTimerMinutes = 0;
    // The timing coach listens while playing; the round trip typed in, and the one last
    // measured (-1: none yet), in ms, how and when (seconds since the epoch; 0: not known).
    bool coachEnabled = false;
    int coachLatencyMs = 0;
    int coachMeasuredLatencyMs = -1;
    CoachCalibration coachCalibration = CoachCalibration::none;
    std::int64_t coachCalibratedAt = 0;
    // A second voice of this many clicks per bar (0 = none, else 2…16), and swing in percent
    // (50 = straight).
    int polyrhythm = 0;
    double swingPercent = straightSwingPercent;
    // The clock runs and the lights show every beat, without a sound.
    bool lightsOnly = false;
    // Which sections of the options drawer are open: bit i for drawerSectionNames[i].
    std::uint32_t drawerOpenSections = 0;
    // Per voice (soundVoice order), the name of the sound file in the data folder's sounds
    // folder it plays instead of its timbre; empty: the timbre. The files themselves are read
    // off the interface thread into voices' samples, which stay empty until then.
    std::array<QString, 4> soundFiles;
    // The sound devices chosen by the names the audio library gives them; empty = the system's
    // default.
    QString outputDevice;
    QString inputDevice;

    // The gap settings with a seed for one run.
    GapTraining gapTraining(std::uint64_t seed) const;

    // Every field at its default in the table.
    static MainSettings defaults();
};

inline constexpr int maxLightOffsetMs = 250;
inline constexpr int lightOffsetStepMs = 10;
inline constexpr int minPracticeTimerMinutes = 5;
inline constexpr int maxPracticeTimerMinutes = 120;
inline constexpr int maxCoachLatencyMs = 500;
// The click voices as the sound settings number them.
enum class SoundVoice
{
    accent,
    normal,
    sub,
    poly,
};
inline constexpr std::array<SoundVoice, 4> allSoundVoices = {SoundVoice::accent, SoundVoice::normal,
                                                             SoundVoice::sub, SoundVoice::poly};
// A voice's sound setting holds "file:" and the file's name when it plays a sound file.
inline constexpr const char *soundFilePrefix = "file:";
// A name the sounds folder may hold: one plain file name (no folder, not "." or "..", no
// control characters), at most 255 bytes.
bool isSoundFileName(const QString &name);
// The timbre and the sound-file sample of a voice.
ClickTimbre ClickVoices::*timbreOf(SoundVoice voice);
std::shared_ptr<const SoundSample> ClickVoices::*sampleOf(SoundVoice voice);

// Longer stored device names are not names a device has.
inline constexpr int maxDeviceNameLength = 512;
// A device name as stored: at most maxDeviceNameLength characters, no control characters.
bool isDeviceName(const QString &name);
// The input device stored in `prefs`, read when listening starts: empty (the system default)
// when what is stored is no device name.
QString storedInputDevice(const PreferenceStore &prefs);

// The options drawer's folding sections, top to bottom. A new section adds its name here (at
// the end, or stored choices shift) and its QML file to the drawer.
inline constexpr std::array<std::string_view, 8> drawerSectionNames = {
    "sounds",  "rhythm",   "practiceTools", "timingCoach",
    "display", "language", "devices",       "dataFolder"};
// The open sections as stored: their names, separated by spaces (empty: all folded).
std::string drawerSectionsText(std::uint32_t open);
// None for an unknown or repeated name.
std::optional<std::uint32_t> parseDrawerSections(std::string_view text);

// How a setting is stored: a whole number within [low, high], a real within 0…1, a switch,
// text (the member name of an enumeration, or a beat pattern's letters), or a real within
// [low, high].
enum class SettingType
{
    whole,
    unit,
    flag,
    name,
    real,
};

// The player's loudness: silence while only the lights keep time (the clock still runs).
inline double heardVolume(const MainSettings &s)
{
    return s.lightsOnly ? 0.0 : s.masterVolume;
}
// The beat flash is on while the lights alone keep time.
inline bool flashShown(const MainSettings &s)
{
    return s.flashEnabled || s.lightsOnly;
}

// Swing as chosen: a whole percent from 50 to 75, or the triplet feel's 66.7.
double snappedSwingPercent(double percent);
// Polyrhythm as chosen: 0 (off) or 2…16.
int snappedPolyrhythm(int clicks);

// One stored setting. A stored value of the wrong type, a fraction where a whole number
// belongs, or a name no member has falls back to `fallback`; numbers out of range are clamped.
struct SettingRow
{
    const char *key;
    SettingType type;
    QVariant fallback;
    int low = 0;
    int high = 0;
    QVariant (*get)(const MainSettings &);
    // False for a name that no member of the enumeration has.
    bool (*set)(MainSettings &, const QVariant &);
};

// Every main setting in the order it is written.
std::span<const SettingRow> mainSettingsTable();

MainSettings readMainSettings(const PreferenceStore &prefs);
// The levels a metronome preset (a decoded JSON object) gives a meter: its "levels" letters
// when they fit the meter, otherwise (absent, wrong length or kind) the default pattern.
BeatPattern presetBeatLevels(const QVariantMap &preset, TimeSignature ts);
void writeMainSettings(PreferenceStore &prefs, const MainSettings &settings);

} // namespace taktora
