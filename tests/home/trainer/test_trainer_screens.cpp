// The trainer tab on screen: settings, range picker, a running stage, a count-in and the last
// measure of a stage. Set TAKTORA_SHOTS to keep the grabs.
#include "../home_fakes.h"
#include "home/home_page_state.h"
#include "platform/platform_services.h"
#include "quick_test_util.h"

#include <QQuickItem>
#include <QtTest>

using namespace taktora;
using namespace taktora::test;

namespace {

template <typename T = QQuickItem> T *find(QQuickView &view, const char *name)
{
    return view.rootObject()->findChild<T *>(QLatin1String(name));
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

class TestTrainerScreens : public QObject
{
    Q_OBJECT

    std::shared_ptr<ManualTime> m_time;
    std::shared_ptr<FakePlayer> m_player;
    std::unique_ptr<QQuickView> m_view;
    HomePageState *m_home = nullptr;

    QString textOf(const char *name) { return find(*m_view, name)->property("text").toString(); }
    void settle()
    {
        QTest::qWait(300); // tab and sheet transitions
    }

private slots:
    void initTestCase()
    {
        PlatformServices::instance().reset();
        m_time = std::make_shared<ManualTime>();
        m_player = std::make_shared<FakePlayer>();
        HomePageState::setServicesFactory([this] {
            return HomeServices{m_time, m_player, std::make_shared<FakePracticeLog>()};
        });
        m_view =
            loadView("import QtQuick\nimport Taktora\n"
                     "Rectangle { color: Theme.surface; HomePage { anchors.fill: parent } }\n");
        QVERIFY(m_view);
        m_home = find<HomePageState>(*m_view, "homeState");
        QVERIFY(m_home);
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, QPoint(254, 24)); // "Tempo Trainer"
        QTRY_COMPARE(m_home->currentTab(), 1);
        settle();
    }

    void cleanupTestCase()
    {
        m_view.reset();
        HomePageState::setServicesFactory({});
        PlatformServices::instance().reset();
    }

    void settingsBlock()
    {
        QVERIFY(find(*m_view, "trainerSettings")->isVisible());
        QCOMPARE(textOf("planSummary"), m_home->trainer()->planSummary());
        grabAndMaybeSave(*m_view, "trainer_settings");
    }

    void rangePickerCommitsWhatIsTypedOnOk()
    {
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(find(*m_view, "rangeButton")));
        settle();
        // The sheet's content lives in the window's overlay.
        auto *sheet = m_view->rootObject()->findChild<QObject *>(QStringLiteral("rangePicker"));
        QVERIFY(sheet);
        auto *content = sheet->property("contentItem").value<QQuickItem *>();
        QQuickItem *endField = content->findChild<QQuickItem *>(QStringLiteral("endField"));
        QVERIFY(endField && endField->isVisible());
        grabAndMaybeSave(*m_view, "trainer_range_picker");

        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(endField));
        QTRY_VERIFY(endField->hasActiveFocus());
        QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ControlModifier);
        for (char c : {'1', '3', '0'})
            QTest::keyClick(m_view.get(), c);
        QCOMPARE(m_home->practiceRange().second, 120.0);
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {},
                          centreOf(content->findChild<QQuickItem *>(QStringLiteral("okButton"))));
        QCOMPARE(m_home->practiceRange().second, 130.0);
        settle();
        QVERIFY(!endField->isVisible());
        // Back to the defaults for the run below.
        m_home->_setPracticeEnd(120);
    }

    void runningStage()
    {
        m_home->trainer()->start();
        QTRY_VERIFY(m_player->count(FakePlayer::Request::once) >= 1);
        m_player->elapsedUs = 9'500'000; // the third of 7 bars at 60 BPM
        m_player->heardUs = 9'500'000;
        QTRY_COMPARE(textOf("measuresLine"), QStringLiteral("5 / 7"));
        QVERIFY(find(*m_view, "trainerActiveView")->isVisible());
        QVERIFY(!find(*m_view, "trainerSettings")->isVisible());
        QVERIFY(!find(*m_view, "trainerDial")->property("interactive").toBool());
        grabAndMaybeSave(*m_view, "trainer_running");
    }

    void countIn()
    {
        const int plays = m_player->count(FakePlayer::Request::once);
        m_time->advance(28000); // 7 bars at 60 BPM
        QTRY_VERIFY(m_player->count(FakePlayer::Request::once) > plays);
        m_player->elapsedUs = 1'200'000;
        m_player->heardUs = 1'200'000;
        QTRY_VERIFY(m_home->trainer()->countingIn());
        QTRY_COMPARE(textOf("measuresLine"), QString());
        QCOMPARE(textOf("trainerTempo"), QStringLiteral("66"));
        QVERIFY(find(*m_view, "trainerDial")->property("warning").toBool());
        grabAndMaybeSave(*m_view, "trainer_count_in");
    }

    void lastMeasureOfAStage()
    {
        const int plays = m_player->count(FakePlayer::Request::once);
        m_time->advance(3636);
        QTRY_VERIFY(m_player->count(FakePlayer::Request::once) > plays);
        m_player->elapsedUs = 26'000'000; // 8 bars at 66 BPM: the last begins at 25455 ms
        m_player->heardUs = 26'000'000;
        QTRY_COMPARE(textOf("measuresLine"), QStringLiteral("1 / 8"));
        QCOMPARE(find(*m_view, "measuresLine")->property("color").value<QColor>(),
                 QColor("#FFA742"));
        QVERIFY(find(*m_view, "trainerDial")->property("warning").toBool());
        grabAndMaybeSave(*m_view, "trainer_last_measure");
        m_home->trainer()->stop();
        QTRY_VERIFY(find(*m_view, "trainerSettings")->isVisible());
    }
};

QTEST_MAIN(TestTrainerScreens)
#include "test_trainer_screens.moc"
