/*
 * Holds the Spanish interface texts and hands them out by key and plural form. Control takes a
 * short path: templateText asks table() for the constant table, which is created at the first
 * request, and returns what find yields for the two arguments. Sentences are stored whole, with
 * named markers where a number or a time belongs, and filling those markers is left to whoever
 * asked for the text. Since the rows are read-only after creation and belong to no particular
 * object, a lookup has no side effect on later ones.
 */
#include "app_localizations.h"

namespace taktora {

namespace {

using enum TextKey;
using enum PluralForm;

// Gives read-only access to the Spanish rows. The function shares its name and signature with the
// one in the English source, but each is private to its own translation unit, so the call in
// templateText below is bound to this table at compile time. No language switch happens in here:
// the language shown follows from the class whose templateText is called. Accented letters,
// opening ¿ and ¡ and the « » quotes are typed directly into the literals, so the compiler has to
// read the source in the encoding it was saved in, or the u"" texts come out garbled.
const TextTable &table()
{
    // Created separately from the English table, so a run that never asks for Spanish never builds
    // it. Marker names match the English ones, but their place in the sentence is free:
    // practiceStageShort puts the remaining count last, so stage 2 of 8 with 5 left reads "Etapa
    // 2/8 · quedan 5". Plural rows hold full sentences because agreement reaches past the noun:
    // congratsBody3 goes from "una hora completada" to "{hours} horas completadas", and swapping
    // only "hora" for "horas" would leave the participle singular. A new key that depends on a
    // count therefore needs both rows written out.
    static const TextTable texts{
        {tabMetronome, u"Tempo fijo"},
        {tabPractice, u"Entrenador de tempo"},
        {tabHelp, u"Guía"},
        {tooltipAlwaysOnTop, u"Siempre visible"},
        {tooltipMiniWindow, u"Miniventana"},
        {tooltipExitMini, u"Restaurar ventana"},
        {keyboardHint, u"Espacio = iniciar/parar\u3000↑↓ = ajustar BPM"},
        {tapButton, u"TAP"},
        {timeSignatureLabel, u"Compás"},
        {tsBeatsDescription, one, u"1 tiempo por compás"},
        {tsBeatsDescription, other, u"{beats} tiempos por compás"},
        {tsSecondaryDescription, u"acento secundario en el tiempo {beats}"},
        {noteValueLabel, u"Subdivisión"},
        {subClicksDescription, one, u"1 clic por tiempo"},
        {subClicksDescription, other, u"{clicks} clics por tiempo"},
        {subQuarter, u"Negras"},
        {subEighth, u"Corcheas"},
        {subTriplet, u"Tresillos"},
        {subSixteenth, u"Semicorcheas"},
        {subQuintuplet, u"Quintillos"},
        {subSextuplet, u"Seisillos"},
        {subSeptuplet, u"Septillos"},
        {subThirtySecond, u"Fusas"},
        {durationLabel, u"Duración"},
        {minutesValue, u"{minutes} min"},
        {practiceStartLabel, u"Inicio"},
        {practiceEndLabel, u"Objetivo"},
        {rangeOk, u"Aceptar"},
        {smoothnessLabel, u"Progresión"},
        {smoothnessSmooth, u"Suave"},
        {smoothnessMedium, u"Media"},
        {smoothnessStepped, u"Escalonada"},
        {planSummary, u"+{increment} BPM por etapa, {stages} etapas, unos {total} en total. Cada "
                      u"cambio de velocidad va precedido de una cuenta previa de un compás al "
                      u"nuevo tempo (no cuenta en la duración)."},
        {startPractice, u"Empezar entrenamiento"},
        {stopPractice, u"Terminar entrenamiento"},
        {practiceStageShort, u"Etapa {stage}/{stages} · quedan {remaining}"},
        {practiceStepIncrement, u"+{increment} BPM por etapa"},
        {practiceCountInBanner, u"Cuenta previa — empieza tras este compás"},
        {presetsTitle, u"Preajustes"},
        {presetEmpty, u"Vacío"},
        {presetSaveHere, u"Guardar aquí los ajustes actuales"},
        {presetOverwrite, u"Sobrescribir con los ajustes actuales"},
        {presetDelete, u"Eliminar preajuste"},
        {volumeTitle, u"Volumen"},
        {masterVolume, u"General"},
        {accentBeat, u"Tiempo fuerte"},
        {normalBeat, u"Tiempos débiles"},
        {volumeTierHint, u"Volumen por voz (arrastrar a cero = silenciar)"},
        {mutedLabel, u"Silenciado"},
        {soundSectionTitle, u"Sonidos de clic"},
        {timbreBeepHigh, u"Pitido agudo"},
        {timbreBeepMid, u"Pitido medio"},
        {timbreBeepLow, u"Pitido grave"},
        {timbreWood, u"Bloque de madera"},
        {timbreTick, u"Tic"},
        {optionsTitle, u"Opciones"},
        {optionsLockedInPractice, u"Las opciones están bloqueadas durante el entrenamiento"},
        {languageTitle, u"Idioma / Language"},
        {languageSystem, u"Según el sistema"},
        {countInTitle, u"Cuenta previa"},
        {countInSubtitle, u"Contar un compás al tempo objetivo antes de empezar o cambiar de "
                          u"velocidad"},
        {flashTitle, u"Destello de pulso"},
        {flashSubtitle, u"El brillo LED se intensifica con el pulso (en cada tiempo por defecto, "
                        u"el tiempo fuerte más intenso)"},
        {flashAccentOnlyTitle, u"Destello solo en el tiempo fuerte"},
        {flashAccentOnlySubtitle, u"Desactivado = cada tiempo destella (el fuerte, más)"},
        {lightOffsetLabel, u"Desfase de las luces"},
        {resetDefaults, u"Restablecer valores predeterminados"},
        {tunerTitle, u"Afinador"},
        {tunerHint, u"Toca una cuerda para oír su tono de referencia — se repite cada 3 "
                    u"segundos; vuelve a tocar para parar."},
        {tunerDisclaimer, u"La afinación por software nunca es exacta — confía en tu oído."},
        {tunerTuningType, u"Afinación"},
        {tunerStringCount, u"Cuerdas"},
        {tunerStringsItem, u"{count} cuerdas"},
        {instGuitar, u"Guitarra"},
        {instBass, u"Bajo"},
        {instUkulele, u"Ukelele"},
        {tuningStandard, u"Estándar"},
        {tuningHalfStepDown, u"Medio tono abajo"},
        {tuningWholeStepDown, u"Un tono abajo"},
        {statsTitle, u"Tiempo de práctica"},
        {statsToday, u"Hoy"},
        {statsWeek, u"Esta semana"},
        {statsMonth, u"Este mes"},
        {statsSession, u"Esta sesión"},
        {statsDailyAvg, u"Media diaria"},
        {statsStreakLabel, u"Racha"},
        {statsStreakDays, one, u"{days} día"},
        {statsStreakDays, other, u"{days} días"},
        {statsDetail, u"Detalles"},
        {statsHint, u"Cuenta mientras la app está abierta; se pausa sola tras una hora sin "
                    u"actividad."},
        {statsYearTotal, u"Total del año"},
        {statsActiveDays, u"Días de práctica"},
        {statsBestDay, u"Mejor día"},
        {statsExport, u"Exportar CSV"},
        {statsExportDone, u"Guardado"},
        {statsExportFailed, u"No se pudo guardar el archivo"},
        {idleTitle, u"¿Sigues practicando?"},
        {idleBody, u"¿Sigues ahí? Una hora sin actividad — voy a pausar el temporizador de "
                   u"práctica."},
        {idleStay, u"Sigo aquí"},
        {congratsTitle, u"¡Genial!"},
        {congratsTitle2, u"¡Increíble!"},
        {congratsTitle3, u"¡Estás que ardes!"},
        {congratsBody, one, u"Una hora entera de práctica en esta sesión — ¡sigue así!"},
        {congratsBody, other, u"{hours} horas de práctica en esta sesión — ¡imparable!"},
        {congratsBody2, one, u"¿Qué tal esos dedos? Ya llevas una hora entera — ¡vas en serio!"},
        {congratsBody2, other, u"¿Qué tal esos dedos? Ya llevas {hours} horas — ¡vas en serio!"},
        {congratsBody3, one, u"Las cuerdas echan humo — ¡una hora completada!"},
        {congratsBody3, other, u"Las cuerdas echan humo — ¡{hours} horas completadas!"},
        {congratsBody4, one,
         u"En algún lugar una banda se acaba de poner nerviosa. ¡Una hora "
         u"entera!"},
        {congratsBody4, other,
         u"En algún lugar una banda se acaba de poner nerviosa. ¡{hours} "
         u"horas!"},
        {congratsBody5, one,
         u"La memoria muscular ha subido de nivel en silencio. ¡Una hora "
         u"sólida!"},
        {congratsBody5, other,
         u"La memoria muscular ha subido de nivel en silencio. ¡{hours} "
         u"horas sólidas!"},
        {congratsBody6, one,
         u"Los profesionales son solo gente que convirtió una hora en "
         u"hábito."},
        {congratsBody6, other,
         u"Los profesionales son solo gente que convirtió {hours} horas en "
         u"hábito."},
        {congratsButton, u"Seguir"},
        {helpTitle, u"Guía de uso"},
        {helpIntro, u"Qué hace cada control."},
        {helpShortcutsTitle, u"Atajos de teclado"},
        {helpShortcutSpace, u"Espacio = iniciar / parar — controla el metrónomo en la página "
                            u"Tempo fijo e inicia / termina la sesión en la página Entrenador de "
                            u"tempo."},
        {helpShortcutArrows, u"↑ / ↓ = BPM +1 / −1 (solo en la página Tempo fijo)."},
        {helpShortcutMini, u"Los atajos siguen funcionando en la miniventana, donde la rueda del "
                           u"ratón también ajusta el BPM ±1."},
        {helpWheelTitle, u"Rueda de BPM"},
        {helpWheelFrag1, u"La rueda funciona "},
        {helpWheelFrag2, u"arrastrando arriba y abajo"},
        {helpWheelFrag3, u" — "},
        {helpWheelFrag4, u"no se gira"},
        {helpWheelFrag5, u". Empuja hacia arriba para acelerar y tira hacia abajo para frenar (las "
                         u"flechitas del dial indican la dirección)."},
        {helpWheelPrecision, u"Cuanto más lento arrastras, más preciso (unos 7 px = 1 BPM); el "
                             u"anillo de marcas gira contigo como una rueda real."},
        {helpWheelScroll, u"Pasa el ratón por encima y gira la rueda para ajustar con precisión "
                          u"±1."},
        {helpWheelButtons, u"Los botones − / ＋ cambian de 1 en 1; rango 20–400 BPM."},
        {helpTapTitle, u"Tempo TAP"},
        {helpTapLine, u"«TAP Tempo»: marca el pulso unas cuantas veces y el BPM se calcula por "
                      u"ti."},
        {helpTabSwitchLine, u"Cambiar de pestaña siempre detiene la reproducción, para que las dos "
                            u"páginas de metrónomo nunca se pisen."},
        {helpRingTitle, u"Anillo de pulsos"},
        {helpRingLine1, u"El anillo segmentado alrededor del dial = los tiempos del compás actual, "
                        u"que se iluminan uno a uno al sonar."},
        {helpRingLine2, u"El segmento del tiempo fuerte (tiempo 1) queda tenuemente encendido "
                        u"incluso en reposo y destella en blanco más brillante al sonar — ahí "
                        u"empieza el compás."},
        {helpRingLine3, u"Todo el anillo en naranja = cuenta previa, o aviso del último compás "
                        u"durante el entrenamiento."},
        {helpRingGlow, u"Durante la reproducción, el brillo es casi el doble de intenso y respira "
                       u"suavemente; cada tiempo lo aviva, el fuerte más que ninguno."},
        {helpQuickbarTitle, u"Barra rápida inferior"},
        {helpQuickbarTuner, u"Afinador: tonos de referencia para guitarra / bajo / ukelele — elige "
                            u"instrumento y afinación, toca una cuerda y se repite cada 3 segundos "
                            u"(abre su propia página; X para cerrar)."},
        {helpQuickbarVolume, u"Volumen 🔊: un control general más uno por voz — tiempo fuerte, "
                             u"tiempos débiles, subdivisión. Arrastra una voz a cero para "
                             u"silenciarla; p. ej., silencia los tiempos débiles para practicar "
                             u"con pulsos ausentes (cuenta mentalmente, mantén las manos "
                             u"firmes)."},
        {helpQuickbarMeter, u"Compás: 15 compases (2/4 a 12/8) — fija los tiempos por compás y "
                            u"dónde caen los acentos."},
        {helpQuickbarSubdivision, u"Subdivisión: 8 figuras (de negra a fusa, más "
                                  u"tresillos/quintillos/seisillos/septillos) — clics extra dentro "
                                  u"de cada tiempo, con voz y volumen propios."},
        {helpQuickbarPresets, u"Preajustes: 5 ranuras por pestaña (Tempo fijo y Entrenador de "
                              u"tempo tienen páginas separadas) — guarda, sobrescribe o elimina la "
                              u"configuración actual."},
        {helpQuickbarLock, u"Durante el entrenamiento, todo lo que no se puede cambiar a mitad del "
                           u"plan muestra un pequeño candado; el volumen y los sonidos siguen "
                           u"siendo ajustables."},
        {helpDrawerTitle, u"Panel de opciones (arriba a la derecha ☰)"},
        {helpDrawerSounds, u"Sonidos de clic: elige un timbre para cada voz — tiempo fuerte, "
                           u"tiempos débiles, subdivisión (pitido agudo/medio/grave, bloque de "
                           u"madera, tic). Al seleccionarlo se escucha al instante, incluso "
                           u"durante la reproducción."},
        {helpDrawerFlash, u"Destello de pulso: el brillo del dial destella al ritmo — en cada "
                          u"tiempo con el fuerte más intenso, o activa «Destello solo en el tiempo "
                          u"fuerte» (desactivado por defecto). Síguelo con la vista en salas "
                          u"ruidosas."},
        {helpDrawerCountIn, u"Cuenta previa: un compás al tempo objetivo antes de empezar o "
                            u"cambiar de velocidad (activada por defecto)."},
        {helpDrawerReset, u"«Restablecer valores predeterminados» devuelve todos los ajustes al "
                          u"estado inicial."},
        {helpDrawerLanguage, u"Idioma: 12 idiomas; se sigue el del sistema salvo que elijas uno."},
        {helpPracticeTitle, u"Pestaña Entrenador de tempo"},
        {helpPracticeRange,
         u"Fija la duración y toca el botón de rango (p. ej., «60 – 80») para "
         u"elegir el BPM inicial y el objetivo en dos ruedas una junto a otra; el "
         u"tempo sube de lento a rápido por etapas automáticamente."},
        {helpPracticeSmoothness, u"Progresión: hacia «Suave» cada etapa suma menos (hasta +1 BPM) "
                                 u"en más etapas; hacia «Escalonada» los saltos son mayores. La "
                                 u"línea de resumen siempre muestra el plan resultante."},
        {helpPracticeProgress, u"Durante el entrenamiento, el anillo interior se llena en sentido "
                               u"horario con el progreso total y la línea de etapa descuenta "
                               u"compases (p. ej., etapa 2/8 · quedan 5); el anillo se vuelve "
                               u"naranja en el último compás de cada etapa."},
        {helpPracticeCountIn, u"Cada cambio de velocidad inserta una cuenta previa de un compás: "
                              u"el número grande parpadea al nuevo tempo (parpadeos = tiempos) y "
                              u"luego arranca la nueva velocidad sin pausa."},
        {helpPracticeLiveEdit, u"El volumen y los sonidos de clic se pueden cambiar durante el "
                               u"entrenamiento y se aplican desde el siguiente compás; el compás, "
                               u"la subdivisión y el propio plan quedan bloqueados hasta que lo "
                               u"termines."},
        {helpTimerTitle, u"Temporizador de práctica"},
        {helpTimerLine1,
         u"Cuenta mientras la app está abierta — no hay que pulsar nada. Tras una "
         u"hora sin actividad te pregunta si sigues ahí; si no respondes, el tiempo "
         u"inactivo se descuenta y el temporizador se pausa hasta tu siguiente "
         u"toque."},
        {helpTimerLine2, u"Toca el indicador de tiempo abajo a la izquierda para ver estadísticas: "
                         u"hoy, esta semana, este mes, media diaria y racha. El historial de "
                         u"práctica sobrevive a «Restablecer valores predeterminados»."},
        {helpDesktopTitle, u"Extras de escritorio"},
        {helpDesktopPin, u"📌 mantiene la ventana por encima de todo. El botón de imagen en imagen "
                         u"reduce la app a un widget flotante sin marco: temporizador, "
                         u"iniciar/parar, BPM (ajustable con la rueda del ratón) y grandes luces "
                         u"de pulso."},
        {helpDesktopMini, u"En la miniventana, arrastra desde cualquier punto para moverla, "
                          u"Espacio sigue iniciando/parando y ⤢ restaura la ventana completa."},
        {helpAutoSaveTitle, u"Guardado automático"},
        {helpAutoSaveLine, u"BPM, compás, subdivisión, sonidos, interruptores, volúmenes y ajustes "
                           u"de entrenamiento se guardan automáticamente y se restauran al volver "
                           u"a abrir."},
        {tunerListen, u"Escuchar"},
        {tunerListenHint, u"Toca una cuerda cada vez; la barra se pone verde cuando está afinada."},
        {tunerNoInput,
         u"No hay micrófono disponible — los tonos de referencia siguen funcionando."},
        {tunerInputLost,
         u"Se desconectó el micrófono — los tonos de referencia siguen funcionando."},
        {tunerReferencePitch, u"La de referencia (A4)"},
        {logNoticeTitle, u"Registro de práctica"},
        {logFileSetAside,
         u"Un archivo del registro de práctica estaba dañado. Todos los días que aún se podían "
         u"leer se han guardado en un archivo nuevo; el archivo dañado se ha apartado como:"},
        {logCannotSave, u"No se puede guardar el tiempo de práctica: no se puede escribir en la "
                        u"carpeta de datos. Se sigue contando mientras la app esté abierta."},
        {logNoticeOk, u"Aceptar"},
    };
    // Some rows above repeat the words of others and have to change together. helpDrawerFlash
    // quotes the label in flashAccentOnlyTitle, but a literal break falls before "fuerte", so a
    // search for the whole label finds only the title row. helpPracticeProgress imitates the
    // output of practiceStageShort with "etapa 2/8 · quedan 5". The third wheel fragment is just "
    // — ", and its two spaces keep "arrastrando arriba y abajo" and "no se gira" apart from the
    // dash. The 3 seconds of tunerHint appear again in helpQuickbarTuner, and the hour without
    // activity is named in statsHint, idleBody and helpTimerLine1.
    return texts;
}

} // namespace

// Has the same parameters and return type as the English lookup, so calling code can treat both
// languages alike. The form and the number filled in later must come from the same count. For 3
// hours, congratsBody with other gives "{hours} horas de práctica en esta sesión", which turns
// into "3 horas de práctica en esta sesión". With one it gives "Una hora entera de práctica en
// esta sesión", which has no marker to replace, so a wrongly chosen form would announce a single
// hour whatever the number was.
const char16_t *AppLocalizationsEs::templateText(TextKey key, PluralForm form) const
{
    return table().find(key, form);
}

} // namespace taktora
