// SPDX-License-Identifier: GPL-3.0-or-later
// The timing coach on the main screen: the options' switch, latency and calibration, the one
// line when there is no input, and the strip with its readings while coaching (screenshots with
// TAKTORA_SHOTS).
#include "audio/sound_capture.h"
#include "main_screen_test.h"
#include "shell/localizer.h"

#include <QQuickItem>
#include <QTest>
#include <chrono>
#include <thread>

using namespace taktora;
using namespace taktora::test;

namespace {

// An input that opens (or refuses to) and then hears only silence, in 10 ms pieces.
class SilentCapture : public SoundCapture
{
public:
    explicit SilentCapture(bool opens) : m_opens(opens) {}
    bool start(int) override { return m_opens; }
    bool read(std::vector<float> &out) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        out.insert(out.end(), 441, 0.0F);
        return true;
    }
    void stop() override {}

private:
    bool m_opens;
};

} // namespace

class TestHomeCoachPage : public MainScreenTest
{
    Q_OBJECT

    bool openWithInput(bool opens)
    {
        m_adjustServices = [opens](HomeServices &services) {
            services.capture = [opens] {
                return std::make_unique<SilentCapture>(opens);
            };
        };
        return openMainScreen();
    }
    QString figure(const char *name)
    {
        QQuickItem *box = item(QString::fromLatin1(name));
        QQuickItem *value = box ? item(QStringLiteral("value"), box) : nullptr;
        return value ? value->property("text").toString() : QString();
    }
    void openDrawer()
    {
        QObject *drawer = m_view->rootObject()->findChild<QObject *>("optionsDrawer");
        QVERIFY(drawer);
        unfoldOnly({QStringLiteral("timingCoach")});
        QMetaObject::invokeMethod(drawer, "open");
        QTRY_VERIFY(drawer->property("opened").toBool());
    }

private slots:
    void initTestCase()
    {
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{"en"}; });
    }
    void cleanup() { closeMainScreen(); }

    // The strip stays hidden until the coach listens; then each hit is a mark at its place on
    // the ±50 ms scale (the newest brightest) and the figures follow the readings.
    void stripShowsTheReadings()
    {
        if (!openWithInput(true))
            return;
        CoachPart *coach = m_state->coach();
        m_state->transport()->togglePlay();
        QVERIFY(!item(QStringLiteral("coachStrip"))); // made when the coach first listens
        m_state->transport()->togglePlay();

        coach->setEnabled(true);
        m_state->transport()->togglePlay();
        QTRY_VERIFY(coach->listening());
        QQuickItem *strip = item(QStringLiteral("coachStrip"));
        QVERIFY(strip);
        QVERIFY(strip->isVisible());
        QCOMPARE(figure("coachTightness"), QStringLiteral("\u2013"));

        auto *listener = coach->findChild<CoachListener *>();
        QVERIFY(listener);
        const double deviations[] = {-20, 10, 80, -12};
        std::size_t hits = 0;
        for (double deviation : deviations)
            emit listener->reading(CoachReading{deviation, ++hits, -8.4, 6.6, 71});

        QQuickItem *track = item(QStringLiteral("coachTrack"));
        QVERIFY(track);
        QList<QQuickItem *> marks;
        for (QQuickItem *child : track->childItems())
            if (child->objectName() == QStringLiteral("coachMark"))
                marks.append(child);
        QCOMPARE(marks.size(), 4);
        const double travel = track->width() - 14;
        // −20 ms sits 30 % along, +10 ms 60 %, +80 ms at the late end.
        QCOMPARE(qRound(marks[0]->x()), qRound(0.3 * travel));
        QCOMPARE(qRound(marks[1]->x()), qRound(0.6 * travel));
        QCOMPARE(qRound(marks[2]->x()), qRound(travel));
        QVERIFY(marks[0]->opacity() < marks[3]->opacity());

        QCOMPARE(figure("coachMean"), QStringLiteral("8 ms"));
        QCOMPARE(figure("coachSpread"), QStringLiteral("7 ms"));
        QCOMPARE(figure("coachTightness"), QStringLiteral("71"));
        QQuickItem *mean = item(QStringLiteral("coachMean"));
        QVERIFY(mean);
        bool saysRushing = false;
        for (QQuickItem *child : mean->childItems())
            saysRushing |= child->property("text").toString() == QStringLiteral("Rushing");
        QVERIFY(saysRushing);
        grabAndMaybeSave(*m_view, QStringLiteral("coach_strip"));

        // Off again: the strip goes with it.
        coach->setEnabled(false);
        QVERIFY(!strip->isVisible());
        m_state->transport()->togglePlay();
    }

    // No input: one line in the options, the strip stays away and the metronome keeps playing.
    void noInputSaysSoAndPlaysOn()
    {
        if (!openWithInput(false))
            return;
        CoachPart *coach = m_state->coach();
        coach->setEnabled(true);
        m_state->transport()->togglePlay();
        QTRY_VERIFY(coach->noInput());
        QVERIFY(m_state->transport()->isPlaying());
        QQuickItem *strip = item(QStringLiteral("coachStrip"));
        QVERIFY(!strip || !strip->isVisible());
        openDrawer();
        QQuickItem *line = item(QStringLiteral("coachNoInput"));
        QVERIFY(line);
        QVERIFY(line->isVisible());
        QQuickItem *switchRow = item(QStringLiteral("coachSwitch"));
        QVERIFY(switchRow);
        QVERIFY(item(QStringLiteral("switch"), switchRow)->property("checked").toBool());
        grabAndMaybeSave(*m_view, QStringLiteral("coach_no_input"));
        m_state->transport()->togglePlay();
    }

    // The manual figure steps in 5 ms and is the one in use until the clicks are heard.
    void manualLatencySteps()
    {
        if (!openWithInput(true))
            return;
        openDrawer();
        CoachPart *coach = m_state->coach();
        coach->setEnabled(true);
        const int before = coach->manualLatencyMs();
        // Scrolled into sight first, wherever the section sits.
        QQuickItem *scroller = item(QStringLiteral("optionsScroller"));
        QQuickItem *up = item(QStringLiteral("coachLatencyUp"));
        QVERIFY(scroller && up);
        auto *content = scroller->property("contentItem").value<QQuickItem *>();
        scroller->setProperty("contentY", up->mapToItem(content, QPointF(0, 0)).y() - 200);
        waitForFrames();
        click(up);
        QCOMPARE(coach->manualLatencyMs(), before + 5);
        QCOMPARE(item(QStringLiteral("coachManualLatency"))->property("text").toString(),
                 QString::number(before + 5) + QStringLiteral(" ms"));
        QCOMPARE(item(QStringLiteral("coachLatencyValue"))->property("text").toString(),
                 QString::number(before + 5) + QStringLiteral(" ms \u00b7 manual"));
        grabAndMaybeSave(*m_view, QStringLiteral("coach_options"));
    }

    // The calibration from the drawer: never measured yet, then listening with a way to cancel,
    // each button reached by Tab; cancelled, the drawer is as before.
    void measuringFromTheDrawer()
    {
        if (!openWithInput(true))
            return;
        openDrawer();
        CoachPart *coach = m_state->coach();
        coach->setEnabled(true);
        const AppLocalizations &l10n = Localizer::instance()->catalog();
        QQuickItem *calibration = item(QStringLiteral("coachCalibration"));
        QVERIFY(calibration);
        QCOMPARE(calibration->property("text").toString(), l10n.coachNotMeasured());
        QQuickItem *scroller = item(QStringLiteral("optionsScroller"));
        QQuickItem *speakers = item(QStringLiteral("coachMeasureSpeakers"));
        QQuickItem *headphones = item(QStringLiteral("coachMeasureHeadphones"));
        QVERIFY(scroller && speakers && headphones);
        for (QQuickItem *button : {speakers, headphones})
            QCOMPARE(button->property("focusPolicy").toInt(), int(Qt::TabFocus));
        auto *content = scroller->property("contentItem").value<QQuickItem *>();
        scroller->setProperty("contentY", speakers->mapToItem(content, QPointF(0, 0)).y() - 200);
        waitForFrames();
        click(speakers);
        QVERIFY(coach->measuring());
        QQuickItem *state = item(QStringLiteral("coachMeasureState"));
        QVERIFY(state);
        QTRY_VERIFY(state->isVisible());
        QCOMPARE(state->property("text").toString(), l10n.coachMeasuringSpeakers());
        QVERIFY(!speakers->isVisible());
        QQuickItem *cancel = item(QStringLiteral("coachMeasureCancel"));
        QVERIFY(cancel);
        QTRY_VERIFY(cancel->isVisible());
        grabAndMaybeSave(*m_view, QStringLiteral("coach_measuring"));
        waitForFrames();
        click(cancel);
        QVERIFY(!coach->measuring());
        QTRY_VERIFY(speakers->isVisible());
        QVERIFY(!state->isVisible());
        QCOMPARE(calibration->property("text").toString(), l10n.coachNotMeasured());
    }
};

QTEST_MAIN(TestHomeCoachPage)
#include "test_home_coach_page.moc"
