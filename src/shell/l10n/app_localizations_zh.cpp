/*
 * Supplies the Chinese wording of the interface in two scripts, sharing one full set of texts.
 * Simplified lookups go straight to the main table; Traditional lookups try a smaller table of
 * overrides first and fall back to the Simplified class for whatever it lacks. Both tables are
 * private to this file, built on first use and only read afterwards, so the order of calls does
 * not matter. Rows carry no plural form, since Chinese nouns do not change with number. An edit to
 * a Simplified text can therefore also change what Traditional readers see.
 */
#include "app_localizations.h"

namespace taktora {

namespace {

using enum TextKey;
using enum PluralForm;

// Holds the Simplified texts and is also the last resort for Traditional, so a key left out here
// and in traditionalTable() has no Chinese text in either script. It is built on the first
// Simplified lookup or the first Traditional one that finds no override, whichever comes first.
// The unnamed namespace keeps it apart from the Russian function of the same name.
const TextTable &table()
{
    static const TextTable texts{
        {tabMetronome, u"固定速度"},
        {tabPractice, u"速度训练"},
        {tabHelp, u"指南"},
        {tooltipAlwaysOnTop, u"窗口置顶"},
        {tooltipMiniWindow, u"迷你窗口"},
        {tooltipExitMini, u"还原窗口"},
        {keyboardHint, u"空格 = 开始/停止\u3000↑↓ = 调节 BPM"},
        {tapButton, u"TAP"},
        {timeSignatureLabel, u"拍号"},
        {tsBeatsDescription, u"每小节 {beats} 拍"},
        {tsSecondaryDescription, u"次重音在第 {beats} 拍"},
        {noteValueLabel, u"细分"},
        {subClicksDescription, u"每拍 {clicks} 下"},
        {subQuarter, u"四分音符"},
        {subEighth, u"八分音符"},
        {subTriplet, u"三连音"},
        {subSixteenth, u"十六分音符"},
        {subQuintuplet, u"五连音"},
        {subSextuplet, u"六连音"},
        {subSeptuplet, u"七连音"},
        {subThirtySecond, u"三十二分音符"},
        {durationLabel, u"时长"},
        {minutesValue, u"{minutes} 分钟"},
        {practiceStartLabel, u"起始"},
        {practiceEndLabel, u"目标"},
        {rangeOk, u"确定"},
        {smoothnessLabel, u"平滑度"},
        {smoothnessSmooth, u"平滑"},
        {smoothnessMedium, u"适中"},
        {smoothnessStepped, u"阶梯"},
        {planSummary, u"每段 +{increment} BPM，共 {stages} 段，总计约 {total}。每次变速前都会以新"
                      u"速度先预备一小节（不计入时长）。"},
        {startPractice, u"开始训练"},
        {stopPractice, u"结束训练"},
        {practiceStageShort, u"第 {stage}/{stages} 段 · 剩 {remaining}"},
        {practiceStepIncrement, u"每段 +{increment} BPM"},
        {practiceCountInBanner, u"预备拍 — 本小节后开始"},
        {presetsTitle, u"预设"},
        {presetEmpty, u"空"},
        {presetSaveHere, u"将当前设置保存到此处"},
        {presetOverwrite, u"用当前设置覆盖"},
        {presetDelete, u"删除预设"},
        {volumeTitle, u"音量"},
        {masterVolume, u"总音量"},
        {accentBeat, u"重拍"},
        {normalBeat, u"弱拍"},
        {volumeTierHint, u"分声部音量（拖到零 = 静音）"},
        {mutedLabel, u"已静音"},
        {soundSectionTitle, u"节拍音色"},
        {timbreBeepHigh, u"高音蜂鸣"},
        {timbreBeepMid, u"中音蜂鸣"},
        {timbreBeepLow, u"低音蜂鸣"},
        {timbreWood, u"木鱼"},
        {timbreTick, u"滴答"},
        {optionsTitle, u"选项"},
        {optionsLockedInPractice, u"速度训练期间选项已锁定"},
        {languageTitle, u"语言 / Language"},
        {languageSystem, u"跟随系统"},
        {countInTitle, u"预备拍"},
        {countInSubtitle, u"开始或变速前，以目标速度先数一小节"},
        {flashTitle, u"节拍闪光"},
        {flashSubtitle, u"LED 光晕随节拍增强（默认每拍都闪，重拍最强）"},
        {flashAccentOnlyTitle, u"仅重拍闪光"},
        {flashAccentOnlySubtitle, u"关闭 = 每拍都增强（重拍最强）"},
        {lightOffsetLabel, u"灯光偏移"},
        {resetDefaults, u"恢复默认设置"},
        {tunerTitle, u"调音器"},
        {tunerHint, u"点按一根弦即可听到它的参考音 — 每 3 秒重复一次；再点一次停止。"},
        {tunerDisclaimer, u"软件调音总有误差 — 相信你的耳朵。"},
        {tunerTuningType, u"定弦"},
        {tunerStringCount, u"弦数"},
        {tunerStringsItem, u"{count} 弦"},
        {instGuitar, u"吉他"},
        {instBass, u"贝斯"},
        {instUkulele, u"尤克里里"},
        {tuningStandard, u"标准"},
        {tuningHalfStepDown, u"降半音"},
        {tuningWholeStepDown, u"降全音"},
        {statsTitle, u"练习时间"},
        {statsToday, u"今天"},
        {statsWeek, u"本周"},
        {statsMonth, u"本月"},
        {statsSession, u"本次"},
        {statsDailyAvg, u"日均"},
        {statsStreakLabel, u"连续"},
        {statsStreakDays, u"{days} 天"},
        {statsDetail, u"详情"},
        {statsHint, u"程序打开期间自动计时；一小时无操作后自动暂停。"},
        {statsYearTotal, u"全年总计"},
        {statsActiveDays, u"练习天数"},
        {statsBestDay, u"最佳一天"},
        {statsExport, u"导出 CSV"},
        {statsExportDone, u"已保存"},
        {statsExportFailed, u"无法保存文件"},
        {idleTitle, u"还在练习吗？"},
        {idleBody, u"你还在吗？已经一小时没有操作了 — 我要暂停练习计时了。"},
        {idleStay, u"我还在"},
        {congratsTitle, u"太棒了！"},
        {congratsTitle2, u"难以置信！"},
        {congratsTitle3, u"状态火热！"},
        {congratsBody, u"本次已练习 {hours} 小时 — 势不可挡！"},
        {congratsBody2, u"手指还好吗？已经 {hours} 小时了 — 你是认真的！"},
        {congratsBody3, u"琴弦都冒烟了 — 已完成 {hours} 小时！"},
        {congratsBody4, u"某个乐队刚刚开始紧张了。{hours} 小时！"},
        {congratsBody5, u"肌肉记忆悄悄升级了。扎实的 {hours} 小时！"},
        {congratsBody6, u"高手不过是把 {hours} 小时练成习惯的人。"},
        {congratsButton, u"继续"},
        {helpTitle, u"使用指南"},
        {helpIntro, u"每个控件的作用。"},
        {helpShortcutsTitle, u"键盘快捷键"},
        {helpShortcutSpace, u"空格 = 开始 / 停止 — 在“固定速度”页控制节拍器，在“速度训练”页开始 / "
                            u"结束训练。"},
        {helpShortcutArrows, u"↑ / ↓ = BPM +1 / −1（仅限“固定速度”页）。"},
        {helpShortcutMini, u"快捷键在迷你窗口中同样有效，在那里鼠标滚轮也能将 BPM 微调 ±1。"},
        {helpWheelTitle, u"BPM 转盘"},
        {helpWheelFrag1, u"转盘的操作方式是"},
        {helpWheelFrag2, u"上下拖动"},
        {helpWheelFrag3, u"，"},
        {helpWheelFrag4, u"不是旋转"},
        {helpWheelFrag5, u"。向上推加快，向下拉减慢（表盘上的小箭头会提示方向）。"},
        {helpWheelPrecision,
         u"拖得越慢越精确（约 7 px = 1 BPM）；刻度环会像真的转盘一样跟着转动。"},
        {helpWheelScroll, u"鼠标悬停后滚动滚轮，可按 ±1 微调。"},
        {helpWheelButtons, u"− / ＋ 按钮每次改变 1；范围 20–400 BPM。"},
        {helpTapTitle, u"TAP 测速"},
        {helpTapLine, u"“TAP Tempo”：跟着节奏点几下，BPM 就自动算出来了。"},
        {helpTabSwitchLine, u"切换标签页总会停止播放，两个节拍器页面绝不会同时响。"},
        {helpRingTitle, u"节拍环"},
        {helpRingLine1, u"表盘周围的分段环 = 当前小节的各拍，播放时逐个点亮。"},
        {helpRingLine2, u"重拍段（第 1 拍）即使停止时也微微亮着，响起时闪出更亮的白光 — 那里就是"
                        u"小节的开始。"},
        {helpRingLine3, u"整个环变成橙色 = 预备拍，或速度训练中最后一小节的提醒。"},
        {helpRingGlow, u"播放时光晕亮度约为两倍并轻柔呼吸；每一拍都让它涌动，重拍最强。"},
        {helpQuickbarTitle, u"底部快捷栏"},
        {helpQuickbarTuner, u"调音器：吉他 / 贝斯 / 尤克里里的参考音 — 选择乐器和定弦，点按一根弦，"
                            u"它会每 3 秒重复一次（在独立页面中打开，点 X 关闭）。"},
        {helpQuickbarVolume,
         u"音量 🔊：一个总音量滑块，外加每个声部各一个 — 重拍、弱拍、细分。把某个"
         u"声部拖到零即可静音，例如把弱拍静音来练习空拍（心里数拍，双手保持"
         u"稳定）。"},
        {helpQuickbarMeter, u"拍号：15 种拍号（2/4 到 12/8）— 决定每小节的拍数和重音位置。"},
        {helpQuickbarSubdivision, u"细分：8 种时值（四分音符到三十二分音符，另有三连音/五连音/"
                                  u"六连音/七连音）— 在每拍内加入额外的点击，拥有独立的声部和"
                                  u"音量。"},
        {helpQuickbarPresets, u"预设：每个标签页 5 个位置（固定速度和速度训练各自独立）— 保存、"
                              u"覆盖或删除当前设置。"},
        {helpQuickbarLock, u"训练期间，中途不能更改的项目会显示一把小锁；音量和音色仍可调节。"},
        {helpDrawerTitle, u"选项抽屉（右上角 ☰）"},
        {helpDrawerSounds,
         u"节拍音色：为每个声部选择音色 — 重拍、弱拍、细分（高/中/低音蜂鸣、木鱼、"
         u"滴答）。选中即可立即试听，播放中也可以。"},
        {helpDrawerFlash, u"节拍闪光：表盘光晕随节拍闪动 — 每拍都闪且重拍最强，或者打开“仅重拍"
                          u"闪光”（默认关闭）。在嘈杂的环境中可以用眼睛跟拍。"},
        {helpDrawerCountIn, u"预备拍：开始或变速前，以目标速度先来一小节（默认开启）。"},
        {helpDrawerReset, u"“恢复默认设置”会把所有设置恢复到初始状态。"},
        {helpDrawerLanguage, u"语言：12 种语言，未指定时跟随系统。"},
        {helpPracticeTitle, u"“速度训练”标签页"},
        {helpPracticeRange, u"设定时长，然后点按范围按钮（例如“60 – 80”），在并排的两个转盘上选择"
                            u"起始和目标 BPM；速度会自动分段由慢到快提升。"},
        {helpPracticeSmoothness, u"平滑度：越靠近“平滑”，每段增加得越少（最少 +1 BPM）、段数越多；"
                                 u"越靠近“阶梯”，跳跃越大。摘要行始终显示最终的计划。"},
        {helpPracticeProgress, u"训练中，内环会按总体进度顺时针填满，分段行倒数小节数（例如第 2/8 "
                               u"段 · 剩 5）；每段的最后一小节时环会变成橙色。"},
        {helpPracticeCountIn, u"每次变速都会插入一小节预备拍：大数字按新速度闪烁（闪烁 = 拍数），"
                              u"随后新速度无缝开始。"},
        {helpPracticeLiveEdit, u"训练中音量和节拍音色仍可修改，并从下一小节生效；拍号、细分和计划"
                               u"本身会锁定，直到你结束训练。"},
        {helpTimerTitle, u"练习计时"},
        {helpTimerLine1, u"程序打开期间自动计时 — 无需任何操作。一小时无操作后会询问你是否还在；"
                         u"如果没有回应，闲置时间会被扣除，计时暂停，直到你下一次操作。"},
        {helpTimerLine2, u"点按左下角的时间标签查看统计：今天、本周、本月、日均和连续天数。练习"
                         u"记录在“恢复默认设置”后依然保留。"},
        {helpDesktopTitle, u"桌面专属功能"},
        {helpDesktopPin, u"📌 让窗口始终置顶。画中画按钮把程序缩成无边框的悬浮小窗：计时、播放/"
                         u"停止、BPM（可用鼠标滚轮调节）和大号节拍灯。"},
        {helpDesktopMini, u"在迷你窗口中，拖动任意位置即可移动，空格照样开始/停止，⤢ 恢复完整"
                          u"窗口。"},
        {helpAutoSaveTitle, u"设置自动保存"},
        {helpAutoSaveLine, u"BPM、拍号、细分、音色、开关、音量和训练设置都会自动保存，下次启动时"
                           u"恢复。"},
        {tunerListen, u"聆听"},
        {tunerListenHint, u"一次弹一根弦；音准时指示条变绿。"},
        {tunerNoInput, u"没有可用的麦克风 — 参考音仍可使用。"},
        {tunerInputLost, u"麦克风已断开 — 参考音仍可使用。"},
        {tunerReferencePitch, u"标准音高 A4"},
        {logNoticeTitle, u"练习记录"},
        {logFileSetAside,
         u"一个练习记录文件已损坏。仍可读取的日期已全部保存到新文件中；损坏的文件已另存为："},
        {logCannotSave, u"无法保存练习时间：无法写入数据文件夹。程序打开期间仍会继续计时。"},
        {logNoticeOk, u"确定"},
    };
    // The help rows repeat labels from this table, such as the two tab names, resetDefaults and
    // flashAccentOnlyTitle, so a renamed label has to be changed there as well. In helpDrawerFlash
    // the quoted label is cut by a line split, so searching for the whole phrase finds only the
    // title row. The speaker and pin symbols lie outside the basic plane and take two char16_t
    // units each, so code that measures or cuts these strings must not split the pair.
    // logFileSetAside ends in a colon and has no placeholder, so the file name has to be shown
    // after it.
    return texts;
}

// Only the texts written differently in Traditional script; the rest comes from Simplified.
const TextTable &traditionalTable()
{
    // These rows are not a character-by-character conversion; the vocabulary changes too. A window
    // is 視窗 instead of 窗口, saving is 儲存 instead of 保存, the mouse is 滑鼠 instead of 鼠标, and the
    // ukulele is 烏克麗麗. Quotation marks change to 「」 as well. Running a script converter over the
    // Simplified table would lose these choices. Note that 預設 stands both for the presets in
    // presetsTitle and for the defaults in resetDefaults, so a blanket replacement of that word
    // would hit both meanings.
    static const TextTable texts{
        {tabPractice, u"速度訓練"},
        {tooltipAlwaysOnTop, u"視窗置頂"},
        {tooltipMiniWindow, u"迷你視窗"},
        {tooltipExitMini, u"還原視窗"},
        {keyboardHint, u"空白鍵 = 開始/停止\u3000↑↓ = 調整 BPM"},
        {timeSignatureLabel, u"拍號"},
        {tsBeatsDescription, u"每小節 {beats} 拍"},
        {noteValueLabel, u"細分"},
        {subTriplet, u"三連音"},
        {subQuintuplet, u"五連音"},
        {subSextuplet, u"六連音"},
        {subSeptuplet, u"七連音"},
        {durationLabel, u"時長"},
        {minutesValue, u"{minutes} 分鐘"},
        {practiceEndLabel, u"目標"},
        {rangeOk, u"確定"},
        {smoothnessMedium, u"適中"},
        {smoothnessStepped, u"階梯"},
        {planSummary, u"每段 +{increment} BPM，共 {stages} 段，總計約 {total}。每次變速前都會以新"
                      u"速度先預備一小節（不計入時長）。"},
        {startPractice, u"開始訓練"},
        {stopPractice, u"結束訓練"},
        {practiceCountInBanner, u"預備拍 — 本小節後開始"},
        {presetsTitle, u"預設"},
        {presetSaveHere, u"將目前設定儲存到此處"},
        {presetOverwrite, u"以目前設定覆寫"},
        {presetDelete, u"刪除預設"},
        {masterVolume, u"總音量"},
        {volumeTierHint, u"分聲部音量（拖到零 = 靜音）"},
        {mutedLabel, u"已靜音"},
        {soundSectionTitle, u"節拍音色"},
        {timbreBeepHigh, u"高音嗶聲"},
        {timbreBeepMid, u"中音嗶聲"},
        {timbreBeepLow, u"低音嗶聲"},
        {timbreWood, u"木魚"},
        {optionsTitle, u"選項"},
        {optionsLockedInPractice, u"速度訓練期間選項已鎖定"},
        {languageTitle, u"語言 / Language"},
        {languageSystem, u"跟隨系統"},
        {countInTitle, u"預備拍"},
        {countInSubtitle, u"開始或變速前，以目標速度先數一小節"},
        {flashTitle, u"節拍閃光"},
        {flashSubtitle, u"LED 光暈隨節拍增強（預設每拍都閃，重拍最強）"},
        {flashAccentOnlyTitle, u"僅重拍閃光"},
        {flashAccentOnlySubtitle, u"關閉 = 每拍都增強（重拍最強）"},
        {lightOffsetLabel, u"燈光偏移"},
        {resetDefaults, u"恢復預設設定"},
        {tunerTitle, u"調音器"},
        {tunerHint, u"點按一根弦即可聽到它的參考音 — 每 3 秒重複一次；再點一次停止。"},
        {tunerDisclaimer, u"軟體調音總有誤差 — 相信你的耳朵。"},
        {tunerStringCount, u"弦數"},
        {instBass, u"貝斯"},
        {instUkulele, u"烏克麗麗"},
        {tuningStandard, u"標準"},
        {statsTitle, u"練習時間"},
        {statsExport, u"匯出 CSV"},
        {statsExportDone, u"已儲存"},
        {statsExportFailed, u"無法儲存檔案"},
        {statsWeek, u"本週"},
        {statsStreakLabel, u"連續"},
        {statsDetail, u"詳情"},
        {statsHint, u"程式開啟期間自動計時；一小時無操作後自動暫停。"},
        {statsYearTotal, u"全年總計"},
        {statsActiveDays, u"練習天數"},
        {idleTitle, u"還在練習嗎？"},
        {idleBody, u"你還在嗎？已經一小時沒有操作了 — 我要暫停練習計時了。"},
        {idleStay, u"我還在"},
        {congratsTitle2, u"難以置信！"},
        {congratsTitle3, u"狀態火熱！"},
        {congratsBody, u"本次已練習 {hours} 小時 — 勢不可擋！"},
        {congratsBody2, u"手指還好嗎？已經 {hours} 小時了 — 你是認真的！"},
        {congratsBody3, u"琴弦都冒煙了 — 已完成 {hours} 小時！"},
        {congratsBody4, u"某個樂團剛剛開始緊張了。{hours} 小時！"},
        {congratsBody5, u"肌肉記憶悄悄升級了。紮實的 {hours} 小時！"},
        {congratsBody6, u"高手不過是把 {hours} 小時練成習慣的人。"},
        {congratsButton, u"繼續"},
        {helpIntro, u"每個控制項的作用。"},
        {helpShortcutsTitle, u"鍵盤快速鍵"},
        {helpShortcutSpace, u"空白鍵 = 開始 / 停止 — 在「固定速度」頁控制節拍器，在「速度訓練」頁"
                            u"開始 / 結束訓練。"},
        {helpShortcutArrows, u"↑ / ↓ = BPM +1 / −1（僅限「固定速度」頁）。"},
        {helpShortcutMini, u"快速鍵在迷你視窗中同樣有效，在那裡滑鼠滾輪也能將 BPM 微調 ±1。"},
        {helpWheelTitle, u"BPM 轉盤"},
        {helpWheelFrag1, u"轉盤的操作方式是"},
        {helpWheelFrag2, u"上下拖曳"},
        {helpWheelFrag4, u"不是旋轉"},
        {helpWheelFrag5, u"。向上推加快，向下拉減慢（錶盤上的小箭頭會提示方向）。"},
        {helpWheelPrecision,
         u"拖得越慢越精確（約 7 px = 1 BPM）；刻度環會像真的轉盤一樣跟著轉動。"},
        {helpWheelScroll, u"滑鼠停在上方後捲動滾輪，可按 ±1 微調。"},
        {helpWheelButtons, u"− / ＋ 按鈕每次改變 1；範圍 20–400 BPM。"},
        {helpTapTitle, u"TAP 測速"},
        {helpTapLine, u"「TAP Tempo」：跟著節奏點幾下，BPM 就自動算出來了。"},
        {helpTabSwitchLine, u"切換分頁總會停止播放，兩個節拍器頁面絕不會同時響。"},
        {helpRingTitle, u"節拍環"},
        {helpRingLine1, u"錶盤周圍的分段環 = 目前小節的各拍，播放時逐一點亮。"},
        {helpRingLine2, u"重拍段（第 1 拍）即使停止時也微微亮著，響起時閃出更亮的白光 — 那裡就是"
                        u"小節的開始。"},
        {helpRingLine3, u"整個環變成橘色 = 預備拍，或速度訓練中最後一小節的提醒。"},
        {helpRingGlow, u"播放時光暈亮度約為兩倍並輕柔呼吸；每一拍都讓它湧動，重拍最強。"},
        {helpQuickbarTitle, u"底部快捷列"},
        {helpQuickbarTuner, u"調音器：吉他 / 貝斯 / 烏克麗麗的參考音 — 選擇樂器和定弦，點按一根弦，"
                            u"它會每 3 秒重複一次（在獨立頁面中開啟，點 X 關閉）。"},
        {helpQuickbarVolume,
         u"音量 🔊：一個總音量滑桿，外加每個聲部各一個 — 重拍、弱拍、細分。把某個"
         u"聲部拖到零即可靜音，例如把弱拍靜音來練習空拍（心裡數拍，雙手保持"
         u"穩定）。"},
        {helpQuickbarMeter, u"拍號：15 種拍號（2/4 到 12/8）— 決定每小節的拍數和重音位置。"},
        {helpQuickbarSubdivision, u"細分：8 種時值（四分音符到三十二分音符，另有三連音/五連音/"
                                  u"六連音/七連音）— 在每拍內加入額外的點擊，擁有獨立的聲部和"
                                  u"音量。"},
        {helpQuickbarPresets, u"預設：每個分頁 5 個位置（固定速度和速度訓練各自獨立）— 儲存、"
                              u"覆寫或刪除目前設定。"},
        {helpQuickbarLock, u"訓練期間，中途不能變更的項目會顯示一把小鎖；音量和音色仍可調整。"},
        {helpDrawerTitle, u"選項抽屜（右上角 ☰）"},
        {helpDrawerSounds,
         u"節拍音色：為每個聲部選擇音色 — 重拍、弱拍、細分（高/中/低音嗶聲、木魚、"
         u"滴答）。選取後立即試聽，播放中也可以。"},
        {helpDrawerFlash, u"節拍閃光：錶盤光暈隨節拍閃動 — 每拍都閃且重拍最強，或者開啟「僅重拍"
                          u"閃光」（預設關閉）。在吵雜的環境中可以用眼睛跟拍。"},
        {helpDrawerCountIn, u"預備拍：開始或變速前，以目標速度先來一小節（預設開啟）。"},
        {helpDrawerReset, u"「恢復預設設定」會把所有設定恢復到初始狀態。"},
        {helpDrawerLanguage, u"語言：12 種語言，未指定時跟隨系統。"},
        {helpPracticeTitle, u"「速度訓練」分頁"},
        {helpPracticeRange, u"設定時長，然後點按範圍按鈕（例如「60 – 80」），在並排的兩個轉盤上選擇"
                            u"起始和目標 BPM；速度會自動分段由慢到快提升。"},
        {helpPracticeSmoothness,
         u"平滑度：越靠近「平滑」，每段增加得越少（最少 +1 BPM）、段數越多；"
         u"越靠近「階梯」，跳躍越大。摘要行始終顯示最終的計畫。"},
        {helpPracticeProgress, u"訓練中，內環會依整體進度順時針填滿，分段行倒數小節數（例如第 2/8 "
                               u"段 · 剩 5）；每段的最後一小節時環會變成橘色。"},
        {helpPracticeCountIn, u"每次變速都會插入一小節預備拍：大數字依新速度閃爍（閃爍 = 拍數），"
                              u"隨後新速度無縫開始。"},
        {helpPracticeLiveEdit, u"訓練中音量和節拍音色仍可修改，並從下一小節生效；拍號、細分和計畫"
                               u"本身會鎖定，直到你結束訓練。"},
        {helpTimerTitle, u"練習計時"},
        {helpTimerLine1, u"程式開啟期間自動計時 — 無需任何操作。一小時無操作後會詢問你是否還在；"
                         u"如果沒有回應，閒置時間會被扣除，計時暫停，直到你下一次操作。"},
        {helpTimerLine2, u"點按左下角的時間標籤查看統計：今天、本週、本月、日均和連續天數。練習"
                         u"紀錄在「恢復預設設定」後依然保留。"},
        {helpDesktopTitle, u"桌面專屬功能"},
        {helpDesktopPin, u"📌 讓視窗始終置頂。子母畫面按鈕把程式縮成無邊框的浮動小窗：計時、播放/"
                         u"停止、BPM（可用滑鼠滾輪調整）和大型節拍燈。"},
        {helpDesktopMini, u"在迷你視窗中，拖曳任意位置即可移動，空白鍵照樣開始/停止，⤢ 還原完整"
                          u"視窗。"},
        {helpAutoSaveTitle, u"設定自動儲存"},
        {helpAutoSaveLine, u"BPM、拍號、細分、音色、開關、音量和訓練設定都會自動儲存，下次啟動時"
                           u"還原。"},
        {tunerListen, u"聆聽"},
        {tunerListenHint, u"一次彈一根弦；音準時指示條變綠。"},
        {tunerNoInput, u"沒有可用的麥克風 — 參考音仍可使用。"},
        {tunerInputLost, u"麥克風已中斷連線 — 參考音仍可使用。"},
        {tunerReferencePitch, u"標準音高 A4"},
        {logNoticeTitle, u"練習紀錄"},
        {logFileSetAside,
         u"一個練習紀錄檔案已損毀。仍可讀取的日期已全部保存到新檔案中；損毀的檔案已另存為："},
        {logCannotSave, u"無法儲存練習時間：無法寫入資料夾。程式開啟期間仍會繼續計時。"},
        {logNoticeOk, u"確定"},
    };
    // Leaving a key out is meaningful here: tabMetronome, volumeTitle and timbreTick, for example,
    // are absent because their Simplified wording serves both scripts. If such a text is later
    // changed in table() to characters that differ between the scripts, it needs a row here, or
    // Traditional readers will get the Simplified form with no error to reveal it. The same goes
    // for a newly added key. The wheel sentence mixes both sources: fragments 1, 2, 4 and 5 come
    // from here, while the comma in fragment 3 is inherited.
    return texts;
}

} // namespace

// Answers for Simplified directly and serves as the second step for Traditional, so a change in
// its behaviour affects both. The returned template still contains its braces: congratsBody with 2
// hours only becomes "本次已练习 2 小时 — 势不可挡！" once the caller has filled in the number.
const char16_t *AppLocalizationsZh::templateText(TextKey key, PluralForm form) const
{
    // The form is passed along although no row above names one, which keeps the call the same for
    // each language; the caller need not know that Chinese has a single wording. There is no
    // further fallback after this lookup, so a null from find goes back to the caller.
    return table().find(key, form);
}

// Looks for a Traditional override and otherwise borrows the Simplified text, one key at a time,
// so a single screen can draw on both tables. Asking for tabPractice returns "速度訓練" from the
// override table and stops there; asking for tabMetronome finds no override and returns "固定速度"
// from the Simplified one. Both are templates in the same format, so the caller cannot tell which
// table answered, and an override must keep the placeholder names of the row it replaces.
const char16_t *AppLocalizationsZhHant::templateText(TextKey key, PluralForm form) const
{
    // Null from find means that this script has no wording of its own, and it is the only signal
    // that starts the fallback. The test looks at the pointer and not at the text, so a row added
    // with blank text would still win and hide the Simplified wording; to inherit a text, leave
    // its row out. The override has to be tried first, because the Simplified table also has a row
    // for the keys listed there and would answer before them.
    if (const char16_t *own = traditionalTable().find(key, form))
        return own;
    // The class name in front of the call is essential. An unqualified templateText would resolve
    // to this same method, find no override again and recurse without end. The same key and form
    // are used for the second lookup, and its result is final: if the Simplified table has no
    // entry either, the caller receives whatever that lookup returned.
    return AppLocalizationsZh::templateText(key, form);
}

} // namespace taktora
