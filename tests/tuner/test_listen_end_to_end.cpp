// SPDX-License-Identifier: GPL-3.0-or-later
// The tuner page listening through a real sound server: a private PulseAudio with a null sink
// whose monitor is the default source, a 110 Hz pluck played into the sink with paplay, and the
// page's own capture (OpenAL Soft's pulse back end) must show A2 within ±2 cents.

#include "platform/platform_services.h"
#include "private_pulse.h"
#include "quick_test_util.h"
#include "shell/localizer.h"
#include "tuner/tuner_page_state.h"

#include <QProcess>
#include <QQuickItem>
#include <QTest>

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
        const QString missing =
            test::PrivatePulse::missingTool({u"pulseaudio"_s, u"pactl"_s, u"paplay"_s, u"sox"_s});
        if (!missing.isEmpty())
            QSKIP(qPrintable(u"%1 is not installed"_s.arg(missing)));
        QVERIFY2(m_pulse.start({kSink}), "the private PulseAudio did not start");
        m_tone = m_pulse.filePath(u"pluck110.wav"_s);
        QVERIFY(
            run(u"sox"_s, {u"-n"_s, u"-r"_s, u"44100"_s, u"-b"_s, u"16"_s, u"-c"_s, u"1"_s, m_tone,
                           u"synth"_s, u"3"_s, u"pluck"_s, u"110"_s, u"vol"_s, u"0.6"_s}));
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{u"en"_s}; });
        PlatformServices::instance().setPreferences(std::make_unique<MemoryPreferenceStore>());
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
        QVERIFY(m_pulse.kill());
        QTRY_VERIFY_WITH_TIMEOUT(!listen->listening(), 5000);
        QCOMPARE(findItem(view->rootObject(), u"listenMessage"_s)->property("text").toString(),
                 u"The microphone was disconnected — the reference tones still work."_s);
    }

private:
    static bool run(const QString &program, const QStringList &arguments)
    {
        return test::PrivatePulse::run(program, arguments);
    }

    test::PrivatePulse m_pulse;
    QString m_tone;
};

QTEST_MAIN(TestListenEndToEnd)
#include "test_listen_end_to_end.moc"
