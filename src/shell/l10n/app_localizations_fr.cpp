/*
 * Supplies the French wording of the user interface as UTF-16 templates, looked up by text key and
 * plural form. A request enters through templateText, which hands the key and form to a table
 * private to this file and returns what the lookup gives. The table is built once, on first use,
 * and then shared by every object of the class, so the lookup depends on no per-object state.
 * Values in braces, such as {stages}, are still in the template when it leaves here. Turning a
 * count into a plural form is not done here either, so the caller has to bring the form along.
 */
#include "app_localizations.h"

namespace taktora {

namespace {

using enum TextKey;
using enum PluralForm;

// Entries come in two shapes: key and text, or key, plural form and text. Keys whose wording
// depends on a count appear twice, once with one and once with other, so both rows must be edited
// together. For statsStreakDays a count of 0 or 1 takes "{days} jour", giving "0 jour" or "1
// jour", while 3 takes "{days} jours". The two tsBeatsDescription rows are identical because
// "temps" is spelled the same in singular and plural. The singular congratsBody texts spell the
// hour out in words and carry no {hours}, so they fit a count of 1 but not 0.
const TextTable &table()
{
    static const TextTable texts{
        {tabMetronome, u"Tempo fixe"},
        {tabPractice, u"Entraîneur de tempo"},
        {tabHelp, u"Guide"},
        {tooltipAlwaysOnTop, u"Toujours au premier plan"},
        {tooltipMiniWindow, u"Mini-fenêtre"},
        {tooltipExitMini, u"Restaurer la fenêtre"},
        {keyboardHint, u"Espace = démarrer/arrêter\u3000↑↓ = régler le BPM"},
        {tapButton, u"TAP"},
        {timeSignatureLabel, u"Signature rythmique"},
        // French counts 0 as singular too, so the singular form shows the number itself.
        {tsBeatsDescription, one, u"{beats} temps par mesure"},
        {tsBeatsDescription, other, u"{beats} temps par mesure"},
        {tsSecondaryDescription, u"accent secondaire sur le temps {beats}"},
        {noteValueLabel, u"Subdivision"},
        {subClicksDescription, one, u"{clicks} clic par temps"},
        {subClicksDescription, other, u"{clicks} clics par temps"},
        {subQuarter, u"Noires"},
        {subEighth, u"Croches"},
        {subTriplet, u"Triolets"},
        {subSixteenth, u"Doubles croches"},
        {subQuintuplet, u"Quintolets"},
        {subSextuplet, u"Sextolets"},
        {subSeptuplet, u"Septolets"},
        {subThirtySecond, u"Triples croches"},
        {durationLabel, u"Durée"},
        {minutesValue, u"{minutes} min"},
        {practiceStartLabel, u"Départ"},
        {practiceEndLabel, u"Objectif"},
        {rangeOk, u"OK"},
        {smoothnessLabel, u"Progressivité"},
        {smoothnessSmooth, u"Progressif"},
        {smoothnessMedium, u"Moyen"},
        {smoothnessStepped, u"Par paliers"},
        {planSummary, u"+{increment} BPM par palier, {stages} paliers, environ {total} au total. "
                      u"Chaque changement de vitesse est précédé d’une mesure de décompte au "
                      u"nouveau tempo (non comptée dans la durée)."},
        {startPractice, u"Lancer l’entraînement"},
        {stopPractice, u"Terminer l’entraînement"},
        {practiceStageShort, u"Palier {stage}/{stages} · encore {remaining}"},
        {practiceStepIncrement, u"+{increment} BPM par palier"},
        {practiceCountInBanner, u"Décompte — départ après cette mesure"},
        {presetsTitle, u"Préréglages"},
        {presetEmpty, u"Vide"},
        {presetSaveHere, u"Enregistrer ici les réglages actuels"},
        {presetOverwrite, u"Remplacer par les réglages actuels"},
        {presetDelete, u"Supprimer le préréglage"},
        {volumeTitle, u"Volume"},
        {masterVolume, u"Général"},
        {accentBeat, u"Premier temps"},
        {normalBeat, u"Temps faibles"},
        {volumeTierHint, u"Volume par voix (glisser à zéro = muet)"},
        {mutedLabel, u"Muet"},
        {soundSectionTitle, u"Sons de clic"},
        {timbreBeepHigh, u"Bip aigu"},
        {timbreBeepMid, u"Bip médium"},
        {timbreBeepLow, u"Bip grave"},
        {timbreWood, u"Wood-block"},
        {timbreTick, u"Tic"},
        {optionsTitle, u"Options"},
        {optionsLockedInPractice, u"Les options sont verrouillées pendant l’entraînement"},
        {languageTitle, u"Langue / Language"},
        {languageSystem, u"Suivre le système"},
        {countInTitle, u"Décompte"},
        {countInSubtitle, u"Compter une mesure au tempo cible avant de démarrer ou de changer de "
                          u"vitesse"},
        {flashTitle, u"Flash du temps"},
        {flashSubtitle, u"La lueur LED s’intensifie au rythme (à chaque temps par défaut, le "
                        u"premier temps plus fort)"},
        {flashAccentOnlyTitle, u"Flash sur le premier temps seulement"},
        {flashAccentOnlySubtitle, u"Désactivé = chaque temps s’intensifie (le premier plus fort)"},
        {lightOffsetLabel, u"Décalage des voyants"},
        {resetDefaults, u"Rétablir les réglages par défaut"},
        {tunerTitle, u"Accordeur"},
        {tunerHint, u"Touchez une corde pour entendre sa note de référence — elle se répète "
                    u"toutes les 3\u00A0secondes\u00A0; touchez à nouveau pour arrêter."},
        {tunerDisclaimer, u"Un accordage logiciel n’est jamais parfait — fiez-vous à vos "
                          u"oreilles."},
        {tunerTuningType, u"Accordage"},
        {tunerStringCount, u"Cordes"},
        {tunerStringsItem, u"{count} cordes"},
        {instGuitar, u"Guitare"},
        {instBass, u"Basse"},
        {instUkulele, u"Ukulélé"},
        {tuningStandard, u"Standard"},
        {tuningHalfStepDown, u"Un demi-ton plus bas"},
        {tuningWholeStepDown, u"Un ton plus bas"},
        {statsTitle, u"Temps de pratique"},
        {statsToday, u"Aujourd’hui"},
        {statsWeek, u"Cette semaine"},
        {statsMonth, u"Ce mois-ci"},
        {statsSession, u"Cette session"},
        {statsDailyAvg, u"Moyenne quotidienne"},
        {statsStreakLabel, u"Série"},
        {statsStreakDays, one, u"{days} jour"},
        {statsStreakDays, other, u"{days} jours"},
        {statsDetail, u"Détails"},
        {statsHint, u"Compte tant que l’app est ouverte\u00A0; se met en pause seul après une "
                    u"heure sans activité."},
        {statsYearTotal, u"Total de l’année"},
        {statsActiveDays, u"Jours de pratique"},
        {statsBestDay, u"Meilleur jour"},
        {statsExport, u"Exporter en CSV"},
        {statsExportDone, u"Enregistré"},
        {statsExportFailed, u"Impossible d'enregistrer le fichier"},
        {idleTitle, u"Toujours en train de jouer\u00A0?"},
        {idleBody, u"Vous êtes toujours là\u00A0? Aucune activité depuis une heure — je vais "
                   u"mettre le minuteur de pratique en pause."},
        {idleStay, u"Je suis toujours là"},
        {congratsTitle, u"Génial\u00A0!"},
        {congratsTitle2, u"Incroyable\u00A0!"},
        {congratsTitle3, u"En feu\u00A0!"},
        {congratsBody, one,
         u"Une heure entière de pratique cette session — continuez comme "
         u"ça\u00A0!"},
        {congratsBody, other, u"{hours} heures de pratique cette session — inarrêtable\u00A0!"},
        {congratsBody2, one,
         u"Comment vont les doigts\u00A0? Déjà une heure entière — vous ne "
         u"plaisantez pas\u00A0!"},
        {congratsBody2, other,
         u"Comment vont les doigts\u00A0? Déjà {hours} heures — vous ne "
         u"plaisantez pas\u00A0!"},
        {congratsBody3, one, u"Les cordes fument — une heure de faite\u00A0!"},
        {congratsBody3, other, u"Les cordes fument — {hours} heures de faites\u00A0!"},
        {congratsBody4, one,
         u"Quelque part, un groupe commence à s’inquiéter. Une heure "
         u"entière\u00A0!"},
        {congratsBody4, other,
         u"Quelque part, un groupe commence à s’inquiéter. {hours} "
         u"heures\u00A0!"},
        {congratsBody5, one,
         u"La mémoire musculaire a discrètement pris un niveau. Une bonne "
         u"heure\u00A0!"},
        {congratsBody5, other,
         u"La mémoire musculaire a discrètement pris un niveau. {hours} "
         u"bonnes heures\u00A0!"},
        {congratsBody6, one,
         u"Les pros sont juste des gens qui ont fait d’une heure une "
         u"habitude."},
        {congratsBody6, other,
         u"Les pros sont juste des gens qui ont fait de {hours} heures une "
         u"habitude."},
        {congratsButton, u"Continuer"},
        {helpTitle, u"Guide d’utilisation"},
        {helpIntro, u"Ce que fait chaque commande."},
        {helpShortcutsTitle, u"Raccourcis clavier"},
        {helpShortcutSpace, u"Espace = démarrer / arrêter — pilote le métronome sur la page Tempo "
                            u"fixe, lance / termine la séance sur la page Entraîneur de tempo."},
        {helpShortcutArrows, u"↑ / ↓ = BPM +1 / −1 (page Tempo fixe uniquement)."},
        {helpShortcutMini, u"Les raccourcis fonctionnent aussi dans la mini-fenêtre, où la molette "
                           u"de la souris ajuste en plus le BPM de ±1."},
        {helpWheelTitle, u"Molette BPM"},
        {helpWheelFrag1, u"La molette s’utilise en "},
        {helpWheelFrag2, u"glissant vers le haut ou le bas"},
        {helpWheelFrag3, u" — elle "},
        {helpWheelFrag4, u"ne se tourne pas"},
        {helpWheelFrag5, u". Poussez vers le haut pour accélérer, tirez vers le bas pour ralentir "
                         u"(les petites flèches du cadran indiquent le sens)."},
        {helpWheelPrecision, u"Plus le geste est lent, plus il est précis (environ 7\u00A0px = "
                             u"1\u00A0BPM)\u00A0; l’anneau gradué tourne avec vous comme une "
                             u"vraie molette."},
        {helpWheelScroll, u"Survolez-la et tournez la molette de la souris pour un réglage fin de "
                          u"±1."},
        {helpWheelButtons, u"Les boutons − / ＋ avancent de 1\u00A0; plage 20–400 BPM."},
        {helpTapTitle, u"Tempo TAP"},
        {helpTapLine, u"«\u00A0TAP Tempo\u00A0»\u00A0: tapez quelques fois en rythme et le BPM est "
                      u"calculé pour vous."},
        {helpTabSwitchLine, u"Changer d’onglet arrête toujours la lecture, pour que les deux pages "
                            u"de métronome ne se chevauchent jamais."},
        {helpRingTitle, u"Anneau des temps"},
        {helpRingLine1, u"L’anneau segmenté autour du cadran = les temps de la mesure en cours, "
                        u"qui s’allument un à un pendant la lecture."},
        {helpRingLine2, u"Le segment du premier temps (temps 1) reste faiblement allumé même au "
                        u"repos et flashe en blanc plus vif quand il tombe — c’est là que la "
                        u"mesure commence."},
        {helpRingLine3, u"Tout l’anneau en orange = décompte, ou avertissement de dernière mesure "
                        u"pendant l’entraînement."},
        {helpRingGlow, u"Pendant la lecture, la lueur est environ deux fois plus vive et respire "
                       u"doucement\u00A0; chaque temps la fait s’embraser, le premier temps le "
                       u"plus fort."},
        {helpQuickbarTitle, u"Barre rapide du bas"},
        {helpQuickbarTuner, u"Accordeur\u00A0: notes de référence pour guitare / basse / ukulélé "
                            u"— choisissez un instrument et un accordage, touchez une corde et "
                            u"elle se répète toutes les 3\u00A0secondes (page dédiée, X pour "
                            u"fermer)."},
        {helpQuickbarVolume, u"Volume 🔊\u00A0: un curseur général plus un par voix — premier "
                             u"temps, temps faibles, subdivision. Glissez une voix à zéro pour la "
                             u"couper, p.\u00A0ex. coupez les temps faibles pour travailler les "
                             u"temps manquants (comptez dans votre tête, gardez les mains "
                             u"régulières)."},
        {helpQuickbarMeter, u"Signature rythmique\u00A0: 15 mesures (2/4 à 12/8) — fixe le nombre "
                            u"de temps par mesure et la place des accents."},
        {helpQuickbarSubdivision, u"Subdivision\u00A0: 8 valeurs de note (de la noire à la triple "
                                  u"croche, plus triolets/quintolets/sextolets/septolets) — clics "
                                  u"supplémentaires dans chaque temps, avec leur propre voix et "
                                  u"volume."},
        {helpQuickbarPresets, u"Préréglages\u00A0: 5 emplacements par onglet (Tempo fixe et "
                              u"Entraîneur de tempo ont des pages séparées) — enregistrez, "
                              u"remplacez ou supprimez la configuration actuelle."},
        {helpQuickbarLock, u"Pendant l’entraînement, tout ce qui ne peut pas changer en cours de "
                           u"plan affiche un petit cadenas\u00A0; le volume et les sons restent "
                           u"réglables."},
        {helpDrawerTitle, u"Panneau d’options (en haut à droite ☰)"},
        {helpDrawerSounds, u"Sons de clic\u00A0: choisissez un timbre pour chaque voix — premier "
                           u"temps, temps faibles, subdivision (bip aigu/médium/grave, wood-block, "
                           u"tic). Chaque choix s’écoute aussitôt, même pendant la lecture."},
        {helpDrawerFlash, u"Flash du temps\u00A0: la lueur du cadran s’embrase en rythme — à "
                          u"chaque temps avec le premier plus fort, ou activez «\u00A0Flash sur le "
                          u"premier temps seulement\u00A0» (désactivé par défaut). Suivez des yeux "
                          u"dans les pièces bruyantes."},
        {helpDrawerCountIn, u"Décompte\u00A0: une mesure au tempo cible avant de démarrer ou de "
                            u"changer de vitesse (activé par défaut)."},
        {helpDrawerReset, u"«\u00A0Rétablir les réglages par défaut\u00A0» ramène tous les "
                          u"réglages à l’état initial."},
        {helpDrawerLanguage, u"Langue\u00A0: 12 langues, celle du système sauf si vous en "
                             u"choisissez une."},
        {helpPracticeTitle, u"Onglet Entraîneur de tempo"},
        {helpPracticeRange, u"Réglez la durée, puis touchez le bouton de plage (p.\u00A0ex. "
                            u"«\u00A060 – 80\u00A0») pour choisir le BPM de départ et l’objectif "
                            u"sur deux molettes côte à côte\u00A0; le tempo monte automatiquement "
                            u"du lent au rapide par paliers."},
        {helpPracticeSmoothness, u"Progressivité\u00A0: vers «\u00A0Progressif\u00A0», chaque "
                                 u"palier ajoute moins (jusqu’à +1 BPM) sur plus de paliers\u00A0; "
                                 u"vers «\u00A0Par paliers\u00A0», les sauts grandissent. La ligne "
                                 u"de résumé montre toujours le plan obtenu."},
        {helpPracticeProgress, u"Pendant l’entraînement, l’anneau intérieur se remplit dans le "
                               u"sens horaire avec la progression globale et la ligne de palier "
                               u"décompte les mesures (p.\u00A0ex. palier 2/8 · encore 5)\u00A0; "
                               u"l’anneau passe à l’orange à la dernière mesure d’un palier."},
        {helpPracticeCountIn, u"Chaque changement de vitesse insère une mesure de décompte\u00A0: "
                              u"le grand nombre clignote au nouveau tempo (clignotements = temps), "
                              u"puis la nouvelle vitesse démarre sans pause."},
        {helpPracticeLiveEdit, u"Le volume et les sons de clic restent modifiables pendant "
                               u"l’entraînement et s’appliquent dès la mesure suivante\u00A0; la "
                               u"signature rythmique, la subdivision et le plan lui-même sont "
                               u"verrouillés jusqu’à ce que vous y mettiez fin."},
        {helpTimerTitle, u"Minuteur de pratique"},
        {helpTimerLine1,
         u"Compte tant que l’app est ouverte — rien à appuyer. Après une heure sans "
         u"activité, il demande si vous êtes toujours là\u00A0; sans réponse, le "
         u"temps d’inactivité est retiré et le minuteur se met en pause jusqu’à "
         u"votre prochaine action."},
        {helpTimerLine2,
         u"Touchez la pastille de temps en bas à gauche pour les statistiques\u00A0: "
         u"aujourd’hui, cette semaine, ce mois-ci, moyenne quotidienne et série. "
         u"L’historique de pratique survit à «\u00A0Rétablir les réglages par "
         u"défaut\u00A0»."},
        {helpDesktopTitle, u"Bonus bureau"},
        {helpDesktopPin, u"📌 garde la fenêtre au-dessus de tout. Le bouton image dans l’image "
                         u"réduit l’app en un widget flottant sans cadre\u00A0: minuteur, "
                         u"lecture/arrêt, BPM (réglable à la molette) et grands voyants de "
                         u"temps."},
        {helpDesktopMini, u"Dans la mini-fenêtre, faites-la glisser depuis n’importe où pour la "
                          u"déplacer, Espace démarre/arrête toujours et ⤢ restaure la fenêtre "
                          u"complète."},
        {helpAutoSaveTitle, u"Enregistrement automatique"},
        {helpAutoSaveLine, u"BPM, mesure, subdivision, sons, interrupteurs, volumes et réglages "
                           u"d’entraînement sont enregistrés automatiquement et restaurés au "
                           u"prochain lancement."},
        {tunerListen, u"Écouter"},
        {tunerListenHint,
         u"Jouez une corde à la fois ; la barre passe au vert quand elle est juste."},
        {tunerNoInput, u"Aucun micro disponible — les notes de référence fonctionnent toujours."},
        {tunerInputLost,
         u"Le micro a été déconnecté — les notes de référence fonctionnent toujours."},
        {tunerReferencePitch, u"Diapason (A4)"},
        {logNoticeTitle, u"Journal d’entraînement"},
        {logFileSetAside, u"Un fichier du journal d’entraînement était endommagé. Tous les jours "
                          u"encore lisibles ont été conservés dans un nouveau fichier\u00A0; le "
                          u"fichier endommagé a été mis de côté sous le nom\u00A0:"},
        {logCannotSave,
         u"Le temps d’entraînement ne peut pas être enregistré\u00A0: impossible d’écrire dans le "
         u"dossier de données. Le décompte continue tant que l’app reste ouverte."},
        {logNoticeOk, u"OK"},
    };
    // The static object outlives the call, so handing out a reference is valid and copies nothing,
    // and const keeps callers from changing the shared texts. Several help texts above quote other
    // entries word for word and must change with them: helpDrawerFlash repeats
    // flashAccentOnlyTitle, helpDrawerReset and helpTimerLine2 repeat resetDefaults, and
    // helpPracticeSmoothness repeats the labels "Progressif" and "Par paliers". Likewise "palier
    // 2/8 · encore 5" in helpPracticeProgress is practiceStageShort filled with stage 2, stages 8
    // and remaining 5. Figures such as 5 emplacements, 12 langues or 20–400 BPM are fixed words,
    // not placeholders, so they follow no setting.
    return texts;
}

} // namespace

// Returns the template, not finished text: for planSummary the result still holds {increment},
// {stages} and {total}, and the plus sign before {increment} belongs to the template, so a caller
// that adds its own sign would show two. Placeholder names are part of the contract with whoever
// fills them in, so a translation may move them within the sentence but must not translate or
// respell them. The pointer refers to text kept by the program, not to a buffer made for the
// caller, so the caller must not free it.
const char16_t *AppLocalizationsFr::templateText(TextKey key, PluralForm form) const
{
    // The form is passed along for every key, including those with a single row, so no list of
    // plural keys has to be kept here. The result is returned as it comes, with no check or
    // substitute text at this point. The first call also pays for building the table; since C++11
    // the language makes that initialisation run once even when several threads arrive together,
    // and later calls go straight to the lookup. The helpWheelFrag1 to helpWheelFrag5 texts are
    // fetched one by one but form one passage in that order, so their leading and trailing spaces
    // are needed.
    return table().find(key, form);
}

} // namespace taktora
