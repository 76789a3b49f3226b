/*
 * Supplies the Italian wording of the interface. A lookup key, together with a plural form, leads
 * to a UTF-16 template held in one constant table, and the class method at the end is the way in
 * from outside. The table is built when first needed and then shared by later lookups. Templates
 * come back with their placeholders, such as {beats} or {hours}, still in braces, so filling them
 * in is a separate step after the lookup. Choosing the plural form comes before it, since nothing
 * here looks at a number.
 */
#include "app_localizations.h"

namespace taktora {

namespace {

using enum TextKey;
using enum PluralForm;

// Gives access to the one Italian table through a function-local static, so the rows are built on
// the first call and not at program start. That makes it usable even from another static
// initialiser, and the language guarantees that concurrent first calls build it once. The unnamed
// namespace keeps the name private to this source file, which matters because the Japanese source
// defines a function with the same name and signature. Help rows quote other rows word for word:
// «Ripristina impostazioni predefinite» repeats resetDefaults and «Graduale» repeats
// smoothnessSmooth, so a renamed label has to be changed in both places.
const TextTable &table()
{
    // Rows with two values serve a key whose wording does not depend on a count; rows with three
    // add the plural form, so a key may appear twice, once as one and once as other. Most singular
    // texts spell the number out: tsBeatsDescription has "1 movimento" for one and "{beats}
    // movimenti" for other, so one fits a count of exactly 1. Adjacent literals are joined with
    // nothing between them, which is why pieces end in a space: "Ogni " and "cambio" would
    // otherwise run together. The helpWheelFrag rows form one sentence in order, and their edge
    // spaces belong to it.
    static const TextTable texts{
        {tabMetronome, u"Tempo fisso"},
        {tabPractice, u"Allenatore di tempo"},
        {tabHelp, u"Guida"},
        {tooltipAlwaysOnTop, u"Sempre in primo piano"},
        {tooltipMiniWindow, u"Mini finestra"},
        {tooltipExitMini, u"Ripristina finestra"},
        {keyboardHint, u"Spazio = avvia/ferma\u3000↑↓ = regola BPM"},
        {tapButton, u"TAP"},
        {timeSignatureLabel, u"Tempo in chiave"},
        {tsBeatsDescription, one, u"1 movimento per battuta"},
        {tsBeatsDescription, other, u"{beats} movimenti per battuta"},
        {tsSecondaryDescription, u"accento secondario sul movimento {beats}"},
        {noteValueLabel, u"Suddivisione"},
        {subClicksDescription, one, u"1 clic per movimento"},
        {subClicksDescription, other, u"{clicks} clic per movimento"},
        {subQuarter, u"Semiminime"},
        {subEighth, u"Crome"},
        {subTriplet, u"Terzine"},
        {subSixteenth, u"Semicrome"},
        {subQuintuplet, u"Quintine"},
        {subSextuplet, u"Sestine"},
        {subSeptuplet, u"Settimine"},
        {subThirtySecond, u"Biscrome"},
        {durationLabel, u"Durata"},
        {minutesValue, u"{minutes} min"},
        {practiceStartLabel, u"Inizio"},
        {practiceEndLabel, u"Obiettivo"},
        {rangeOk, u"OK"},
        {smoothnessLabel, u"Progressione"},
        {smoothnessSmooth, u"Graduale"},
        {smoothnessMedium, u"Media"},
        {smoothnessStepped, u"A gradini"},
        {planSummary, u"+{increment} BPM per fase, {stages} fasi, circa {total} in tutto. Ogni "
                      u"cambio di velocità è preceduto da un conteggio di una battuta al nuovo "
                      u"tempo (non incluso nella durata)."},
        {startPractice, u"Avvia allenamento"},
        {stopPractice, u"Termina allenamento"},
        {practiceStageShort, u"Fase {stage}/{stages} · ne restano {remaining}"},
        {practiceStepIncrement, u"+{increment} BPM per fase"},
        {practiceCountInBanner, u"Conteggio — si parte dopo questa battuta"},
        {presetsTitle, u"Preset"},
        {presetEmpty, u"Vuoto"},
        {presetSaveHere, u"Salva qui le impostazioni attuali"},
        {presetOverwrite, u"Sovrascrivi con le impostazioni attuali"},
        {presetDelete, u"Elimina preset"},
        {volumeTitle, u"Volume"},
        {masterVolume, u"Generale"},
        {accentBeat, u"Battere"},
        {normalBeat, u"Movimenti deboli"},
        {volumeTierHint, u"Volume per voce (trascina a zero = muto)"},
        {mutedLabel, u"Muto"},
        {soundSectionTitle, u"Suoni del clic"},
        {timbreBeepHigh, u"Bip acuto"},
        {timbreBeepMid, u"Bip medio"},
        {timbreBeepLow, u"Bip grave"},
        {timbreWood, u"Woodblock"},
        {timbreTick, u"Tic"},
        {optionsTitle, u"Opzioni"},
        {optionsLockedInPractice, u"Le opzioni sono bloccate durante l’allenamento"},
        {languageTitle, u"Lingua / Language"},
        {languageSystem, u"Segui il sistema"},
        {countInTitle, u"Conteggio iniziale"},
        {countInSubtitle, u"Conta una battuta al tempo obiettivo prima di iniziare o cambiare "
                          u"velocità"},
        {flashTitle, u"Lampeggio del battito"},
        {flashSubtitle, u"Il bagliore LED pulsa a tempo (a ogni movimento per impostazione "
                        u"predefinita, il battere più forte)"},
        {flashAccentOnlyTitle, u"Lampeggia solo sul battere"},
        {flashAccentOnlySubtitle, u"Disattivato = pulsa ogni movimento (il battere più forte)"},
        {lightOffsetLabel, u"Sfasamento luci"},
        {resetDefaults, u"Ripristina impostazioni predefinite"},
        {tunerTitle, u"Accordatore"},
        {tunerHint, u"Tocca una corda per sentire la nota di riferimento — si ripete ogni 3 "
                    u"secondi; tocca di nuovo per fermarla."},
        {tunerDisclaimer, u"L’accordatura via software non è mai perfetta — fidati delle tue "
                          u"orecchie."},
        {tunerTuningType, u"Accordatura"},
        {tunerStringCount, u"Corde"},
        {tunerStringsItem, u"{count} corde"},
        {instGuitar, u"Chitarra"},
        {instBass, u"Basso"},
        {instUkulele, u"Ukulele"},
        {tuningStandard, u"Standard"},
        {tuningHalfStepDown, u"Mezzo tono sotto"},
        {tuningWholeStepDown, u"Un tono sotto"},
        {statsTitle, u"Tempo di pratica"},
        {statsToday, u"Oggi"},
        {statsWeek, u"Questa settimana"},
        {statsMonth, u"Questo mese"},
        {statsSession, u"Questa sessione"},
        {statsDailyAvg, u"Media giornaliera"},
        {statsStreakLabel, u"Serie"},
        {statsStreakDays, one, u"{days} giorno"},
        {statsStreakDays, other, u"{days} giorni"},
        {statsDetail, u"Dettagli"},
        {statsHint, u"Conta mentre l’app è aperta; si mette in pausa da solo dopo un’ora senza "
                    u"attività."},
        {statsYearTotal, u"Totale dell’anno"},
        {statsActiveDays, u"Giorni di pratica"},
        {statsBestDay, u"Giorno migliore"},
        {statsExport, u"Esporta CSV"},
        {statsExportDone, u"Salvato"},
        {statsExportFailed, u"Impossibile salvare il file"},
        {idleTitle, u"Ti stai ancora esercitando?"},
        {idleBody, u"Ci sei ancora? Nessuna attività da un’ora — sto per mettere in pausa il "
                   u"timer di pratica."},
        {idleStay, u"Sono ancora qui"},
        {congratsTitle, u"Fantastico!"},
        {congratsTitle2, u"Incredibile!"},
        {congratsTitle3, u"Sei in fiamme!"},
        {congratsBody, one, u"Un’ora intera di pratica in questa sessione — continua così!"},
        {congratsBody, other, u"{hours} ore di pratica in questa sessione — inarrestabile!"},
        {congratsBody2, one, u"Come stanno le dita? Già un’ora intera — fai sul serio!"},
        {congratsBody2, other, u"Come stanno le dita? Già {hours} ore — fai sul serio!"},
        {congratsBody3, one, u"Le corde fumano — un’ora fatta!"},
        {congratsBody3, other, u"Le corde fumano — {hours} ore fatte!"},
        {congratsBody4, one, u"Da qualche parte una band si è appena innervosita. Un’ora intera!"},
        {congratsBody4, other, u"Da qualche parte una band si è appena innervosita. {hours} ore!"},
        {congratsBody5, one,
         u"La memoria muscolare è salita di livello in silenzio. Un’ora "
         u"piena!"},
        {congratsBody5, other,
         u"La memoria muscolare è salita di livello in silenzio. {hours} "
         u"ore piene!"},
        {congratsBody6, one,
         u"I professionisti sono solo persone che hanno fatto di un’ora "
         u"un’abitudine."},
        {congratsBody6, other,
         u"I professionisti sono solo persone che hanno fatto di {hours} ore "
         u"un’abitudine."},
        {congratsButton, u"Continua"},
        {helpTitle, u"Guida all’uso"},
        {helpIntro, u"Cosa fa ogni comando."},
        {helpShortcutsTitle, u"Scorciatoie da tastiera"},
        {helpShortcutSpace, u"Spazio = avvia / ferma — comanda il metronomo nella pagina Tempo "
                            u"fisso, avvia / termina la sessione nella pagina Allenatore di "
                            u"tempo."},
        {helpShortcutArrows, u"↑ / ↓ = BPM +1 / −1 (solo nella pagina Tempo fisso)."},
        {helpShortcutMini, u"Le scorciatoie funzionano anche nella mini finestra, dove anche la "
                           u"rotellina del mouse regola i BPM di ±1."},
        {helpWheelTitle, u"Ruota dei BPM"},
        {helpWheelFrag1, u"La ruota si usa "},
        {helpWheelFrag2, u"trascinando su e giù"},
        {helpWheelFrag3, u" — "},
        {helpWheelFrag4, u"non si ruota"},
        {helpWheelFrag5, u". Spingi in su per accelerare, tira in giù per rallentare (le piccole "
                         u"frecce sul quadrante indicano la direzione)."},
        {helpWheelPrecision, u"Più lento è il trascinamento, più è preciso (circa 7 px = 1 BPM); "
                             u"l’anello graduato gira con te come una vera ruota."},
        {helpWheelScroll, u"Passa sopra col mouse e gira la rotellina per regolazioni fini di ±1."},
        {helpWheelButtons, u"I pulsanti − / ＋ cambiano di 1; intervallo 20–400 BPM."},
        {helpTapTitle, u"Tempo TAP"},
        {helpTapLine, u"«TAP Tempo»: batti a tempo qualche volta e i BPM vengono calcolati per "
                      u"te."},
        {helpTabSwitchLine, u"Cambiare scheda ferma sempre la riproduzione, così le due pagine del "
                            u"metronomo non si sovrappongono mai."},
        {helpRingTitle, u"Anello dei movimenti"},
        {helpRingLine1, u"L’anello a segmenti attorno al quadrante = i movimenti della battuta "
                        u"corrente, che si accendono uno dopo l’altro mentre suonano."},
        {helpRingLine2, u"Il segmento del battere (movimento 1) resta leggermente acceso anche a "
                        u"riposo e lampeggia di un bianco più vivo quando arriva — è lì che inizia "
                        u"la battuta."},
        {helpRingLine3, u"Tutto l’anello arancione = conteggio iniziale, o avviso dell’ultima "
                        u"battuta durante l’allenamento."},
        {helpRingGlow, u"Durante la riproduzione il bagliore è circa due volte più intenso e "
                       u"respira piano; ogni movimento lo fa pulsare, il battere più di tutti."},
        {helpQuickbarTitle, u"Barra rapida in basso"},
        {helpQuickbarTuner, u"Accordatore: note di riferimento per chitarra / basso / ukulele — "
                            u"scegli strumento e accordatura, tocca una corda e si ripete ogni 3 "
                            u"secondi (apre una pagina propria, X per chiudere)."},
        {helpQuickbarVolume, u"Volume 🔊: un cursore generale più uno per voce — battere, "
                             u"movimenti deboli, suddivisione. Trascina una voce a zero per "
                             u"silenziarla, ad es. silenzia i movimenti deboli per esercitarti "
                             u"con i battiti mancanti (conta a mente, mani salde)."},
        {helpQuickbarMeter, u"Tempo in chiave: 15 tempi (da 2/4 a 12/8) — stabilisce i movimenti "
                            u"per battuta e dove cadono gli accenti."},
        {helpQuickbarSubdivision, u"Suddivisione: 8 valori (da semiminima a biscroma, più "
                                  u"terzine/quintine/sestine/settimine) — clic aggiuntivi dentro "
                                  u"ogni movimento, con voce e volume propri."},
        {helpQuickbarPresets, u"Preset: 5 slot per scheda (Tempo fisso e Allenatore di tempo hanno "
                              u"pagine separate) — salva, sovrascrivi o elimina la configurazione "
                              u"attuale."},
        {helpQuickbarLock, u"Durante l’allenamento, tutto ciò che non si può cambiare a piano "
                           u"avviato mostra un piccolo lucchetto; volume e suoni restano "
                           u"regolabili."},
        {helpDrawerTitle, u"Pannello opzioni (in alto a destra ☰)"},
        {helpDrawerSounds, u"Suoni del clic: scegli un timbro per ogni voce — battere, movimenti "
                           u"deboli, suddivisione (bip acuto/medio/grave, woodblock, tic). La "
                           u"scelta si ascolta subito, anche durante la riproduzione."},
        {helpDrawerFlash, u"Lampeggio del battito: il bagliore del quadrante si accende a tempo — "
                          u"a ogni movimento con il battere più forte, oppure attiva «Lampeggia "
                          u"solo sul battere» (disattivato di default). Seguilo con gli occhi "
                          u"negli ambienti rumorosi."},
        {helpDrawerCountIn, u"Conteggio iniziale: una battuta al tempo obiettivo prima di iniziare "
                            u"o cambiare velocità (attivo di default)."},
        {helpDrawerReset, u"«Ripristina impostazioni predefinite» riporta ogni impostazione allo "
                          u"stato iniziale."},
        {helpDrawerLanguage, u"Lingua: 12 lingue; segue il sistema finché non ne scegli una."},
        {helpPracticeTitle, u"Scheda Allenatore di tempo"},
        {helpPracticeRange, u"Imposta la durata, poi tocca il pulsante dell’intervallo (ad es. "
                            u"«60 – 80») per scegliere i BPM iniziali e quelli obiettivo su due "
                            u"ruote affiancate; il tempo sale da lento a veloce a fasi, in "
                            u"automatico."},
        {helpPracticeSmoothness, u"Progressione: verso «Graduale» ogni fase aggiunge meno (fino a "
                                 u"+1 BPM) su più fasi; verso «A gradini» i salti sono più grandi. "
                                 u"La riga di riepilogo mostra sempre il piano risultante."},
        {helpPracticeProgress, u"Durante l’allenamento l’anello interno si riempie in senso orario "
                               u"con l’avanzamento totale e la riga della fase conta alla rovescia "
                               u"le battute (ad es. fase 2/8 · ne restano 5); l’anello diventa "
                               u"arancione nell’ultima battuta di una fase."},
        {helpPracticeCountIn, u"Ogni cambio di velocità inserisce un conteggio di una battuta: il "
                              u"numero grande lampeggia al nuovo tempo (lampeggi = movimenti), poi "
                              u"la nuova velocità parte senza pause."},
        {helpPracticeLiveEdit, u"Volume e suoni del clic restano modificabili durante "
                               u"l’allenamento e valgono dalla battuta successiva; tempo in "
                               u"chiave, suddivisione e il piano stesso restano bloccati finché "
                               u"non lo termini."},
        {helpTimerTitle, u"Timer di pratica"},
        {helpTimerLine1, u"Conta mentre l’app è aperta — niente da premere. Dopo un’ora senza "
                         u"attività ti chiede se ci sei ancora; se non rispondi, il tempo inattivo "
                         u"viene tolto e il timer resta in pausa fino al tuo prossimo tocco."},
        {helpTimerLine2, u"Tocca l’indicatore del tempo in basso a sinistra per le statistiche: "
                         u"oggi, questa settimana, questo mese, media giornaliera e serie. Lo "
                         u"storico della pratica sopravvive a «Ripristina impostazioni "
                         u"predefinite»."},
        {helpDesktopTitle, u"Extra per desktop"},
        {helpDesktopPin, u"📌 tiene la finestra sopra a tutto. Il pulsante picture-in-picture "
                         u"riduce l’app a un widget fluttuante senza bordi: timer, avvia/ferma, "
                         u"BPM (regolabili con la rotellina) e grandi spie del battito."},
        {helpDesktopMini, u"Nella mini finestra trascina da qualsiasi punto per spostarla, Spazio "
                          u"continua ad avviare/fermare e ⤢ ripristina la finestra intera."},
        {helpAutoSaveTitle, u"Salvataggio automatico"},
        {helpAutoSaveLine,
         u"BPM, tempo in chiave, suddivisione, suoni, interruttori, volumi e impostazioni "
         u"di allenamento vengono salvati automaticamente e ripristinati al "
         u"prossimo avvio."},
        {tunerListen, u"Ascolta"},
        {tunerListenHint, u"Suona una corda alla volta; la barra diventa verde quando è intonata."},
        {tunerNoInput,
         u"Nessun microfono disponibile — i toni di riferimento funzionano comunque."},
        {tunerInputLost,
         u"Il microfono è stato scollegato — i toni di riferimento funzionano comunque."},
        {tunerReferencePitch, u"Diapason (A4)"},
        {logNoticeTitle, u"Registro della pratica"},
        {logFileSetAside,
         u"Un file del registro della pratica era danneggiato. Tutti i giorni ancora leggibili "
         u"sono stati salvati in un nuovo file; quello danneggiato è stato messo da parte come:"},
        {logCannotSave,
         u"Il tempo di pratica non può essere salvato: non è possibile scrivere nella cartella dei "
         u"dati. Il conteggio continua finché l’app resta aperta."},
        {logNoticeOk, u"OK"},
    };
    // Returned by reference, so a lookup copies no rows. The object has static storage duration
    // and is const, which lets callers on several threads read it without being able to alter it
    // through this reference. Figures written into its texts, such as 20–400 BPM, 12 languages or
    // 5 preset slots, are plain words and not derived from any constant, so they have to be edited
    // by hand when the behaviour they describe changes. The 8 subdivisions named in
    // helpQuickbarSubdivision, for example, match the eight rows from subQuarter to
    // subThirtySecond.
    return texts;
}

} // namespace

// The caller decides the plural form before calling, because only the key and the form arrive
// here, not the count. Italian needs that decision for the beat, click, streak and congratulation
// texts. Placeholder names are part of the contract with whatever fills them in: {stage} and
// {stages} in practiceStageShort are different values, and translating or respelling a name would
// break the match. A singular text may lack the placeholder altogether, as congratsBody does with
// "Un’ora intera", so a substitution step has to accept a template with nothing to replace. The
// result is a raw pointer that the caller does not own.
const char16_t *AppLocalizationsIt::templateText(TextKey key, PluralForm form) const
{
    // Both arguments go to the lookup unchanged, so any treatment of a form that a key has no row
    // for belongs to find and not to this method. With statsStreakDays, the row for one reads
    // "{days} giorno" and the row for other "{days} giorni"; a streak of 3 days therefore calls
    // for other and becomes "3 giorni" once the number is put in. The units are char16_t, so a
    // symbol such as 🔊 takes two of them and a length in units is not a count of visible
    // characters.
    return table().find(key, form);
}

} // namespace taktora
