// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's layout bound to its state: keys, the dial, the menus, and screenshots of
// the metronome tab in its states (saved when TAKTORA_SHOTS is set).
#include "home/practice_tools.h"
#include "home/sound_options.h"
#include "main_screen_test.h"
#include "shell/localizer.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointingDevice>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>
#include <cmath>

using namespace taktora;
using namespace taktora::test;

class TestHomePage : public MainScreenTest
{
    Q_OBJECT

    void showFrame()
    {
        m_state->transport()->tick();
        waitForFrames();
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
        QCOMPARE(m_state->transport()->bpm(), 121);
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        QVERIFY(m_state->transport()->isPlaying());
        // Clicking a tab keeps the keys with the page and stops the metronome.
        m_state->setCurrentTab(2);
        QVERIFY(!m_state->transport()->isPlaying());
        QTest::keyClick(m_view.get(), Qt::Key_Up);
        QCOMPARE(m_state->transport()->bpm(), 121);
    }

    // Presses and scrolls anywhere on the screen count as activity and still do their job.
    void pointerActivityPassesThrough()
    {
        auto lastActivity = [this] {
            return m_state->tracker()->clock()->lastActivity();
        };
        QVERIFY(m_state->tracker()->clock());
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
        QCOMPARE(m_state->transport()->bpm(), 121);

        m_time->advance(60'000);
        before = lastActivity();
        QQuickItem *plus = item("plusButton");
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {},
                          plus->mapToScene(QPointF(22, 22)).toPoint());
        QVERIFY(lastActivity() > before);
        QCOMPARE(m_state->transport()->bpm(), 122);
    }

    // Held down, + and − step on and on, as a held arrow key does.
    void heldStepButtonsRepeat_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("direction");
        QTest::newRow("plus") << "plusButton" << 1;
        QTest::newRow("minus") << "minusButton" << -1;
    }
    void heldStepButtonsRepeat()
    {
        QFETCH(QString, button);
        QFETCH(int, direction);
        const QPoint centre = item(button)->mapToScene(QPointF(22, 22)).toPoint();
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, centre);
        QTRY_VERIFY(direction * (m_state->transport()->bpm() - 120) >= 5);
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, centre);
    }

    // The dial lights each beat as it sounds: a soft beat dimmer, a muted one not at all.
    void dialLightsFollowTheBeatLevels()
    {
        PracticeTools &tools = *m_state->tools();
        tools.cycleBeatLevel(2); // normal → soft
        tools.cycleBeatLevel(3);
        tools.cycleBeatLevel(3); // normal → soft → muted
        m_state->sound()->setCountInEnabled(false);
        m_state->transport()->togglePlay();
        QQuickItem *dial = item("dial");
        const auto at = [&](long long micros) {
            m_player->heardUs = m_player->elapsedUs = micros;
            showFrame();
        };
        at(510'000); // 10 ms into beat 1 at 120 BPM
        QCOMPARE(dial->property("currentBeat").toInt(), 1);
        const double normal = dial->property("boost").toDouble();
        QVERIFY(normal > 0.0);
        at(1'010'000);
        QCOMPARE(dial->property("currentBeat").toInt(), 2);
        QVERIFY(dial->property("boost").toDouble() < normal);
        grabAndMaybeSave(*m_view, QStringLiteral("home_soft_beat"));
        at(1'510'000);
        QCOMPARE(dial->property("currentBeat").toInt(), -1);
        QCOMPARE(dial->property("boost").toDouble(), 0.0);
        grabAndMaybeSave(*m_view, QStringLiteral("home_muted_beat"));
    }

    // The tap button's word comes from the catalog like every other.
    void tapButtonSpeaksTheCatalog()
    {
        auto *label = item("tapButton")->property("contentItem").value<QQuickItem *>();
        QVERIFY(label);
        const QString text = Localizer::instance()->tr().value("tapButton").toString();
        QVERIFY(!text.isEmpty());
        QCOMPARE(label->property("text").toString(), text);
    }

    void dialSizeAndReadout()
    {
        QQuickItem *dial = item("dial");
        QVERIFY(dial);
        QCOMPARE(dial->width(), 340.0);
        QCOMPARE(dial->property("value").toInt(), 120);
        // Dragging the dial goes through the tempo setter.
        QMetaObject::invokeMethod(dial, "changedRequested", Q_ARG(int, 133));
        QCOMPARE(m_state->transport()->bpm(), 133);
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
        QCOMPARE(m_state->meter()->timeSignature(), TimeSignature::threeFour);
        QTRY_VERIFY(!menu->property("visible").toBool());
    }

    // The options drawer answers edge swipes in the normal window only.
    void drawerSwipeOnlyInTheNormalWindow()
    {
        QObject *drawer = m_view->rootObject()->findChild<QObject *>("optionsDrawer");
        QVERIFY(drawer);
        QVERIFY(drawer->property("interactive").toBool());
        m_state->compact()->enterMini();
        QVERIFY(!drawer->property("interactive").toBool());
        QVERIFY(!drawer->property("visible").toBool());
        m_state->compact()->exitMini();
        QVERIFY(drawer->property("interactive").toBool());
    }

    // The drawer's contents are made when it first starts to show, whichever way it opens:
    // an edge swipe must find them before it lets go.
    void drawerContentsMadeOnFirstShow_data()
    {
        QTest::addColumn<bool>("bySwipe");
        QTest::newRow("options button") << false;
        QTest::newRow("edge swipe") << true;
    }
    void drawerContentsMadeOnFirstShow()
    {
        QFETCH(bool, bySwipe);
        QObject *drawer = m_view->rootObject()->findChild<QObject *>("optionsDrawer");
        QVERIFY(drawer);
        QVERIFY(!item("optionsScroller"));
        if (bySwipe) {
            // A finger from the right edge; a mouse drag there swipes the tabs instead.
            static QPointingDevice *finger = QTest::createTouchDevice();
            QPoint at(m_view->width() - 2, m_view->height() / 2);
            QTest::touchEvent(m_view.get(), finger).press(0, at);
            for (int step = 0; step < 12; ++step) {
                at.rx() -= 20;
                waitForFrames(1);
                QTest::touchEvent(m_view.get(), finger).move(0, at);
            }
            QTRY_VERIFY(drawer->property("visible").toBool());
            QVERIFY(item("optionsScroller"));
            QTest::touchEvent(m_view.get(), finger).release(0, at);
        } else {
            click(item("menuButton"));
        }
        QTRY_VERIFY(drawer->property("opened").toBool());
        QVERIFY(item("languageSelector"));
        QVERIFY(item("resetButton"));
    }

    // The first swipe towards a tab not made yet makes it as the swipe starts, so the page
    // slides in drawn instead of empty.
    void swipeMakesTheNextTabBeforeItLands()
    {
        QVERIFY(!item("trainerTab"));
        QQuickItem *views = item("tabViews");
        QVERIFY(views);
        QPoint at =
            views->mapToScene(QPointF(views->width() * 0.8, views->height() * 0.6)).toPoint();
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, at);
        for (int step = 0; step < 6; ++step) {
            at.rx() -= 15;
            QTest::mouseMove(m_view.get(), at, 16);
        }
        QVERIFY(item("trainerTab"));
        QVERIFY(!item("helpTab")); // only the neighbours
        QCOMPARE(m_state->currentTab(), 0);
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, at);
    }

    // A 1-pixel divider in 0xFF2A303A runs under the whole tab bar.
    void tabBarDivider()
    {
        QQuickItem *bar = item("tabBar");
        QVERIFY(bar);
        const QPointF bottom = bar->mapToScene(QPointF(0, bar->height() - 1));
        for (double fraction : {0.5, 0.9}) { // away from the indicator under the first tab
            const int x = int(bottom.x() + fraction * bar->width());
            // The indicator may still be sliding back from an earlier test's tab.
            QTRY_COMPARE(QColor(m_view->grabWindow().pixel(x, int(bottom.y()))),
                         QColor(0x2A, 0x30, 0x3A));
        }
    }

    // Tempos, times and values keep their width as their digits change, also on a desktop
    // whose own font has proportional figures.
    void digitsHaveOneWidth()
    {
        const auto sameWidths = [](const QFont &font) {
            const QFontMetricsF metrics(font);
            const qreal one = metrics.horizontalAdvance(QLatin1Char('1'));
            for (char digit = '0'; digit <= '9'; ++digit) {
                if (std::abs(metrics.horizontalAdvance(QLatin1Char(digit)) - one) > 0.01)
                    return false;
            }
            return true;
        };
        QFont proportional(QStringLiteral("Noto Serif CJK JP"));
        proportional.setPixelSize(34);
        QVERIFY2(!sameWidths(proportional), "the stand-in desktop font has proportional figures");

        closeMainScreen();
        const QFont desktop = QGuiApplication::font();
        QGuiApplication::setFont(proportional);
        const auto restore = qScopeGuard([&] { QGuiApplication::setFont(desktop); });
        QVERIFY(openMainScreen());
        // The trainer tab and the compact window's body are made when first shown.
        m_state->setCurrentTab(1);
        m_state->setCurrentTab(0);
        m_state->compact()->enterMini();
        m_state->compact()->exitMini();
        // The volume and preset panels are made when they first open.
        for (const char *tile : {"volumeItem", "presetsItem"}) {
            click(item(QString::fromLatin1(tile)));
            click(item(QString::fromLatin1(tile)));
        }
        m_state->trainerController()->start(); // the running trainer view exists
        for (const char *name : {"dialTempo", "miniTempo", "miniSessionTime", "miniTrainerCaption",
                                 "sessionTime", "stageCaption", "measuresLine", "trainerTempo",
                                 "rangeText", "settingValue", "volumeValue", "presetLabel"}) {
            QQuickItem *text = item(QString::fromLatin1(name));
            QVERIFY2(text, name);
            QFont font = text->property("font").value<QFont>();
            for (bool bold : {false, true}) {
                font.setBold(bold);
                QVERIFY2(sameWidths(font), name);
            }
        }
        m_state->trainerController()->stop();

        // The tuner's note and frequency columns.
        m_state->transport()->openTuner();
        QTRY_VERIFY(item("tunerFrequency"));
        for (const char *name : {"tunerNote", "tunerFrequency"}) {
            QFont font = item(QString::fromLatin1(name))->property("font").value<QFont>();
            for (bool bold : {false, true}) {
                font.setBold(bold);
                QVERIFY2(sameWidths(font), name);
            }
        }
    }

    void screenshots()
    {
        m_state->transport()->setBpm(120);
        waitForFrames();
        grabAndMaybeSave(*m_view, QStringLiteral("home_stopped"));

        // Counting in: amber, blink on and off.
        m_state->transport()->togglePlay();
        m_player->heardUs = m_player->elapsedUs = 100'000;
        showFrame();
        grabAndMaybeSave(*m_view, QStringLiteral("home_count_in_on"));
        m_player->heardUs = m_player->elapsedUs = 800'000;
        showFrame();
        waitForFrames();
        grabAndMaybeSave(*m_view, QStringLiteral("home_count_in_off"));

        // Playing on beat 0 with the flash at full strength.
        m_time->advance(2000);
        QVERIFY(!m_state->transport()->countingIn());
        m_player->heardUs = m_player->elapsedUs = 0;
        showFrame();
        QCOMPARE(m_state->transport()->currentBeat(), 0);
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
