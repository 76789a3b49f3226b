// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's metronome on the real engine and timers, played into OpenAL Soft's wave
// writer: changes made while playing, beat levels by their keys and gap training, join the loop
// that sounds at a bar line of the one grid that started with its first click.
#include "audio/click_synth.h"
#include "home/home_page_state.h"
#include "home_fakes.h"
#include "platform/platform_services.h"
#include "wave_writer.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace taktora;
using taktora::test::firstNonZero;
using taktora::test::readWave;

class TestHomeLive : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(test::useWaveWriter(m_dir));
    }

    // 4/4 at 240 without count-in: B B L L (beat 2 soft, then muted), then 1 bar on and 1 off.
    // What is heard is the plain track up to a bar line, then the track of a later change up to
    // a later bar line, and so on, sample for sample; the gap cycle counts from the first bar.
    void changesWhilePlayingKeepTheGrid()
    {
        constexpr int bpm = 240;
        constexpr int bars = 8;
        auto &platform = PlatformServices::instance();
        platform.reset();
        platform.setPreferences(std::make_unique<MemoryPreferenceStore>());
        platform.setSleepInhibitor(std::make_unique<test::RecordingInhibitor>());
        platform.setWindowController(std::make_unique<test::FakeWindow>());
        const std::int64_t bar = ClickSynth::samplesPerMeasure(4, bpm);
        const auto barMicros = [bar](double n) {
            return static_cast<std::int64_t>(n * static_cast<double>(bar) * 1e6 / 44100);
        };
        {
            std::shared_ptr<MetronomePlayer> player = makeEnginePlayer();
            HomePageState state(homeServicesOnPlatform(makeSystemTime(), player,
                                                       std::make_shared<test::FakePracticeLog>()));
            state.setUp();
            state.sound()->setMasterVolume(1.0);
            state.sound()->setCountInEnabled(false);
            state.transport()->setBpm(bpm);
            state.transport()->togglePlay();
            QTRY_VERIFY_WITH_TIMEOUT(player->elapsedMicros() > barMicros(1.3), 20'000);
            PracticeTools &tools = *state.tools();
            for (const int key : {Qt::Key_B, Qt::Key_B, Qt::Key_L, Qt::Key_L}) {
                const std::int64_t pressed = player->elapsedMicros();
                QVERIFY(tools.keyPressed(key, 0));
                QTRY_VERIFY(player->elapsedMicros() > pressed + 200'000);
            }
            QTRY_VERIFY_WITH_TIMEOUT(player->elapsedMicros() > barMicros(4.3), 20'000);
            tools.setGapOnBars(1);
            tools.setGapOffBars(1);
            QTRY_VERIFY_WITH_TIMEOUT(player->elapsedMicros() > barMicros(bars + 1), 40'000);
            state.transport()->togglePlay();
            QTRY_VERIFY(player->elapsedMicros() == 0);
        }
        platform.reset();

        MeasureSound sound{MainSettings::defaults().voices, 4, bpm, 1};
        std::vector<std::vector<std::int16_t>> tracks;
        for (const char *letters : {"ANNN", "ASNN", "AMNN"})
            tracks.push_back(
                decodeWav(ClickSynth::buildTrackWav(sound, *parseBeatPattern(letters, 4), bars, {}))
                    ->samples);
        tracks.push_back(decodeWav(ClickSynth::buildTrackWav(sound, *parseBeatPattern("AMNN", 4),
                                                             bars, GapTraining{1, 1, 0, 0}))
                             ->samples);
        const auto track = readWave(m_dir.filePath("out.wav"));
        const std::int64_t first = firstNonZero(track) - firstNonZero(tracks[0]);
        QVERIFY(first >= 0);
        const auto length = static_cast<std::int64_t>(tracks[0].size());
        QVERIFY2(first + length <= static_cast<std::int64_t>(track.size()),
                 "the voice was cut short");
        const test::TrackWalk walk = test::walkTracks(track, first, tracks, bar);
        QVERIFY2(walk.offAt < 0, qPrintable(QStringLiteral("sample %1 (bar %2) is off every track")
                                                .arg(walk.offAt)
                                                .arg(double(walk.offAt) / double(bar))));
        QCOMPARE(walk.heard, tracks.size() - 1);
    }
};

QTEST_MAIN(TestHomeLive)
#include "test_home_live.moc"
