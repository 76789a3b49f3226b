/*
 * Supplies the Korean wording of a metronome app's interface, from short button labels to the
 * longer guide texts. The texts sit in one read-only table that only this file can reach, and
 * templateText is the way in: it takes a text key and a plural form and returns the matching
 * UTF-16 template. The table is built by the first lookup and shared by later ones, so no setup
 * call is needed. Placeholders such as {beats} or {hours} come back unfilled; putting in the
 * values is left to the code that asks for the text.
 */
#include "app_localizations.h"

namespace taktora {

namespace {

using enum TextKey;
using enum PluralForm;

// The unnamed namespace keeps this function local to the file. The Portuguese source defines a
// function with the same name and signature in the same outer namespace, and without this the two
// definitions would clash when the program is linked. Keeping the table inside the function, and
// not as a global, means it is built when first asked for, so a lookup made while other global
// objects are still being set up finds it ready. The bare key names in the entries work because of
// the using enum lines above.
const TextTable &table()
{
    // Entries give a key and a single text with no plural form, because a Korean noun keeps its
    // shape whatever the number: statsStreakDays reads "1일" for 1 and "5일" for 5. The names in
    // braces must keep their spelling, though their place in the sentence differs between
    // languages. With stage 2, stages 8 and remaining 5, practiceStageShort reads "2/8단계 · 5 남음",
    // and helpPracticeProgress quotes that same example, so change both together. Adjacent
    // literals are joined without a gap: a piece ending between two words must carry the space
    // itself, while "일시정지" and "됩니다" form one word and must not.
    static const TextTable texts{
        {tabMetronome, u"고정 템포"},
        {tabPractice, u"템포 트레이너"},
        {tabHelp, u"가이드"},
        {tooltipAlwaysOnTop, u"항상 위에 표시"},
        {tooltipMiniWindow, u"미니 창"},
        {tooltipExitMini, u"창 복원"},
        {keyboardHint, u"스페이스 = 시작/정지\u3000↑↓ = BPM 조절"},
        {tapButton, u"TAP"},
        {timeSignatureLabel, u"박자표"},
        {tsBeatsDescription, u"마디당 {beats}박"},
        {tsSecondaryDescription, u"{beats}번째 박에 보조 강세"},
        {noteValueLabel, u"세분"},
        {subClicksDescription, u"박당 클릭 {clicks}회"},
        {subQuarter, u"4분음표"},
        {subEighth, u"8분음표"},
        {subTriplet, u"셋잇단음표"},
        {subSixteenth, u"16분음표"},
        {subQuintuplet, u"다섯잇단음표"},
        {subSextuplet, u"여섯잇단음표"},
        {subSeptuplet, u"일곱잇단음표"},
        {subThirtySecond, u"32분음표"},
        {durationLabel, u"트레이닝 시간"},
        {minutesValue, u"{minutes}분"},
        {practiceStartLabel, u"시작"},
        {practiceEndLabel, u"목표"},
        {rangeOk, u"확인"},
        {smoothnessLabel, u"부드러움"},
        {smoothnessSmooth, u"부드럽게"},
        {smoothnessMedium, u"보통"},
        {smoothnessStepped, u"계단식"},
        {planSummary, u"단계당 +{increment} BPM, 총 {stages}단계, 전체 약 {total}. 속도가 바뀔 "
                      u"때마다 새 템포로 한 마디 카운트인이 먼저 나옵니다(시간에 포함되지 "
                      u"않음)."},
        {startPractice, u"트레이닝 시작"},
        {stopPractice, u"트레이닝 종료"},
        {practiceStageShort, u"{stage}/{stages}단계 · {remaining} 남음"},
        {practiceStepIncrement, u"단계당 +{increment} BPM"},
        {practiceCountInBanner, u"카운트인 — 이 마디가 끝나면 시작"},
        {presetsTitle, u"프리셋"},
        {presetEmpty, u"비어 있음"},
        {presetSaveHere, u"현재 설정을 여기에 저장"},
        {presetOverwrite, u"현재 설정으로 덮어쓰기"},
        {presetDelete, u"프리셋 삭제"},
        {volumeTitle, u"볼륨"},
        {masterVolume, u"마스터"},
        {accentBeat, u"강박"},
        {normalBeat, u"약박"},
        {volumeTierHint, u"파트별 볼륨(0으로 끌면 음소거)"},
        {mutedLabel, u"음소거"},
        {soundSectionTitle, u"클릭 소리"},
        {timbreBeepHigh, u"높은 비프"},
        {timbreBeepMid, u"중간 비프"},
        {timbreBeepLow, u"낮은 비프"},
        {timbreWood, u"우드블록"},
        {timbreTick, u"틱"},
        {optionsTitle, u"옵션"},
        {optionsLockedInPractice, u"템포 트레이닝 중에는 옵션이 잠깁니다"},
        {languageTitle, u"언어 / Language"},
        {languageSystem, u"시스템 설정 따르기"},
        {countInTitle, u"카운트인"},
        {countInSubtitle, u"시작하거나 속도를 바꾸기 전에 목표 템포로 한 마디를 셉니다"},
        {flashTitle, u"비트 플래시"},
        {flashSubtitle, u"LED 빛이 박에 맞춰 강해집니다(기본값은 모든 박, 강박이 가장 강함)"},
        {flashAccentOnlyTitle, u"강박에서만 플래시"},
        {flashAccentOnlySubtitle, u"끄기 = 모든 박이 강해짐(강박이 가장 강함)"},
        {lightOffsetLabel, u"라이트 오프셋"},
        {resetDefaults, u"기본값으로 재설정"},
        {tunerTitle, u"튜너"},
        {tunerHint, u"줄을 탭하면 기준음이 들립니다 — 3초마다 반복되며, 다시 탭하면 멈춥니다."},
        {tunerDisclaimer, u"소프트웨어 튜닝은 완벽하지 않습니다 — 귀를 믿으세요."},
        {tunerTuningType, u"튜닝"},
        {tunerStringCount, u"줄 수"},
        {tunerStringsItem, u"{count}현"},
        {instGuitar, u"기타"},
        {instBass, u"베이스"},
        {instUkulele, u"우쿨렐레"},
        {tuningStandard, u"스탠더드"},
        {tuningHalfStepDown, u"반음 다운"},
        {tuningWholeStepDown, u"온음 다운"},
        {statsTitle, u"연습 시간"},
        {statsToday, u"오늘"},
        {statsWeek, u"이번 주"},
        {statsMonth, u"이번 달"},
        {statsSession, u"이번 세션"},
        {statsDailyAvg, u"일일 평균"},
        {statsStreakLabel, u"연속"},
        {statsStreakDays, u"{days}일"},
        {statsDetail, u"자세히"},
        {statsHint, u"앱이 열려 있는 동안 기록되며, 1시간 동안 활동이 없으면 자동으로 일시정지"
                    u"됩니다."},
        {statsYearTotal, u"연간 합계"},
        {statsActiveDays, u"연습한 날"},
        {statsBestDay, u"최고 기록일"},
        {statsExport, u"CSV 내보내기"},
        {statsExportDone, u"저장됨"},
        {statsExportFailed, u"파일을 저장할 수 없습니다"},
        {idleTitle, u"아직 연습 중인가요?"},
        {idleBody, u"아직 계신가요? 1시간 동안 활동이 없었어요 — 곧 연습 타이머를 일시정지할게요."},
        {idleStay, u"아직 여기 있어요"},
        {congratsTitle, u"멋져요!"},
        {congratsTitle2, u"대단해요!"},
        {congratsTitle3, u"불타오르네요!"},
        {congratsBody, u"이번 세션에서 {hours}시간 연습했어요 — 계속 이렇게!"},
        {congratsBody2, u"손가락은 괜찮나요? 벌써 {hours}시간 — 진심이시네요!"},
        {congratsBody3, u"줄에서 연기가 나요 — {hours}시간 달성!"},
        {congratsBody4, u"어디선가 밴드 하나가 긴장하기 시작했어요. {hours}시간!"},
        {congratsBody5, u"근육 기억이 조용히 레벨업했어요. 알찬 {hours}시간!"},
        {congratsBody6, u"프로란 {hours}시간을 습관으로 만든 사람일 뿐이에요."},
        {congratsButton, u"계속하기"},
        {helpTitle, u"사용 가이드"},
        {helpIntro, u"각 컨트롤의 기능."},
        {helpShortcutsTitle, u"키보드 단축키"},
        {helpShortcutSpace, u"스페이스 = 시작 / 정지 — 고정 템포 페이지에서는 메트로놈을, 템포 "
                            u"트레이너 페이지에서는 트레이닝 시작 / 종료를 조작합니다."},
        {helpShortcutArrows, u"↑ / ↓ = BPM +1 / −1 (고정 템포 페이지 전용)."},
        {helpShortcutMini, u"단축키는 미니 창에서도 작동하며, 미니 창에서는 마우스 휠로도 BPM을 "
                           u"±1 조절할 수 있습니다."},
        {helpWheelTitle, u"BPM 휠"},
        {helpWheelFrag1, u"휠은 "},
        {helpWheelFrag2, u"위아래로 드래그"},
        {helpWheelFrag3, u"해서 조작합니다 — "},
        {helpWheelFrag4, u"돌리는 방식이 아닙니다"},
        {helpWheelFrag5, u". 위로 밀면 빨라지고 아래로 당기면 느려집니다(다이얼의 작은 화살표가 "
                         u"방향을 알려 줍니다)."},
        {helpWheelPrecision, u"천천히 드래그할수록 더 정밀합니다(약 7 px = 1 BPM). 눈금 링이 진짜 "
                             u"휠처럼 함께 돌아갑니다."},
        {helpWheelScroll, u"마우스를 올리고 휠을 굴리면 ±1씩 미세 조정됩니다."},
        {helpWheelButtons, u"− / ＋ 버튼은 1씩 바꾸며, 범위는 20–400 BPM입니다."},
        {helpTapTitle, u"TAP 템포"},
        {helpTapLine, u"\"TAP Tempo\": 박자에 맞춰 몇 번 탭하면 BPM을 계산해 줍니다."},
        {helpTabSwitchLine, u"탭을 전환하면 항상 재생이 멈추므로 두 메트로놈 페이지가 겹쳐서 "
                            u"울리지 않습니다."},
        {helpRingTitle, u"비트 링"},
        {helpRingLine1, u"다이얼을 둘러싼 분할 링 = 현재 마디의 박으로, 재생되면서 하나씩 "
                        u"켜집니다."},
        {helpRingLine2, u"강박(1박) 구간은 멈춰 있을 때도 은은하게 켜져 있고, 울릴 때 더 밝은 "
                        u"흰색으로 번쩍입니다 — 거기서 마디가 시작됩니다."},
        {helpRingLine3, u"링 전체가 주황색 = 카운트인, 또는 템포 트레이닝 중 마지막 마디 "
                        u"알림입니다."},
        {helpRingGlow, u"재생 중에는 빛이 약 두 배 밝아지고 부드럽게 숨 쉬듯 움직입니다. 박마다 "
                       u"강해지며 강박이 가장 강합니다."},
        {helpQuickbarTitle, u"하단 빠른 메뉴"},
        {helpQuickbarTuner, u"튜너: 기타 / 베이스 / 우쿨렐레용 기준음 — 악기와 튜닝을 고르고 "
                            u"줄을 탭하면 3초마다 반복됩니다(별도 페이지로 열리며 X로 닫기)."},
        {helpQuickbarVolume, u"볼륨 🔊: 마스터 슬라이더와 파트별 슬라이더 — 강박, 약박, 세분. "
                             u"파트를 0으로 끌면 음소거됩니다. 예를 들어 약박을 음소거하면 박 "
                             u"빼기 연습을 할 수 있습니다(속으로 세고 손을 일정하게)."},
        {helpQuickbarMeter, u"박자표: 15가지(2/4부터 12/8까지) — 마디당 박 수와 강세 위치를 "
                            u"정합니다."},
        {helpQuickbarSubdivision, u"세분: 8가지 음가(4분음표부터 32분음표, 그리고 셋잇단/"
                                  u"다섯잇단/여섯잇단/일곱잇단) — 각 박 안에 추가 클릭을 넣으며, "
                                  u"소리와 볼륨을 따로 가집니다."},
        {helpQuickbarPresets, u"프리셋: 탭마다 5칸(고정 템포와 템포 트레이너는 페이지가 따로) — "
                              u"현재 설정을 저장, 덮어쓰기, 삭제할 수 있습니다."},
        {helpQuickbarLock, u"트레이닝 중에는 도중에 바꿀 수 없는 항목에 작은 자물쇠가 표시됩니다. "
                           u"볼륨과 소리는 계속 조절할 수 있습니다."},
        {helpDrawerTitle, u"옵션 서랍(오른쪽 위 ☰)"},
        {helpDrawerSounds, u"클릭 소리: 파트마다 음색을 고릅니다 — 강박, 약박, 세분(높은/중간/"
                           u"낮은 비프, 우드블록, 틱). 고르는 즉시 미리 들을 수 있고 재생 중에도 "
                           u"됩니다."},
        {helpDrawerFlash, u"비트 플래시: 다이얼 빛이 박에 맞춰 번쩍입니다 — 모든 박에서 강박이 "
                          u"가장 강하게, 또는 \"강박에서만 플래시\"를 켜세요(기본값은 꺼짐). "
                          u"시끄러운 곳에서 눈으로 따라가세요."},
        {helpDrawerCountIn, u"카운트인: 시작하거나 속도를 바꾸기 전에 목표 템포로 한 마디"
                            u"(기본값은 켜짐)."},
        {helpDrawerReset, u"\"기본값으로 재설정\"은 모든 설정을 처음 상태로 되돌립니다."},
        {helpDrawerLanguage, u"언어: 12개 언어, 직접 고르지 않으면 시스템 언어를 따릅니다."},
        {helpPracticeTitle, u"템포 트레이너 탭"},
        {helpPracticeRange, u"시간을 정한 다음 범위 버튼(예: \"60 – 80\")을 탭해 나란히 놓인 두 "
                            u"휠에서 시작 BPM과 목표 BPM을 고르세요. 템포는 단계별로 느린 "
                            u"속도에서 빠른 속도로 자동으로 올라갑니다."},
        {helpPracticeSmoothness, u"부드러움: \"부드럽게\" 쪽으로 갈수록 단계당 증가가 작아지고"
                                 u"(최소 +1 BPM) 단계가 많아지며, \"계단식\" 쪽으로 갈수록 "
                                 u"폭이 커집니다. 요약 줄에 항상 결과 계획이 표시됩니다."},
        {helpPracticeProgress, u"트레이닝 중에는 안쪽 링이 전체 진행률에 따라 시계 방향으로 "
                               u"채워지고, 단계 줄이 남은 마디를 셉니다(예: 2/8단계 · 5 남음). "
                               u"단계의 마지막 마디에서는 링이 주황색으로 바뀝니다."},
        {helpPracticeCountIn, u"속도가 바뀔 때마다 한 마디 카운트인이 들어갑니다. 큰 숫자가 새 "
                              u"템포로 깜박이고(깜박임 = 박), 이어서 새 속도가 쉬지 않고 "
                              u"시작됩니다."},
        {helpPracticeLiveEdit, u"볼륨과 클릭 소리는 트레이닝 중에도 바꿀 수 있으며 다음 마디부터 "
                               u"적용됩니다. 박자표, 세분, 계획 자체는 트레이닝을 끝낼 때까지 "
                               u"잠깁니다."},
        {helpTimerTitle, u"연습 타이머"},
        {helpTimerLine1, u"앱이 열려 있는 동안 기록됩니다 — 누를 것이 없습니다. 1시간 동안 "
                         u"활동이 없으면 아직 있는지 묻고, 답이 없으면 쉬던 시간을 되돌리고 다음에 "
                         u"손댈 때까지 타이머를 멈춥니다."},
        {helpTimerLine2, u"왼쪽 아래 시간 칩을 탭하면 통계를 볼 수 있습니다: 오늘, 이번 주, 이번 "
                         u"달, 일일 평균, 연속 기록. 연습 기록은 \"기본값으로 재설정\" 후에도 "
                         u"남습니다."},
        {helpDesktopTitle, u"데스크톱 부가 기능"},
        {helpDesktopPin, u"📌 버튼은 창을 항상 맨 위에 둡니다. PIP 버튼은 앱을 테두리 없는 떠 있는 "
                         u"위젯으로 줄입니다: 타이머, 재생/정지, BPM(마우스 휠로 조절), 큰 비트 "
                         u"램프."},
        {helpDesktopMini, u"미니 창은 아무 곳이나 드래그해 옮길 수 있고, 스페이스로 계속 "
                          u"시작/정지하며, ⤢ 버튼으로 전체 창을 복원합니다."},
        {helpAutoSaveTitle, u"설정 자동 저장"},
        {helpAutoSaveLine, u"BPM, 박자표, 세분, 소리, 스위치, 볼륨, 트레이닝 설정이 모두 자동으로 "
                           u"저장되고 다음 실행 때 복원됩니다."},
        {tunerListen, u"듣기"},
        {tunerListenHint, u"줄을 하나씩 튕기세요. 음이 맞으면 막대가 초록색으로 바뀝니다."},
        {tunerNoInput, u"사용할 수 있는 마이크가 없습니다 — 기준음은 계속 쓸 수 있습니다."},
        {tunerInputLost, u"마이크 연결이 끊겼습니다 — 기준음은 계속 쓸 수 있습니다."},
        {tunerReferencePitch, u"기준 피치 A4"},
        {logNoticeTitle, u"연습 기록"},
        {logFileSetAside, u"연습 기록 파일이 손상되었습니다. 읽을 수 있는 날짜는 모두 새 파일에 "
                          u"보관했고, 손상된 파일은 다음 이름으로 따로 보관했습니다:"},
        {logCannotSave, u"연습 시간을 저장할 수 없습니다. 데이터 폴더에 쓸 수 없습니다. 앱이 열려 "
                        u"있는 동안에는 계속 기록됩니다."},
        {logNoticeOk, u"확인"},
    };
    // Hands out a reference to the one static table, so a lookup does not copy the entries. C++
    // runs the initializer of a local static once, even if several threads arrive here for the
    // first time together; the others wait until it is done. The table is const, so callers cannot
    // change a text, and it lasts until static objects are destroyed at program exit.
    return texts;
}

} // namespace

const char16_t *AppLocalizationsKo::templateText(TextKey key, PluralForm form) const
{
    // Passes form on although no Korean entry names one, so it is find that has to match a request
    // for either one or other to the single text stored under the key. The result is returned
    // without a check here: if a key is added to TextKey but not to the table above, the answer
    // for it is whatever find gives for a missing entry. The first call through this line also
    // pays for building the table.
    return table().find(key, form);
}

} // namespace taktora
