// SPDX-License-Identifier: GPL-3.0-or-later
// The engine on a real sound server: a private PulseAudio with two null sinks, "Studio-A" (the
// default) and "Studio-B". Which sink the engine's stream plays on is read from the server
// itself, so the test sees where a user would hear it.

#include "audio/metronome_engine.h"
#include "engine_test_support.h"
#include "private_pulse.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace taktora;
using taktora::testing::await;

namespace {

bool run(const QString &program, const QStringList &arguments, QByteArray *out = nullptr)
{
    return test::PrivatePulse::run(program, arguments, out);
}

// The sink this process's one stream plays on, by its name; empty while none plays.
QString sinkOfStream()
{
    QByteArray inputs;
    QByteArray sinks;
    if (!run(u"pactl"_s, {u"list"_s, u"short"_s, u"sink-inputs"_s}, &inputs) ||
        !run(u"pactl"_s, {u"list"_s, u"short"_s, u"sinks"_s}, &sinks))
        return {};
    const QList<QByteArray> stream = inputs.split('\n').value(0).split('\t');
    if (stream.size() < 2)
        return {};
    for (const QByteArray &line : sinks.split('\n')) {
        const QList<QByteArray> sink = line.split('\t');
        if (sink.size() >= 2 && sink[0] == stream[1])
            return QString::fromUtf8(sink[1]);
    }
    return {};
}

const MeasureSound fourFour{ClickVoices{}, 4, 120, 1};

} // namespace

class TestEngineSoundServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString missing = test::PrivatePulse::missingTool({u"pulseaudio"_s, u"pactl"_s});
        if (!missing.isEmpty())
            QSKIP(qPrintable(u"%1 is not installed"_s.arg(missing)));
        QVERIFY2(m_pulse.start({u"taktora_a"_s}, {u"Studio-A"_s}),
                 "the private PulseAudio did not start");
        QVERIFY(loadStudioB());
    }

    void playsWhereItIsChosen_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("sink");
        QTest::addColumn<bool>("missing");
        QTest::newRow("the chosen sink") << u"Studio-B"_s << u"taktora_b"_s << false;
        QTest::newRow("a name no device has: the default")
            << u"Nowhere USB Audio"_s << u"taktora_a"_s << true;
        QTest::newRow("the system default") << QString() << u"taktora_a"_s << false;
    }

    // The stored output plays on that sink; a name no device has plays on the default and the
    // engine says so.
    void playsWhereItIsChosen()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, sink);
        QFETCH(bool, missing);
        QTRY_VERIFY_WITH_TIMEOUT(sinkOfStream().isEmpty(), 10000); // the last row's has gone
        MetronomeEngine engine;
        engine.setOutputDevice(chosen.toStdString());
        QVERIFY(await(engine.init()));
        QCOMPARE(await(engine.start(fourFour)), PlayOutcome::played);
        QTRY_COMPARE_WITH_TIMEOUT(sinkOfStream(), sink, 10000);
        QCOMPARE(engine.chosenOutputMissing(), missing);
        QTRY_VERIFY(engine.outputLatencyMs() >= 0);
        QCOMPARE(await(engine.stop()), PlayOutcome::stopped);
    }

    // The chosen sink goes while the metronome plays: the sound goes on on the default, and
    // comes back when the sink does. (Whether the clicks stay on one grid is the fake-backend
    // test's: a null sink on a busy machine does not keep time well enough to tell.)
    void followsTheChosenSinkAsItGoesAndComes()
    {
        QTRY_VERIFY_WITH_TIMEOUT(sinkOfStream().isEmpty(), 10000);
        MetronomeEngine engine;
        engine.setOutputDevice("Studio-B");
        QVERIFY(await(engine.init()));
        QCOMPARE(await(engine.start(fourFour)), PlayOutcome::played);
        QTRY_COMPARE_WITH_TIMEOUT(sinkOfStream(), u"taktora_b"_s, 10000);

        QElapsedTimer moved;
        moved.start();
        QVERIFY(run(u"pactl"_s, {u"unload-module"_s, m_studioB}));
        QTRY_COMPARE_WITH_TIMEOUT(sinkOfStream(), u"taktora_a"_s, 10000);
        qInfo("on the default %lld ms after the chosen sink went", moved.elapsed());
        QVERIFY(engine.chosenOutputMissing());
        QVERIFY(engine.outputAvailable());

        QVERIFY(loadStudioB());
        moved.restart();
        QTRY_COMPARE_WITH_TIMEOUT(sinkOfStream(), u"taktora_b"_s, 10000);
        qInfo("back on the chosen sink %lld ms after it came", moved.elapsed());
        QTRY_VERIFY(!engine.chosenOutputMissing());
        QCOMPARE(await(engine.stop()), PlayOutcome::stopped);
    }

private:
    bool loadStudioB()
    {
        QByteArray module;
        if (!run(u"pactl"_s,
                 {u"load-module"_s, u"module-null-sink"_s, u"sink_name=taktora_b"_s,
                  u"sink_properties=device.description=Studio-B"_s},
                 &module))
            return false;
        m_studioB = QString::fromUtf8(module.trimmed());
        return !m_studioB.isEmpty();
    }

    test::PrivatePulse m_pulse;
    QString m_studioB; // the module of the second sink
};

QTEST_GUILESS_MAIN(TestEngineSoundServer)
#include "test_engine_sound_server.moc"
