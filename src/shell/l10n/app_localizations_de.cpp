/*
 * Supplies the German wording of the user interface as UTF-16 templates, looked up by a text key
 * and a plural form. A request enters through templateText, which fetches a single shared table
 * and hands the key and form to its find method. The table is built on the first request and is
 * constant afterwards, so lookups share it without changing it. Nothing here fills in placeholders
 * or turns a number into a plural form: the form arrives as an argument, and names in braces such
 * as {beats} are still in the text as stored.
 */
#include "app_localizations.h"

namespace taktora {

namespace {

using enum TextKey;
using enum PluralForm;

// Hands out the one German table by reference, building it on the first call rather than at
// program start. Because of that, code that runs during the static initialization of another
// source file can already ask for a text without depending on the order in which files are
// initialized. The unnamed namespace keeps this function local to the file, so the same name can
// be used for a table elsewhere without a link conflict. The using enum lines above let the
// entries name keys and plural forms without a qualifier.
const TextTable &table()
{
    // Entries with a plural form come in pairs, one and other; the rest carry no form. A singular
    // text may spell out its number: for tsBeatsDescription, one reads "1 Schlag pro Takt" with no
    // {beats}, so choosing it for 4 beats would still say 1, while other with 4 filled in reads "4
    // Schläge pro Takt". Keep brace names exactly as spelled, since they mark where values go.
    // Adjacent literals join with nothing between them, so a piece ending mid-sentence needs its
    // trailing space. Help texts quote tab names, switch labels and the stage line, so rewording
    // those labels means rewording the help too.
    static const TextTable texts{
        {tabMetronome, u"Festes Tempo"},
        {tabPractice, u"Tempo-Trainer"},
        {tabHelp, u"Anleitung"},
        {tooltipAlwaysOnTop, u"Immer im Vordergrund"},
        {tooltipMiniWindow, u"Mini-Fenster"},
        {tooltipExitMini, u"Fenster wiederherstellen"},
        {keyboardHint, u"Leertaste = Start/Stopp\u3000↑↓ = BPM anpassen"},
        {tapButton, u"TAP"},
        {timeSignatureLabel, u"Taktart"},
        {tsBeatsDescription, one, u"1 Schlag pro Takt"},
        {tsBeatsDescription, other, u"{beats} Schläge pro Takt"},
        {tsSecondaryDescription, u"Nebenbetonung auf Schlag {beats}"},
        {noteValueLabel, u"Unterteilung"},
        {subClicksDescription, one, u"1 Klick pro Schlag"},
        {subClicksDescription, other, u"{clicks} Klicks pro Schlag"},
        {subQuarter, u"Viertelnoten"},
        {subEighth, u"Achtelnoten"},
        {subTriplet, u"Triolen"},
        {subSixteenth, u"Sechzehntelnoten"},
        {subQuintuplet, u"Quintolen"},
        {subSextuplet, u"Sextolen"},
        {subSeptuplet, u"Septolen"},
        {subThirtySecond, u"Zweiunddreißigstelnoten"},
        {durationLabel, u"Dauer"},
        {minutesValue, u"{minutes} Min."},
        {practiceStartLabel, u"Start"},
        {practiceEndLabel, u"Ziel"},
        {rangeOk, u"OK"},
        {smoothnessLabel, u"Verlauf"},
        {smoothnessSmooth, u"Fließend"},
        {smoothnessMedium, u"Mittel"},
        {smoothnessStepped, u"Stufig"},
        {planSummary, u"+{increment} BPM pro Stufe, {stages} Stufen, insgesamt etwa {total}. Vor "
                      u"jedem Tempowechsel kommt ein Einzähler von einem Takt im neuen Tempo "
                      u"(zählt nicht zur Dauer)."},
        {startPractice, u"Training starten"},
        {stopPractice, u"Training beenden"},
        {practiceStageShort, u"Stufe {stage}/{stages} · noch {remaining}"},
        {practiceStepIncrement, u"+{increment} BPM pro Stufe"},
        {practiceCountInBanner, u"Einzähler — los geht’s nach diesem Takt"},
        {presetsTitle, u"Voreinstellungen"},
        {presetEmpty, u"Leer"},
        {presetSaveHere, u"Aktuelle Einstellungen hier speichern"},
        {presetOverwrite, u"Mit aktuellen Einstellungen überschreiben"},
        {presetDelete, u"Voreinstellung löschen"},
        {volumeTitle, u"Lautstärke"},
        {masterVolume, u"Gesamt"},
        {accentBeat, u"Eins"},
        {normalBeat, u"Schwache Zählzeiten"},
        {volumeTierHint, u"Lautstärke pro Stimme (auf null ziehen = stumm)"},
        {mutedLabel, u"Stumm"},
        {soundSectionTitle, u"Klickklänge"},
        {timbreBeepHigh, u"Piepton hoch"},
        {timbreBeepMid, u"Piepton mittel"},
        {timbreBeepLow, u"Piepton tief"},
        {timbreWood, u"Holzblock"},
        {timbreTick, u"Tick"},
        {optionsTitle, u"Optionen"},
        {optionsLockedInPractice, u"Während des Tempotrainings sind die Optionen gesperrt"},
        {languageTitle, u"Sprache / Language"},
        {languageSystem, u"Systemsprache"},
        {countInTitle, u"Einzähler"},
        {countInSubtitle, u"Vor dem Start oder einem Tempowechsel einen Takt im Zieltempo "
                          u"einzählen"},
        {flashTitle, u"Schlag-Blitz"},
        {flashSubtitle, u"Das LED-Leuchten pulsiert im Takt (standardmäßig bei jedem Schlag, "
                        u"am stärksten auf der Eins)"},
        {flashAccentOnlyTitle, u"Nur auf der Eins blitzen"},
        {flashAccentOnlySubtitle, u"Aus = jeder Schlag pulsiert (die Eins am stärksten)"},
        {lightOffsetLabel, u"Lichtversatz"},
        {resetDefaults, u"Auf Standard zurücksetzen"},
        {tunerTitle, u"Stimmgerät"},
        {tunerHint, u"Tippe auf eine Saite, um ihren Referenzton zu hören — er wiederholt sich "
                    u"alle 3 Sekunden; erneut tippen zum Stoppen."},
        {tunerDisclaimer, u"Software-Stimmung ist nie ganz exakt — vertrau deinen Ohren."},
        {tunerTuningType, u"Stimmung"},
        {tunerStringCount, u"Saiten"},
        {tunerStringsItem, u"{count} Saiten"},
        {instGuitar, u"Gitarre"},
        {instBass, u"Bass"},
        {instUkulele, u"Ukulele"},
        {tuningStandard, u"Standard"},
        {tuningHalfStepDown, u"Einen Halbton tiefer"},
        {tuningWholeStepDown, u"Einen Ganzton tiefer"},
        {statsTitle, u"Übungszeit"},
        {statsToday, u"Heute"},
        {statsWeek, u"Diese Woche"},
        {statsMonth, u"Dieser Monat"},
        {statsSession, u"Diese Sitzung"},
        {statsDailyAvg, u"Tagesdurchschnitt"},
        {statsStreakLabel, u"Serie"},
        {statsStreakDays, one, u"{days} Tag"},
        {statsStreakDays, other, u"{days} Tage"},
        {statsDetail, u"Details"},
        {statsHint, u"Zählt, solange die App geöffnet ist; pausiert von selbst nach einer Stunde "
                    u"ohne Aktivität."},
        {statsYearTotal, u"Jahressumme"},
        {statsActiveDays, u"Übungstage"},
        {statsBestDay, u"Bester Tag"},
        {statsExport, u"CSV exportieren"},
        {statsExportDone, u"Gespeichert"},
        {statsExportFailed, u"Die Datei konnte nicht gespeichert werden"},
        {idleTitle, u"Übst du noch?"},
        {idleBody, u"Bist du noch da? Seit einer Stunde keine Aktivität — ich halte gleich den "
                   u"Übungstimer an."},
        {idleStay, u"Ich bin noch da"},
        {congratsTitle, u"Großartig!"},
        {congratsTitle2, u"Unglaublich!"},
        {congratsTitle3, u"Du bist on fire!"},
        {congratsBody, one, u"Eine volle Stunde Übung in dieser Sitzung — weiter so!"},
        {congratsBody, other, u"{hours} Stunden Übung in dieser Sitzung — nicht zu bremsen!"},
        {congratsBody2, one,
         u"Was machen die Finger? Schon eine ganze Stunde — du meinst es "
         u"ernst!"},
        {congratsBody2, other,
         u"Was machen die Finger? Schon {hours} Stunden — du meinst es "
         u"ernst!"},
        {congratsBody3, one, u"Die Saiten qualmen — eine Stunde geschafft!"},
        {congratsBody3, other, u"Die Saiten qualmen — {hours} Stunden geschafft!"},
        {congratsBody4, one, u"Irgendwo wird gerade eine Band nervös. Eine volle Stunde!"},
        {congratsBody4, other, u"Irgendwo wird gerade eine Band nervös. {hours} Stunden!"},
        {congratsBody5, one, u"Das Muskelgedächtnis hat still aufgelevelt. Eine solide Stunde!"},
        {congratsBody5, other,
         u"Das Muskelgedächtnis hat still aufgelevelt. {hours} solide "
         u"Stunden!"},
        {congratsBody6, one,
         u"Profis sind einfach Leute, die eine Stunde zur Gewohnheit gemacht "
         u"haben."},
        {congratsBody6, other,
         u"Profis sind einfach Leute, die {hours} Stunden zur Gewohnheit "
         u"gemacht haben."},
        {congratsButton, u"Weiter geht’s"},
        {helpTitle, u"Anleitung"},
        {helpIntro, u"Was jedes Bedienelement tut."},
        {helpShortcutsTitle, u"Tastenkürzel"},
        {helpShortcutSpace, u"Leertaste = Start / Stopp — steuert das Metronom auf der Seite "
                            u"„Festes Tempo“ und startet / beendet den Durchlauf auf der Seite "
                            u"„Tempo-Trainer“."},
        {helpShortcutArrows, u"↑ / ↓ = BPM +1 / −1 (nur auf der Seite „Festes Tempo“)."},
        {helpShortcutMini, u"Die Tastenkürzel funktionieren auch im Mini-Fenster; dort verstellt "
                           u"zusätzlich das Mausrad die BPM um ±1."},
        {helpWheelTitle, u"BPM-Rad"},
        {helpWheelFrag1, u"Das Rad wird "},
        {helpWheelFrag2, u"nach oben und unten gezogen"},
        {helpWheelFrag3, u" und "},
        {helpWheelFrag4, u"nicht gedreht"},
        {helpWheelFrag5, u". Nach oben schieben macht schneller, nach unten ziehen langsamer (die "
                         u"kleinen Pfeile am Rad zeigen die Richtung)."},
        {helpWheelPrecision, u"Langsames Ziehen ist genauer (etwa 7 px = 1 BPM); der Skalenring "
                             u"dreht sich mit wie ein echtes Rad."},
        {helpWheelScroll, u"Mit der Maus darüberfahren und das Mausrad drehen für ±1 "
                          u"Feineinstellung."},
        {helpWheelButtons, u"Die Tasten − / ＋ ändern um 1; Bereich 20–400 BPM."},
        {helpTapTitle, u"TAP-Tempo"},
        {helpTapLine, u"„TAP Tempo“: ein paarmal mittippen, und die BPM werden für dich "
                      u"ermittelt."},
        {helpTabSwitchLine, u"Ein Wechsel des Tabs stoppt immer die Wiedergabe, damit sich die "
                            u"beiden Metronom-Seiten nie ins Wort fallen."},
        {helpRingTitle, u"Schlagring"},
        {helpRingLine1, u"Der segmentierte Ring um das Rad = die Schläge des aktuellen Takts, die "
                        u"beim Spielen nacheinander aufleuchten."},
        {helpRingLine2, u"Das Segment der Eins (Schlag 1) leuchtet auch im Ruhezustand schwach und "
                        u"blitzt beim Treffer heller weiß auf — dort beginnt der Takt."},
        {helpRingLine3, u"Der ganze Ring wird orange = Einzähler oder die Warnung vor dem letzten "
                        u"Takt im Tempotraining."},
        {helpRingGlow, u"Beim Spielen leuchtet der Schein etwa doppelt so hell und atmet sanft; "
                       u"jeder Schlag lässt ihn aufwallen, die Eins am stärksten."},
        {helpQuickbarTitle, u"Schnellleiste unten"},
        {helpQuickbarTuner, u"Stimmgerät: Referenztöne für Gitarre / Bass / Ukulele — Instrument "
                            u"und Stimmung wählen, auf eine Saite tippen, und der Ton wiederholt "
                            u"sich alle 3 Sekunden (eigene Seite, mit X schließen)."},
        {helpQuickbarVolume, u"Lautstärke 🔊: ein Gesamtregler plus einer pro Stimme — Eins, "
                             u"schwache Zählzeiten, Unterteilung. Eine Stimme auf null ziehen "
                             u"schaltet sie stumm, z. B. die schwachen Zählzeiten fürs Üben mit "
                             u"Aussetzern (im Kopf mitzählen, die Hände ruhig halten)."},
        {helpQuickbarMeter, u"Taktart: 15 Taktarten (2/4 bis 12/8) — legt die Schläge pro Takt "
                            u"fest und wohin die Betonungen fallen."},
        {helpQuickbarSubdivision, u"Unterteilung: 8 Notenwerte (Viertel bis Zweiunddreißigstel, "
                                  u"dazu Triolen/Quintolen/Sextolen/Septolen) — zusätzliche Klicks "
                                  u"innerhalb jedes Schlags, mit eigener Stimme und Lautstärke."},
        {helpQuickbarPresets, u"Voreinstellungen: 5 Plätze pro Tab (Festes Tempo und Tempo-Trainer "
                              u"haben getrennte Seiten) — aktuelles Setup speichern, überschreiben "
                              u"oder löschen."},
        {helpQuickbarLock,
         u"Während des Trainings zeigt alles, was sich mitten im Plan nicht ändern "
         u"lässt, ein kleines Schloss; Lautstärke und Klänge bleiben "
         u"einstellbar."},
        {helpDrawerTitle, u"Optionsmenü (oben rechts ☰)"},
        {helpDrawerSounds, u"Klickklänge: für jede Stimme einen Klang wählen — Eins, schwache "
                           u"Zählzeiten, Unterteilung (Piepton hoch/mittel/tief, Holzblock, Tick). "
                           u"Die Auswahl erklingt sofort zur Probe, auch während der Wiedergabe."},
        {helpDrawerFlash, u"Schlag-Blitz: das Leuchten des Rads blitzt im Takt auf — bei jedem "
                          u"Schlag, die Eins am stärksten, oder „Nur auf der Eins blitzen“ "
                          u"einschalten (standardmäßig aus). Hilft, in lauten Räumen mit den Augen "
                          u"zu folgen."},
        {helpDrawerCountIn, u"Einzähler: ein Takt im Zieltempo vor dem Start oder einem "
                            u"Tempowechsel (standardmäßig an)."},
        {helpDrawerReset, u"„Auf Standard zurücksetzen“ stellt alle Einstellungen auf den "
                          u"Ausgangszustand zurück."},
        {helpDrawerLanguage, u"Sprache: 12 Sprachen; es gilt die Systemsprache, solange du keine "
                             u"auswählst."},
        {helpPracticeTitle, u"Tab „Tempo-Trainer“"},
        {helpPracticeRange, u"Dauer einstellen, dann auf die Bereichstaste tippen (z. B. "
                            u"„60 – 80“), um Start- und Ziel-BPM auf zwei Rädern nebeneinander zu "
                            u"wählen; das Tempo steigt automatisch in Stufen von langsam nach "
                            u"schnell."},
        {helpPracticeSmoothness, u"Verlauf: Richtung „Fließend“ legt jede Stufe weniger zu (bis "
                                 u"hinunter zu +1 BPM) über mehr Stufen; Richtung „Stufig“ werden "
                                 u"die Sprünge größer. Die Zusammenfassung zeigt immer den "
                                 u"resultierenden Plan."},
        {helpPracticeProgress, u"Während des Trainings füllt sich der innere Ring im Uhrzeigersinn "
                               u"mit dem Gesamtfortschritt, und die Stufenzeile zählt die Takte "
                               u"herunter (z. B. Stufe 2/8 · noch 5); im letzten Takt einer Stufe "
                               u"wird der Ring orange."},
        {helpPracticeCountIn, u"Jeder Tempowechsel fügt einen Einzähler von einem Takt ein: die "
                              u"große Zahl blinkt im neuen Tempo (Blinken = Schläge), dann beginnt "
                              u"das neue Tempo ohne Pause."},
        {helpPracticeLiveEdit,
         u"Lautstärke und Klickklänge bleiben während des Trainings "
         u"einstellbar und gelten ab dem nächsten Takt; Taktart, Unterteilung "
         u"und der Plan selbst sind gesperrt, bis du das Training beendest."},
        {helpTimerTitle, u"Übungstimer"},
        {helpTimerLine1, u"Zählt, solange die App geöffnet ist — nichts zu drücken. Nach einer "
                         u"Stunde ohne Aktivität fragt er, ob du noch da bist; antwortest du "
                         u"nicht, wird die Leerlaufzeit abgezogen und der Timer pausiert bis zu "
                         u"deiner nächsten Berührung."},
        {helpTimerLine2, u"Tippe unten links auf die Zeitanzeige für die Statistik: heute, diese "
                         u"Woche, dieser Monat, Tagesdurchschnitt und Serie. Der Übungsverlauf "
                         u"übersteht „Auf Standard zurücksetzen“."},
        {helpDesktopTitle, u"Desktop-Extras"},
        {helpDesktopPin, u"📌 hält das Fenster über allen anderen. Die Bild-im-Bild-Taste "
                         u"verkleinert die App zu einem rahmenlosen, schwebenden Widget: Timer, "
                         u"Start/Stopp, BPM (per Mausrad einstellbar) und große Schlaglampen."},
        {helpDesktopMini, u"Im Mini-Fenster verschiebst du es durch Ziehen an beliebiger Stelle, "
                          u"die Leertaste startet/stoppt weiterhin, und ⤢ stellt das volle Fenster "
                          u"wieder her."},
        {helpAutoSaveTitle, u"Automatisches Speichern"},
        {helpAutoSaveLine, u"BPM, Taktart, Unterteilung, Klänge, Schalter, Lautstärken und "
                           u"Trainingseinstellungen werden automatisch gespeichert und beim "
                           u"nächsten Start wiederhergestellt."},
        {tunerListen, u"Zuhören"},
        {tunerListenHint,
         u"Schlag eine Saite nach der anderen an; die Leiste wird grün, sobald sie stimmt."},
        {tunerNoInput, u"Kein Mikrofon verfügbar — die Referenztöne funktionieren weiterhin."},
        {tunerInputLost,
         u"Das Mikrofon wurde getrennt — die Referenztöne funktionieren weiterhin."},
        {tunerReferencePitch, u"Kammerton A4"},
        {logNoticeTitle, u"Übungsprotokoll"},
        {logFileSetAside,
         u"Eine Datei des Übungsprotokolls war beschädigt. Alle noch lesbaren Tage wurden in eine "
         u"neue Datei übernommen; die beschädigte Datei wurde beiseitegelegt als:"},
        {logCannotSave,
         u"Die Übungszeit kann nicht gespeichert werden: In den Datenordner lässt sich nicht "
         u"schreiben. Solange die App geöffnet bleibt, wird weiter gezählt."},
        {logNoticeOk, u"OK"},
    };
    // The reference stays valid after the function returns because the table has static storage
    // duration; a plain local would be gone by then and leave the caller with a dangling
    // reference. The language runs the initializer only once, even if several threads make the
    // first call together, and later calls go straight to this return with the same object. The
    // const in the return type means callers can look texts up but can't alter what other callers
    // see.
    return texts;
}

} // namespace

// Returns the raw template for a key, not finished text. The caller picks the plural form: for a
// session of 3 hours, congratsBody with other gives "{hours} Stunden Übung in dieser Sitzung", and
// 3 still has to replace {hours} before display, whereas the one text says "Eine volle Stunde" and
// has no placeholder. The five helpWheelFrag texts are pieces of a single passage and only read
// properly in order 1 to 5; their edge spaces separate the words, as in "Das Rad wird " followed
// by "nach oben und unten gezogen".
const char16_t *AppLocalizationsDe::templateText(TextKey key, PluralForm form) const
{
    // The form is passed on for every key, including those whose entry lists none, so this method
    // needs no knowledge of which texts have plural variants; matching key and form to an entry is
    // left entirely to find. Its result goes back unchanged, with no check or fallback at this
    // level. The text is in char16_t units, and symbols such as the loudspeaker in
    // helpQuickbarVolume or the pin in helpDesktopPin take two units each, so a count of units is
    // not a count of visible characters, and cutting a text at an arbitrary unit can split a
    // symbol.
    return table().find(key, form);
}

} // namespace taktora
