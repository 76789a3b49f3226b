// The tuner page listening through a real sound server: a private PulseAudio with a null sink
// whose monitor is the default source, a 110 Hz pluck played into the sink with paplay, and the
// page's own capture (OpenAL Soft's pulse back end) must show A2 within ±2 cents.

#include "platform/platform_services.h"
#include "quick_test_util.h"
#include "shell/localizer.h"
#include "tuner/tuner_page_state.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace Qt::Literals::StringLiterals;
using namespace taktora;
using taktora::test::findItem;

namespace {

const QString kSink = u"taktora_tuner_test"_s;

} // namespace

class TestListenEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char *tool : {"pulseaudio", "pactl", "paplay", "sox"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(u"%1 is not installed"_s.arg(QString::fromLatin1(tool))));
        }
        QVERIFY(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // This process and every tool started from it talk to the private server only.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        qputenv("PULSE_SERVER", ("unix:" + m_runtime.filePath(u"pulse/native"_s)).toLocal8Bit());
        qputenv("ALSOFT_DRIVERS", "pulse");
        QVERIFY2(run(u"pulseaudio"_s, {u"--daemonize=yes"_s, u"--exit-idle-time=-1"_s, u"-n"_s,
                                       u"--load=module-native-protocol-unix"_s,
                                       u"--load=module-null-sink sink_name="_s + kSink}),
                 "the private PulseAudio did not start");
        m_started = true;
        QVERIFY(run(u"pactl"_s, {u"set-default-sink"_s, kSink}));
        QVERIFY(run(u"pactl"_s, {u"set-default-source"_s, kSink + u".monitor"_s}));
        m_tone = m_runtime.filePath(u"pluck110.wav"_s);
        QVERIFY(
            run(u"sox"_s, {u"-n"_s, u"-r"_s, u"44100"_s, u"-b"_s, u"16"_s, u"-c"_s, u"1"_s, m_tone,
                           u"synth"_s, u"3"_s, u"pluck"_s, u"110"_s, u"vol"_s, u"0.6"_s}));
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{u"en"_s}; });
        PlatformServices::instance().setPreferences(std::make_unique<MemoryPreferenceStore>());
    }

    void cleanupTestCase()
    {
        if (!m_started)
            return;
        run(u"pulseaudio"_s, {u"--kill"_s});
        // Make sure: the daemon's pid file names it.
        QFile pidFile(m_runtime.filePath(u"pulse/pid"_s));
        if (pidFile.open(QIODevice::ReadOnly)) {
            const pid_t pid = pidFile.readAll().trimmed().toInt();
            if (pid > 0 && ::kill(pid, 0) == 0)
                ::kill(pid, SIGTERM);
        }
    }

    void pageShowsThePlayedString()
    {
        auto view = test::loadView("import Taktora\nTunerPage {}");
        QVERIFY(view);
        QQuickItem *root = view->rootObject();
        auto *state = root->property("state").value<TunerPageState *>();
        QVERIFY(state);
        TunerListenView *listen = state->listen();

        QQuickItem *button = findItem(root, u"listenButton"_s);
        QVERIFY(button);
        QTest::mouseClick(
            view.get(), Qt::LeftButton, {},
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        QVERIFY(listen->listening());
        QTest::qWait(300); // the capture stream is open before the tone starts

        QProcess player;
        player.start(u"paplay"_s, {u"-d"_s, kSink, m_tone});
        QTRY_VERIFY_WITH_TIMEOUT(listen->present() && listen->note() == u"A"_s, 4000);
        // Let the needle settle, then read the page.
        QTest::qWait(400);
        QVERIFY(listen->heard());
        const HeardPitch heard = *listen->heard();
        qInfo("heard %.3f Hz, %+.2f cents", heard.frequency, heard.cents);
        QCOMPARE(heard.note, 45);
        QVERIFY2(std::abs(heard.cents) <= 2, qPrintable(QString::number(heard.cents)));
        QCOMPARE(findItem(root, u"heardNote"_s)->property("text").toString(), u"A"_s);
        QCOMPARE(findItem(root, u"heardOctave"_s)->property("text").toString(), u"2"_s);
        // Standard guitar: string 5 is A2.
        QCOMPARE(listen->heardString(), 4);
        test::grabAndMaybeSave(*view, u"tuner_listening_a2"_s);
        QVERIFY(player.waitForFinished(10000));

        // Listening stops with the button; no worker is left.
        QTest::mouseClick(
            view.get(), Qt::LeftButton, {},
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        QVERIFY(!listen->listening());
        QVERIFY(!listen->present());
    }

    // Runs last: the server goes away while the page listens.
    void serverLostWhileListening()
    {
        auto view = test::loadView("import Taktora\nTunerPage {}");
        QVERIFY(view);
        auto *state = view->rootObject()->property("state").value<TunerPageState *>();
        TunerListenView *listen = state->listen();
        listen->toggle();
        QTest::qWait(300);
        QVERIFY(listen->listening());
        QVERIFY(run(u"pulseaudio"_s, {u"--kill"_s}));
        QTRY_VERIFY_WITH_TIMEOUT(!listen->listening(), 5000);
        QCOMPARE(findItem(view->rootObject(), u"listenMessage"_s)->property("text").toString(),
                 u"The microphone was disconnected — the reference tones still work."_s);
    }

private:
    static bool run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(15000)) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        if (process.exitCode() != 0)
            qWarning("%s: %s", qPrintable(program), process.readAllStandardError().constData());
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QTemporaryDir m_runtime{QDir::tempPath() + u"/taktora-pulse-XXXXXX"_s};
    QString m_tone;
    bool m_started = false;
};

QTEST_MAIN(TestListenEndToEnd)
#include "test_listen_end_to_end.moc"
