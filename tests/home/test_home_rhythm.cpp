// SPDX-License-Identifier: GPL-3.0-or-later
// The polyrhythm and swing controls and their lights: the steps and texts the drawer shows, what
// the player is asked to play, the stored values, and the polyrhythm's marks lit as they sound.
#include "home/beat_frame.h"
#include "home/trainer/trainer_run.h"
#include "home_harness.h"
#include "shell/localizer.h"

#include <QTest>

using namespace taktora;
using namespace taktora::test;
using Kind = FakePlayer::Request::Kind;

class TestHomeRhythm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{"en"}; });
    }

    // Off, 2, 3 … 16 and back; the text names the meter's beats.
    void polyrhythmSteps()
    {
        HomeHarness h;
        Meter &meter = *h.state->meter();
        QCOMPARE(meter.polyrhythmText(), "Off");
        meter.stepPolyrhythm(1);
        QCOMPARE(meter.polyrhythm(), 2);
        meter.stepPolyrhythm(1);
        QCOMPARE(meter.polyrhythmText(), "3 against 4");
        meter.chooseTimeSignature(static_cast<int>(TimeSignature::sevenEight));
        QCOMPARE(meter.polyrhythmText(), "3 against 7");
        meter.setPolyrhythm(99);
        QCOMPARE(meter.polyrhythm(), 16);
        meter.stepPolyrhythm(1);
        QCOMPARE(meter.polyrhythm(), 16);
        meter.setPolyrhythm(2);
        meter.stepPolyrhythm(-1);
        QCOMPARE(meter.polyrhythm(), 0);
        meter.stepPolyrhythm(-1);
        QCOMPARE(meter.polyrhythm(), 0);
        meter.setPolyrhythm(1); // one click a bar is the downbeat: no polyrhythm
        QCOMPARE(meter.polyrhythm(), 0);
    }

    // Whole percents from 50 to 75; the triplet preset's 66.7 steps to its neighbours.
    void swingStepsAndPresets()
    {
        HomeHarness h;
        Meter &meter = *h.state->meter();
        QVERIFY(meter.swingStraight());
        QCOMPARE(meter.swingText(), "Straight");
        QCOMPARE(meter.swingPresetItems(),
                 (QStringList{"58\u00A0%", "62\u00A0%", "66.7\u00A0%", "75\u00A0%"}));
        meter.chooseSwingPreset(2);
        QCOMPARE(meter.swingPercent(), 66.7);
        QCOMPARE(meter.swingPresetIndex(), 2);
        meter.stepSwing(1);
        QCOMPARE(meter.swingPercent(), 67.0);
        QCOMPARE(meter.swingPresetIndex(), -1);
        meter.chooseSwingPreset(2);
        meter.stepSwing(-1);
        QCOMPARE(meter.swingPercent(), 66.0);
        meter.setSwingPercent(80);
        QCOMPARE(meter.swingPercent(), 75.0);
        meter.stepSwing(1);
        QCOMPARE(meter.swingPercent(), 75.0);
        meter.setSwingPercent(57.6);
        QCOMPARE(meter.swingText(), "58\u00A0%");
        meter.chooseSwingPreset(-1);
        QVERIFY(meter.swingStraight());
        meter.stepSwing(-1);
        QCOMPARE(meter.swingPercent(), 50.0);
    }

    // Swing moves eighths and sixteenths; the drawer says when the subdivision stays straight.
    void swingAppliesToEighthsAndSixteenths()
    {
        HomeHarness h;
        Meter &meter = *h.state->meter();
        for (Subdivision sub : allSubdivisions) {
            meter.chooseSubdivision(static_cast<int>(sub));
            QCOMPARE(meter.swingAppliesNow(),
                     sub == Subdivision::eighth || sub == Subdivision::sixteenth);
        }
    }

    // A change while playing reaches the player on the voice's grid, and is stored.
    void changesReachThePlayer()
    {
        HomeHarness h;
        h.play();
        h.state->meter()->setPolyrhythm(5);
        h.state->meter()->setSwingPercent(62);
        h.time->advance(TrainerRun::voiceRestartDelayMs + 1);
        QCOMPARE(h.player->count(Kind::change), 1);
        QCOMPARE(h.player->last(Kind::change)->measure.polyrhythm, 5);
        QCOMPARE(h.player->last(Kind::change)->measure.swingPercent, 62.0);
        h.state->flushSave();
        QCOMPARE(h.store->raw("polyrhythm"), QVariant(5));
        QCOMPARE(h.store->raw("swingPercent"), QVariant(62.0));
    }

    void storedValuesAreMadeValid_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("loaded");
        QTest::newRow("polyrhythm of one") << "polyrhythm" << QVariant(1) << QVariant(0);
        QTest::newRow("polyrhythm above 16") << "polyrhythm" << QVariant(40) << QVariant(16);
        QTest::newRow("polyrhythm as text") << "polyrhythm" << QVariant("7") << QVariant(7);
        QTest::newRow("swing in tenths") << "swingPercent" << QVariant(57.6) << QVariant(58.0);
        QTest::newRow("swing, triplet") << "swingPercent" << QVariant("66.7") << QVariant(66.7);
        QTest::newRow("swing below straight") << "swingPercent" << QVariant(20) << QVariant(50.0);
        QTest::newRow("swing not a number") << "swingPercent" << QVariant("x") << QVariant(50.0);
    }
    void storedValuesAreMadeValid()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, loaded);
        HomeHarness h({{key, stored}});
        const QVariant shown = key == "polyrhythm" ? QVariant(h.state->meter()->polyrhythm())
                                                   : QVariant(h.state->meter()->swingPercent());
        QCOMPARE(shown, loaded);
    }

    // 3 against 4 at 120: a bar of 2 s, the marks struck at 0, 2/3 and 4/3 s.
    void polyrhythmMarksLightAsTheySound_data()
    {
        QTest::addColumn<qint64>("heardUs");
        QTest::addColumn<int>("beat");
        QTest::addColumn<int>("mark");
        QTest::newRow("bar line") << qint64(0) << 0 << 0;
        QTest::newRow("before the second mark") << qint64(666'000) << 1 << 0;
        QTest::newRow("second mark") << qint64(667'000) << 1 << 1;
        QTest::newRow("third mark") << qint64(1'400'000) << 2 << 2;
        QTest::newRow("next bar") << qint64(2'100'000) << 0 << 0;
    }
    void polyrhythmMarksLightAsTheySound()
    {
        QFETCH(qint64, heardUs);
        QFETCH(int, beat);
        QFETCH(int, mark);
        HomeHarness h({{"polyrhythm", 3}});
        h.play();
        h.player->heardUs = heardUs;
        h.state->transport()->tick();
        QCOMPARE(h.state->transport()->currentBeat(), beat);
        QCOMPARE(h.state->transport()->currentPolyClick(), mark);
    }

    // Between beats the lights rest only until the next mark is due.
    void restEndsAtTheNextMark()
    {
        QCOMPARE(polyClickAt(0.0, 4, 0), -1);
        QVERIFY(!beatsToNextPolyClick(1.0, 4, 0));
        QCOMPARE(polyClickAt(6.0, 4, 3), 1); // beat 2 of the second bar: past 4/3
        QVERIFY(qAbs(*beatsToNextPolyClick(6.0, 4, 3) - (8.0 / 3.0 - 2.0)) < 1e-9);
        QCOMPARE(polyClickAt(3.99, 4, 16), 15);
    }
};

QTEST_GUILESS_MAIN(TestHomeRhythm)
#include "test_home_rhythm.moc"
