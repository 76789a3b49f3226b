/*
 * Supplies the Russian wording of the interface, from tab labels and tooltips to long help
 * paragraphs, as templates whose braces mark values to be filled in. A lookup enters through
 * AppLocalizationsRu::templateText, which passes the key and plural form to one table private to
 * this file and hands back the result untouched. The table is built on first use and only read
 * afterwards, so no set-up call has to come first. Texts that must agree with a count have four
 * rows, one per plural form; the remaining keys have a single row. Choosing the form is the
 * caller's job.
 */
#include "app_localizations.h"

namespace taktora {

namespace {

using enum TextKey;
using enum PluralForm;

// Builds the table the first time a Russian text is requested and returns the same object on later
// calls, so a run that never shows Russian never pays for it. C++ guards the initialisation of a
// local static, so two threads making the first call at once still produce one table. The unnamed
// namespace matters: the Chinese source defines a function with this same name and signature in
// namespace taktora, and without internal linkage the two would collide at link time. The bare row
// names come from the two using enum lines, so TextKey and PluralForm must not share an enumerator
// name.
const TextTable &table()
{
    // A row is either key and text, or key, plural form and text. Under the Russian rules 1 and 21
    // take one, 2 to 4 and 22 take few, 0, 5, 11 and 25 take many, and fractions take other, so 3
    // beats read "3 доли в такте" but 11 read "11 долей в такте". In each group other repeats the
    // few wording, because a fraction also needs the genitive singular; change those two together.
    // The form may alter more than the noun: congratsBody6 switches its verb between "стал" and
    // "стали", and congratsBody ends with a different phrase for one.
    static const TextTable texts{
        {tabMetronome, u"Постоянный темп"},
        {tabPractice, u"Темп-тренер"},
        {tabHelp, u"Справка"},
        {tooltipAlwaysOnTop, u"Поверх всех окон"},
        {tooltipMiniWindow, u"Мини-окно"},
        {tooltipExitMini, u"Развернуть окно"},
        {keyboardHint, u"Пробел = старт/стоп\u3000↑↓ = изменить BPM"},
        {tapButton, u"TAP"},
        {timeSignatureLabel, u"Размер"},
        // Russian puts 21, 31, … in the singular too, so every form shows the number itself.
        {tsBeatsDescription, one, u"{beats} доля в такте"},
        {tsBeatsDescription, few, u"{beats} доли в такте"},
        {tsBeatsDescription, many, u"{beats} долей в такте"},
        {tsBeatsDescription, other, u"{beats} доли в такте"},
        {tsSecondaryDescription, u"вторичный акцент на доле {beats}"},
        {noteValueLabel, u"Дробление"},
        {subClicksDescription, one, u"{clicks} щелчок на долю"},
        {subClicksDescription, few, u"{clicks} щелчка на долю"},
        {subClicksDescription, many, u"{clicks} щелчков на долю"},
        {subClicksDescription, other, u"{clicks} щелчка на долю"},
        {subQuarter, u"Четверти"},
        {subEighth, u"Восьмые"},
        {subTriplet, u"Триоли"},
        {subSixteenth, u"Шестнадцатые"},
        {subQuintuplet, u"Квинтоли"},
        {subSextuplet, u"Секстоли"},
        {subSeptuplet, u"Септоли"},
        {subThirtySecond, u"Тридцать вторые"},
        {durationLabel, u"Длительность"},
        {minutesValue, u"{minutes} мин"},
        {practiceStartLabel, u"Старт"},
        {practiceEndLabel, u"Цель"},
        {rangeOk, u"ОК"},
        {smoothnessLabel, u"Плавность"},
        {smoothnessSmooth, u"Плавно"},
        {smoothnessMedium, u"Средне"},
        {smoothnessStepped, u"Ступенчато"},
        {planSummary, u"+{increment} BPM за этап, этапов: {stages}, всего около {total}. Перед "
                      u"каждой сменой скорости звучит отсчёт в один такт в новом темпе (не входит "
                      u"в длительность)."},
        {startPractice, u"Начать тренировку"},
        {stopPractice, u"Завершить тренировку"},
        {practiceStageShort, u"Этап {stage}/{stages} · осталось {remaining}"},
        {practiceStepIncrement, u"+{increment} BPM за этап"},
        {practiceCountInBanner, u"Отсчёт — старт после этого такта"},
        {presetsTitle, u"Пресеты"},
        {presetEmpty, u"Пусто"},
        {presetSaveHere, u"Сохранить текущие настройки сюда"},
        {presetOverwrite, u"Перезаписать текущими настройками"},
        {presetDelete, u"Удалить пресет"},
        {volumeTitle, u"Громкость"},
        {masterVolume, u"Общая"},
        {accentBeat, u"Сильная доля"},
        {normalBeat, u"Слабые доли"},
        {volumeTierHint, u"Громкость каждого голоса (в ноль = без звука)"},
        {mutedLabel, u"Без звука"},
        {soundSectionTitle, u"Звуки щелчка"},
        {timbreBeepHigh, u"Высокий сигнал"},
        {timbreBeepMid, u"Средний сигнал"},
        {timbreBeepLow, u"Низкий сигнал"},
        {timbreWood, u"Вудблок"},
        {timbreTick, u"Тик"},
        {optionsTitle, u"Настройки"},
        {optionsLockedInPractice, u"Во время темп-тренировки настройки заблокированы"},
        {languageTitle, u"Язык / Language"},
        {languageSystem, u"Как в системе"},
        {countInTitle, u"Отсчёт"},
        {countInSubtitle, u"Отсчитывать один такт в целевом темпе перед стартом или сменой "
                          u"скорости"},
        {flashTitle, u"Вспышка доли"},
        {flashSubtitle, u"Свечение LED усиливается в такт (по умолчанию на каждой доле, сильнее "
                        u"всего на сильной)"},
        {flashAccentOnlyTitle, u"Вспышка только на сильной доле"},
        {flashAccentOnlySubtitle, u"Выкл. = вспыхивает каждая доля (сильная ярче всего)"},
        {lightOffsetLabel, u"Сдвиг подсветки"},
        {resetDefaults, u"Сбросить настройки"},
        {tunerTitle, u"Тюнер"},
        {tunerHint, u"Нажмите на струну, чтобы услышать её эталонный звук — он повторяется каждые "
                    u"3 секунды; нажмите ещё раз, чтобы остановить."},
        {tunerDisclaimer, u"Программная настройка никогда не бывает идеальной — доверяйте своему "
                          u"слуху."},
        {tunerTuningType, u"Строй"},
        {tunerStringCount, u"Струны"},
        {tunerStringsItem, one, u"{count} струна"},
        {tunerStringsItem, few, u"{count} струны"},
        {tunerStringsItem, many, u"{count} струн"},
        {tunerStringsItem, other, u"{count} струны"},
        {instGuitar, u"Гитара"},
        {instBass, u"Бас"},
        {instUkulele, u"Укулеле"},
        {tuningStandard, u"Стандартный"},
        {tuningHalfStepDown, u"На полтона ниже"},
        {tuningWholeStepDown, u"На тон ниже"},
        {statsTitle, u"Время занятий"},
        {statsToday, u"Сегодня"},
        {statsWeek, u"На этой неделе"},
        {statsMonth, u"В этом месяце"},
        {statsSession, u"За этот сеанс"},
        {statsDailyAvg, u"В среднем за день"},
        {statsStreakLabel, u"Серия"},
        {statsStreakDays, one, u"{days} день"},
        {statsStreakDays, few, u"{days} дня"},
        {statsStreakDays, many, u"{days} дней"},
        {statsStreakDays, other, u"{days} дня"},
        {statsDetail, u"Подробнее"},
        {statsHint, u"Считает, пока приложение открыто; само встаёт на паузу после часа без "
                    u"активности."},
        {statsYearTotal, u"Итого за год"},
        {statsActiveDays, u"Дней с занятиями"},
        {statsBestDay, u"Лучший день"},
        {statsExport, u"Экспорт в CSV"},
        {statsExportDone, u"Сохранено"},
        {statsExportFailed, u"Не удалось сохранить файл"},
        {idleTitle, u"Всё ещё занимаетесь?"},
        {idleBody, u"Вы ещё здесь? Целый час без активности — сейчас я поставлю таймер занятий "
                   u"на паузу."},
        {idleStay, u"Я здесь"},
        {congratsTitle, u"Отлично!"},
        {congratsTitle2, u"Невероятно!"},
        {congratsTitle3, u"Огонь!"},
        {congratsBody, one, u"{hours} час занятий за этот сеанс — так держать!"},
        {congratsBody, few, u"{hours} часа занятий за этот сеанс — вас не остановить!"},
        {congratsBody, many, u"{hours} часов занятий за этот сеанс — вас не остановить!"},
        {congratsBody, other, u"{hours} часа занятий за этот сеанс — вас не остановить!"},
        {congratsBody2, one, u"Как пальцы? Уже {hours} час — вы настроены серьёзно!"},
        {congratsBody2, few, u"Как пальцы? Уже {hours} часа — вы настроены серьёзно!"},
        {congratsBody2, many, u"Как пальцы? Уже {hours} часов — вы настроены серьёзно!"},
        {congratsBody2, other, u"Как пальцы? Уже {hours} часа — вы настроены серьёзно!"},
        {congratsBody3, one, u"Струны дымятся — {hours} час позади!"},
        {congratsBody3, few, u"Струны дымятся — {hours} часа позади!"},
        {congratsBody3, many, u"Струны дымятся — {hours} часов позади!"},
        {congratsBody3, other, u"Струны дымятся — {hours} часа позади!"},
        {congratsBody4, one, u"Где-то только что занервничала одна группа. {hours} час!"},
        {congratsBody4, few, u"Где-то только что занервничала одна группа. {hours} часа!"},
        {congratsBody4, many, u"Где-то только что занервничала одна группа. {hours} часов!"},
        {congratsBody4, other, u"Где-то только что занервничала одна группа. {hours} часа!"},
        {congratsBody5, one, u"Мышечная память тихо прокачалась. {hours} полноценный час!"},
        {congratsBody5, few, u"Мышечная память тихо прокачалась. {hours} полноценных часа!"},
        {congratsBody5, many, u"Мышечная память тихо прокачалась. {hours} полноценных часов!"},
        {congratsBody5, other, u"Мышечная память тихо прокачалась. {hours} полноценных часа!"},
        {congratsBody6, one,
         u"Профи — это просто люди, для которых {hours} час в день стал "
         u"привычкой."},
        {congratsBody6, few,
         u"Профи — это просто люди, для которых {hours} часа в день стали "
         u"привычкой."},
        {congratsBody6, many,
         u"Профи — это просто люди, для которых {hours} часов в день стали "
         u"привычкой."},
        {congratsBody6, other,
         u"Профи — это просто люди, для которых {hours} часа в день стали "
         u"привычкой."},
        {congratsButton, u"Продолжить"},
        {helpTitle, u"Руководство"},
        {helpIntro, u"Что делает каждый элемент управления."},
        {helpShortcutsTitle, u"Клавиши"},
        {helpShortcutSpace, u"Пробел = старт / стоп — управляет метрономом на странице «Постоянный "
                            u"темп», запускает / завершает тренировку на странице "
                            u"«Темп-тренер»."},
        {helpShortcutArrows, u"↑ / ↓ = BPM +1 / −1 (только на странице «Постоянный темп»)."},
        {helpShortcutMini, u"Клавиши работают и в мини-окне, где колесо мыши тоже меняет BPM на "
                           u"±1."},
        {helpWheelTitle, u"Колесо BPM"},
        {helpWheelFrag1, u"Колесом управляют, "},
        {helpWheelFrag2, u"перетаскивая вверх и вниз"},
        {helpWheelFrag3, u" — его "},
        {helpWheelFrag4, u"не вращают"},
        {helpWheelFrag5, u". Ведите вверх, чтобы ускорить, вниз — чтобы замедлить (маленькие "
                         u"стрелки на циферблате показывают направление)."},
        {helpWheelPrecision, u"Чем медленнее движение, тем точнее (около 7 px = 1 BPM); кольцо "
                             u"делений поворачивается вместе с вами, как настоящее колесо."},
        {helpWheelScroll, u"Наведите курсор и крутите колесо мыши для точной настройки ±1."},
        {helpWheelButtons, u"Кнопки − / ＋ меняют темп на 1; диапазон 20–400 BPM."},
        {helpTapTitle, u"Темп TAP"},
        {helpTapLine, u"«TAP Tempo»: постучите в такт несколько раз — и BPM будет вычислен за "
                      u"вас."},
        {helpTabSwitchLine, u"Переключение вкладок всегда останавливает воспроизведение, чтобы две "
                            u"страницы метронома никогда не звучали одновременно."},
        {helpRingTitle, u"Кольцо долей"},
        {helpRingLine1, u"Сегментированное кольцо вокруг циферблата = доли текущего такта, они "
                        u"загораются одна за другой по мере звучания."},
        {helpRingLine2, u"Сегмент сильной доли (доля 1) слегка светится даже в покое и вспыхивает "
                        u"ярко-белым при ударе — здесь начинается такт."},
        {helpRingLine3, u"Всё кольцо оранжевое = отсчёт или предупреждение о последнем такте во "
                        u"время темп-тренировки."},
        {helpRingGlow, u"Во время игры свечение примерно вдвое ярче и мягко «дышит»; каждая доля "
                       u"усиливает его, сильная — больше всех."},
        {helpQuickbarTitle, u"Нижняя панель быстрого доступа"},
        {helpQuickbarTuner, u"Тюнер: эталонные звуки для гитары / баса / укулеле — выберите "
                            u"инструмент и строй, нажмите на струну, и звук будет повторяться "
                            u"каждые 3 секунды (открывается на отдельной странице, X — закрыть)."},
        {helpQuickbarVolume, u"Громкость 🔊: общий регулятор и по одному на голос — сильная доля, "
                             u"слабые доли, дробление. Уведите голос в ноль, чтобы заглушить его: "
                             u"например, заглушите слабые доли для тренировки с пропусками "
                             u"(считайте в уме, держите руки ровно)."},
        {helpQuickbarMeter, u"Размер: 15 размеров (от 2/4 до 12/8) — задаёт число долей в такте и "
                            u"места акцентов."},
        {helpQuickbarSubdivision, u"Дробление: 8 длительностей (от четвертей до тридцать вторых, "
                                  u"плюс триоли/квинтоли/секстоли/септоли) — дополнительные "
                                  u"щелчки внутри каждой доли, со своим голосом и громкостью."},
        {helpQuickbarPresets, u"Пресеты: 5 ячеек на вкладку (у «Постоянного темпа» и "
                              u"«Темп-тренера» свои страницы) — сохраните, перезапишите или "
                              u"удалите текущую настройку."},
        {helpQuickbarLock, u"Во время тренировки всё, что нельзя менять посреди плана, отмечено "
                           u"маленьким замком; громкость и звуки можно настраивать."},
        {helpDrawerTitle, u"Панель настроек (справа вверху ☰)"},
        {helpDrawerSounds, u"Звуки щелчка: выберите тембр для каждого голоса — сильная доля, "
                           u"слабые доли, дробление (высокий/средний/низкий сигнал, вудблок, тик). "
                           u"Выбранный звук сразу прослушивается, даже во время игры."},
        {helpDrawerFlash, u"Вспышка доли: свечение циферблата вспыхивает в такт — на каждой доле, "
                          u"сильнее всего на сильной, или включите «Вспышка только на сильной "
                          u"доле» (по умолчанию выключено). Следите глазами в шумных комнатах."},
        {helpDrawerCountIn, u"Отсчёт: один такт в целевом темпе перед стартом или сменой скорости "
                            u"(по умолчанию включён)."},
        {helpDrawerReset, u"«Сбросить настройки» возвращает все настройки в исходное состояние."},
        {helpDrawerLanguage, u"Язык: 12 языков; используется язык системы, пока вы не выберете "
                             u"другой."},
        {helpPracticeTitle, u"Вкладка «Темп-тренер»"},
        {helpPracticeRange, u"Задайте длительность, затем нажмите кнопку диапазона (например, "
                            u"«60 – 80»), чтобы выбрать начальный и целевой BPM на двух колёсах "
                            u"рядом; темп автоматически растёт этапами от медленного к "
                            u"быстрому."},
        {helpPracticeSmoothness, u"Плавность: ближе к «Плавно» каждый этап прибавляет меньше (до "
                                 u"+1 BPM), а этапов больше; ближе к «Ступенчато» скачки крупнее. "
                                 u"Строка сводки всегда показывает итоговый план."},
        {helpPracticeProgress, u"Во время тренировки внутреннее кольцо заполняется по часовой "
                               u"стрелке по общему прогрессу, а строка этапа отсчитывает такты "
                               u"(например, этап 2/8 · осталось 5); на последнем такте этапа "
                               u"кольцо становится оранжевым."},
        {helpPracticeCountIn, u"Каждая смена скорости добавляет отсчёт в один такт: большое число "
                              u"мигает в новом темпе (вспышки = доли), затем новая скорость "
                              u"начинается без паузы."},
        {helpPracticeLiveEdit, u"Громкость и звуки щелчка можно менять во время тренировки, они "
                               u"применяются со следующего такта; размер, дробление и сам план "
                               u"заблокированы, пока вы не завершите тренировку."},
        {helpTimerTitle, u"Таймер занятий"},
        {helpTimerLine1, u"Считает, пока приложение открыто — ничего нажимать не нужно. После часа "
                         u"без активности спросит, здесь ли вы; если не ответить, время простоя "
                         u"вычитается, а таймер встаёт на паузу до вашего следующего действия."},
        {helpTimerLine2, u"Нажмите на плашку времени слева внизу, чтобы увидеть статистику: "
                         u"сегодня, эта неделя, этот месяц, среднее за день и серия. История "
                         u"занятий сохраняется и после «Сбросить настройки»."},
        {helpDesktopTitle, u"Возможности для компьютера"},
        {helpDesktopPin, u"📌 держит окно поверх всех остальных. Кнопка «картинка в картинке» "
                         u"сворачивает приложение в плавающий виджет без рамки: таймер, "
                         u"старт/стоп, BPM (меняется колесом мыши) и крупные лампы долей."},
        {helpDesktopMini, u"Мини-окно можно перетаскивать за любое место, пробел по-прежнему "
                          u"запускает/останавливает, а ⤢ возвращает полное окно."},
        {helpAutoSaveTitle, u"Автосохранение настроек"},
        {helpAutoSaveLine, u"BPM, размер, дробление, звуки, переключатели, громкость и настройки "
                           u"тренировки сохраняются автоматически и восстанавливаются при "
                           u"следующем запуске."},
        {tunerListen, u"Слушать"},
        {tunerListenHint,
         u"Играйте по одной струне; полоса станет зелёной, когда струна настроена."},
        {tunerNoInput, u"Микрофон недоступен — эталонные тона по-прежнему работают."},
        {tunerInputLost, u"Микрофон отключён — эталонные тона по-прежнему работают."},
        {tunerReferencePitch, u"Камертон (A4)"},
        {logNoticeTitle, u"Журнал занятий"},
        {logFileSetAside,
         u"Файл журнала занятий был повреждён. Все дни, которые удалось прочитать, сохранены в "
         u"новом файле; повреждённый файл отложен под именем:"},
        {logCannotSave, u"Время занятий не удаётся сохранить: нет доступа на запись в папку "
                        u"данных. Пока приложение открыто, счёт продолжается."},
        {logNoticeOk, u"ОК"},
    };
    // Some help rows quote labels from other rows: resetDefaults, both tab names, the two ends of
    // the smoothness scale and flashAccentOnlyTitle. Renaming a label means editing those quotes
    // too, and a plain search can miss them, since a literal may be split inside the quoted name.
    // Adjacent literals join with nothing between them, so the space at the end of a piece keeps
    // two words apart. Figures such as 20–400 BPM, 15 meters, 5 preset slots and 12 languages are
    // fixed text here and do not follow a change made elsewhere. The eight subdivisions match the
    // eight sub… note labels above.
    return texts;
}

} // namespace

// Returns the template with its placeholders still in place, so the caller must substitute them
// before display. With stage 2, stages 8 and remaining 5, practiceStageShort becomes "Этап 2/8 ·
// осталось 5", the very sample quoted in helpPracticeProgress, so the two should change together.
// Placeholder names are a contract shared with the other languages: a translation may move {beats}
// within the sentence but must not rename it. The helpWheelFrag texts read as one sentence in the
// order 1 to 5 and carry their own spaces and punctuation, so nothing should be trimmed or
// inserted between them.
const char16_t *AppLocalizationsRu::templateText(TextKey key, PluralForm form) const
{
    // The form has to match the number that will be put into the text, because nothing here sees
    // that number: asking for congratsBody2 with few and then inserting 5 would give "5 часа"
    // instead of "5 часов". Some counted texts avoid the problem by their wording and need one row
    // only: planSummary writes "этапов: {stages}", which fits 1, 3 or 12 alike, and minutesValue
    // uses the abbreviation "мин". Keep that phrasing, or add the four forms when rewriting them.
    // The result of find goes out unchecked, so a null for an absent key would reach the caller.
    return table().find(key, form);
}

} // namespace taktora
