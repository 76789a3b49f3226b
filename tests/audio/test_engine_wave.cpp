// The metronome with beat levels and gaps played in real time into OpenAL Soft's wave writer:
// what is heard must be the render tool's track for the same settings, sample for sample.
#include "audio/metronome_engine.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

using namespace taktora;

Q_DECLARE_METATYPE(taktora::GapTraining)

namespace {

// The samples of a 16-bit mono WAV file of any header layout (the writer uses the extensible
// format tag).
std::vector<std::int16_t> readWave(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        quint32 size = 0;
        std::memcpy(&size, bytes.constData() + at + 4, 4);
        if (id == "data") {
            const qsizetype available = std::min<qsizetype>(size, bytes.size() - at - 8);
            std::vector<std::int16_t> samples(static_cast<std::size_t>(available / 2));
            std::memcpy(samples.data(), bytes.constData() + at + 8, samples.size() * 2);
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

std::int64_t firstNonZero(const std::vector<std::int16_t> &s)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] != 0)
            return static_cast<std::int64_t>(i);
    return -1;
}

} // namespace

class TestEngineWave : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile conf(m_dir.filePath("alsoft.ini"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("[general]\nchannels = mono\nsample-type = int16\n"
                                  "frequency = 44100\ndither = false\noutput-limiter = false\n"
                                  "[wave]\nfile = %1\n")
                       .arg(m_dir.filePath("out.wav"))
                       .toUtf8());
        conf.close();
        qputenv("ALSOFT_CONF", m_dir.filePath("alsoft.ini").toLocal8Bit());
        qputenv("ALSOFT_DRIVERS", "wave");
    }

    void liveEqualsRender_data()
    {
        QTest::addColumn<int>("beats");
        QTest::addColumn<int>("bpm");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("levels");
        QTest::addColumn<GapTraining>("gaps");
        QTest::addColumn<int>("bars");
        QTest::newRow("7/8 as 2+2+3, 2 on 1 off")
            << 7 << 400 << 2 << "ANANANN" << GapTraining{2, 1, 0, 0} << 6;
        QTest::newRow("soft and muted beats, 1 on 2 off, 25 % at random")
            << 4 << 300 << 1 << "ASMN" << GapTraining{1, 2, 25, 1234} << 9;
        QTest::newRow("levels only") << 5 << 360 << 3 << "SNANM" << GapTraining{} << 4;
    }

    // The voice starts, runs past the bars compared and stops; the bars heard from its first
    // click on are the rendered track's.
    void liveEqualsRender()
    {
        QFETCH(int, beats);
        QFETCH(int, bpm);
        QFETCH(int, clicks);
        QFETCH(QString, levels);
        QFETCH(GapTraining, gaps);
        QFETCH(int, bars);
        const MeasureSound sound{
            {ClickTimbre::beepHigh, ClickTimbre::wood, ClickTimbre::tick, 1.0, 0.8, 0.6},
            beats,
            bpm,
            clicks};
        const BeatPattern pattern = *parseBeatPattern(levels.toStdString(), beats);
        const auto rendered = decodeWav(ClickSynth::buildTrackWav(sound, pattern, bars, gaps));
        QVERIFY(rendered);
        {
            MetronomeEngine engine;
            QFuture<bool> opened = engine.init();
            QTRY_VERIFY(opened.isFinished());
            QVERIFY2(opened.result(), "the wave writer did not open");
            engine.setMasterVolume(1.0);
            QFuture<PlayOutcome> started = engine.startPattern(sound, pattern, gaps);
            QTRY_VERIFY(started.isFinished());
            QCOMPARE(started.result(), PlayOutcome::played);
            // A bar more than compared, and the device's latency.
            const auto ms = static_cast<int>(
                (bars + 1) * ClickSynth::samplesPerMeasure(beats, bpm) * 1000LL / 44100 + 500);
            QTest::qWait(ms);
            QFuture<PlayOutcome> stopped = engine.stop();
            QTRY_VERIFY(stopped.isFinished());
        }
        const auto track = readWave(m_dir.filePath("out.wav"));
        const auto &expected = rendered->samples;
        const std::int64_t first = firstNonZero(track) - firstNonZero(expected);
        QVERIFY(first >= 0);
        const auto length = static_cast<std::int64_t>(expected.size());
        QVERIFY2(first + length <= static_cast<std::int64_t>(track.size()),
                 "the voice was cut short");
        std::int64_t differ = -1;
        for (std::int64_t k = 0; k < length && differ < 0; ++k)
            if (track[static_cast<std::size_t>(first + k)] != expected[static_cast<std::size_t>(k)])
                differ = k;
        QVERIFY2(
            differ < 0,
            qPrintable(
                QStringLiteral("first difference at sample %1 of %2").arg(differ).arg(length)));
    }
};

QTEST_GUILESS_MAIN(TestEngineWave)
#include "test_engine_wave.moc"
