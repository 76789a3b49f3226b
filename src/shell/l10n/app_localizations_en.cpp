/*
 * Supplies the English wording of the user interface: labels, hints, statistics, notices and the
 * user guide. The text sits in one constant table, and a request goes from templateText to table()
 * and on to the table's find, whose result is passed back as it is. The strings are templates, so
 * markers such as {beats} or {hours} leave here still unfilled. The table is the only state: the
 * AppLocalizationsEn objects share it and nothing changes it once it is built, so lookups can come
 * in whatever order the program needs.
 */
#include "app_localizations.h"

namespace taktora {

namespace {

using enum TextKey;
using enum PluralForm;

// Returns a reference to the single table of this language, so a call copies no entries. The
// unnamed namespace gives the function internal linkage. The Spanish source defines a table() with
// the same signature inside the same outer namespace, and without this the two definitions would
// collide at link time. Merging both sources into one translation unit would bring the collision
// back as a redefinition. The using enum declarations above let the rows say tapButton or one
// without a qualifier, which also means that TextKey and PluralForm must not share an enumerator
// name.
const TextTable &table()
{
    // Built on the first call and kept until program exit; the language guarantees a single
    // initialization even when several threads make that first call together. A row is either key
    // and text, or key, plural form and text. Wording that depends on a count has two rows under
    // one key: tsBeatsDescription offers "1 beat per measure" and "{beats} beats per measure",
    // which reads "4 beats per measure" once 4 is filled in. Some of the singular rows spell the
    // number out and have no marker, so they fit a count of exactly 1. Reword around the names in
    // braces, but keep their spelling.
    static const TextTable texts{
        {tabMetronome, u"Fixed Tempo"},
        {tabPractice, u"Tempo Trainer"},
        {tabHelp, u"Guide"},
        {tooltipAlwaysOnTop, u"Always on top"},
        {tooltipMiniWindow, u"Mini window"},
        {tooltipExitMini, u"Restore window"},
        {keyboardHint, u"Space = start/stop\u3000↑↓ = adjust BPM"},
        {tapButton, u"TAP"},
        {timeSignatureLabel, u"Time signature"},
        {tsBeatsDescription, one, u"1 beat per measure"},
        {tsBeatsDescription, other, u"{beats} beats per measure"},
        {tsSecondaryDescription, u"secondary accent on beat {beats}"},
        {noteValueLabel, u"Subdivision"},
        {subClicksDescription, one, u"1 click per beat"},
        {subClicksDescription, other, u"{clicks} clicks per beat"},
        {subQuarter, u"Quarter notes"},
        {subEighth, u"Eighth notes"},
        {subTriplet, u"Triplets"},
        {subSixteenth, u"Sixteenth notes"},
        {subQuintuplet, u"Quintuplets"},
        {subSextuplet, u"Sextuplets"},
        {subSeptuplet, u"Septuplets"},
        {subThirtySecond, u"Thirty-second notes"},
        {durationLabel, u"Duration"},
        {minutesValue, u"{minutes} min"},
        {practiceStartLabel, u"Start"},
        {practiceEndLabel, u"Target"},
        {rangeOk, u"OK"},
        {smoothnessLabel, u"Smoothness"},
        {smoothnessSmooth, u"Smooth"},
        {smoothnessMedium, u"Medium"},
        {smoothnessStepped, u"Stepped"},
        {planSummary,
         u"+{increment} BPM per stage, {stages} stages, about {total} total. Each speed "
         u"change is preceded by a one-measure count-in at the new tempo (not counted "
         u"in the duration)."},
        {startPractice, u"Start training"},
        {stopPractice, u"End training"},
        {practiceStageShort, u"Stage {stage}/{stages} · {remaining} left"},
        {practiceStepIncrement, u"+{increment} BPM per stage"},
        {practiceCountInBanner, u"Count-in — starts after this measure"},
        {presetsTitle, u"Presets"},
        {presetEmpty, u"Empty"},
        {presetSaveHere, u"Save current settings here"},
        {presetOverwrite, u"Overwrite with current settings"},
        {presetDelete, u"Delete preset"},
        {volumeTitle, u"Volume"},
        {masterVolume, u"Master"},
        {accentBeat, u"Downbeat"},
        {normalBeat, u"Weak beats"},
        {volumeTierHint, u"Per-voice volume (drag to zero = mute)"},
        {mutedLabel, u"Muted"},
        {soundSectionTitle, u"Click sounds"},
        {timbreBeepHigh, u"High beep"},
        {timbreBeepMid, u"Mid beep"},
        {timbreBeepLow, u"Low beep"},
        {timbreWood, u"Woodblock"},
        {timbreTick, u"Tick"},
        {optionsTitle, u"Options"},
        {optionsLockedInPractice, u"Options are locked during tempo training"},
        {languageTitle, u"Language"},
        {languageSystem, u"Follow system"},
        {countInTitle, u"Count-in"},
        {countInSubtitle,
         u"Count one measure at the target tempo before starting or changing speed"},
        {flashTitle, u"Beat flash"},
        {flashSubtitle,
         u"The LED glow surges with the beat (every beat by default, downbeat strongest)"},
        {flashAccentOnlyTitle, u"Flash on downbeat only"},
        {flashAccentOnlySubtitle, u"Off = every beat surges (downbeat strongest)"},
        {lightOffsetLabel, u"Light offset"},
        {resetDefaults, u"Reset to defaults"},
        {tunerTitle, u"Tuner"},
        {tunerHint, u"Tap a string to hear its reference tone — it repeats every 3 seconds; tap "
                    u"again to stop."},
        {tunerDisclaimer, u"Software tuning is never dead-on — trust your ears."},
        {tunerTuningType, u"Tuning"},
        {tunerStringCount, u"Strings"},
        {tunerStringsItem, u"{count} strings"},
        {instGuitar, u"Guitar"},
        {instBass, u"Bass"},
        {instUkulele, u"Ukulele"},
        {tuningStandard, u"Standard"},
        {tuningHalfStepDown, u"Half step down"},
        {tuningWholeStepDown, u"Whole step down"},
        {statsTitle, u"Practice time"},
        {statsToday, u"Today"},
        {statsWeek, u"This week"},
        {statsMonth, u"This month"},
        {statsSession, u"This session"},
        {statsDailyAvg, u"Daily average"},
        {statsStreakLabel, u"Streak"},
        {statsStreakDays, one, u"{days} day"},
        {statsStreakDays, other, u"{days} days"},
        {statsDetail, u"Details"},
        {statsHint, u"Counts while the app is open; pauses by itself after an hour with no "
                    u"activity."},
        {statsYearTotal, u"Year total"},
        {statsActiveDays, u"Days practiced"},
        {statsBestDay, u"Best day"},
        {statsExport, u"Export CSV"},
        {statsExportDone, u"Saved"},
        {statsExportFailed, u"Could not save the file"},
        {idleTitle, u"Still practicing?"},
        {idleBody, u"Are you still there? No activity for an hour — I'm about to pause the "
                   u"practice timer."},
        {idleStay, u"I'm still here"},
        {congratsTitle, u"Awesome!"},
        {congratsTitle2, u"Incredible!"},
        {congratsTitle3, u"On fire!"},
        {congratsBody, one, u"A full hour of practice this session — keep it up!"},
        {congratsBody, other, u"{hours} hours of practice this session — unstoppable!"},
        {congratsBody2, one, u"How are the fingers? A whole hour in — you mean business!"},
        {congratsBody2, other, u"How are the fingers? {hours} hours in — you mean business!"},
        {congratsBody3, one, u"The strings are smoking — one hour down!"},
        {congratsBody3, other, u"The strings are smoking — {hours} hours down!"},
        {congratsBody4, one, u"Somewhere a band just got nervous. One full hour!"},
        {congratsBody4, other, u"Somewhere a band just got nervous. {hours} hours!"},
        {congratsBody5, one, u"Muscle memory quietly leveled up. One solid hour!"},
        {congratsBody5, other, u"Muscle memory quietly leveled up. {hours} solid hours!"},
        {congratsBody6, one, u"Pros are just people who made one hour a habit."},
        {congratsBody6, other, u"Pros are just people who made {hours} hours a habit."},
        {congratsButton, u"Keep going"},
        {helpTitle, u"User guide"},
        {helpIntro, u"What every control does."},
        {helpShortcutsTitle, u"Keyboard shortcuts"},
        {helpShortcutSpace, u"Space = start / stop — drives the metronome on the Fixed Tempo page, "
                            u"starts / ends the run on the Tempo Trainer page."},
        {helpShortcutArrows, u"↑ / ↓ = BPM +1 / −1 (Fixed Tempo page only)."},
        {helpShortcutMini, u"Shortcuts keep working in the mini window, where the mouse wheel also "
                           u"nudges BPM ±1."},
        {helpWheelTitle, u"BPM wheel"},
        {helpWheelFrag1, u"The wheel works by "},
        {helpWheelFrag2, u"dragging up & down"},
        {helpWheelFrag3, u" — it is "},
        {helpWheelFrag4, u"not rotated"},
        {helpWheelFrag5, u". Push up to speed up, pull down to slow down (the small arrows on the "
                         u"dial show the direction)."},
        {helpWheelPrecision, u"Slower drags are more precise (about 7 px = 1 BPM); the tick ring "
                             u"turns with you like a real wheel."},
        {helpWheelScroll, u"Hover and roll the mouse wheel for ±1 fine-tuning."},
        {helpWheelButtons, u"The − / ＋ buttons step by 1; range 20–400 BPM."},
        {helpTapTitle, u"TAP tempo"},
        {helpTapLine, u"\"TAP Tempo\": tap along a few times and the BPM is worked out for you."},
        {helpTabSwitchLine, u"Switching tabs always stops playback, so the two metronome pages "
                            u"never talk over each other."},
        {helpRingTitle, u"Beat ring"},
        {helpRingLine1, u"The segmented ring around the dial = the beats of the current measure, "
                        u"lighting up one by one as they play."},
        {helpRingLine2,
         u"The downbeat segment (beat 1) stays softly lit even when idle and flashes "
         u"brighter white when it hits — that is where the measure starts."},
        {helpRingLine3, u"The whole ring turning orange = count-in, or the last-measure warning "
                        u"during tempo training."},
        {helpRingGlow, u"While playing, the glow burns about twice as bright and gently breathes; "
                       u"every beat makes it surge, the downbeat strongest."},
        {helpQuickbarTitle, u"Bottom quick bar"},
        {helpQuickbarTuner, u"Tuner: reference tones for guitar / bass / ukulele — pick an "
                            u"instrument and tuning, tap a string and it repeats every 3 seconds "
                            u"(opens its own page, X to close)."},
        {helpQuickbarVolume, u"Volume 🔊: a master slider plus one per voice — downbeat, weak "
                             u"beats, subdivision. Drag a voice to zero to mute it, e.g. mute the "
                             u"weak beats for drop-beat practice (count in your head, keep your "
                             u"hands steady)."},
        {helpQuickbarMeter, u"Time signature: 15 meters (2/4 to 12/8) — sets beats per measure and "
                            u"where the accents fall."},
        {helpQuickbarSubdivision, u"Subdivision: 8 note values (quarter to thirty-second, plus "
                                  u"triplets/quintuplets/sextuplets/septuplets) — extra clicks "
                                  u"inside each beat, with their own voice and volume."},
        {helpQuickbarPresets, u"Presets: 5 slots per tab (Fixed Tempo and Tempo Trainer keep "
                              u"separate pages) — save, overwrite or delete the current setup."},
        {helpQuickbarLock, u"During training, anything that cannot be changed mid-plan shows a "
                           u"small lock; volume and sounds stay adjustable."},
        {helpDrawerTitle, u"Options drawer (top-right ☰)"},
        {helpDrawerSounds, u"Click sounds: pick a timbre for each voice — downbeat, weak beats, "
                           u"subdivision (high/mid/low beep, woodblock, tick). Selecting previews "
                           u"instantly, even mid-playback."},
        {helpDrawerFlash,
         u"Beat flash: the dial glow flares in time with the beat — every beat "
         u"with the downbeat strongest, or turn on \"Flash on downbeat only\" (off "
         u"by default). Follow with your eyes in loud rooms."},
        {helpDrawerCountIn, u"Count-in: one measure at the target tempo before starting or "
                            u"changing speed (on by default)."},
        {helpDrawerReset, u"\"Reset to defaults\" clears every setting back to the initial state."},
        {helpDrawerLanguage, u"Language: 12 languages, following your system unless you pick one."},
        {helpPracticeTitle, u"Tempo Trainer tab"},
        {helpPracticeRange, u"Set the duration, then tap the range button (e.g. \"60 – 80\") to "
                            u"pick start and target BPM on two wheels side by side; the tempo "
                            u"climbs from slow to fast in stages automatically."},
        {helpPracticeSmoothness, u"Smoothness: toward \"Smooth\" each stage adds less (down to +1 "
                                 u"BPM) across more stages; toward \"Stepped\" the jumps get "
                                 u"bigger. The summary line always shows the resulting plan."},
        {helpPracticeProgress, u"While training, the inner ring fills clockwise with overall "
                               u"progress and the stage line counts down measures (e.g. stage 2/8 "
                               u"· 5 left); the ring turns orange on the last measure of a stage."},
        {helpPracticeCountIn,
         u"Each speed change inserts a one-measure count-in: the big number "
         u"blinks at the new tempo (blinks = beats), then the new speed starts "
         u"with no pause."},
        {helpPracticeLiveEdit, u"Volume and click sounds stay editable during training and apply "
                               u"from the next measure; the time signature, subdivision and the "
                               u"plan itself are locked until you end it."},
        {helpTimerTitle, u"Practice timer"},
        {helpTimerLine1, u"Counts while the app is open — nothing to press. After an hour with no "
                         u"activity it asks if you're still there; if you don't answer, the idle "
                         u"time is rolled back and the timer pauses until your next touch."},
        {helpTimerLine2, u"Tap the time chip at the bottom-left for stats: today, this week, this "
                         u"month, daily average and streak. Practice history survives \"Reset to "
                         u"defaults\"."},
        {helpDesktopTitle, u"Desktop extras"},
        {helpDesktopPin, u"📌 keeps the window on top of everything. The picture-in-picture button "
                         u"shrinks the app into a frameless floating widget: timer, play/stop, BPM "
                         u"(mouse wheel adjusts) and big beat lamps."},
        {helpDesktopMini,
         u"In the mini window, drag anywhere to move it, Space still starts/stops, "
         u"and ⤢ restores the full window."},
        {helpAutoSaveTitle, u"Settings auto-save"},
        {helpAutoSaveLine, u"BPM, meter, subdivision, sounds, toggles, volumes and training "
                           u"settings are all saved automatically and restored next launch."},
        {tunerListen, u"Listen"},
        {tunerListenHint, u"Play one string at a time; the strip turns green when it is in tune."},
        {tunerNoInput, u"No microphone available — the reference tones still work."},
        {tunerInputLost, u"The microphone was disconnected — the reference tones still work."},
        {tunerReferencePitch, u"Reference A4"},
        {logNoticeTitle, u"Practice log"},
        {logFileSetAside, u"A practice log file was damaged. Every day that could still be read "
                          u"has been kept in a new file; the damaged file was set aside as:"},
        {logCannotSave, u"Practice time cannot be saved: the data folder cannot be written to. "
                        u"Time is still counted while the app stays open."},
        {logNoticeOk, u"OK"},
    };
    // Several rows above depend on each other. helpWheelFrag1 to helpWheelFrag5 form one passage
    // and carry their own spaces at the joins: "The wheel works by ", "dragging up & down", " — it
    // is ". Long texts are adjacent literals joined with nothing between them, so a break between
    // words needs its space inside one of the pieces. The guide quotes labels such as "Reset to
    // defaults" from resetDefaults, and gives limits such as 20–400 BPM or 5 slots as plain text,
    // so a changed label or limit has to be edited there too. The reference stays valid because a
    // static local outlives the call.
    return texts;
}

} // namespace

// Looks up a text without choosing the plural form, so the caller must already have decided
// between one and other for its count. For statsStreakDays, other yields "{days} days", which
// becomes "3 days" when 3 replaces the marker, while one yields "{days} day" and becomes "1 day".
// Keys such as tunerStringsItem have a single row with no form, so "{count} strings" is the only
// wording the table holds for them. The method reads no member of its object, so two instances
// give the same answer for the same arguments.
const char16_t *AppLocalizationsEn::templateText(TextKey key, PluralForm form) const
{
    // The first call through here pays for building the table; later calls only search it. Key and
    // form go on unchanged, so what counts as a match, and what comes back when no row fits, is
    // decided in find, and there is no fallback to another language at this level. The caller
    // receives the bare template: for minutesValue that is "{minutes} min", and displaying it
    // before the marker is replaced would put the braces on screen. The pointer carries no length,
    // as it refers to plain char16_t text.
    return table().find(key, form);
}

} // namespace taktora
