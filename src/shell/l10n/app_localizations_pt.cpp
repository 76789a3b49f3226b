/*
 * Holds the Portuguese wording of the metronome's interface and returns it one template at a time.
 * A request carries a text key and a plural form; templateText hands both to a table private to
 * this file, which is built on the first call and only read afterwards. The form matters here:
 * several texts that count beats, clicks, days or hours have a separate singular and plural, while
 * other entries have one text for whatever number is shown. The form arrives already chosen and
 * placeholders such as {days} leave unfilled, so the calling side has to pick the form and put in
 * the number.
 */
#include "app_localizations.h"

namespace taktora {

namespace {

using enum TextKey;
using enum PluralForm;

// Some entries depend on one another and need to be edited together. helpWheelFrag1 to
// helpWheelFrag5 form one passage when read in order, and the spaces at their edges keep the words
// apart: the first ends in a space, the third has one on both sides, and the last opens with the
// full stop. The guide also quotes labels word for word: helpDrawerFlash names
// flashAccentOnlyTitle, helpPracticeSmoothness names smoothnessSmooth and smoothnessStepped, and
// helpDrawerReset and helpTimerLine2 name resetDefaults. If only the label is renamed, the guide
// points to a control the user cannot find.
const TextTable &table()
{
    // Nine keys have two entries, marked one and other, and each pair has to stay complete so that
    // both forms have a text. Once {days} is filled in, statsStreakDays gives "1 dia" under one
    // and "3 dias" under other. The six congratsBody pairs work differently: their singular says
    // "uma hora" in words and has no {hours}, so it fits a count of exactly 1. A text needs no
    // form when its wording does not move with the number, as in "{minutes} min", or when the
    // number is a position, as in "acento secundário no tempo 3".
    static const TextTable texts{
        {tabMetronome, u"Tempo fixo"},
        {tabPractice, u"Treino de tempo"},
        {tabHelp, u"Guia"},
        {tooltipAlwaysOnTop, u"Sempre no topo"},
        {tooltipMiniWindow, u"Minijanela"},
        {tooltipExitMini, u"Restaurar janela"},
        {keyboardHint, u"Espaço = iniciar/parar\u3000↑↓ = ajustar BPM"},
        {tapButton, u"TAP"},
        {timeSignatureLabel, u"Fórmula de compasso"},
        // Portuguese counts 0 as singular too, so the singular form shows the number itself.
        {tsBeatsDescription, one, u"{beats} tempo por compasso"},
        {tsBeatsDescription, other, u"{beats} tempos por compasso"},
        {tsSecondaryDescription, u"acento secundário no tempo {beats}"},
        {noteValueLabel, u"Subdivisão"},
        {subClicksDescription, one, u"{clicks} clique por tempo"},
        {subClicksDescription, other, u"{clicks} cliques por tempo"},
        {subQuarter, u"Semínimas"},
        {subEighth, u"Colcheias"},
        {subTriplet, u"Tercinas"},
        {subSixteenth, u"Semicolcheias"},
        {subQuintuplet, u"Quintinas"},
        {subSextuplet, u"Sextinas"},
        {subSeptuplet, u"Septinas"},
        {subThirtySecond, u"Fusas"},
        {durationLabel, u"Duração"},
        {minutesValue, u"{minutes} min"},
        {practiceStartLabel, u"Início"},
        {practiceEndLabel, u"Meta"},
        {rangeOk, u"OK"},
        {smoothnessLabel, u"Progressão"},
        {smoothnessSmooth, u"Suave"},
        {smoothnessMedium, u"Média"},
        {smoothnessStepped, u"Em degraus"},
        {planSummary, u"+{increment} BPM por etapa, {stages} etapas, cerca de {total} no total. "
                      u"Cada mudança de velocidade é precedida de uma contagem de um compasso no "
                      u"novo tempo (não contada na duração)."},
        {startPractice, u"Iniciar treino"},
        {stopPractice, u"Encerrar treino"},
        {practiceStageShort, u"Etapa {stage}/{stages} · faltam {remaining}"},
        {practiceStepIncrement, u"+{increment} BPM por etapa"},
        {practiceCountInBanner, u"Contagem — começa após este compasso"},
        {presetsTitle, u"Predefinições"},
        {presetEmpty, u"Vazio"},
        {presetSaveHere, u"Salvar as configurações atuais aqui"},
        {presetOverwrite, u"Substituir pelas configurações atuais"},
        {presetDelete, u"Excluir predefinição"},
        {volumeTitle, u"Volume"},
        {masterVolume, u"Geral"},
        {accentBeat, u"Tempo forte"},
        {normalBeat, u"Tempos fracos"},
        {volumeTierHint, u"Volume por voz (arrastar até zero = silenciar)"},
        {mutedLabel, u"Silenciado"},
        {soundSectionTitle, u"Sons de clique"},
        {timbreBeepHigh, u"Bipe agudo"},
        {timbreBeepMid, u"Bipe médio"},
        {timbreBeepLow, u"Bipe grave"},
        {timbreWood, u"Bloco de madeira"},
        {timbreTick, u"Tique"},
        {optionsTitle, u"Opções"},
        {optionsLockedInPractice, u"As opções ficam bloqueadas durante o treino de tempo"},
        {languageTitle, u"Idioma / Language"},
        {languageSystem, u"Seguir o sistema"},
        {countInTitle, u"Contagem inicial"},
        {countInSubtitle, u"Contar um compasso no tempo da meta antes de começar ou mudar a "
                          u"velocidade"},
        {flashTitle, u"Flash do tempo"},
        {flashSubtitle, u"O brilho do LED pulsa com o tempo (em todo tempo por padrão, o tempo "
                        u"forte mais intenso)"},
        {flashAccentOnlyTitle, u"Flash só no tempo forte"},
        {flashAccentOnlySubtitle, u"Desligado = todo tempo pulsa (o forte mais intenso)"},
        {lightOffsetLabel, u"Defasagem das luzes"},
        {resetDefaults, u"Restaurar padrões"},
        {tunerTitle, u"Afinador"},
        {tunerHint, u"Toque numa corda para ouvir o tom de referência — ele se repete a cada 3 "
                    u"segundos; toque de novo para parar."},
        {tunerDisclaimer, u"Afinação por software nunca é perfeita — confie nos seus ouvidos."},
        {tunerTuningType, u"Afinação"},
        {tunerStringCount, u"Cordas"},
        {tunerStringsItem, u"{count} cordas"},
        {instGuitar, u"Guitarra"},
        {instBass, u"Baixo"},
        {instUkulele, u"Ukulele"},
        {tuningStandard, u"Padrão"},
        {tuningHalfStepDown, u"Meio tom abaixo"},
        {tuningWholeStepDown, u"Um tom abaixo"},
        {statsTitle, u"Tempo de prática"},
        {statsToday, u"Hoje"},
        {statsWeek, u"Esta semana"},
        {statsMonth, u"Este mês"},
        {statsSession, u"Esta sessão"},
        {statsDailyAvg, u"Média diária"},
        {statsStreakLabel, u"Sequência"},
        {statsStreakDays, one, u"{days} dia"},
        {statsStreakDays, other, u"{days} dias"},
        {statsDetail, u"Detalhes"},
        {statsHint, u"Conta enquanto o app está aberto; pausa sozinho após uma hora sem "
                    u"atividade."},
        {statsYearTotal, u"Total do ano"},
        {statsActiveDays, u"Dias praticados"},
        {statsBestDay, u"Melhor dia"},
        {statsExport, u"Exportar CSV"},
        {statsExportDone, u"Salvo"},
        {statsExportFailed, u"Não foi possível salvar o arquivo"},
        {idleTitle, u"Ainda praticando?"},
        {idleBody, u"Você ainda está aí? Nenhuma atividade há uma hora — vou pausar o cronômetro "
                   u"de prática."},
        {idleStay, u"Ainda estou aqui"},
        {congratsTitle, u"Incrível!"},
        {congratsTitle2, u"Sensacional!"},
        {congratsTitle3, u"Pegando fogo!"},
        {congratsBody, one, u"Uma hora inteira de prática nesta sessão — continue assim!"},
        {congratsBody, other, u"{hours} horas de prática nesta sessão — imparável!"},
        {congratsBody2, one,
         u"Como estão os dedos? Uma hora inteira — você está levando a "
         u"sério!"},
        {congratsBody2, other, u"Como estão os dedos? {hours} horas — você está levando a sério!"},
        {congratsBody3, one, u"As cordas estão soltando fumaça — uma hora concluída!"},
        {congratsBody3, other, u"As cordas estão soltando fumaça — {hours} horas concluídas!"},
        {congratsBody4, one,
         u"Em algum lugar uma banda acabou de ficar nervosa. Uma hora "
         u"inteira!"},
        {congratsBody4, other,
         u"Em algum lugar uma banda acabou de ficar nervosa. {hours} "
         u"horas!"},
        {congratsBody5, one, u"A memória muscular subiu de nível em silêncio. Uma hora sólida!"},
        {congratsBody5, other,
         u"A memória muscular subiu de nível em silêncio. {hours} horas "
         u"sólidas!"},
        {congratsBody6, one, u"Profissionais são só pessoas que fizeram de uma hora um hábito."},
        {congratsBody6, other,
         u"Profissionais são só pessoas que fizeram de {hours} horas um "
         u"hábito."},
        {congratsButton, u"Continuar"},
        {helpTitle, u"Guia do usuário"},
        {helpIntro, u"O que cada controle faz."},
        {helpShortcutsTitle, u"Atalhos de teclado"},
        {helpShortcutSpace, u"Espaço = iniciar / parar — controla o metrônomo na página Tempo "
                            u"fixo e inicia / encerra a sessão na página Treino de tempo."},
        {helpShortcutArrows, u"↑ / ↓ = BPM +1 / −1 (só na página Tempo fixo)."},
        {helpShortcutMini, u"Os atalhos continuam funcionando na minijanela, onde a roda do mouse "
                           u"também ajusta o BPM em ±1."},
        {helpWheelTitle, u"Roda de BPM"},
        {helpWheelFrag1, u"A roda funciona "},
        {helpWheelFrag2, u"arrastando para cima e para baixo"},
        {helpWheelFrag3, u" — ela "},
        {helpWheelFrag4, u"não é girada"},
        {helpWheelFrag5, u". Empurre para cima para acelerar, puxe para baixo para desacelerar "
                         u"(as setinhas no mostrador indicam a direção)."},
        {helpWheelPrecision, u"Arrastar devagar é mais preciso (cerca de 7 px = 1 BPM); o anel de "
                             u"marcas gira com você como uma roda de verdade."},
        {helpWheelScroll, u"Passe o mouse por cima e gire a roda para ajuste fino de ±1."},
        {helpWheelButtons, u"Os botões − / ＋ mudam de 1 em 1; faixa de 20–400 BPM."},
        {helpTapTitle, u"Tempo TAP"},
        {helpTapLine, u"“TAP Tempo”: toque junto algumas vezes e o BPM é calculado para você."},
        {helpTabSwitchLine, u"Trocar de aba sempre para a reprodução, para que as duas páginas de "
                            u"metrônomo nunca se atropelem."},
        {helpRingTitle, u"Anel de tempos"},
        {helpRingLine1, u"O anel segmentado em volta do mostrador = os tempos do compasso atual, "
                        u"acendendo um a um conforme tocam."},
        {helpRingLine2, u"O segmento do tempo forte (tempo 1) fica levemente aceso mesmo parado e "
                        u"pisca num branco mais forte quando soa — é onde o compasso começa."},
        {helpRingLine3, u"O anel inteiro laranja = contagem inicial, ou aviso de último compasso "
                        u"durante o treino de tempo."},
        {helpRingGlow, u"Durante a reprodução, o brilho fica cerca de duas vezes mais forte e "
                       u"respira suavemente; cada tempo o faz pulsar, o tempo forte mais que "
                       u"todos."},
        {helpQuickbarTitle, u"Barra rápida inferior"},
        {helpQuickbarTuner,
         u"Afinador: tons de referência para guitarra / baixo / ukulele — escolha "
         u"instrumento e afinação, toque numa corda e ela se repete a cada 3 "
         u"segundos (abre sua própria página, X para fechar)."},
        {helpQuickbarVolume, u"Volume 🔊: um controle geral e mais um por voz — tempo forte, "
                             u"tempos fracos, subdivisão. Arraste uma voz até zero para "
                             u"silenciá-la, por ex. silencie os tempos fracos para treinar com "
                             u"tempos omitidos (conte de cabeça, mantenha as mãos firmes)."},
        {helpQuickbarMeter, u"Fórmula de compasso: 15 fórmulas (2/4 a 12/8) — define os tempos por "
                            u"compasso e onde caem os acentos."},
        {helpQuickbarSubdivision, u"Subdivisão: 8 figuras (de semínima a fusa, mais "
                                  u"tercinas/quintinas/sextinas/septinas) — cliques extras dentro "
                                  u"de cada tempo, com voz e volume próprios."},
        {helpQuickbarPresets, u"Predefinições: 5 espaços por aba (Tempo fixo e Treino de tempo têm "
                              u"páginas separadas) — salve, substitua ou exclua a configuração "
                              u"atual."},
        {helpQuickbarLock,
         u"Durante o treino, tudo o que não pode mudar no meio do plano mostra um "
         u"pequeno cadeado; volume e sons continuam ajustáveis."},
        {helpDrawerTitle, u"Painel de opções (canto superior direito ☰)"},
        {helpDrawerSounds, u"Sons de clique: escolha um timbre para cada voz — tempo forte, tempos "
                           u"fracos, subdivisão (bipe agudo/médio/grave, bloco de madeira, tique). "
                           u"A escolha toca na hora, mesmo durante a reprodução."},
        {helpDrawerFlash,
         u"Flash do tempo: o brilho do mostrador pisca no ritmo — em todo tempo "
         u"com o forte mais intenso, ou ative “Flash só no tempo forte” (desligado "
         u"por padrão). Acompanhe com os olhos em ambientes barulhentos."},
        {helpDrawerCountIn, u"Contagem inicial: um compasso no tempo da meta antes de começar ou "
                            u"mudar a velocidade (ligada por padrão)."},
        {helpDrawerReset, u"“Restaurar padrões” volta todas as configurações ao estado inicial."},
        {helpDrawerLanguage, u"Idioma: 12 idiomas, seguindo o sistema a menos que você escolha "
                             u"um."},
        {helpPracticeTitle, u"Aba Treino de tempo"},
        {helpPracticeRange, u"Defina a duração e toque no botão de faixa (por ex. “60 – 80”) para "
                            u"escolher o BPM inicial e a meta em duas rodas lado a lado; o tempo "
                            u"sobe do lento ao rápido em etapas, automaticamente."},
        {helpPracticeSmoothness, u"Progressão: rumo a “Suave” cada etapa soma menos (até +1 BPM) "
                                 u"em mais etapas; rumo a “Em degraus” os saltos ficam maiores. A "
                                 u"linha de resumo sempre mostra o plano resultante."},
        {helpPracticeProgress, u"Durante o treino, o anel interno se enche no sentido horário com "
                               u"o progresso total e a linha da etapa conta os compassos de forma "
                               u"regressiva (por ex. etapa 2/8 · faltam 5); o anel fica laranja "
                               u"no último compasso de uma etapa."},
        {helpPracticeCountIn, u"Cada mudança de velocidade insere uma contagem de um compasso: o "
                              u"número grande pisca no novo tempo (piscadas = tempos) e a nova "
                              u"velocidade começa sem pausa."},
        {helpPracticeLiveEdit,
         u"Volume e sons de clique continuam editáveis durante o treino e "
         u"valem a partir do próximo compasso; a fórmula de compasso, a "
         u"subdivisão e o próprio plano ficam bloqueados até você encerrá-lo."},
        {helpTimerTitle, u"Cronômetro de prática"},
        {helpTimerLine1, u"Conta enquanto o app está aberto — nada para apertar. Após uma hora sem "
                         u"atividade, ele pergunta se você ainda está aí; se não houver resposta, "
                         u"o tempo ocioso é descontado e o cronômetro pausa até o seu próximo "
                         u"toque."},
        {helpTimerLine2, u"Toque no indicador de tempo no canto inferior esquerdo para ver as "
                         u"estatísticas: hoje, esta semana, este mês, média diária e sequência. O "
                         u"histórico de prática sobrevive a “Restaurar padrões”."},
        {helpDesktopTitle, u"Extras para desktop"},
        {helpDesktopPin, u"📌 mantém a janela acima de tudo. O botão picture-in-picture encolhe o "
                         u"app num widget flutuante sem moldura: cronômetro, tocar/parar, BPM "
                         u"(a roda do mouse ajusta) e grandes luzes de tempo."},
        {helpDesktopMini, u"Na minijanela, arraste de qualquer ponto para movê-la, o Espaço "
                          u"continua iniciando/parando e ⤢ restaura a janela completa."},
        {helpAutoSaveTitle, u"Salvamento automático"},
        {helpAutoSaveLine, u"BPM, fórmula de compasso, subdivisão, sons, chaves, volumes e "
                           u"configurações de treino são salvos automaticamente e restaurados na "
                           u"próxima abertura."},
        {tunerListen, u"Ouvir"},
        {tunerListenHint,
         u"Toque uma corda de cada vez; a barra fica verde quando estiver afinada."},
        {tunerNoInput,
         u"Nenhum microfone disponível — os tons de referência continuam funcionando."},
        {tunerInputLost,
         u"O microfone foi desconectado — os tons de referência continuam funcionando."},
        {tunerReferencePitch, u"Lá de referência (A4)"},
        {logNoticeTitle, u"Registro de prática"},
        {logFileSetAside, u"Um arquivo do registro de prática estava danificado. Todos os dias que "
                          u"ainda podiam ser lidos foram mantidos em um novo arquivo; o arquivo "
                          u"danificado foi guardado à parte como:"},
        {logCannotSave, u"O tempo de prática não pode ser salvo: não é possível gravar na pasta de "
                        u"dados. A contagem continua enquanto o app estiver aberto."},
        {logNoticeOk, u"OK"},
    };
    // By this point the texts are fixed, including numbers the guide states as plain words and not
    // as placeholders: 20–400 BPM, 5 preset slots per tab, 15 time signatures, 8 note values, 12
    // languages. They do not follow a change in the program's behaviour and must be edited by
    // hand, in the Korean table as well. For example, the 8 in helpQuickbarSubdivision matches the
    // eight entries from subQuarter to subThirtySecond, so a ninth note value would need a new
    // label and a new count. Returning a reference keeps lookups from copying the whole table.
    return texts;
}

} // namespace

// The caller must pass the form that fits the number it is going to show. For
// subClicksDescription, 1 click goes with one and reads "1 clique por tempo", while 4 clicks go
// with other and read "4 cliques por tempo". A mismatch cannot be noticed here, because the number
// itself is never passed in; the user would simply see "4 clique por tempo". The method is const
// and keeps nothing between calls, so asking again with the same key and form is a plain repeat of
// the lookup. The text is read-only, so values have to be filled into a separate string.
const char16_t *AppLocalizationsPt::templateText(TextKey key, PluralForm form) const
{
    // Both arguments count in this table: key names the text, and form decides between the two
    // entries of a pair. A form is passed on for keys stored without one too, such as statsToday,
    // and find then has to settle on their single text. Nothing is checked or replaced on the way
    // back, so a missing entry, or a pair that has lost one half, shows up only in what find
    // returns. When a new key takes a count, decide first whether its Portuguese wording changes
    // with the number, and if so add both forms above.
    return table().find(key, form);
}

} // namespace taktora
