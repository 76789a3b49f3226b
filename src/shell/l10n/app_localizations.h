// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <memory>

namespace taktora {

// Every key without parameters, in the order the screens group them.
#define TAKTORA_FIXED_TEXT_KEYS(X)                                                                 \
    X(tabMetronome)                                                                                \
    X(tabPractice)                                                                                 \
    X(tabHelp)                                                                                     \
    X(noSoundOutput)                                                                               \
    X(tooltipAlwaysOnTop)                                                                          \
    X(tooltipMiniWindow)                                                                           \
    X(tooltipExitMini)                                                                             \
    X(compactMenuName)                                                                             \
    X(keyboardHint)                                                                                \
    X(tapButton)                                                                                   \
    X(timeSignatureLabel)                                                                          \
    X(noteValueLabel)                                                                              \
    X(subQuarter)                                                                                  \
    X(subEighth)                                                                                   \
    X(subTriplet)                                                                                  \
    X(subSixteenth)                                                                                \
    X(subQuintuplet)                                                                               \
    X(subSextuplet)                                                                                \
    X(subSeptuplet)                                                                                \
    X(subThirtySecond)                                                                             \
    X(menuDetailOpen)                                                                              \
    X(menuDetailSeparator)                                                                         \
    X(menuDetailClose)                                                                             \
    X(durationLabel)                                                                               \
    X(practiceStartLabel)                                                                          \
    X(practiceEndLabel)                                                                            \
    X(rangeOk)                                                                                     \
    X(smoothnessLabel)                                                                             \
    X(smoothnessSmooth)                                                                            \
    X(smoothnessMedium)                                                                            \
    X(smoothnessStepped)                                                                           \
    X(startPractice)                                                                               \
    X(stopPractice)                                                                                \
    X(practiceCountInBanner)                                                                       \
    X(presetsTitle)                                                                                \
    X(presetEmpty)                                                                                 \
    X(presetSaveHere)                                                                              \
    X(presetOverwrite)                                                                             \
    X(presetDelete)                                                                                \
    X(presetDeleted)                                                                               \
    X(presetReplaced)                                                                              \
    X(presetUndo)                                                                                  \
    X(volumeTitle)                                                                                 \
    X(masterVolume)                                                                                \
    X(accentBeat)                                                                                  \
    X(normalBeat)                                                                                  \
    X(volumeTierHint)                                                                              \
    X(mutedLabel)                                                                                  \
    X(soundSectionTitle)                                                                           \
    X(timbreBeepHigh)                                                                              \
    X(timbreBeepMid)                                                                               \
    X(timbreBeepLow)                                                                               \
    X(timbreWood)                                                                                  \
    X(timbreTick)                                                                                  \
    X(optionsTitle)                                                                                \
    X(optionsLockedInPractice)                                                                     \
    X(languageTitle)                                                                               \
    X(languageSystem)                                                                              \
    X(countInTitle)                                                                                \
    X(countInSubtitle)                                                                             \
    X(flashTitle)                                                                                  \
    X(flashSubtitle)                                                                               \
    X(flashAccentOnlyTitle)                                                                        \
    X(flashAccentOnlySubtitle)                                                                     \
    X(lightOffsetLabel)                                                                            \
    X(lightOffsetSubtitle)                                                                         \
    X(resetDefaults)                                                                               \
    X(resetConfirmBody)                                                                            \
    X(resetConfirmReset)                                                                           \
    X(resetConfirmCancel)                                                                          \
    X(drawerSectionSounds)                                                                         \
    X(drawerSectionRhythm)                                                                         \
    X(drawerSectionPracticeTools)                                                                  \
    X(drawerSectionDisplay)                                                                        \
    X(a11ySectionExpanded)                                                                         \
    X(a11ySectionCollapsed)                                                                        \
    X(tunerTitle)                                                                                  \
    X(tunerHint)                                                                                   \
    X(tunerDisclaimer)                                                                             \
    X(tunerTuningType)                                                                             \
    X(tunerStringCount)                                                                            \
    X(instGuitar)                                                                                  \
    X(instBass)                                                                                    \
    X(instUkulele)                                                                                 \
    X(tuningStandard)                                                                              \
    X(tuningHalfStepDown)                                                                          \
    X(tuningWholeStepDown)                                                                         \
    X(statsTitle)                                                                                  \
    X(statsToday)                                                                                  \
    X(statsWeek)                                                                                   \
    X(statsMonth)                                                                                  \
    X(statsSession)                                                                                \
    X(statsDailyAvg)                                                                               \
    X(statsStreakLabel)                                                                            \
    X(statsDetail)                                                                                 \
    X(statsHint)                                                                                   \
    X(statsYearTotal)                                                                              \
    X(statsActiveDays)                                                                             \
    X(statsBestDay)                                                                                \
    X(statsExport)                                                                                 \
    X(statsExportDone)                                                                             \
    X(statsExportFailed)                                                                           \
    X(statsTimingTitle)                                                                            \
    X(statsTimingHint)                                                                             \
    X(statsTimingEmpty)                                                                            \
    X(idleTitle)                                                                                   \
    X(idleBody)                                                                                    \
    X(idleStay)                                                                                    \
    X(congratsTitle)                                                                               \
    X(congratsTitle2)                                                                              \
    X(congratsTitle3)                                                                              \
    X(congratsButton)                                                                              \
    X(helpTitle)                                                                                   \
    X(helpIntro)                                                                                   \
    X(helpShortcutsTitle)                                                                          \
    X(helpShortcutSpace)                                                                           \
    X(helpShortcutArrows)                                                                          \
    X(helpShortcutMini)                                                                            \
    X(helpShortcutTab)                                                                             \
    X(helpShortcutDial)                                                                            \
    X(helpWheelTitle)                                                                              \
    X(helpWheelFrag1)                                                                              \
    X(helpWheelFrag2)                                                                              \
    X(helpWheelFrag3)                                                                              \
    X(helpWheelFrag4)                                                                              \
    X(helpWheelFrag5)                                                                              \
    X(helpWheelPrecision)                                                                          \
    X(helpWheelScroll)                                                                             \
    X(helpWheelButtons)                                                                            \
    X(helpTapTitle)                                                                                \
    X(helpTapLine)                                                                                 \
    X(helpTabSwitchLine)                                                                           \
    X(helpRingTitle)                                                                               \
    X(helpRingLine1)                                                                               \
    X(helpRingLine2)                                                                               \
    X(helpRingLine3)                                                                               \
    X(helpRingGlow)                                                                                \
    X(helpQuickbarTitle)                                                                           \
    X(helpQuickbarTuner)                                                                           \
    X(helpQuickbarVolume)                                                                          \
    X(helpQuickbarMeter)                                                                           \
    X(helpQuickbarSubdivision)                                                                     \
    X(helpQuickbarPresets)                                                                         \
    X(helpQuickbarLock)                                                                            \
    X(helpDrawerTitle)                                                                             \
    X(helpDrawerSections)                                                                          \
    X(helpDrawerSounds)                                                                            \
    X(helpDrawerFlash)                                                                             \
    X(helpDrawerLightOffset)                                                                       \
    X(helpDrawerCountIn)                                                                           \
    X(helpDrawerReset)                                                                             \
    X(helpDrawerLanguage)                                                                          \
    X(helpPracticeTitle)                                                                           \
    X(helpPracticeRange)                                                                           \
    X(helpPracticeSmoothness)                                                                      \
    X(helpPracticeProgress)                                                                        \
    X(helpPracticeCountIn)                                                                         \
    X(helpPracticeLiveEdit)                                                                        \
    X(trainerAdvanceWhenTight)                                                                     \
    X(trainerTightSpread)                                                                          \
    X(trainerTightNeedsCoach)                                                                      \
    X(trainerStageAgain)                                                                           \
    X(trainerTooFewHits)                                                                           \
    X(helpPracticeTight)                                                                           \
    X(helpTimerTitle)                                                                              \
    X(helpTimerLine1)                                                                              \
    X(helpTimerLine2)                                                                              \
    X(helpDesktopTitle)                                                                            \
    X(helpDesktopPin)                                                                              \
    X(helpDesktopMini)                                                                             \
    X(helpAutoSaveTitle)                                                                           \
    X(helpAutoSaveLine)                                                                            \
    X(tunerListen)                                                                                 \
    X(tunerStopListening)                                                                          \
    X(practiceBarsLeftLabel)                                                                       \
    X(tunerListenHint)                                                                             \
    X(tunerNoInput)                                                                                \
    X(tunerInputLost)                                                                              \
    X(tunerReferencePitch)                                                                         \
    X(logNoticeTitle)                                                                              \
    X(logFileSetAside)                                                                             \
    X(logCannotSave)                                                                               \
    X(timingLogFileSetAside)                                                                       \
    X(timingLogCannotSave)                                                                         \
    X(logNoticeOk)                                                                                 \
    X(dataFolderTitle)                                                                             \
    X(dataFolderSubtitle)                                                                          \
    X(dataFolderDefault)                                                                           \
    X(dataFolderChoose)                                                                            \
    X(dataFolderUseDefault)                                                                        \
    X(dataFolderRefused)                                                                           \
    X(a11yPlay)                                                                                    \
    X(a11yStop)                                                                                    \
    X(a11yTempoDown)                                                                               \
    X(a11yTempoUp)                                                                                 \
    X(a11yBack)                                                                                    \
    X(a11yPreviousYear)                                                                            \
    X(a11yNextYear)                                                                                \
    X(a11yTempoRange)                                                                              \
    X(a11yLightEarlier)                                                                            \
    X(a11yLightLater)                                                                              \
    X(beatLevelsTitle)                                                                             \
    X(accentGroupsLabel)                                                                           \
    X(accentGroupsDefault)                                                                         \
    X(gapTrainingTitle)                                                                            \
    X(gapPlayBarsLabel)                                                                            \
    X(gapMuteBarsLabel)                                                                            \
    X(randomMuteLabel)                                                                             \
    X(lightsOffWhileMutedTitle)                                                                    \
    X(lightsOffWhileMutedSubtitle)                                                                 \
    X(sessionTimerLabel)                                                                           \
    X(settingOff)                                                                                  \
    X(minutesShort)                                                                                \
    X(helpShortcutLevels)                                                                          \
    X(helpRingLevels)                                                                              \
    X(helpDrawerPracticeTools)                                                                     \
    X(a11yTimeLeft)                                                                                \
    X(coachTitle)                                                                                  \
    X(coachSubtitle)                                                                               \
    X(coachNoInput)                                                                                \
    X(coachLatencyLabel)                                                                           \
    X(coachLatencyMeasured)                                                                        \
    X(coachLatencyStored)                                                                          \
    X(coachLatencyManual)                                                                          \
    X(coachManualLabel)                                                                            \
    X(coachEarly)                                                                                  \
    X(coachLate)                                                                                   \
    X(coachRushing)                                                                                \
    X(coachDragging)                                                                               \
    X(coachOnTime)                                                                                 \
    X(coachSpread)                                                                                 \
    X(coachTightness)                                                                              \
    X(coachMeasureTitle)                                                                           \
    X(coachMeasureHint)                                                                            \
    X(coachMeasureSpeakers)                                                                        \
    X(coachMeasureHeadphones)                                                                      \
    X(coachMeasuringSpeakers)                                                                      \
    X(coachMeasuringHeadphones)                                                                    \
    X(coachMeasureCancel)                                                                          \
    X(coachMeasureFailedSpeakers)                                                                  \
    X(coachMeasureFailedHeadphones)                                                                \
    X(coachNotMeasured)                                                                            \
    X(coachCalibratedSpeakers)                                                                     \
    X(coachCalibratedHeadphones)                                                                   \
    X(coachCalibratedToday)                                                                        \
    X(a11yMeasureSpeakers)                                                                         \
    X(a11yMeasureHeadphones)                                                                       \
    X(a11yLatencyLess)                                                                             \
    X(a11yLatencyMore)                                                                             \
    X(helpDrawerCoach)                                                                             \
    X(devicesTitle)                                                                                \
    X(outputDeviceLabel)                                                                           \
    X(inputDeviceLabel)                                                                            \
    X(systemDefaultDevice)                                                                         \
    X(deviceNotConnected)                                                                          \
    X(polyrhythmLabel)                                                                             \
    X(swingLabel)                                                                                  \
    X(swingStraight)                                                                               \
    X(swingStaysStraight)                                                                          \
    X(lightsOnlyTitle)                                                                             \
    X(lightsOnlySubtitle)                                                                          \
    X(soundFileItem)                                                                               \
    X(soundFileDialogTitle)                                                                        \
    X(soundFileFilterName)

// Every key with parameters; their operations are declared by hand below.
#define TAKTORA_MESSAGE_KEYS(X)                                                                    \
    X(tsBeatsDescription)                                                                          \
    X(tsSecondaryDescription)                                                                      \
    X(subClicksDescription)                                                                        \
    X(minutesValue)                                                                                \
    X(planSummary)                                                                                 \
    X(practiceStageShort)                                                                          \
    X(practiceStepIncrement)                                                                       \
    X(tunerStringsItem)                                                                            \
    X(statsStreakDays)                                                                             \
    X(congratsBody)                                                                                \
    X(congratsBody2)                                                                               \
    X(congratsBody3)                                                                               \
    X(congratsBody4)                                                                               \
    X(congratsBody5)                                                                               \
    X(congratsBody6)                                                                               \
    X(a11yTempoDial)                                                                               \
    X(playingOnDefaultDevice)                                                                      \
    X(outputLatency)                                                                               \
    X(polyrhythmAgainst)                                                                           \
    X(soundFileNotAudio)                                                                           \
    X(soundFileEmpty)                                                                              \
    X(soundFileUnreadable)                                                                         \
    X(soundFileCannotCopy)                                                                         \
    X(soundFileGone)                                                                               \
    X(coachDaysAgo)                                                                                \
    X(coachCalibratedSpeakersWhen)                                                                 \
    X(coachCalibratedHeadphonesWhen)

// Declares the text keys, the interface locales and the catalog class that joins them, all grown
// from three macro lists. The two key lists expand into this enum, its counts, the name table and,
// for keys without parameters, the getters. The locale list expands into the language menu, from
// which the sorted list of supported locales is derived. Control runs from the system's tags
// through chooseInterfaceLocale to an AppLocale, and from there through lookupAppLocalizations to
// a catalog object whose methods return finished strings. Catalog objects for the same locale
// share one set of templates.
enum class TextKey
{
// Turns a list entry into an enumerator followed by a comma. The helper is undefined again right
// after its use, so it doesn't leak into the files that include this header.
#define TAKTORA_ENUM_ENTRY(name) name,
    // Values run without gaps from 0: tabMetronome is 0, tabPractice is 1, and the first message
    // key, tsBeatsDescription, has the value kFixedTextCount. Code uses these values as array
    // indexes, so no enumerator may be given a number of its own. Inserting a key shifts the ones
    // after it, which makes the numbers unfit for storing; the name from textKeyName stays the
    // same.
    TAKTORA_FIXED_TEXT_KEYS(TAKTORA_ENUM_ENTRY) TAKTORA_MESSAGE_KEYS(TAKTORA_ENUM_ENTRY)
#undef TAKTORA_ENUM_ENTRY
};

// NOLINTNEXTLINE(bugprone-macro-parentheses): each entry adds one to a sum
#define TAKTORA_COUNT_ENTRY(name) +1
// Expands to 0 +1 +1 and so on, one step for each entry, so the count follows the list by itself.
// It is also the value of the first message key, which makes "less than kFixedTextCount" the test
// for a key without parameters.
inline constexpr int kFixedTextCount = 0 TAKTORA_FIXED_TEXT_KEYS(TAKTORA_COUNT_ENTRY);
// The message list adds 27 to the number of fixed texts. Since the enum starts at 0 and has no
// gaps, valid keys run from 0 to kTextKeyCount - 1. The table of key names is checked against this
// count at compile time.
inline constexpr int kTextKeyCount =
    kFixedTextCount + (0 TAKTORA_MESSAGE_KEYS(TAKTORA_COUNT_ENTRY));
#undef TAKTORA_COUNT_ENTRY

// The key's name as the screens and QML spell it ("tabMetronome").
const char *textKeyName(TextKey key);

// The forms a plural message may carry. A plain text or message has only `other`.
enum class PluralForm
{
    // Used for n = 1 in each language, and for other numbers that ICU puts in the category "one",
    // such as 21 in Russian. A template for this form therefore still needs its number
    // placeholder: a text with a fixed "1" would be wrong for 21.
    one,
    // Covers ICU's categories "few" and "two". In Russian 2, 3, 4 and 22 land here, while 12 does
    // not. A language that told "two" and "few" apart would get the same template for both.
    few,
    // Stands for ICU's category "many", for example 5, 11 and 100 in Russian. A catalog without a
    // template for it still works, since message then takes `other`.
    many,
    // The form that the others fall back to, and the one chosen when ICU has no rules for the
    // language. A key that lacks this form and the requested one gives an empty string, so each
    // key needs at least this template.
    other
};
// Must match the number of enumerators above, which nothing checks here. A form is used as an
// array index from 0 to 3, so adding one means raising this count and extending the mapping in
// pluralFormFor.
inline constexpr int kPluralFormCount = 4;

// The interface languages in the language menu's order: language, script, name in itself.
// A language is its texts file data/l10n/app_<language>[_<script>].arb plus one line here.
#define TAKTORA_LOCALES(X)                                                                         \
    X("en", "", "English")                                                                         \
    X("zh", "", "简体中文")                                                                        \
    X("zh", "Hant", "繁體中文")                                                                    \
    X("ja", "", "日本語")                                                                          \
    X("ko", "", "한국어")                                                                          \
    X("es", "", "Español")                                                                         \
    X("fr", "", "Français")                                                                        \
    X("de", "", "Deutsch")                                                                         \
    X("pt", "", "Português")                                                                       \
    X("ru", "", "Русский")                                                                         \
    X("it", "", "Italiano")                                                                        \
    X("id", "", "Bahasa Indonesia")

// NOLINTNEXTLINE(bugprone-macro-parentheses): each entry adds one to a sum
#define TAKTORA_COUNT_LOCALE(language, script, name) +1
// Counts entries and not languages: Chinese appears twice, so 12 entries cover 11 languages. The
// arrays returned by languageMenu and supportedLocales take their length from it, so a new line in
// the list resizes both.
inline constexpr int kSupportedLocaleCount = 0 TAKTORA_LOCALES(TAKTORA_COUNT_LOCALE);
#undef TAKTORA_COUNT_LOCALE

// The language shown when the system prefers none of ours.
inline constexpr char16_t kFallbackLanguage[] = u"de";

// A locale as the interface sees it: language, optional script ("Hant"), optional region.
struct AppLocale
{
    // A lower-case code such as "de" when it comes from localeFromSystemTag, which also replaces
    // legacy codes. Empty means that the tag had no usable part; chooseInterfaceLocale skips such
    // a locale and goes on to the next tag. Comparisons are exact, so a value filled in by hand
    // must be lower case as well.
    QString language;
    // Four letters with a capital first, as in "Hant". Empty stands for the language's default
    // entry: "zh" without a script is the Simplified catalog. Matching is by exact text, so "hant"
    // would miss the Traditional entry and lookupAppLocalizations would settle for the default
    // one.
    QString script;
    // Upper case, two or three characters, such as "TW" or "419". The supported locales leave it
    // empty, and it doesn't take part in choosing a catalog directly. Its one effect is in
    // chooseInterfaceLocale, where it helps to find the likely script: "zh-TW" leads to Hant.
    QString region;

    // Parts joined by "-" ("zh-Hant", "pt-BR", "de").
    QString languageTag() const;
    // Parts joined by "_" ("zh_Hant_TW"), the form error messages use.
    QString toString() const;
    // Compares all three parts, so zh-Hant and zh-Hant-TW are different. A locale parsed from a
    // system tag may therefore differ from the supported entry that serves it; pass it through
    // chooseInterfaceLocale before comparing it with an entry of the menu.
    bool operator==(const AppLocale &) const = default;
};

// One language's templates, read from its data file.
struct CatalogTexts;

// The text catalog in one interface language. Fixed texts take no arguments; messages take
// their parameters in the documented order. A variant never changes after it is made.
class AppLocalizations
{
public:
    // The texts come from the locale's data file, read once per process on first use.
    explicit AppLocalizations(QString canonicalLocale);
    // Virtual because the named variants derive from this class, and the Traditional Chinese one
    // from the Simplified one. Deleting any of them through a base pointer then runs the whole
    // chain of destructors. The templates are released by reference count, and the cache keeps its
    // own reference.
    virtual ~AppLocalizations();
    // A catalog is handed on by reference or by unique_ptr. Declaring the copy constructor also
    // suppresses the implicit move constructor, so an object stays where it was made.
    AppLocalizations(const AppLocalizations &) = delete;
    // Assignment could not work anyway, as canonicalLocale is const. Changing the language means
    // making a new object and replacing the pointer to the old one.
    AppLocalizations &operator=(const AppLocalizations &) = delete;

    // The locale name whose plural rules apply ("de", …, "zh_Hant").
    const QString canonicalLocale;

// Makes a getter with the same name as its key. The enumerator is written with its scope,
// TextKey::name, so the method and the key can share a name without a clash. The getters return a
// new string on each call and give an empty one if the catalog has no text for the key.
#define TAKTORA_FIXED_TEXT_METHOD(name)                                                            \
    QString name() const                                                                           \
    {                                                                                              \
        return text(TextKey::name);                                                                \
    }
    // A new entry in the fixed list gets its getter here, besides its enumerator and its name, so
    // nothing more has to be written by hand in C++. The list must not hold a key whose template
    // has placeholders: these getters pass no arguments, and the braces would show up in the text.
    TAKTORA_FIXED_TEXT_KEYS(TAKTORA_FIXED_TEXT_METHOD)
#undef TAKTORA_FIXED_TEXT_METHOD

    QString tsBeatsDescription(int beats) const;
    // Takes `beats` as finished text and not as a number, so no plural form is chosen and the
    // `other` template is used. The text goes in unchanged wherever the template has {beats};
    // anything that depends on a count has to be settled by the caller.
    QString tsSecondaryDescription(const QString &beats) const;
    // The number both selects the plural form and replaces {clicks}. With 3 in Russian the `few`
    // template is tried first and `other` second; with 3 in English the category is "other"
    // straight away.
    QString subClicksDescription(int clicks) const;
    // Uses one template for all numbers, so 1 and 90 differ in the digits alone. The wording in
    // the catalog has to suit both, for instance by using an abbreviation. Should a language need
    // separate forms, the implementation has to go through plural instead of message.
    QString minutesValue(int minutes) const;
    // The three arguments are matched by placeholder name, so a translation may put {increment},
    // {stages} and {total} in any order, repeat one or leave one out. `total` arrives already
    // formatted; the two numbers are written as plain digits, and neither of them selects a plural
    // form.
    QString planSummary(int increment, int stages, const QString &total) const;
    // The placeholders {stage} and {stages} don't get mixed up, because the whole name between the
    // braces is compared. `stage` is printed as given, without adding one, so a caller that counts
    // from 0 must convert it first. `remaining` is text that the caller has already formatted.
    QString practiceStageShort(int stage, int stages, const QString &remaining) const;
    // The number is written as QString::number gives it: 5 becomes "5" and -5 becomes "-5". A plus
    // sign in front of a positive step would have to come from the template, and it would then
    // also stand in front of a negative one.
    QString practiceStepIncrement(int increment) const;
    // A counted message with the placeholder {count}. In Russian 4 strings take the `few` form and
    // 6 take `many`, so two entries of the same list can come from different templates.
    QString tunerStringsItem(int count) const;
    // Zero gets no special text; it follows the language's own rules. In English 0 has the
    // category "other", while in French it is "one", so the French singular template is used with
    // "0" filled in. A caller that wants different wording for no streak must choose another key.
    QString statsStreakDays(int days) const;
    // Takes whole hours, so any rounding is done before the call. The last digits can matter for
    // the form: in Russian 100 is `many`, 101 is `one` and 102 is `few`.
    QString congratsBody(int hours) const;
    // Has a key of its own and thus its own set of plural forms. If a form is missing, the
    // fallback is the `other` template of this key and not the text of congratsBody.
    QString congratsBody2(int hours) const;
    // Picks its form from `hours` in the same way as the other bodies. Which of them suits an
    // occasion is not decided in this class; the caller makes that choice by calling one method or
    // another.
    QString congratsBody3(int hours) const;
    // The placeholder must be spelt {hours} in this template as well. Another spelling finds no
    // argument and stays in the shown text with its braces.
    QString congratsBody4(int hours) const;
    // The digits are put in without a thousands separator: 1000 appears as "1000" in each
    // language.
    QString congratsBody5(int hours) const;
    // A further body needs an entry in the message list, a declaration here, a definition that
    // names the key, and a template in each language file. Unlike the fixed texts, messages don't
    // get their methods from the list.
    QString congratsBody6(int hours) const;
    // Fills {bpm} in the `other` template. The parameter is an int, so a tempo with a fraction has
    // to be rounded by the caller, and the same wording serves each value.
    QString a11yTempoDial(int bpm) const;
    // Puts the device name into {device} exactly as it was passed. A name such as "Output {2}"
    // keeps its braces, since text that has been inserted is not searched for placeholders again.
    // An empty name is not caught here and leaves a gap in the sentence.
    QString playingOnDefaultDevice(const QString &device) const;
    // Whole milliseconds, written as plain digits into {ms}. The value is neither clamped nor
    // checked, so -3 would appear as "-3". There is no plural choice, which suits a unit symbol
    // better than a word that must be inflected.
    QString outputLatency(int ms) const;
    // "3 against 4": polyrhythm clicks against the meter's beats.
    QString polyrhythmAgainst(int clicks, int beats) const;
    // A sound file chosen for a voice, and why it could not be used.
    QString soundFileNotAudio(const QString &file) const;
    // Shares the placeholder {file} with its neighbours but has its own key, so a language can
    // build the whole sentence around the name. The string appears as passed: to show a short name
    // and not a full path, the caller must shorten it first.
    QString soundFileEmpty(const QString &file) const;
    // Returns text only; it doesn't open or check the file. The caller has found the reason
    // already and picks the matching method, so a new reason means a new key and not a flag on
    // this one.
    QString soundFileUnreadable(const QString &file) const;
    // The file name is the one detail the message can carry. A system error text has no
    // placeholder here: adding one takes a new parameter, a new argument in the definition and a
    // change to the templates.
    QString soundFileCannotCopy(const QString &file) const;
    // A stored sound file that is gone.
    QString soundFileGone(const QString &file) const;
    // "3 days ago": when the coach's latency was measured.
    QString coachDaysAgo(int days) const;
    // "Measured through the speakers, 3 days ago"; `when` as coachDaysAgo gives it.
    QString coachCalibratedSpeakersWhen(const QString &when) const;
    // A separate key from the speakers' sentence, so that translators can inflect the whole
    // sentence instead of filling in a device word. `when` is inserted as finished text, so the
    // plural was settled earlier: for 3 days, coachDaysAgo(3) makes the phrase and this method
    // places it at {when}.
    QString coachCalibratedHeadphonesWhen(const QString &when) const;

    // A fixed text by key (every key of TAKTORA_FIXED_TEXT_KEYS).
    QString text(TextKey key) const;
    // The raw template of a key in one form, or null when this language lacks that form.
    const char16_t *templateText(TextKey key, PluralForm form) const;
    // The form a plural message uses for n in this language.
    PluralForm pluralFormFor(int n) const;

private:
    // Pairs a placeholder's name with the text that replaces it. Callers write these pairs as a
    // braced list in the call, and the list lives until the call returns. message builds a new
    // string from them and keeps no reference.
    struct Arg
    {
        // Written without braces: "beats" stands for {beats}. It is compared as Latin-1,
        // case-sensitively and in full, so a space inside the braces of a template is enough to
        // prevent a match. The pointer is not owned and must outlive the call, which string
        // literals do.
        const char *name;
        // The finished replacement text. Numbers are converted with QString::number before they
        // get here, so digits and the minus sign look the same in each language, and any grouping
        // or unit has to be in the string or the template already.
        QString value;
    };
    // Looks up the requested form, then `other`, and returns an empty string if both are missing.
    // Placeholders are filled by name, an unknown one stays visible with its braces, and an
    // argument that the template doesn't mention is ignored. A misspelt name therefore shows up in
    // the text and doesn't raise an error.
    QString message(TextKey key, PluralForm form, std::initializer_list<Arg> args) const;
    // For messages with a single number, where the same n chooses the form and is printed.
    // plural(key, "days", 3) becomes a call of message with pluralFormFor(3) and the pair days =
    // "3". A counted message with a second argument can't use it and has to call pluralFormFor and
    // message itself.
    QString plural(TextKey key, const char *name, int n) const;

    // Shared with the process-wide cache and with other catalogs for the same locale, hence const:
    // a change would show in all of them. A null pointer is allowed and makes each text empty. It
    // must stay declared after canonicalLocale, because members are initialised in order of
    // declaration and the lookup reads that name.
    std::shared_ptr<const CatalogTexts> m_texts;
};

// Named variants, for code and tests that want one language directly.
// Class and Base name a class and its base: no parentheses can go round them.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TAKTORA_DECLARE_VARIANT(Class, Base, locale)                                               \
    class Class : public Base                                                                      \
    {                                                                                              \
    public:                                                                                        \
        Class() : Base(QStringLiteral(locale)) {}                                                  \
                                                                                                   \
    protected:                                                                                     \
        explicit Class(QString canonical) : Base(std::move(canonical)) {}                          \
    };
// NOLINTEND(bugprone-macro-parentheses)

TAKTORA_DECLARE_VARIANT(AppLocalizationsDe, AppLocalizations, "de")
TAKTORA_DECLARE_VARIANT(AppLocalizationsEn, AppLocalizations, "en")
TAKTORA_DECLARE_VARIANT(AppLocalizationsEs, AppLocalizations, "es")
TAKTORA_DECLARE_VARIANT(AppLocalizationsFr, AppLocalizations, "fr")
TAKTORA_DECLARE_VARIANT(AppLocalizationsId, AppLocalizations, "id")
TAKTORA_DECLARE_VARIANT(AppLocalizationsIt, AppLocalizations, "it")
TAKTORA_DECLARE_VARIANT(AppLocalizationsJa, AppLocalizations, "ja")
TAKTORA_DECLARE_VARIANT(AppLocalizationsKo, AppLocalizations, "ko")
TAKTORA_DECLARE_VARIANT(AppLocalizationsPt, AppLocalizations, "pt")
TAKTORA_DECLARE_VARIANT(AppLocalizationsRu, AppLocalizations, "ru")
TAKTORA_DECLARE_VARIANT(AppLocalizationsZh, AppLocalizations, "zh")
// Traditional script: a text its file lacks comes from the Simplified one.
TAKTORA_DECLARE_VARIANT(AppLocalizationsZhHant, AppLocalizationsZh, "zh_Hant")
#undef TAKTORA_DECLARE_VARIANT

// The supported interface locales: the fallback first, then by code.
const std::array<AppLocale, kSupportedLocaleCount> &supportedLocales();

// An entry of the language menu: the locale and its name in its own language.
struct LanguageChoice
{
    // Holds language and script with an empty region, just as the entry stands in the locale list.
    // supportedLocales copies this part of each entry and sorts the copies, so an index into the
    // menu doesn't fit that array; match entries by their locale.
    AppLocale locale;
    // Comes from the locale list and not from the text catalog, so it reads the same whatever
    // language is active. Readers can then find their own language even when they can't read the
    // current one, and the menu can be drawn without loading the other languages' files.
    QString nativeName;
};
// The language menu's entries in their order.
const std::array<LanguageChoice, kSupportedLocaleCount> &languageMenu();

// The language code in its current ISO form (the legacy "in" is "id").
QString canonicalLanguage(const QString &language);

// True when the catalog has the locale's language; script and region are ignored.
bool isSupported(const AppLocale &locale);

// A new variant for the locale; throws std::runtime_error for an unsupported language.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const AppLocale &locale);

// Reads a BCP 47 tag as the system reports it ("zh-Hant-TW", "en_US", "sr-Latn").
AppLocale localeFromSystemTag(const QString &tag);

// Picks the interface locale from the system's preferred languages (most preferred first):
// a language-and-script match first, then the language alone; the fallback when nothing matches.
AppLocale chooseInterfaceLocale(const QStringList &preferredLanguages);

} // namespace taktora
