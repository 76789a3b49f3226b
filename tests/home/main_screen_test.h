// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The base of the tests that put the main screen on a real window, with fake time, sound and
// practice log in place of the real ones.
#include "home/home_page_state.h"
#include "home_fakes.h"
#include "platform/platform_services.h"
#include "quick_test_util.h"

#include <QQuickItem>
#include <QTest>
#include <atomic>
#include <functional>
#include <memory>

namespace taktora::test {

class MainScreenTest : public QObject
{
protected:
    // The fakes of the next screen: set them up before openMainScreen(); closeMainScreen()
    // replaces them with fresh ones.
    std::shared_ptr<ManualTime> m_time = std::make_shared<ManualTime>();
    std::shared_ptr<FakePlayer> m_player = std::make_shared<FakePlayer>();
    std::shared_ptr<FakePracticeLog> m_log = std::make_shared<FakePracticeLog>();
    // Changes the next screen's services before it is made (a scripted sound input, say).
    std::function<void(HomeServices &)> m_adjustServices;
    std::unique_ptr<QQuickView> m_view;
    HomePageState *m_state = nullptr;

    // Loads `qml` (by default the whole program) with `prefs` as the stored settings, finds the
    // screen's state and activates the window. `created` runs once the view exists, before the
    // state is looked up. Fails the running test and returns false when any of that goes wrong.
    bool openMainScreen(
        std::unique_ptr<PreferenceStore> prefs = std::make_unique<MemoryPreferenceStore>(),
        const QByteArray &qml = "import Taktora\nTaktoraApp {}",
        const std::function<void(QQuickView &)> &created = {})
    {
        load(std::move(prefs), qml, created);
        return !QTest::currentTestFailed();
    }
    void closeMainScreen()
    {
        m_view.reset();
        m_state = nullptr;
        HomePageState::setServicesFactory({});
        PlatformServices::instance().reset();
        m_time = std::make_shared<ManualTime>();
        m_player = std::make_shared<FakePlayer>();
        m_log = std::make_shared<FakePracticeLog>();
        m_adjustServices = {};
    }

    // Items made by a Repeater or shown in a pop-up are found through the item tree.
    QQuickItem *item(const QString &name, QQuickItem *within = nullptr) const
    {
        if (within)
            return findItem(within, name);
        if (auto *found = m_view->rootObject()->findChild<QQuickItem *>(name))
            return found;
        return findItem(m_view->contentItem(), name);
    }
    // Unfolds the options drawer's sections named and folds the others, so the rows a test
    // drives sit near the drawer's top.
    void unfoldOnly(const QStringList &open)
    {
        for (std::string_view name : drawerSectionNames) {
            DrawerSection *section = m_state->drawer()->section(
                QString::fromLatin1(name.data(), qsizetype(name.size())));
            QVERIFY(section);
            if (section->open() != open.contains(section->name()))
                section->toggle();
        }
    }
    // Waits until the tab swipe has landed on the current tab (it slides, and a grab or a click
    // before it lands hits the wrong place).
    void waitForTabAtRest()
    {
        QQuickItem *views = item(QStringLiteral("tabViews"));
        QVERIFY(views);
        auto *list = views->property("contentItem").value<QQuickItem *>();
        QVERIFY(list);
        QTRY_VERIFY([list] {
            auto *current = list->property("currentItem").value<QQuickItem *>();
            return current && !list->property("moving").toBool() &&
                   qAbs(current->x() - list->property("contentX").toReal()) < 0.5;
        }());
    }
    // Waits until the window has drawn `count` more frames: what changed before is on screen
    // and the events queued before have been handled. Waits on frames, not on a time.
    void waitForFrames(int count = 2)
    {
        auto swapped = std::make_shared<std::atomic<int>>(0);
        // The render thread may emit it.
        const QMetaObject::Connection counting = QObject::connect(
            m_view.get(), &QQuickWindow::frameSwapped, m_view.get(), [swapped] { ++*swapped; },
            Qt::DirectConnection);
        for (int frame = 1; frame <= count; ++frame) {
            m_view->update();
            QTRY_VERIFY(*swapped >= frame);
        }
        QObject::disconnect(counting);
    }
    // Waits until a pop-up has finished opening or closing.
    static void waitForPopup(QObject *popup, bool open)
    {
        QVERIFY(popup);
        QTRY_COMPARE(popup->property(open ? "opened" : "visible").toBool(), open);
    }
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        const QPointF centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centre.toPoint());
    }

private:
    void load(std::unique_ptr<PreferenceStore> prefs, const QByteArray &qml,
              const std::function<void(QQuickView &)> &created)
    {
        PlatformServices::instance().reset();
        PlatformServices::instance().setPreferences(std::move(prefs));
        HomePageState::setServicesFactory([this] {
            HomeServices services = homeServicesOnPlatform(m_time, m_player, m_log);
            if (m_adjustServices)
                m_adjustServices(services);
            return services;
        });
        m_view = loadView(qml);
        QVERIFY(m_view);
        if (created)
            created(*m_view);
        m_state = m_view->rootObject()->findChild<HomePageState *>("homeState");
        QVERIFY(m_state);
        m_view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    }
};

} // namespace taktora::test
