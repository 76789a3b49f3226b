// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen in every interface language: nothing a screen shows is cut short with an
// ellipsis. With TAKTORA_SHOTS set, each screen is saved for a reviewer to look at.
#include "home/compact_window.h"
#include "home/practice_tracker.h"
#include "home/transport.h"
#include "main_screen_test.h"
#include "shell/localizer.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QTest>

using namespace taktora;
using namespace taktora::test;

namespace {

// The visible texts, anywhere below `root`, that their item cut short.
void collectCutTexts(QQuickItem *root, QStringList &cut)
{
    // opacity() is the item's own value, not multiplied by its parents', so stopping at a
    // transparent item is what leaves out its children.
    if (!root || !root->isVisible() || root->opacity() <= 0.0)
        return;
    // An item without this property gives an invalid QVariant, which reads as false, so no type
    // check is needed.
    if (root->property("truncated").toBool())
        cut << root->property("text").toString();
    for (QQuickItem *child : root->childItems())
        collectCutTexts(child, cut);
}

} // namespace

// Each data row takes one language through the three tabs, two pages, the drawer and the compact
// window, all in one program window. showTab() and showPage() wait until their screen is at rest
// and hand over to show(), which looks for cut texts and then grabs the picture. A failed check
// leaves only the helper it stands in, so everyScreen() goes on to the next screen with the test
// already marked as failed.
class TestEveryLanguage : public MainScreenTest
{
    Q_OBJECT

    QObject *pageStack() { return m_view->rootObject()->findChild<QObject *>("pageStack"); }
    // 1 with only the main screen on the stack, 2 with a page over it.
    int pageDepth() { return pageStack()->property("depth").toInt(); }
    void show(const QString &language, const QString &screen)
    {
        // A text knows whether it is cut only once it is laid out, so the last change must be
        // drawn first.
        waitForFrames();
        QStringList cut;
        collectCutTexts(m_view->contentItem(), cut);
        // The texts are gathered before the check, so one failure names them all, as in "tuner:
        // first | second".
        QVERIFY2(cut.isEmpty(), qPrintable(screen + QStringLiteral(": ") + cut.join(" | ")));
        grabAndMaybeSave(*m_view, QStringLiteral("language_%1_%2").arg(language, screen));
    }
    void showTab(const QString &language, int tab, const QString &screen)
    {
        // The swipe follows the tab bar, as when a tab is clicked.
        item(QStringLiteral("tabBar"))->setProperty("currentIndex", tab);
        QTRY_COMPARE(m_state->currentTab(), tab);
        waitForTabAtRest();
        show(language, screen);
    }
    void showPage(const QString &language, const QString &screen)
    {
        QTRY_COMPARE(pageDepth(), 2);
        // The stack is busy while a page slides in, and a grab then would show two pages.
        QTRY_VERIFY(!pageStack()->property("busy").toBool());
        show(language, screen);
        // StackView's pop() takes script arguments: it is called the way QML calls it.
        QQmlExpression pop(qmlContext(pageStack()), pageStack(), QStringLiteral("pop()"));
        pop.evaluate();
        QVERIFY(!pop.hasError());
        // Without this wait, the depth check of the next showPage() could pass on the old page.
        QTRY_COMPARE(pageDepth(), 1);
        QTRY_VERIFY(!pageStack()->property("busy").toBool());
    }

private slots:
    void cleanup()
    {
        // The window goes before the language changes, so no open screen has to follow the switch.
        closeMainScreen();
        Localizer::instance()->chooseLanguage(QStringLiteral("system"));
    }

    void everyScreen_data()
    {
        QTest::addColumn<QString>("language");
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{"en"}; });
        // The rows come from the Localizer's own list, so a language added there is tested without
        // a change here. "system" names no language of its own.
        for (const QString &tag : Localizer::instance()->languageChoiceTags()) {
            if (tag != QLatin1String("system"))
                QTest::newRow(qPrintable(tag)) << tag;
        }
    }
    void everyScreen()
    {
        QFETCH(QString, language);
        // Set before the window is made, so the screens are built in this language.
        Localizer::instance()->chooseLanguage(language);
        // Returning here keeps the steps below from using a missing view or state.
        QVERIFY(openMainScreen());
        showTab(language, 0, QStringLiteral("metronome"));
        showTab(language, 1, QStringLiteral("trainer"));
        showTab(language, 2, QStringLiteral("guide"));
        item(QStringLiteral("tabBar"))->setProperty("currentIndex", 0);
        QTRY_COMPARE(m_state->currentTab(), 0);
        waitForTabAtRest();

        m_state->tracker()->openStatsDetails();
        showPage(language, QStringLiteral("statistics"));
        m_state->transport()->openTuner();
        showPage(language, QStringLiteral("tuner"));

        QObject *drawer = m_view->rootObject()->findChild<QObject *>("optionsDrawer");
        QVERIFY(drawer);
        // Folded and unfolded while the drawer is still closed, so it opens in its final shape.
        unfoldOnly({QStringLiteral("sounds"), QStringLiteral("rhythm")});
        QMetaObject::invokeMethod(drawer, "open");
        waitForPopup(drawer, true);
        show(language, QStringLiteral("drawer"));
        QMetaObject::invokeMethod(drawer, "close");
        // A drawer still visible would add its texts to those of the compact window.
        waitForPopup(drawer, false);

        m_state->compact()->enterMini();
        QTRY_VERIFY(m_state->compact()->isMini());
        show(language, QStringLiteral("compact"));
        m_state->compact()->exitMini();
        QTRY_VERIFY(!m_state->compact()->isMini());
    }
};

QTEST_MAIN(TestEveryLanguage)
#include "test_every_language.moc"
