// SPDX-License-Identifier: GPL-3.0-or-later
// The practice-time chip, its panel and the tracking dialogs bound to the main screen's state,
// with screenshots (saved when TAKTORA_SHOTS is set).
#include "home/compact_window.h"
#include "main_screen_test.h"
#include "shell/localizer.h"

#include <QQuickItem>
#include <QTest>

using namespace taktora;
using namespace taktora::test;

// Clicks items in the loaded main screen and moves a manual clock, then checks that the tracker's
// state and the item properties agree. Each test starts from a freshly opened screen that is 47
// minutes into a session with a seeded practice log. Clicks and clock steps go in; tracker getters
// and items looked up by object name give the results. Properties that may settle later are
// polled, while tracker values are mostly compared directly.
class TestHomeTrackingPage : public MainScreenTest
{
    Q_OBJECT

    QObject *find(const char *name) { return m_view->rootObject()->findChild<QObject *>(name); }
    // A failed QVERIFY returns from this helper only, so the calling test records the failure and
    // still runs its next lines.
    void click(const char *name)
    {
        auto *item = qobject_cast<QQuickItem *>(find(name));
        QVERIFY(item);
        QVERIFY(item->isVisible());
        MainScreenTest::click(item);
    }

private slots:
    void initTestCase()
    {
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{"en"}; });
    }
    void init()
    {
        // The log is filled before the screen opens, so the tracker starts with these days already
        // in it.
        m_log->stored.set("2025-12-30", 2400);
        m_log->stored.set("2025-12-31", 3900);
        // Practice earlier today, before this session.
        m_log->stored.set("2026-01-01", 600);
        if (!openMainScreen())
            return;
        // 47 minutes stays short of the hour that brings the idle question and the celebration, so
        // no dialog covers the chip.
        m_time->advance(47 * 60'000);
    }
    void cleanup() { closeMainScreen(); }

    // The chip opens the panel; "Details" closes it and pushes the statistics page.
    void chipOpensPanelAndDetails()
    {
        click("practiceTimeChip");
        QTRY_VERIFY(find("statsPanel")->property("opened").toBool());
        QVERIFY(m_state->tracker()->statsPanelOpen());
        grabAndMaybeSave(*m_view, QStringLiteral("tracking_panel"));
        auto *stack = find("pageStack");
        QVERIFY(stack);
        QCOMPARE(stack->property("depth").toInt(), 1);
        click("statsDetails");
        QTRY_VERIFY(!find("statsPanel")->property("visible").toBool());
        QCOMPARE(stack->property("depth").toInt(), 2);
    }

    // The compact window's clock means what the main window's chip means: this session.
    void compactClockShowsTheSession()
    {
        const QString session = m_state->tracker()->sessionTime();
        QCOMPARE(session, QStringLiteral("0:47"));
        // Today is 600 s stored plus 2820 s counted, 0:57 against the session's 0:47; without the
        // stored part the two could not be told apart.
        QVERIFY(m_state->tracker()->todayTime() != session);
        QCOMPARE(find("sessionTime")->property("text").toString(), session);
        m_state->compact()->enterMini();
        QObject *mini = nullptr;
        // The lookup is repeated on every poll, because the item may not exist right after the
        // switch.
        QTRY_VERIFY((mini = find("miniSessionTime")) != nullptr);
        QCOMPARE(mini->property("text").toString(), session);
    }

    void stillThereButtonKeepsCounting()
    {
        m_state->tracker()->askStillThere();
        QTRY_VERIFY(find("stillThereDialog")->property("opened").toBool());
        grabAndMaybeSave(*m_view, QStringLiteral("tracking_idle"));
        // The manual clock stands still from here on, so a changed count could only come from a
        // rollback.
        const auto session = m_state->tracker()->clock()->sessionSeconds();
        click("stillHereButton");
        QTRY_VERIFY(!find("stillThereDialog")->property("visible").toBool());
        QVERIFY(!m_state->tracker()->askingStillThere());
        QCOMPARE(m_state->tracker()->clock()->sessionSeconds(), session);
        QVERIFY(m_state->tracker()->clock()->running());
    }

    void celebrationShowsDialogWithConfetti()
    {
        m_state->tracker()->celebrateHour(1);
        // The congratulation opens 600 ms after the celebration begins.
        m_time->advance(600);
        QTRY_VERIFY(find("congratsDialog")->property("opened").toBool());
        waitForFrames(6); // confetti in flight
        grabAndMaybeSave(*m_view, QStringLiteral("tracking_congrats"));
        click("keepGoingButton");
        QTRY_VERIFY(!m_state->tracker()->congratsOpen());
    }
};

// The view needs a GUI application, which the guiless main would not create.
QTEST_MAIN(TestHomeTrackingPage)
#include "test_home_tracking_page.moc"
