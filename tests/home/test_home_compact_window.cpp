// SPDX-License-Identifier: GPL-3.0-or-later
// The compact window on a real window under a window manager (scripts/headless runs openbox):
// sizes, centring, always-on-top as the window manager sees it, the drag, the wheel, the lamps,
// the close request, and screenshots (saved when TAKTORA_SHOTS is set).
#include "audio/click_synth.h"
#include "main_screen_test.h"
#include "platform/quick_window_controller.h"
#include "shell/localizer.h"

#include <QAccessible>
#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

namespace taktora {

using namespace taktora::test;

namespace {

// What the window manager says of the window's state (_NET_WM_STATE).
QString wmState(const QWindow &window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()),
                                          QStringLiteral("_NET_WM_STATE")});
    xprop.waitForFinished(5000);
    return QString::fromLatin1(xprop.readAllStandardOutput());
}

bool xdotool(const QStringList &args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

// The window manager may still be starting when the test does.
bool windowManagerRunning()
{
    return QTest::qWaitFor(
        [] {
            QProcess xprop;
            xprop.start(QStringLiteral("xprop"),
                        {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            xprop.waitForFinished(5000);
            return xprop.readAllStandardOutput().contains("window id");
        },
        5000);
}

// Items of the tree below `root` (delegates included) with names starting with `prefix`.
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &prefix)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName().startsWith(prefix))
            found << child;
        found << itemsNamed(child, prefix);
    }
    return found;
}

} // namespace

class TestHomeCompactWindow : public MainScreenTest
{
    Q_OBJECT

    QWindow &window() { return *m_view; }
    // Into the compact window, with its layout done.
    void enterMini()
    {
        m_state->compact()->enterMini();
        QTRY_COMPARE(m_view->size(), QSize(360, 150));
        QTRY_COMPARE(m_view->rootObject()->size(), QSizeF(360, 150));
        waitForFrames();
    }

    // A real run, 60 → 120 BPM over 5 minutes; its stage images render on worker threads.
    bool awaitPlays(int count)
    {
        return QTest::qWaitFor([&] { return m_player->count(FakePlayer::Request::once) >= count; });
    }

    // Sends a wheel turn to the middle of the item.
    void wheel(QQuickItem *target, QPoint angleDelta, Qt::ScrollPhase phase = Qt::NoScrollPhase)
    {
        const QPointF pos = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QWheelEvent event(pos, m_view->mapToGlobal(pos), QPoint(), angleDelta, Qt::NoButton,
                          Qt::NoModifier, phase, false);
        QCoreApplication::sendEvent(m_view.get(), &event);
    }

private slots:
    void initTestCase()
    {
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{"en"}; });
        if (!windowManagerRunning())
            QSKIP("needs a window manager (run under scripts/headless)");
    }

    void init()
    {
        // The beat flash is on, to be seen in the screenshots.
        auto prefs = std::make_unique<MemoryPreferenceStore>();
        prefs->setBool(QStringLiteral("flashEnabled"), true);
        // The screen is created once the real window controller is in place, as at start-up.
        openMainScreen(std::move(prefs),
                       "import QtQuick\nimport Taktora\n"
                       "Loader { active: false; sourceComponent: Component { TaktoraApp {} } }",
                       [](QQuickView &view) {
                           auto &services = PlatformServices::instance();
                           services.setScreenInfo(std::make_unique<PrimaryScreenInfo>());
                           services.setWindowController(std::make_unique<QuickWindowController>(
                               &view, services.screenInfo()));
                           services.windowController()->center();
                           view.rootObject()->setProperty("active", true);
                       });
    }
    void cleanup() { closeMainScreen(); }

    void enterAndLeave_data()
    {
        QTest::addColumn<bool>("pinned");
        QTest::newRow("not pinned") << false;
        QTest::newRow("pinned") << true;
    }
    void enterAndLeave()
    {
        QFETCH(bool, pinned);
        if (pinned)
            QTest::mouseClick(m_view.get(), Qt::LeftButton, {},
                              item("pinButton")->mapToScene({22, 22}).toPoint());
        QCOMPARE(m_state->compact()->alwaysOnTop(), pinned);
        // Moved off centre first, so the centring on the way back is seen.
        const QPoint centred = m_view->position();
        m_view->setPosition(10, 10);
        QTRY_VERIFY(m_view->position() != centred);

        QTest::mouseClick(m_view.get(), Qt::LeftButton, {},
                          item("miniButton")->mapToScene({22, 22}).toPoint());
        QVERIFY(m_state->compact()->isMini());
        QTRY_COMPARE(m_view->size(), QSize(360, 150));
        QTRY_VERIFY(wmState(window()).contains("_NET_WM_STATE_ABOVE"));
        QVERIFY(m_view->flags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(item("miniBody")->isVisible());
        QVERIFY(!item("tabBar")->isVisible());

        QQuickItem *restore = item("miniRestoreButton");
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {},
                          restore->mapToScene({18, 18}).toPoint());
        QVERIFY(!m_state->compact()->isMini());
        QTRY_COMPARE(m_view->size(), QSize(640, 780));
        QVERIFY(!m_view->flags().testFlag(Qt::FramelessWindowHint));
        const QRect area = m_view->screen()->availableGeometry();
        QTRY_VERIFY2((m_view->frameGeometry().center() - area.center()).manhattanLength() < 60,
                     qPrintable(QStringLiteral("window at %1,%2")
                                    .arg(m_view->frameGeometry().x())
                                    .arg(m_view->frameGeometry().y())));
        QTRY_COMPARE(wmState(window()).contains("_NET_WM_STATE_ABOVE"), pinned);
    }

    // The compact window's menu opens with a right-click and with the menu key; its checkable
    // "Coach" entry shows and flips the coach switch.
    void menuFlipsTheCoach()
    {
        enterMini();
        QObject *menu = m_view->rootObject()->findChild<QObject *>("miniMenu");
        QVERIFY(menu);
        const QString menuName = Localizer::instance()->tr().value("compactMenuName").toString();
        QVERIFY(!menuName.isEmpty());
        QAccessibleInterface *button =
            QAccessible::queryAccessibleInterface(item("miniMenuButton"));
        QVERIFY(button);
        QCOMPARE(button->text(QAccessible::Name), menuName);
        QVERIFY(!m_state->coach()->enabled());

        QTest::mouseClick(m_view.get(), Qt::RightButton, {}, QPoint(200, 16));
        QTRY_VERIFY(menu->property("opened").toBool());
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(
            menu->property("contentItem").value<QQuickItem *>());
        QVERIFY(list);
        QCOMPARE(list->text(QAccessible::Name), menuName);
        QQuickItem *entry = item("miniMenuCoach");
        QVERIFY(entry);
        QVERIFY(entry->property("checkable").toBool());
        QVERIFY(!entry->property("checked").toBool());
        grabAndMaybeSave(*m_view, QStringLiteral("compact_menu"));
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {},
                          entry->mapToScene({20, entry->height() / 2}).toPoint());
        QVERIFY(m_state->coach()->enabled());
        QTRY_VERIFY(!menu->property("visible").toBool());

        QTest::keyClick(m_view.get(), Qt::Key_Menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        QVERIFY(item("miniMenuCoach")->property("checked").toBool());
        QTest::keyClick(m_view.get(), Qt::Key_Down);
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QVERIFY(!m_state->coach()->enabled());
        QTRY_VERIFY(!menu->property("visible").toBool());
        QVERIFY(!item("miniMenuCoach")->property("checked").toBool());
    }

    // Pressing and dragging on the compact body hands the move to the window manager.
    void dragMovesTheWindow()
    {
        enterMini();
        const QPoint before = m_view->framePosition();
        // An empty spot of the top row, between today's time and the restore button.
        const QPoint start = m_view->mapToGlobal(QPoint(200, 16));
        QVERIFY(xdotool(
            {"mousemove", "--sync", QString::number(start.x()), QString::number(start.y())}));
        QTRY_COMPARE(QCursor::pos(), start);
        QVERIFY(xdotool({"mousedown", "1"}));
        // The press has reached the window.
        QTRY_VERIFY(QGuiApplication::mouseButtons() & Qt::LeftButton);
        // Each step is drawn before the next, so the drag handler sees a drag and the window
        // manager, once it has the move, follows the pointer.
        for (int step = 1; step <= 12; ++step) {
            QVERIFY(xdotool({"mousemove", "--sync", QString::number(start.x() + 10 * step),
                             QString::number(start.y() + 8 * step)}));
            waitForFrames(1);
        }
        QVERIFY(xdotool({"mouseup", "1"}));
        QTRY_VERIFY2(m_view->framePosition().x() - before.x() > 40 &&
                         m_view->framePosition().y() - before.y() > 30,
                     qPrintable(QStringLiteral("moved by %1,%2")
                                    .arg(m_view->framePosition().x() - before.x())
                                    .arg(m_view->framePosition().y() - before.y())));
        QVERIFY(m_state->compact()->isMini());
    }

    void lampsFollowTheMeasure_data()
    {
        QTest::addColumn<int>("beats");
        QTest::addColumn<double>("diameter");
        QTest::addColumn<double>("gap");
        QTest::newRow("12 beats") << 12 << 14.0 << 5.0;
        QTest::newRow("4 beats") << 4 << 22.0 << 10.0;
    }
    void lampsFollowTheMeasure()
    {
        QFETCH(int, beats);
        QFETCH(double, diameter);
        QFETCH(double, gap);
        for (std::size_t i = 0; i < allTimeSignatures.size(); ++i)
            if (taktora::beats(allTimeSignatures[i]) == beats) {
                m_state->meter()->chooseTimeSignature(static_cast<int>(i));
                break;
            }
        QCOMPARE(m_state->meter()->beatsPerMeasure(), beats);
        enterMini();
        QQuickItem *lamps = item("miniBeatLamps");
        QVERIFY(lamps);
        QList<QQuickItem *> cells = itemsNamed(lamps, QStringLiteral("miniLamp"));
        QCOMPARE(cells.size(), beats);
        std::sort(cells.begin(), cells.end(),
                  [](QQuickItem *a, QQuickItem *b) { return a->x() < b->x(); });
        for (int i = 0; i < beats; ++i) {
            QCOMPARE(cells[i]->width(), 1.3 * diameter);
            QCOMPARE(itemsNamed(cells[i], QStringLiteral("lampDisc")).first()->width(), diameter);
            if (i > 0)
                QCOMPARE(cells[i]->x() - cells[i - 1]->x(), 1.3 * diameter + gap);
        }
        // The whole row fits inside its space.
        const QRectF row = lamps->mapRectFromItem(cells.first()->parentItem(),
                                                  cells.first()->parentItem()->boundingRect());
        QVERIFY(row.left() >= -0.5 && row.right() <= lamps->width() + 0.5);
    }

    void horizontalScrollLowersTheTempo()
    {
        enterMini();
        wheel(item("miniTempo"), QPoint(120, 0));
        QCOMPARE(m_state->transport()->bpm(), 119);
        // Rolling the wheel up raises the tempo, as on the dial.
        wheel(item("miniTempo"), QPoint(0, 120));
        QCOMPARE(m_state->transport()->bpm(), 120);
        wheel(item("miniTempo"), QPoint(0, -120));
        QCOMPARE(m_state->transport()->bpm(), 119);
        // The empty begin and end of a touchpad gesture are no steps.
        wheel(item("miniTempo"), QPoint(), Qt::ScrollBegin);
        wheel(item("miniTempo"), QPoint(), Qt::ScrollEnd);
        QCOMPARE(m_state->transport()->bpm(), 119);
        // The trainer owns the tempo while it runs.
        m_state->trainerController()->start();
        QVERIFY(awaitPlays(1));
        QTRY_COMPARE(item("miniTempo")->property("text").toString(), QStringLiteral("60"));
        wheel(item("miniTempo"), QPoint(0, -120));
        QCOMPARE(item("miniTempo")->property("text").toString(), QStringLiteral("60"));
        QCOMPARE(m_state->transport()->bpm(), 119);
    }

    // A running stage shows its caption and progress in cyan; during the count-in the tempo is
    // amber, the caption is the banner, and the button (showing stop) ends the whole run.
    void trainerRun()
    {
        enterMini();
        grabAndMaybeSave(*m_view, "compact_stopped");
        m_state->trainerController()->start();
        QVERIFY(awaitPlays(1));
        m_player->elapsedUs = 10'000'000;
        m_state->transport()->tick();
        QCOMPARE(item("miniTempo")->property("color").value<QColor>(), QColor(0x3E, 0xE7, 0xF2));
        QQuickItem *caption = item("miniTrainerCaption");
        QVERIFY(caption->isVisible());
        QVERIFY2(caption->property("text").toString().endsWith(QStringLiteral("4:55 left · 5/7")),
                 qPrintable(caption->property("text").toString()));
        QVERIFY(item("miniTrainerProgress")->isVisible());
        waitForFrames();
        grabAndMaybeSave(*m_view, "compact_trainer");

        QTRY_VERIFY(m_player->count(FakePlayer::Request::onceNext) >= 2);
        m_player->elapsedUs = 28'000'000; // the clock runs on across the queued count-in
        m_time->advance(28000);           // the end of stage 1 (7 bars at 60 BPM)
        QTRY_VERIFY(m_state->trainer()->countingIn());
        m_state->transport()->tick();
        QCOMPARE(item("miniTempo")->property("color").value<QColor>(), QColor(0xFF, 0xA7, 0x42));
        QCOMPARE(caption->property("text").toString(),
                 QStringLiteral("Count-in — starts after this measure"));
        QCOMPARE(item("miniPlayIcon")->property("name").toString(), QStringLiteral("stop"));
        waitForFrames();
        grabAndMaybeSave(*m_view, "compact_trainer_countin");
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {},
                          item("miniPlayButton")->mapToScene({23, 23}).toPoint());
        QVERIFY(!m_state->trainerController()->running());
        QVERIFY(!m_state->transport()->isPlaying());
        QCOMPARE(m_player->count(FakePlayer::Request::start), 0);
        QCOMPARE(m_player->requests.back().kind, FakePlayer::Request::stop);
        QVERIFY(!item("miniTrainerProgress")->isVisible());
    }

    void playingOnTheDownbeat()
    {
        enterMini();
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {},
                          item("miniPlayButton")->mapToScene({23, 23}).toPoint());
        QVERIFY(m_state->transport()->isPlaying());
        QCOMPARE(item("miniPlayIcon")->property("name").toString(), QStringLiteral("stop"));
        // The first sample of the measure is being heard: beat 0 at full flash.
        m_player->heardUs = m_player->elapsedUs = 0;
        m_state->transport()->tick();
        QCOMPARE(m_state->transport()->currentBeat(), 0);
        const QList<QQuickItem *> lamps = itemsNamed(item("miniBeatLamps"), "miniLamp0");
        QCOMPARE(lamps.size(), 1);
        QQuickItem *lamp = itemsNamed(lamps.first(), QStringLiteral("lampDisc")).first();
        QVERIFY(
            qFuzzyCompare(lamp->width(), 22 * (1.18 + 0.1 * m_state->transport()->flashLevel())));
        waitForFrames();
        grabAndMaybeSave(*m_view, "compact_playing_flash");
        // The keys work in the compact window as on the tab that was open.
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        QVERIFY(!m_state->transport()->isPlaying());
        QTest::keyClick(m_view.get(), Qt::Key_Up);
        QCOMPARE(m_state->transport()->bpm(), 121);
    }

    // The window's close button inside the save delay: the change is stored, the window goes.
    void closeStoresAPendingChange()
    {
        m_state->transport()->setBpm(141);
        QVERIFY(m_state->savePending());
        m_view->close();
        QTRY_VERIFY(!m_view->isVisible());
        QCOMPARE(PlatformServices::instance().preferences().getInt("bpm"), 141);
    }
};

} // namespace taktora

QTEST_MAIN(taktora::TestHomeCompactWindow)
#include "test_home_compact_window.moc"
