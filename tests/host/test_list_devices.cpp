// SPDX-License-Identifier: GPL-3.0-or-later
// `taktora --list-devices`, the real program on a private PulseAudio with two null sinks and no
// display: one device a line, outputs then inputs, each kind with the server's default first.

#include "private_pulse.h"

#include <QProcess>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using taktora::test::PrivatePulse;

// Runs the built program once per data row and compares its complete standard output with an
// expected list of lines. One sound server, started before the first case, serves both rows, so
// each row sets the defaults it needs instead of relying on what the row before left behind. Where
// the server's tools are not installed the whole test is skipped, but a server that is installed
// and does not start is a failure.
class TestListDevices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString missing = PrivatePulse::missingTool({u"pulseaudio"_s, u"pactl"_s});
        if (!missing.isEmpty())
            QSKIP(qPrintable(u"%1 is not installed"_s.arg(missing)));
        QVERIFY2(m_pulse.start({u"taktora_a"_s, u"taktora_b"_s}, {u"Studio-A"_s, u"Studio-B"_s}),
                 "the private PulseAudio did not start");
    }

    void listsTheDevicesDefaultFirst_data()
    {
        QTest::addColumn<QString>("defaultSink");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first sink the default")
            << u"taktora_a"_s
            << QStringList{u"output: Studio-A"_s, u"output: Studio-B"_s,
                           u"input: Monitor of Studio-A"_s, u"input: Monitor of Studio-B"_s};
        // The same devices with the other default: Studio-B now leads the outputs and its monitor
        // the inputs, so a list in fixed or alphabetical order would pass the first row and fail
        // here.
        QTest::newRow("second sink the default")
            << u"taktora_b"_s
            << QStringList{u"output: Studio-B"_s, u"output: Studio-A"_s,
                           u"input: Monitor of Studio-B"_s, u"input: Monitor of Studio-A"_s};
    }

    void listsTheDevicesDefaultFirst()
    {
        QFETCH(QString, defaultSink);
        QFETCH(QStringList, expected);
        QVERIFY(PrivatePulse::run(u"pactl"_s, {u"set-default-sink"_s, defaultSink}));
        // The server keeps a default source apart from the default sink, and a sink's monitor
        // carries its name plus a suffix: taktora_b gives taktora_b.monitor.
        QVERIFY(
            PrivatePulse::run(u"pactl"_s, {u"set-default-source"_s, defaultSink + u".monitor"_s}));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without a window: no display is needed.
        env.remove(u"DISPLAY"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(TAKTORA_PROGRAM), {u"--list-devices"_s});
        QVERIFY(program.waitForFinished(30000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QStringList lines =
            QString::fromUtf8(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines, expected);
    }

private:
    PrivatePulse m_pulse;
};

QTEST_GUILESS_MAIN(TestListDevices)
#include "test_list_devices.moc"
