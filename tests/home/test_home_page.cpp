// The main screen's layout bound to its state: keys, the dial, the menus, and screenshots of
// the metronome tab in its states (saved when TAKTORA_SHOTS is set).
#include "main_screen_test.h"

#include <QQuickItem>
#include <QTest>

using namespace taktora;
using namespace taktora::test;

class TestHomePage : public MainScreenTest
{
    Q_OBJECT

    void showFrame()
    {
        m_state->_onTick();
        QTest::qWait(50); // let the scene graph render the new values
    }

private slots:
    void init()
    {
        // The beat flash is on, to be seen in the screenshots.
        auto prefs = std::make_unique<MemoryPreferenceStore>();
        prefs->setBool(QStringLiteral("flashEnabled"), true);
        openMainScreen(std::move(prefs));
    }
    void cleanup() { closeMainScreen(); }

    void keysReachTheState()
    {
        QTest::keyClick(m_view.get(), Qt::Key_Up);
        QTest::keyClick(m_view.get(), Qt::Key_Up);
        QTest::keyClick(m_view.get(), Qt::Key_Down);
        QCOMPARE(m_state->bpm(), 121);
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        QVERIFY(m_state->isPlaying());
        // Clicking a tab keeps the keys with the page and stops the metronome.
        m_state->setCurrentTab(2);
        QVERIFY(!m_state->isPlaying());
        QTest::keyClick(m_view.get(), Qt::Key_Up);
        QCOMPARE(m_state->bpm(), 121);
    }

    // Presses and scrolls anywhere on the screen count as activity and still do their job.
    void pointerActivityPassesThrough()
    {
        auto lastActivity = [this] {
            return m_state->practiceClock()->lastActivity();
        };
        QVERIFY(m_state->practiceClock());
        m_time->advance(60'000);
        auto before = lastActivity();
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, QPoint(40, 620)); // bare background
        QVERIFY(lastActivity() > before);

        m_time->advance(60'000);
        before = lastActivity();
        QQuickItem *dial = item("dial");
        const QPointF centre = dial->mapToScene(QPointF(dial->width() / 2, dial->height() / 2));
        QWheelEvent wheel(centre, m_view->mapToGlobal(centre.toPoint()), {}, QPoint(0, 120),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_view.get(), &wheel);
        QVERIFY(lastActivity() > before);
        QCOMPARE(m_state->bpm(), 121);

        m_time->advance(60'000);
        before = lastActivity();
        QQuickItem *plus = item("plusButton");
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {},
                          plus->mapToScene(QPointF(22, 22)).toPoint());
        QVERIFY(lastActivity() > before);
        QCOMPARE(m_state->bpm(), 122);
    }

    void dialSizeAndReadout()
    {
        QQuickItem *dial = item("dial");
        QVERIFY(dial);
        QCOMPARE(dial->width(), 340.0);
        QCOMPARE(dial->property("value").toInt(), 120);
        // Dragging the dial goes through the tempo setter.
        QMetaObject::invokeMethod(dial, "changedRequested", Q_ARG(int, 133));
        QCOMPARE(m_state->bpm(), 133);
    }

    void meterMenuChoosesAMeter()
    {
        QQuickItem *button = item("timeSignatureItem");
        QVERIFY(button);
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {},
                          button->mapToScene(QPointF(26, 26)).toPoint());
        QObject *menu = m_view->rootObject()->findChild<QObject *>("timeSignatureMenu");
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        grabAndMaybeSave(*m_view, QStringLiteral("home_meter_menu"));
        auto *list = m_view->rootObject()->findChild<QQuickItem *>("choiceList");
        QVERIFY(list);
        // The third entry is 3/4.
        const QPointF third = list->mapToScene(QPointF(60, 42 * 2 + 21));
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, third.toPoint());
        QCOMPARE(m_state->timeSignature(), TimeSignature::threeFour);
        QTRY_VERIFY(!menu->property("visible").toBool());
    }

    void screenshots()
    {
        m_state->_setBpm(120);
        QTest::qWait(100);
        grabAndMaybeSave(*m_view, QStringLiteral("home_stopped"));

        // Counting in: amber, blink on and off.
        m_state->_togglePlay();
        m_player->heardUs = m_player->elapsedUs = 100'000;
        showFrame();
        grabAndMaybeSave(*m_view, QStringLiteral("home_count_in_on"));
        m_player->heardUs = m_player->elapsedUs = 800'000;
        showFrame();
        QTest::qWait(80);
        grabAndMaybeSave(*m_view, QStringLiteral("home_count_in_off"));

        // Playing on beat 0 with the flash at full strength.
        m_time->advance(2000);
        QVERIFY(!m_state->countingIn());
        m_player->heardUs = m_player->elapsedUs = 0;
        showFrame();
        QCOMPARE(m_state->currentBeat(), 0);
        grabAndMaybeSave(*m_view, QStringLiteral("home_playing_beat0"));

        QObject *subMenu = m_view->rootObject()->findChild<QObject *>("subdivisionMenu");
        QVERIFY(subMenu);
        QMetaObject::invokeMethod(subMenu, "open");
        QTRY_VERIFY(subMenu->property("opened").toBool());
        grabAndMaybeSave(*m_view, QStringLiteral("home_subdivision_menu"));
    }
};

QTEST_MAIN(TestHomePage)
#include "test_home_page.moc"
