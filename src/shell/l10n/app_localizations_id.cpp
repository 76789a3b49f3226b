/*
 * Supplies the Indonesian wording of the user interface as UTF-16 templates, looked up by text
 * key. Control runs from templateText to a table private to this file and back, with the result
 * handed on untouched. The table comes into being at the first request and serves all later ones,
 * whichever object asks. A plural form travels with each request, but no row here names one,
 * because an Indonesian noun keeps its shape after a number. Placeholders in braces remain in the
 * template, so a caller has to put the values in before the text is shown.
 */
#include "app_localizations.h"

namespace taktora {

namespace {

using enum TextKey;
using enum PluralForm;

// Each key has a single row, also where the wording includes a count. For statsStreakDays the text
// "{days} hari" gives "1 hari" and "5 hari" alike, and congratsBody gives "1 jam latihan" or "3
// jam latihan" from the same template. The count therefore has to stay in the text as {hours},
// {days}, {beats} or {clicks}; spelling it out in words would be wrong for other values. The
// unnamed namespace gives this function internal linkage, which lets other language sources define
// their own table() in taktora. Two such sources merged into one translation unit would define it
// twice.
const TextTable &table()
{
    static const TextTable texts{
        {tabMetronome, u"Tempo Tetap"},
        {tabPractice, u"Pelatih Tempo"},
        {tabHelp, u"Panduan"},
        {tooltipAlwaysOnTop, u"Selalu di atas"},
        {tooltipMiniWindow, u"Jendela mini"},
        {tooltipExitMini, u"Pulihkan jendela"},
        {keyboardHint, u"Spasi = mulai/berhenti\u3000↑↓ = atur BPM"},
        {tapButton, u"TAP"},
        {timeSignatureLabel, u"Birama"},
        {tsBeatsDescription, u"{beats} ketukan per birama"},
        {tsSecondaryDescription, u"aksen kedua pada ketukan {beats}"},
        {noteValueLabel, u"Subdivisi"},
        {subClicksDescription, u"{clicks} klik per ketukan"},
        {subQuarter, u"Not seperempat"},
        {subEighth, u"Not seperdelapan"},
        {subTriplet, u"Triplet"},
        {subSixteenth, u"Not seperenam belas"},
        {subQuintuplet, u"Kuintuplet"},
        {subSextuplet, u"Sekstuplet"},
        {subSeptuplet, u"Septuplet"},
        {subThirtySecond, u"Not sepertiga puluh dua"},
        {durationLabel, u"Durasi"},
        {minutesValue, u"{minutes} mnt"},
        {practiceStartLabel, u"Mulai"},
        {practiceEndLabel, u"Target"},
        {rangeOk, u"OK"},
        {smoothnessLabel, u"Kehalusan"},
        {smoothnessSmooth, u"Halus"},
        {smoothnessMedium, u"Sedang"},
        {smoothnessStepped, u"Bertahap"},
        {planSummary, u"+{increment} BPM per tahap, {stages} tahap, total sekitar {total}. Setiap "
                      u"perubahan kecepatan didahului hitungan masuk satu birama pada tempo baru "
                      u"(tidak termasuk durasi)."},
        {startPractice, u"Mulai latihan"},
        {stopPractice, u"Akhiri latihan"},
        {practiceStageShort, u"Tahap {stage}/{stages} · sisa {remaining}"},
        {practiceStepIncrement, u"+{increment} BPM per tahap"},
        {practiceCountInBanner, u"Hitungan masuk — mulai setelah birama ini"},
        {presetsTitle, u"Preset"},
        {presetEmpty, u"Kosong"},
        {presetSaveHere, u"Simpan pengaturan saat ini di sini"},
        {presetOverwrite, u"Timpa dengan pengaturan saat ini"},
        {presetDelete, u"Hapus preset"},
        {volumeTitle, u"Volume"},
        {masterVolume, u"Utama"},
        {accentBeat, u"Ketukan berat"},
        {normalBeat, u"Ketukan ringan"},
        {volumeTierHint, u"Volume per suara (geser ke nol = bisu)"},
        {mutedLabel, u"Bisu"},
        {soundSectionTitle, u"Suara klik"},
        {timbreBeepHigh, u"Bip tinggi"},
        {timbreBeepMid, u"Bip sedang"},
        {timbreBeepLow, u"Bip rendah"},
        {timbreWood, u"Woodblock"},
        {timbreTick, u"Tik"},
        {optionsTitle, u"Opsi"},
        {optionsLockedInPractice, u"Opsi terkunci selama latihan tempo"},
        {languageTitle, u"Bahasa / Language"},
        {languageSystem, u"Ikuti sistem"},
        {countInTitle, u"Hitungan masuk"},
        {countInSubtitle, u"Hitung satu birama pada tempo target sebelum mulai atau mengubah "
                          u"kecepatan"},
        {flashTitle, u"Kilatan ketukan"},
        {flashSubtitle, u"Cahaya LED berdenyut mengikuti ketukan (setiap ketukan secara bawaan, "
                        u"ketukan berat paling kuat)"},
        {flashAccentOnlyTitle, u"Kilat hanya pada ketukan berat"},
        {flashAccentOnlySubtitle, u"Mati = setiap ketukan berdenyut (ketukan berat paling kuat)"},
        {lightOffsetLabel, u"Offset lampu"},
        {resetDefaults, u"Kembalikan ke bawaan"},
        {tunerTitle, u"Penyetem"},
        {tunerHint, u"Ketuk senar untuk mendengar nada acuannya — diulang setiap 3 detik; ketuk "
                    u"lagi untuk berhenti."},
        {tunerDisclaimer, u"Penyeteman lewat perangkat lunak tak pernah sempurna — percayai "
                          u"telingamu."},
        {tunerTuningType, u"Stem"},
        {tunerStringCount, u"Senar"},
        {tunerStringsItem, u"{count} senar"},
        {instGuitar, u"Gitar"},
        {instBass, u"Bas"},
        {instUkulele, u"Ukulele"},
        {tuningStandard, u"Standar"},
        {tuningHalfStepDown, u"Turun setengah nada"},
        {tuningWholeStepDown, u"Turun satu nada"},
        {statsTitle, u"Waktu latihan"},
        {statsToday, u"Hari ini"},
        {statsWeek, u"Minggu ini"},
        {statsMonth, u"Bulan ini"},
        {statsSession, u"Sesi ini"},
        {statsDailyAvg, u"Rata-rata harian"},
        {statsStreakLabel, u"Beruntun"},
        {statsStreakDays, u"{days} hari"},
        {statsDetail, u"Detail"},
        {statsHint, u"Menghitung selama aplikasi terbuka; berhenti sendiri setelah satu jam tanpa "
                    u"aktivitas."},
        {statsYearTotal, u"Total tahun ini"},
        {statsActiveDays, u"Hari berlatih"},
        {statsBestDay, u"Hari terbaik"},
        {statsExport, u"Ekspor CSV"},
        {statsExportDone, u"Tersimpan"},
        {statsExportFailed, u"Berkas tidak dapat disimpan"},
        {idleTitle, u"Masih berlatih?"},
        {idleBody, u"Masih di sana? Tidak ada aktivitas selama satu jam — pengatur waktu latihan "
                   u"akan segera kujeda."},
        {idleStay, u"Aku masih di sini"},
        {congratsTitle, u"Keren!"},
        {congratsTitle2, u"Luar biasa!"},
        {congratsTitle3, u"Lagi panas!"},
        {congratsBody, u"{hours} jam latihan di sesi ini — terus pertahankan!"},
        {congratsBody2, u"Bagaimana jari-jarimu? Sudah {hours} jam — kamu serius!"},
        {congratsBody3, u"Senarnya sampai berasap — {hours} jam selesai!"},
        {congratsBody4, u"Di suatu tempat ada band yang mulai gugup. {hours} jam penuh!"},
        {congratsBody5, u"Memori otot diam-diam naik level. {hours} jam yang mantap!"},
        {congratsBody6, u"Para pro hanyalah orang yang menjadikan {hours} jam sebagai kebiasaan."},
        {congratsButton, u"Lanjutkan"},
        {helpTitle, u"Panduan pengguna"},
        {helpIntro, u"Fungsi setiap kontrol."},
        {helpShortcutsTitle, u"Pintasan papan ketik"},
        {helpShortcutSpace, u"Spasi = mulai / berhenti — menjalankan metronom di halaman Tempo "
                            u"Tetap, memulai / mengakhiri sesi di halaman Pelatih Tempo."},
        {helpShortcutArrows, u"↑ / ↓ = BPM +1 / −1 (hanya di halaman Tempo Tetap)."},
        {helpShortcutMini, u"Pintasan tetap berfungsi di jendela mini, dan di sana roda mouse juga "
                           u"menggeser BPM ±1."},
        {helpWheelTitle, u"Roda BPM"},
        {helpWheelFrag1, u"Roda ini dipakai dengan "},
        {helpWheelFrag2, u"menyeret ke atas & ke bawah"},
        {helpWheelFrag3, u" — roda ini "},
        {helpWheelFrag4, u"tidak diputar"},
        {helpWheelFrag5, u". Dorong ke atas untuk mempercepat, tarik ke bawah untuk memperlambat "
                         u"(panah kecil di dial menunjukkan arahnya)."},
        {helpWheelPrecision, u"Seretan yang lebih lambat lebih presisi (sekitar 7 px = 1 BPM); "
                             u"cincin skala ikut berputar seperti roda sungguhan."},
        {helpWheelScroll, u"Arahkan kursor lalu putar roda mouse untuk penyesuaian halus ±1."},
        {helpWheelButtons, u"Tombol − / ＋ mengubah 1 per langkah; rentang 20–400 BPM."},
        {helpTapTitle, u"Tempo TAP"},
        {helpTapLine, u"\"TAP Tempo\": ketuk beberapa kali mengikuti irama dan BPM dihitung "
                      u"untukmu."},
        {helpTabSwitchLine, u"Berpindah tab selalu menghentikan pemutaran, jadi kedua halaman "
                            u"metronom tak pernah berbunyi bersamaan."},
        {helpRingTitle, u"Cincin ketukan"},
        {helpRingLine1, u"Cincin bersegmen di sekeliling dial = ketukan dalam birama saat ini, "
                        u"menyala satu per satu saat dimainkan."},
        {helpRingLine2, u"Segmen ketukan berat (ketukan 1) tetap menyala redup bahkan saat diam "
                        u"dan berkedip putih lebih terang saat berbunyi — di situlah birama "
                        u"dimulai."},
        {helpRingLine3, u"Seluruh cincin menjadi oranye = hitungan masuk, atau peringatan birama "
                        u"terakhir selama latihan tempo."},
        {helpRingGlow, u"Saat diputar, cahayanya sekitar dua kali lebih terang dan bernapas "
                       u"perlahan; setiap ketukan membuatnya melonjak, ketukan berat paling "
                       u"kuat."},
        {helpQuickbarTitle, u"Bilah cepat bawah"},
        {helpQuickbarTuner, u"Penyetem: nada acuan untuk gitar / bas / ukulele — pilih instrumen "
                            u"dan stem, ketuk senar dan nadanya diulang setiap 3 detik (membuka "
                            u"halamannya sendiri, X untuk menutup)."},
        {helpQuickbarVolume, u"Volume 🔊: satu penggeser utama plus satu per suara — ketukan "
                             u"berat, ketukan ringan, subdivisi. Geser suara ke nol untuk "
                             u"membisukannya, mis. bisukan ketukan ringan untuk latihan ketukan "
                             u"hilang (hitung dalam hati, jaga tangan tetap stabil)."},
        {helpQuickbarMeter, u"Birama: 15 birama (2/4 sampai 12/8) — menentukan jumlah ketukan per "
                            u"birama dan letak aksennya."},
        {helpQuickbarSubdivision, u"Subdivisi: 8 nilai not (seperempat sampai sepertiga puluh dua, "
                                  u"ditambah triplet/kuintuplet/sekstuplet/septuplet) — klik "
                                  u"tambahan di dalam setiap ketukan, dengan suara dan volumenya "
                                  u"sendiri."},
        {helpQuickbarPresets, u"Preset: 5 slot per tab (Tempo Tetap dan Pelatih Tempo punya "
                              u"halaman terpisah) — simpan, timpa, atau hapus pengaturan saat "
                              u"ini."},
        {helpQuickbarLock, u"Selama latihan, semua yang tak bisa diubah di tengah rencana "
                           u"menampilkan gembok kecil; volume dan suara tetap bisa diatur."},
        {helpDrawerTitle, u"Laci opsi (kanan atas ☰)"},
        {helpDrawerSounds, u"Suara klik: pilih warna suara untuk setiap suara — ketukan berat, "
                           u"ketukan ringan, subdivisi (bip tinggi/sedang/rendah, woodblock, tik). "
                           u"Pilihan langsung diperdengarkan, bahkan saat sedang diputar."},
        {helpDrawerFlash,
         u"Kilatan ketukan: cahaya dial menyala mengikuti ketukan — setiap "
         u"ketukan dengan ketukan berat paling kuat, atau nyalakan \"Kilat hanya "
         u"pada ketukan berat\" (mati secara bawaan). Ikuti dengan mata di ruangan "
         u"yang bising."},
        {helpDrawerCountIn, u"Hitungan masuk: satu birama pada tempo target sebelum mulai atau "
                            u"mengubah kecepatan (aktif secara bawaan)."},
        {helpDrawerReset, u"\"Kembalikan ke bawaan\" mengembalikan semua pengaturan ke keadaan "
                          u"awal."},
        {helpDrawerLanguage, u"Bahasa: 12 bahasa, mengikuti sistem kecuali kamu memilih salah "
                             u"satunya."},
        {helpPracticeTitle, u"Tab Pelatih Tempo"},
        {helpPracticeRange, u"Atur durasi, lalu ketuk tombol rentang (mis. \"60 – 80\") untuk "
                            u"memilih BPM awal dan target pada dua roda yang berdampingan; tempo "
                            u"naik dari lambat ke cepat secara bertahap dan otomatis."},
        {helpPracticeSmoothness,
         u"Kehalusan: ke arah \"Halus\" setiap tahap menambah lebih sedikit "
         u"(hingga +1 BPM) dengan lebih banyak tahap; ke arah \"Bertahap\" "
         u"lompatannya makin besar. Baris ringkasan selalu menampilkan "
         u"rencana yang dihasilkan."},
        {helpPracticeProgress, u"Selama latihan, cincin dalam terisi searah jarum jam sesuai "
                               u"kemajuan keseluruhan dan baris tahap menghitung mundur birama "
                               u"(mis. tahap 2/8 · sisa 5); cincin berubah oranye pada birama "
                               u"terakhir setiap tahap."},
        {helpPracticeCountIn, u"Setiap perubahan kecepatan menyisipkan hitungan masuk satu birama: "
                              u"angka besar berkedip pada tempo baru (kedipan = ketukan), lalu "
                              u"kecepatan baru dimulai tanpa jeda."},
        {helpPracticeLiveEdit, u"Volume dan suara klik tetap bisa diubah selama latihan dan "
                               u"berlaku mulai birama berikutnya; birama, subdivisi, dan rencana "
                               u"itu sendiri terkunci sampai kamu mengakhirinya."},
        {helpTimerTitle, u"Pengatur waktu latihan"},
        {helpTimerLine1, u"Menghitung selama aplikasi terbuka — tak perlu menekan apa pun. Setelah "
                         u"satu jam tanpa aktivitas, ia menanyakan apakah kamu masih di sana; jika "
                         u"tidak dijawab, waktu diam ditarik kembali dan pengatur waktu berhenti "
                         u"sampai sentuhanmu berikutnya."},
        {helpTimerLine2, u"Ketuk chip waktu di kiri bawah untuk statistik: hari ini, minggu ini, "
                         u"bulan ini, rata-rata harian, dan hari beruntun. Riwayat latihan tetap "
                         u"ada setelah \"Kembalikan ke bawaan\"."},
        {helpDesktopTitle, u"Ekstra desktop"},
        {helpDesktopPin, u"📌 menjaga jendela di atas semuanya. Tombol gambar-dalam-gambar "
                         u"mengecilkan aplikasi menjadi widget mengambang tanpa bingkai: pengatur "
                         u"waktu, putar/berhenti, BPM (bisa diatur dengan roda mouse), dan lampu "
                         u"ketukan besar."},
        {helpDesktopMini, u"Di jendela mini, seret dari mana saja untuk memindahkannya, Spasi "
                          u"tetap memulai/menghentikan, dan ⤢ memulihkan jendela penuh."},
        {helpAutoSaveTitle, u"Simpan otomatis"},
        {helpAutoSaveLine, u"BPM, birama, subdivisi, suara, sakelar, volume, dan pengaturan "
                           u"latihan disimpan otomatis dan dipulihkan saat aplikasi dibuka lagi."},
        {tunerListen, u"Dengarkan"},
        {tunerListenHint, u"Petik satu senar setiap kali; bilah berubah hijau saat nadanya pas."},
        {tunerNoInput, u"Mikrofon tidak tersedia — nada referensi tetap berfungsi."},
        {tunerInputLost, u"Mikrofon terputus — nada referensi tetap berfungsi."},
        {tunerReferencePitch, u"Nada acuan A4"},
        {logNoticeTitle, u"Catatan latihan"},
        {logFileSetAside,
         u"Sebuah berkas catatan latihan rusak. Semua hari yang masih terbaca telah disimpan ke "
         u"berkas baru; berkas yang rusak disisihkan dengan nama:"},
        {logCannotSave, u"Waktu latihan tidak dapat disimpan: folder data tidak dapat ditulisi. "
                        u"Waktu tetap dihitung selama aplikasi terbuka."},
        {logNoticeOk, u"OK"},
    };
    // Returned by const reference, so every caller reads the same table and none can alter it. The
    // help rows above repeat wording from other rows, and nothing ties them together but the
    // spelling. Renaming flashAccentOnlyTitle means editing helpDrawerFlash, renaming
    // resetDefaults means editing helpDrawerReset and helpTimerLine2, and "Halus" and "Bertahap"
    // recur in helpPracticeSmoothness. The sample "tahap 2/8 · sisa 5" in helpPracticeProgress
    // follows practiceStageShort with stage 2, stages 8 and remaining 5. The 8 note values named
    // in helpQuickbarSubdivision match the eight labels from subQuarter to subThirtySecond, and
    // that figure has to be changed by hand.
    return texts;
}

} // namespace

// The form argument makes no difference to which wording this language has to offer, since its
// rows carry no form, but it stays in the signature so that callers can ask every language in the
// same way. What comes back is a template: minutesValue yields "{minutes} mnt", and a caller with
// 15 minutes turns it into "15 mnt". The braces and the names inside them must match what the
// caller replaces, so they stay in English while the words around them are translated. The caller
// doesn't own the returned text and must not free it.
const char16_t *AppLocalizationsId::templateText(TextKey key, PluralForm form) const
{
    // Key and form go to the lookup unchanged, and its answer is returned without a check or a
    // fallback at this level. No member of the object is read, so two objects of this class give
    // the same answer for the same arguments. The five helpWheelFrag texts come through here as
    // separate requests and read as one passage when placed in order: "Roda ini dipakai dengan ",
    // "menyeret ke atas & ke bawah", " — roda ini ", "tidak diputar", then the part that starts
    // with a full stop. Trimming the spaces at their edges would join words together.
    return table().find(key, form);
}

} // namespace taktora
