// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer tab on screen: settings, range picker, a running stage, a count-in and the last
// measure of a stage. Set TAKTORA_SHOTS to keep the grabs.
#include "../main_screen_test.h"
#include "shell/localizer.h"

#include <QQuickItem>
#include <QtTest>

using namespace taktora;
using namespace taktora::test;

class TestTrainerScreens : public MainScreenTest
{
    Q_OBJECT

    QString textOf(const char *name) { return item(name)->property("text").toString(); }

    // A wheel that follows a typed value comes to rest on it within a fifth of a second (a glide
    // at the list's own speed across the range would take seconds).
    void expectWheelRestsAt(QQuickItem *content, const char *name, int tempo)
    {
        QQuickItem *wheel = content->findChild<QQuickItem *>(QString::fromLatin1(name));
        QVERIFY(wheel);
        // The style puts the list inside its own content item.
        QQuickItem *list = nullptr;
        for (QQuickItem *child : wheel->property("contentItem").value<QQuickItem *>()->childItems())
            if (child->property("highlightMoveDuration").isValid())
                list = child;
        QVERIFY(list);
        QCOMPARE(wheel->property("currentIndex").toInt(), tempo - 20);
        // The glide is bounded in time, not by its speed: a count of frames would depend on how
        // fast a virtual display draws.
        const int glideMs = list->property("highlightMoveDuration").toInt(); // -1: by speed
        QVERIFY2(glideMs >= 0 && glideMs <= 250, qPrintable(QString::number(glideMs)));
        const auto atRest = [list, tempo] {
            auto *current = list->property("currentItem").value<QQuickItem *>();
            if (!current || list->property("currentIndex").toInt() != tempo - 20)
                return false;
            const qreal row = current->y() - list->property("contentY").toReal();
            return qAbs(row - list->property("preferredHighlightBegin").toReal()) < 0.5;
        };
        QTRY_VERIFY(atRest());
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
        waitForTabAtRest();
    }

    void cleanupTestCase() { closeMainScreen(); }

    void settingsBlock()
    {
        QVERIFY(item("trainerSettings")->isVisible());
        QCOMPARE(textOf("planSummary"), m_state->trainer()->planSummary());
        grabAndMaybeSave(*m_view, "trainer_settings");
    }

    // The "advance only when tight" switch shows the spread limit and, with the coach off, the
    // line saying the option changes nothing yet.
    void tightSwitchShowsLimitAndNote()
    {
        QVERIFY(!item("tightSpreadSlider")->isVisible());
        QVERIFY(!item("tightNote")->isVisible());
        click(item("tightSwitch"));
        QVERIFY(m_state->trainer()->advanceWhenTight());
        QTRY_VERIFY(item("tightSpreadSlider")->isVisible());
        QVERIFY(item("tightNote")->isVisible());
        QCOMPARE(textOf("tightNote"), m_state->trainer()->tightNote());
        grabAndMaybeSave(*m_view, "trainer_settings_tight");
        click(item("tightSwitch"));
        QVERIFY(!m_state->trainer()->advanceWhenTight());
        QTRY_VERIFY(!item("tightSpreadSlider")->isVisible());
    }

    // Releasing a trainer slider saves at once, as every other slider does.
    void slidersSaveOnRelease_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("key");
        QTest::newRow("duration") << "durationSlider"
                                  << "practiceMinutes";
        QTest::newRow("smoothness") << "smoothnessSlider"
                                    << "smoothness";
    }
    void slidersSaveOnRelease()
    {
        QFETCH(QString, slider);
        QFETCH(QString, key);
        QQuickItem *track = item(slider);
        QVERIFY(track && track->isVisible());
        const PreferenceStore &prefs = PlatformServices::instance().preferences();
        const auto at = [&](double fraction) {
            return track->mapToScene(QPointF(track->width() * fraction, track->height() / 2))
                .toPoint();
        };
        // The tab may still be sliding into place on a busy machine.
        QTRY_VERIFY(QRect(QPoint(0, 0), m_view->size()).contains(at(0.8)));
        // A click on the track moves the thumb there on release (a drag could be taken over
        // by the tab swipe).
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, at(0.8));
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, at(0.8), 20);
        // No time passes on the screen's clock: the save came with the release.
        QVERIFY(!m_state->savePending());
        if (key == "practiceMinutes") {
            QVERIFY(m_state->trainerController()->practiceMinutes() > 5);
            QCOMPARE(prefs.getInt(key), m_state->trainerController()->practiceMinutes());
        } else {
            QVERIFY(m_state->trainerController()->smoothness() > 0.5);
            QCOMPARE(prefs.getDouble(key), m_state->trainerController()->smoothness());
        }
        // Back to the defaults for the run below.
        m_state->trainer()->setPracticeMinutes(5);
        m_state->trainer()->setSmoothness(0.5);
        m_state->flushSave();
    }

    void rangePickerCommitsWhatIsTypedOnOk()
    {
        click(item("rangeButton"));
        // The sheet's content lives in the window's overlay.
        auto *sheet = m_view->rootObject()->findChild<QObject *>(QStringLiteral("rangePicker"));
        waitForPopup(sheet, true);
        auto *content = sheet->property("contentItem").value<QQuickItem *>();
        QQuickItem *endField = content->findChild<QQuickItem *>(QStringLiteral("endField"));
        QVERIFY(endField && endField->isVisible());
        grabAndMaybeSave(*m_view, "trainer_range_picker");

        // Each field stands over its wheel.
        for (const char *pair : {"start", "end"}) {
            QQuickItem *field = content->findChild<QQuickItem *>(QString(pair) + "Field");
            QQuickItem *wheel = content->findChild<QQuickItem *>(QString(pair) + "Wheel");
            QVERIFY(field && wheel);
            const qreal fieldMiddle = field->mapToScene(QPointF(field->width() / 2, 0)).x();
            const qreal wheelMiddle = wheel->mapToScene(QPointF(wheel->width() / 2, 0)).x();
            QVERIFY2(qAbs(fieldMiddle - wheelMiddle) <= 1.0,
                     qPrintable(QStringLiteral("%1 %2").arg(fieldMiddle).arg(wheelMiddle)));
        }

        click(endField);
        QTRY_VERIFY(endField->hasActiveFocus());
        // A target typed below the start stops at it, shown at once; the start stays.
        QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_view.get(), '5');
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QCOMPARE(endField->property("text").toString(), QStringLiteral("60"));
        QCOMPARE(m_state->trainerController()->practiceRange(), std::make_pair(60.0, 60.0));
        expectWheelRestsAt(content, "endWheel", 60);
        QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ControlModifier);
        for (char c : {'1', '2', '0'})
            QTest::keyClick(m_view.get(), c);
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        expectWheelRestsAt(content, "endWheel", 120);
        QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ControlModifier);
        for (char c : {'1', '3', '0'})
            QTest::keyClick(m_view.get(), c);
        QCOMPARE(m_state->trainerController()->practiceRange().second, 120.0);
        QQuickItem *ok = content->findChild<QQuickItem *>(QStringLiteral("okButton"));
        const QString okText = Localizer::instance()->tr().value("rangeOk").toString();
        QVERIFY(!okText.isEmpty());
        QCOMPARE(ok->property("text").toString(), okText);
        click(ok);
        QCOMPARE(m_state->trainerController()->practiceRange().second, 130.0);
        waitForPopup(sheet, false);
        QVERIFY(!endField->isVisible());
        // Back to the defaults for the run below.
        m_state->trainerController()->setPracticeEnd(120);
    }

    void runningStage()
    {
        m_state->trainer()->start();
        QTRY_VERIFY(m_player->count(FakePlayer::Request::once) >= 1);
        m_player->elapsedUs = 9'500'000; // the third of 7 bars at 60 BPM
        m_player->heardUs = 9'500'000;
        // Frames rest between flashes until a timer wakes them, on the test's clock.
        m_time->advance(200);
        QTRY_COMPARE(textOf("measuresLine"), QStringLiteral("5 / 7"));
        QVERIFY(item("trainerActiveView")->isVisible());
        QVERIFY(!item("trainerSettings")->isVisible());
        QVERIFY(!item("trainerDial")->property("interactive").toBool());
        // The run's tempo is its own: the Fixed Tempo tab keeps the one the user set.
        QCOMPARE(textOf("trainerTempo"), QStringLiteral("60"));
        QCOMPARE(item("dial")->property("value").toInt(), 120);
        grabAndMaybeSave(*m_view, "trainer_running");

        // The end button: a 32 px stop icon and a glow of 35 % opacity, spread 1, blur 20.
        QQuickItem *end = item("endTraining");
        QQuickItem *icon = item("actionIcon", end);
        QQuickItem *glow = item("actionGlow", end);
        QVERIFY(icon && glow);
        QCOMPARE(icon->width(), 32.0);
        QCOMPARE(icon->property("name").toString(), QStringLiteral("stop"));
        QCOMPARE(glow->property("strength").toDouble(), 0.35);
        QCOMPARE(glow->property("spread").toDouble(), 1.0);
        QCOMPARE(glow->property("blur").toDouble(), 20.0);
        // The stop square spans 11 of the icon's 24 units: about 15 px of cyan across its middle.
        const QImage shot = m_view->grabWindow();
        const QPointF middle = icon->mapToScene(QPointF(16, 16));
        int cyan = 0;
        for (int x = int(middle.x()) - 16; x <= int(middle.x()) + 16; ++x) {
            const QColor c(shot.pixel(x, int(middle.y())));
            cyan += c.green() > 160 && c.blue() > 160 && c.red() < 120;
        }
        QVERIFY2(cyan >= 13 && cyan <= 17, qPrintable(QString::number(cyan)));
    }

    void countIn()
    {
        // The count-in and the next stage are queued behind the stage; the engine's clock runs
        // on across them.
        QTRY_VERIFY(m_player->count(FakePlayer::Request::onceNext) >= 2);
        m_player->elapsedUs = 28'000'000;
        m_time->advance(28000); // 7 bars at 60 BPM
        QTRY_VERIFY(m_state->trainer()->countingIn());
        m_player->elapsedUs = 29'200'000;
        m_player->heardUs = 1'200'000;
        QTRY_COMPARE(textOf("measuresLine"), QString());
        QCOMPARE(textOf("trainerTempo"), QStringLiteral("66"));
        QVERIFY(item("trainerDial")->property("warning").toBool());
        grabAndMaybeSave(*m_view, "trainer_count_in");
    }

    void lastMeasureOfAStage()
    {
        m_player->elapsedUs = 31'636'364;
        m_time->advance(3636);
        QTRY_VERIFY(!m_state->trainer()->countingIn());
        // 8 bars at 66 BPM: the last begins at 25455 ms.
        m_player->elapsedUs = 31'636'364 + 26'000'000;
        m_player->heardUs = 26'000'000;
        QTRY_COMPARE(textOf("measuresLine"), QStringLiteral("1 / 8"));
        QCOMPARE(item("measuresLine")->property("color").value<QColor>(), QColor("#FFA742"));
        QVERIFY(item("trainerDial")->property("warning").toBool());
        grabAndMaybeSave(*m_view, "trainer_last_measure");
        QCOMPARE(item("dial")->property("value").toInt(), 120);
        // Space ends the run; the metronome's tempo, shown and stored, is still the user's.
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        QTRY_VERIFY(item("trainerSettings")->isVisible());
        QCOMPARE(item("dial")->property("value").toInt(), 120);
        m_state->flushSave();
        QCOMPARE(PlatformServices::instance().preferences().getInt("bpm").value_or(120), 120);
    }
};

QTEST_MAIN(TestTrainerScreens)
#include "test_trainer_screens.moc"
