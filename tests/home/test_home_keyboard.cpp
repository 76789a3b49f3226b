// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen with the keyboard alone: Tab and Shift+Tab walk the controls with a visible
// focus ring, Space, Up and Down keep their meaning while a control has focus, Enter presses the
// focused button. Also the screenshot at the display scale the test runs with (QT_SCALE_FACTOR),
// saved when TAKTORA_SHOTS is set.
#include "main_screen_test.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace taktora;
using namespace taktora::test;

class TestHomeKeyboard : public MainScreenTest
{
    Q_OBJECT

    QString focusedName() const
    {
        QQuickItem *focus = m_view->activeFocusItem();
        return focus ? focus->objectName() : QString();
    }

    // Presses Tab until the named control has focus; false after a full round without it.
    bool tabTo(const QString &name)
    {
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(m_view.get(), Qt::Key_Tab);
            if (focusedName() == name)
                return true;
        }
        return false;
    }

    static QQuickItem *focusRingOf(QQuickItem *control)
    {
        for (QQuickItem *child : control->childItems())
            if (QByteArray(child->metaObject()->className()).startsWith("FocusRing"))
                return child;
        return nullptr;
    }

private slots:
    void init() { openMainScreen(); }
    void cleanup() { closeMainScreen(); }

    void tabWalksTheMainControls()
    {
        QStringList reached;
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(m_view.get(), Qt::Key_Tab);
            if (!reached.contains(focusedName()))
                reached << focusedName();
        }
        for (const char *name : {"dial", "minusButton", "tapButton", "plusButton", "playButton",
                                 "menuButton", "pinButton", "volumeItem", "practiceTimeChip"})
            QVERIFY2(reached.contains(QLatin1String(name)), qPrintable(reached.join(u',')));

        // Shift+Tab walks back to the control before.
        QVERIFY(tabTo(QStringLiteral("tapButton")));
        QTest::keyClick(m_view.get(), Qt::Key_Backtab);
        QCOMPARE(focusedName(), QStringLiteral("minusButton"));
    }

    void focusRingShowsOnlyForKeyboardFocus()
    {
        QQuickItem *play = item(QStringLiteral("playButton"));
        QVERIFY(play);
        QQuickItem *ring = focusRingOf(play);
        QVERIFY(ring);
        QVERIFY(!ring->isVisible());
        QVERIFY(tabTo(QStringLiteral("playButton")));
        QVERIFY(ring->isVisible());
        waitForFrames();
        grabAndMaybeSave(*m_view, QStringLiteral("focus_ring"));
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        QVERIFY(!ring->isVisible());
    }

    void screenKeysWinOverTheFocusedControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("tap button") << QStringLiteral("tapButton");
        QTest::newRow("minus button") << QStringLiteral("minusButton");
        QTest::newRow("play button") << QStringLiteral("playButton");
        QTest::newRow("dial") << QStringLiteral("dial");
        QTest::newRow("tab") << QString(); // the first tab button has no name of its own
    }
    void screenKeysWinOverTheFocusedControl()
    {
        QFETCH(QString, control);
        if (control.isEmpty()) {
            QTest::keyClick(m_view.get(), Qt::Key_Tab);
            QVERIFY(m_view->activeFocusItem()->inherits("QQuickTabButton"));
        } else {
            QVERIFY(tabTo(control));
        }
        const int bpm = m_state->transport()->bpm();
        // Space plays and stops instead of pressing the control.
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        QVERIFY(m_state->transport()->isPlaying());
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        QVERIFY(!m_state->transport()->isPlaying());
        QCOMPARE(m_state->transport()->bpm(), bpm);
        // Up and Down step the tempo.
        QTest::keyClick(m_view.get(), Qt::Key_Up);
        QTest::keyClick(m_view.get(), Qt::Key_Up);
        QTest::keyClick(m_view.get(), Qt::Key_Down);
        QCOMPARE(m_state->transport()->bpm(), bpm + 1);
        QCOMPARE(m_view->activeFocusItem()->objectName(), control);
    }

    // A pop-up opened from the keyboard and closed with Esc or a click outside hands the keys
    // back at once: Space and the arrows work, the opener keeps the focus and Tab goes on from
    // it.
    void keysWorkAfterAPopUpCloses_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("popup");
        QTest::addColumn<bool>("clickOutside");
        QTest::newRow("volume, Esc") << "volumeItem"
                                     << "volumePanel" << false;
        QTest::newRow("volume, click outside") << "volumeItem"
                                               << "volumePanel" << true;
        QTest::newRow("presets, Esc") << "presetsItem"
                                      << "presetsPanel" << false;
        QTest::newRow("time signature, Esc") << "timeSignatureItem"
                                             << "timeSignatureMenu" << false;
        QTest::newRow("subdivision, click outside") << "subdivisionItem"
                                                    << "subdivisionMenu" << true;
        QTest::newRow("options drawer, Esc") << "menuButton"
                                             << "optionsDrawer" << false;
    }
    void keysWorkAfterAPopUpCloses()
    {
        QFETCH(QString, opener);
        QFETCH(QString, popup);
        QFETCH(bool, clickOutside);
        QVERIFY(tabTo(opener));
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        const QString next = focusedName();
        QTest::keyClick(m_view.get(), Qt::Key_Backtab);
        QCOMPARE(focusedName(), opener);

        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QObject *panel = nullptr;
        QTRY_VERIFY((panel = m_view->rootObject()->findChild<QObject *>(popup)) &&
                    panel->property("opened").toBool());
        if (clickOutside)
            QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, QPoint(40, 620)); // bare background
        else
            QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!panel->property("visible").toBool());

        QCOMPARE(focusedName(), opener);
        const int bpm = m_state->transport()->bpm();
        QTest::keyClick(m_view.get(), Qt::Key_Up);
        QCOMPARE(m_state->transport()->bpm(), bpm + 1);
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        QVERIFY(m_state->transport()->isPlaying());
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        QVERIFY(!m_state->transport()->isPlaying());
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        QCOMPARE(focusedName(), next);
    }

    void enterPressesTheFocusedButton()
    {
        QVERIFY(tabTo(QStringLiteral("plusButton")));
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QCOMPARE(m_state->transport()->bpm(), 121);
        QVERIFY(tabTo(QStringLiteral("playButton")));
        QTest::keyClick(m_view.get(), Qt::Key_Enter);
        QVERIFY(m_state->transport()->isPlaying());
    }

    void dialStepsWithItsOwnKeys()
    {
        QVERIFY(tabTo(QStringLiteral("dial")));
        QTest::keyClick(m_view.get(), Qt::Key_Right);
        QCOMPARE(m_state->transport()->bpm(), 121);
        QTest::keyClick(m_view.get(), Qt::Key_PageDown);
        QCOMPARE(m_state->transport()->bpm(), 111);
        QTest::keyClick(m_view.get(), Qt::Key_Left);
        QCOMPARE(m_state->transport()->bpm(), 110);
    }

    // The window is drawn at device pixels: the grab is the logical size times the scale.
    void screenshotAtThisScale()
    {
        waitForTabAtRest();
        waitForFrames();
        const QImage shot =
            grabAndMaybeSave(*m_view, QStringLiteral("hidpi_%1x").arg(m_view->devicePixelRatio()));
        QCOMPARE(shot.width(), qRound(m_view->width() * m_view->devicePixelRatio()));
    }
};

QTEST_MAIN(TestHomeKeyboard)
#include "test_home_keyboard.moc"
