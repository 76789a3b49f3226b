// The trainer tab on screen: settings, range picker, a running stage, a count-in and the last
// measure of a stage. Set TAKTORA_SHOTS to keep the grabs.
#include "../main_screen_test.h"

#include <QQuickItem>
#include <QtTest>

using namespace taktora;
using namespace taktora::test;

class TestTrainerScreens : public MainScreenTest
{
    Q_OBJECT

    QString textOf(const char *name) { return item(name)->property("text").toString(); }
    void settle()
    {
        QTest::qWait(300); // tab and sheet transitions
    }

private slots:
    void initTestCase()
    {
        if (!openMainScreen(
                std::make_unique<MemoryPreferenceStore>(),
                "import QtQuick\nimport Taktora\n"
                "Rectangle { color: Theme.surface; HomePage { anchors.fill: parent } }\n"))
            return;
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, QPoint(254, 24)); // "Tempo Trainer"
        QTRY_COMPARE(m_state->currentTab(), 1);
        settle();
    }

    void cleanupTestCase() { closeMainScreen(); }

    void settingsBlock()
    {
        QVERIFY(item("trainerSettings")->isVisible());
        QCOMPARE(textOf("planSummary"), m_state->trainer()->planSummary());
        grabAndMaybeSave(*m_view, "trainer_settings");
    }

    void rangePickerCommitsWhatIsTypedOnOk()
    {
        click(item("rangeButton"));
        settle();
        // The sheet's content lives in the window's overlay.
        auto *sheet = m_view->rootObject()->findChild<QObject *>(QStringLiteral("rangePicker"));
        QVERIFY(sheet);
        auto *content = sheet->property("contentItem").value<QQuickItem *>();
        QQuickItem *endField = content->findChild<QQuickItem *>(QStringLiteral("endField"));
        QVERIFY(endField && endField->isVisible());
        grabAndMaybeSave(*m_view, "trainer_range_picker");

        click(endField);
        QTRY_VERIFY(endField->hasActiveFocus());
        QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ControlModifier);
        for (char c : {'1', '3', '0'})
            QTest::keyClick(m_view.get(), c);
        QCOMPARE(m_state->practiceRange().second, 120.0);
        click(content->findChild<QQuickItem *>(QStringLiteral("okButton")));
        QCOMPARE(m_state->practiceRange().second, 130.0);
        settle();
        QVERIFY(!endField->isVisible());
        // Back to the defaults for the run below.
        m_state->_setPracticeEnd(120);
    }

    void runningStage()
    {
        m_state->trainer()->start();
        QTRY_VERIFY(m_player->count(FakePlayer::Request::once) >= 1);
        m_player->elapsedUs = 9'500'000; // the third of 7 bars at 60 BPM
        m_player->heardUs = 9'500'000;
        QTRY_COMPARE(textOf("measuresLine"), QStringLiteral("5 / 7"));
        QVERIFY(item("trainerActiveView")->isVisible());
        QVERIFY(!item("trainerSettings")->isVisible());
        QVERIFY(!item("trainerDial")->property("interactive").toBool());
        grabAndMaybeSave(*m_view, "trainer_running");
    }

    void countIn()
    {
        const int plays = m_player->count(FakePlayer::Request::once);
        m_time->advance(28000); // 7 bars at 60 BPM
        QTRY_VERIFY(m_player->count(FakePlayer::Request::once) > plays);
        m_player->elapsedUs = 1'200'000;
        m_player->heardUs = 1'200'000;
        QTRY_VERIFY(m_state->trainer()->countingIn());
        QTRY_COMPARE(textOf("measuresLine"), QString());
        QCOMPARE(textOf("trainerTempo"), QStringLiteral("66"));
        QVERIFY(item("trainerDial")->property("warning").toBool());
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
        QCOMPARE(item("measuresLine")->property("color").value<QColor>(), QColor("#FFA742"));
        QVERIFY(item("trainerDial")->property("warning").toBool());
        grabAndMaybeSave(*m_view, "trainer_last_measure");
        m_state->trainer()->stop();
        QTRY_VERIFY(item("trainerSettings")->isVisible());
    }
};

QTEST_MAIN(TestTrainerScreens)
#include "test_trainer_screens.moc"
