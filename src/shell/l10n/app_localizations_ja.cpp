/*
 * Supplies the Japanese wording of the interface, using the same route as the Italian source: a
 * key and a plural form go into the class method, which consults a constant table built on first
 * use and hands back a UTF-16 template. Every key has a single row with no plural form, because a
 * Japanese noun does not change with the number beside it. Placeholders stay in braces for a later
 * step to fill, and their names match the Italian ones although their place in the sentence may
 * differ.
 */
#include "app_localizations.h"

namespace taktora {

namespace {

using enum TextKey;
using enum PluralForm;

// Holds the table as a function-local static: the first call builds it, even if several threads
// arrive together, and later calls reuse it. If Japanese text is not requested, the rows are not
// built. Internal linkage keeps this function apart from the Italian one of the same name, so each
// class method reaches the table of its own source file. Labels quoted in help rows must stay
// identical to their own rows: 「初期設定に戻す」 repeats resetDefaults and 「強拍だけフラッシュ」 repeats
// flashAccentOnlyTitle.
const TextTable &table()
{
    // Each row pairs a key with one text that has to read well for any count: "{days} 日" serves 1
    // and 30 alike, and congratsBody keeps {hours} even for a single hour. Japanese puts no spaces
    // between words, so long texts are split in mid-phrase or mid-word, and a space added at a
    // joint would show up on screen. Where one is wanted it is written in the literal, as in the
    // piece starting with " 5" in helpPracticeProgress. The helpWheelFrag rows divide one
    // sentence, with the verb ending carried by the third, so they have to be translated together.
    static const TextTable texts{
        {tabMetronome, u"固定テンポ"},
        {tabPractice, u"テンポトレーナー"},
        {tabHelp, u"ガイド"},
        {tooltipAlwaysOnTop, u"常に手前に表示"},
        {tooltipMiniWindow, u"ミニウィンドウ"},
        {tooltipExitMini, u"ウィンドウを元に戻す"},
        {keyboardHint, u"スペース = 開始/停止\u3000↑↓ = BPM 調整"},
        {tapButton, u"TAP"},
        {timeSignatureLabel, u"拍子"},
        {tsBeatsDescription, u"1小節 {beats} 拍"},
        {tsSecondaryDescription, u"{beats} 拍目に副アクセント"},
        {noteValueLabel, u"細分"},
        {subClicksDescription, u"1拍 {clicks} クリック"},
        {subQuarter, u"4分音符"},
        {subEighth, u"8分音符"},
        {subTriplet, u"3連符"},
        {subSixteenth, u"16分音符"},
        {subQuintuplet, u"5連符"},
        {subSextuplet, u"6連符"},
        {subSeptuplet, u"7連符"},
        {subThirtySecond, u"32分音符"},
        {durationLabel, u"トレーニング時間"},
        {minutesValue, u"{minutes} 分"},
        {practiceStartLabel, u"開始"},
        {practiceEndLabel, u"目標"},
        {rangeOk, u"OK"},
        {smoothnessLabel, u"なめらかさ"},
        {smoothnessSmooth, u"なめらか"},
        {smoothnessMedium, u"標準"},
        {smoothnessStepped, u"段階的"},
        {planSummary, u"1段階ごとに +{increment} BPM、全 {stages} 段階、合計約 {total}。"
                      u"速度が変わるたびに新しいテンポで1小節のカウントインが入ります（時間には"
                      u"含まれません）。"},
        {startPractice, u"トレーニング開始"},
        {stopPractice, u"トレーニング終了"},
        {practiceStageShort, u"第 {stage}/{stages} 段階 · 残り {remaining}"},
        {practiceStepIncrement, u"1段階ごとに +{increment} BPM"},
        {practiceCountInBanner, u"カウントイン — この小節のあとに開始"},
        {presetsTitle, u"プリセット"},
        {presetEmpty, u"空き"},
        {presetSaveHere, u"現在の設定をここに保存"},
        {presetOverwrite, u"現在の設定で上書き"},
        {presetDelete, u"プリセットを削除"},
        {volumeTitle, u"音量"},
        {masterVolume, u"マスター"},
        {accentBeat, u"強拍"},
        {normalBeat, u"弱拍"},
        {volumeTierHint, u"パートごとの音量（0 にするとミュート）"},
        {mutedLabel, u"ミュート"},
        {soundSectionTitle, u"クリック音"},
        {timbreBeepHigh, u"高いビープ"},
        {timbreBeepMid, u"中くらいのビープ"},
        {timbreBeepLow, u"低いビープ"},
        {timbreWood, u"ウッドブロック"},
        {timbreTick, u"ティック"},
        {optionsTitle, u"オプション"},
        {optionsLockedInPractice, u"テンポトレーニング中はオプションを変更できません"},
        {languageTitle, u"言語 / Language"},
        {languageSystem, u"システムに従う"},
        {countInTitle, u"カウントイン"},
        {countInSubtitle, u"開始時と速度変更の前に、目標テンポで1小節カウントします"},
        {flashTitle, u"ビートフラッシュ"},
        {flashSubtitle, u"LED の光が拍に合わせて強まります（既定ではすべての拍、強拍がいちばん"
                        u"強く）"},
        {flashAccentOnlyTitle, u"強拍だけフラッシュ"},
        {flashAccentOnlySubtitle, u"オフ = すべての拍で強まる（強拍がいちばん強い）"},
        {lightOffsetLabel, u"ライトのオフセット"},
        {resetDefaults, u"初期設定に戻す"},
        {tunerTitle, u"チューナー"},
        {tunerHint, u"弦をタップすると基準音が鳴ります — 3 秒ごとに繰り返し、もう一度タップする"
                    u"と止まります。"},
        {tunerDisclaimer, u"ソフトウェアのチューニングは完璧ではありません — 自分の耳を信じて"
                          u"ください。"},
        {tunerTuningType, u"チューニング"},
        {tunerStringCount, u"弦の数"},
        {tunerStringsItem, u"{count} 弦"},
        {instGuitar, u"ギター"},
        {instBass, u"ベース"},
        {instUkulele, u"ウクレレ"},
        {tuningStandard, u"レギュラー"},
        {tuningHalfStepDown, u"半音下げ"},
        {tuningWholeStepDown, u"全音下げ"},
        {statsTitle, u"練習時間"},
        {statsToday, u"今日"},
        {statsWeek, u"今週"},
        {statsMonth, u"今月"},
        {statsSession, u"このセッション"},
        {statsDailyAvg, u"1日の平均"},
        {statsStreakLabel, u"連続"},
        {statsStreakDays, u"{days} 日"},
        {statsDetail, u"詳細"},
        {statsHint, u"アプリを開いている間カウントします。1時間操作がないと自動で一時停止します。"},
        {statsYearTotal, u"年間合計"},
        {statsActiveDays, u"練習した日数"},
        {statsBestDay, u"最も練習した日"},
        {statsExport, u"CSVを書き出す"},
        {statsExportDone, u"保存しました"},
        {statsExportFailed, u"ファイルを保存できませんでした"},
        {idleTitle, u"まだ練習中ですか？"},
        {idleBody, u"まだいますか？ 1時間操作がありません — 練習タイマーを一時停止します。"},
        {idleStay, u"まだいます"},
        {congratsTitle, u"すごい！"},
        {congratsTitle2, u"信じられない！"},
        {congratsTitle3, u"絶好調！"},
        {congratsBody, u"このセッションで {hours} 時間練習しました — その調子！"},
        {congratsBody2, u"指の調子はどう？ もう {hours} 時間 — 本気ですね！"},
        {congratsBody3, u"弦から煙が出そう — {hours} 時間達成！"},
        {congratsBody4, u"どこかのバンドがちょっと焦り始めました。{hours} 時間！"},
        {congratsBody5, u"マッスルメモリーが静かにレベルアップ。しっかり {hours} 時間！"},
        {congratsBody6, u"プロとは、{hours} 時間を習慣にした人のことです。"},
        {congratsButton, u"続ける"},
        {helpTitle, u"ユーザーガイド"},
        {helpIntro, u"各操作の働き。"},
        {helpShortcutsTitle, u"キーボードショートカット"},
        {helpShortcutSpace, u"スペース = 開始 / 停止 — 固定テンポページではメトロノームを、"
                            u"テンポトレーナーページではトレーニングの開始 / 終了を操作します。"},
        {helpShortcutArrows, u"↑ / ↓ = BPM +1 / −1（固定テンポページのみ）。"},
        {helpShortcutMini, u"ショートカットはミニウィンドウでも使えます。ミニウィンドウではマウス"
                           u"ホイールでも BPM を ±1 できます。"},
        {helpWheelTitle, u"BPM ホイール"},
        {helpWheelFrag1, u"ホイールは"},
        {helpWheelFrag2, u"上下にドラッグ"},
        {helpWheelFrag3, u"して操作します — "},
        {helpWheelFrag4, u"回転させるのではありません"},
        {helpWheelFrag5, u"。上に押し上げると速く、下に引くと遅くなります（ダイヤルの小さな矢印"
                         u"が方向を示します）。"},
        {helpWheelPrecision, u"ゆっくりドラッグするほど精密です（約 7 px = 1 BPM）。目盛りの"
                             u"リングは本物のホイールのように一緒に回ります。"},
        {helpWheelScroll, u"カーソルを合わせてマウスホイールを回すと ±1 の微調整ができます。"},
        {helpWheelButtons, u"− / ＋ ボタンは 1 ずつ変更、範囲は 20–400 BPM です。"},
        {helpTapTitle, u"TAP テンポ"},
        {helpTapLine, u"「TAP Tempo」：リズムに合わせて何回かタップすると BPM を計算します。"},
        {helpTabSwitchLine, u"タブを切り替えると必ず再生が止まるので、2つのメトロノームページの"
                            u"音が重なることはありません。"},
        {helpRingTitle, u"ビートリング"},
        {helpRingLine1,
         u"ダイヤルを囲む分割リング = 現在の小節の拍。鳴るたびに1つずつ点灯します。"},
        {helpRingLine2, u"強拍（1拍目）のセグメントは停止中も淡く点灯し、鳴った瞬間により明るい"
                        u"白で光ります — そこが小節の始まりです。"},
        {helpRingLine3, u"リング全体がオレンジ = カウントイン、またはテンポトレーニング中の最終"
                        u"小節の合図です。"},
        {helpRingGlow, u"再生中は光が約 2 倍の明るさになり、ゆっくり呼吸するように揺らぎます。"
                       u"拍ごとに高まり、強拍がいちばん強く光ります。"},
        {helpQuickbarTitle, u"下部のクイックバー"},
        {helpQuickbarTuner, u"チューナー：ギター / ベース / ウクレレの基準音 — 楽器とチューニング"
                            u"を選び、弦をタップすると 3 秒ごとに繰り返します（専用ページで開き、"
                            u"X で閉じます）。"},
        {helpQuickbarVolume, u"音量 🔊：マスタースライダーとパートごとのスライダー — 強拍、弱拍、"
                             u"細分。パートを 0 にするとミュートになります。たとえば弱拍を"
                             u"ミュートすれば拍抜きの練習ができます（頭の中で数え、手を安定させ"
                             u"ましょう）。"},
        {helpQuickbarMeter, u"拍子：15 種類（2/4 から 12/8）— 1小節の拍数とアクセントの位置を"
                            u"決めます。"},
        {helpQuickbarSubdivision, u"細分：8 種類の音価（4分音符から32分音符、さらに"
                                  u"3連符/5連符/6連符/7連符）— 各拍の中に追加のクリックを入れ、"
                                  u"専用のパートと音量を持ちます。"},
        {helpQuickbarPresets, u"プリセット：タブごとに 5 スロット（固定テンポとテンポトレーナー"
                              u"は別ページ）— 現在の設定を保存・上書き・削除できます。"},
        {helpQuickbarLock, u"トレーニング中、途中で変更できない項目には小さな鍵が表示されます。"
                           u"音量とクリック音は調整できます。"},
        {helpDrawerTitle, u"オプションドロワー（右上の ☰）"},
        {helpDrawerSounds, u"クリック音：パートごとに音色を選べます — 強拍、弱拍、細分（高い/"
                           u"中くらい/低いビープ、ウッドブロック、ティック）。選ぶとすぐに試聴"
                           u"でき、再生中でも使えます。"},
        {helpDrawerFlash, u"ビートフラッシュ：ダイヤルの光が拍に合わせて輝きます — すべての拍で"
                          u"強拍がいちばん強く、または「強拍だけフラッシュ」をオン（既定はオフ）。"
                          u"騒がしい場所では目で追えます。"},
        {helpDrawerCountIn, u"カウントイン：開始時や速度変更の前に、目標テンポで1小節（既定は"
                            u"オン）。"},
        {helpDrawerReset, u"「初期設定に戻す」はすべての設定を最初の状態に戻します。"},
        {helpDrawerLanguage, u"言語：12 言語。選ばない限りシステムの言語に従います。"},
        {helpPracticeTitle, u"テンポトレーナータブ"},
        {helpPracticeRange, u"時間を設定し、範囲ボタン（例：「60 – 80」）をタップして、並んだ"
                            u"2つのホイールで開始 BPM と目標 BPM を選びます。テンポは段階的に"
                            u"自動で遅いほうから速いほうへ上がります。"},
        {helpPracticeSmoothness, u"なめらかさ：「なめらか」寄りにすると1段階の増加が小さく"
                                 u"（最小 +1 BPM）段階数が増え、「段階的」寄りにすると上がり幅が"
                                 u"大きくなります。概要の行にはいつも結果のプランが表示されます。"},
        {helpPracticeProgress, u"トレーニング中は内側のリングが全体の進み具合に合わせて時計回り"
                               u"に満ち、段階の行が残りの小節数を数えます（例：第 2/8 段階 · 残り"
                               u" 5）。段階の最後の小節ではリングがオレンジになります。"},
        {helpPracticeCountIn, u"速度が変わるたびに1小節のカウントインが入ります。大きな数字が新しい"
                              u"テンポで点滅し（点滅 = 拍）、そのまま間を空けずに新しい速度が"
                              u"始まります。"},
        {helpPracticeLiveEdit, u"音量とクリック音はトレーニング中も変更でき、次の小節から反映"
                               u"されます。拍子、細分、プラン自体は終了するまでロックされます。"},
        {helpTimerTitle, u"練習タイマー"},
        {helpTimerLine1, u"アプリを開いている間カウントします — 操作は不要です。1時間操作がないと"
                         u"まだいるか確認し、応答がなければ無操作の時間を差し引いて、次に触れる"
                         u"まで一時停止します。"},
        {helpTimerLine2, u"左下の時間チップをタップすると統計が見られます：今日、今週、今月、1日"
                         u"の平均、連続日数。練習の記録は「初期設定に戻す」でも消えません。"},
        {helpDesktopTitle, u"デスクトップ向け機能"},
        {helpDesktopPin, u"📌 でウィンドウを常に最前面に表示します。ピクチャー・イン・ピクチャー"
                         u"ボタンでアプリを枠なしのフローティングウィジェットに縮小：タイマー、"
                         u"再生/停止、BPM（マウスホイールで調整）、大きなビートランプ。"},
        {helpDesktopMini, u"ミニウィンドウはどこをドラッグしても移動でき、スペースで開始/停止も"
                          u"そのまま、⤢ で元のウィンドウに戻ります。"},
        {helpAutoSaveTitle, u"設定の自動保存"},
        {helpAutoSaveLine, u"BPM、拍子、細分、音色、スイッチ、音量、トレーニング設定はすべて自動で"
                           u"保存され、次回の起動時に復元されます。"},
        {tunerListen, u"聴く"},
        {tunerListenHint, u"弦を1本ずつ鳴らしてください。合うとバーが緑になります。"},
        {tunerNoInput, u"マイクが見つかりません — 基準音は引き続き使えます。"},
        {tunerInputLost, u"マイクが切断されました — 基準音は引き続き使えます。"},
        {tunerReferencePitch, u"基準ピッチ A4"},
        {logNoticeTitle, u"練習記録"},
        {logFileSetAside, u"練習記録のファイルが破損していました。読み取れた日はすべて新しいファイ"
                          u"ルに保存しました。破損したファイルは次の名前で退避しました："},
        {logCannotSave, u"練習時間を保存できません。データフォルダーに書き込めません。アプリを開い"
                        u"ている間は引き続き計測します。"},
        {logNoticeOk, u"OK"},
    };
    // Hands out the shared object itself and not a copy, so repeated lookups cost no rebuilding.
    // Being static, it outlives the call, which a reference to an ordinary local would not. Its
    // texts contain characters outside ASCII throughout, so the compiler has to decode this source
    // in the encoding it was saved in; otherwise the u literals would hold wrong UTF-16 units
    // while the code might still compile.
    return texts;
}

} // namespace

// Takes the plural form because the signature is common to the language classes shown here,
// although no Japanese row distinguishes one from other. The count still reaches the reader
// through the placeholder: for subClicksDescription the template is "1拍 {clicks} クリック", which
// gives "1拍 4 クリック" for 4 clicks. The leading 1 there is fixed text meaning one beat and must not
// be mistaken for the count. The returned pointer is for reading only and is not the caller's to
// free.
const char16_t *AppLocalizationsJa::templateText(TextKey key, PluralForm form) const
{
    // Passes the form along instead of dropping it, so if a Japanese row ever gains a plural form,
    // this method needs no change. Until then, the lookup receives one or other for keys whose
    // rows name neither, and matching such a row is left to find. The log notice for
    // logFileSetAside ends in a colon and has no placeholder, so a file name has to be added after
    // the returned text and not substituted into it.
    return table().find(key, form);
}

} // namespace taktora
