// SPDX-License-Identifier: GPL-3.0-or-later
// The engine on the default OpenAL device when none can be opened (the test forbids every
// OpenAL Soft driver): every request completes without sound and nothing crashes.

#include "audio/metronome_engine.h"
#include "engine_test_support.h"

#include <QTest>

using namespace taktora;
using namespace taktora::testing;

class TestEngineNoDevice : public QObject
{
    Q_OBJECT

private slots:
    void everyRequestCompletesSilently();
};

void TestEngineNoDevice::everyRequestCompletesSilently()
{
    MetronomeEngine engine;
    engine.setMasterVolume(0.7);
    QCOMPARE(await(engine.init()), false);
    QCOMPARE(engine.isInitialized(), false);
    QCOMPARE(await(engine.start(MeasureSound{ClickVoices{}, 4, 120, 2})), PlayOutcome::silent);
    QCOMPARE(engine.clockRunning(), true);
    QCOMPARE(await(engine.playOnce(ClickSynth::buildCountInWav(4, 120))), PlayOutcome::silent);
    QCOMPARE(await(engine.playEffect(ClickSynth::buildCheerWav())), PlayOutcome::silent);
    engine.setMasterVolume(1.5);
    QCOMPARE(engine.masterVolume(), 1.0);
    QCOMPARE(await(engine.stop()), PlayOutcome::stopped);
    QCOMPARE(engine.clockRunning(), false);
    QCOMPARE(engine.loadCounter(), 0);
}

QTEST_GUILESS_MAIN(TestEngineNoDevice)
#include "test_engine_no_device.moc"
