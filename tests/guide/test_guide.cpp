// SPDX-License-Identifier: GPL-3.0-or-later
#include "guide/guide_model.h"
#include "quick_test_util.h"
#include "shell/localizer.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace taktora;

// Tests the guide's cards twice over: as the data GuideModel hands out, and as the texts GuideTab
// draws from it. Qt Test runs initTestCase() first, then the other slots in the order they stand
// here, and cleanupTestCase() last. The tests share one state, the language held by
// Localizer::instance(), so a switch made in one test is still in effect in the next. Expected
// texts are read from the catalog after a switch, with a few literals to pin the language itself.
class TestGuide : public QObject
{
    Q_OBJECT
private slots:
    void wheelLineJoinsPiecesAndEscapes()
    {
        // Of the five pieces, the second and fourth get the emphasis, each in its own colour. Both
        // the plain and the coloured pieces carry a character that needs escaping, here "&" and
        // "<End>", so the text must be escaped before the tags are put round it.
        const QString line = GuideModel::styledWheelLine(
            {"The wheel works by ", "dragging up & down", " — it is ", "not rotated", ". <End>"});
        QCOMPARE(line,
                 QStringLiteral("The wheel works by <b><font color=\"#3EE7F2\">dragging up &amp; "
                                "down</font></b> — it is <b><font color=\"#FFB4AB\">not "
                                "rotated</font></b>. &lt;End&gt;"));
    }

    void tenCardsInOrder()
    {
        GuideModel model;
        const QVariantList cards = model.cards();
        // The size is checked first because lineCounts.at(i) below has just ten entries.
        QCOMPARE(cards.size(), 10);
        // Cards 0, 4 and 6 have six lines each, so the counts alone do not fix the order;
        // cardsFollowTheLanguage() compares the titles one by one.
        const QList<int> lineCounts = {6, 4, 2, 5, 6, 9, 6, 2, 2, 1};
        for (int i = 0; i < cards.size(); ++i)
            QCOMPARE(cards.at(i).toMap().value("lines").toList().size(), lineCounts.at(i));
        const QVariantMap wheelLine = cards.at(1).toMap().value("lines").toList().first().toMap();
        QVERIFY(wheelLine.value("rich").toBool());
    }

    void initTestCase()
    {
        // A fixed list keeps the preferred languages independent of the machine the tests run on.
        Localizer::instance()->setPreferredLanguagesSource([] { return QStringList{"en"}; });
    }
    void cleanupTestCase() { Localizer::instance()->chooseLanguage(QStringLiteral("system")); }

    // Every card's title and every line come from the catalog of the language in effect, and a
    // switch rebuilds them all, the wheel line's five pieces included.
    void cardsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("firstTitle");
        // The last row goes back to English after Japanese, so a switch is also tested towards a
        // language used before. An empty title skips the literal check for that row. Titles are
        // read as UTF-8 because of the "ü"; the tags are plain ASCII.
        for (const auto &[tag, title] :
             {std::pair{"en", "Keyboard shortcuts"}, std::pair{"de", "Tastenkürzel"},
              std::pair{"ja", ""}, std::pair{"en", "Keyboard shortcuts"}})
            QTest::newRow(tag) << QString::fromLatin1(tag) << QString::fromUtf8(title);
    }
    void cardsFollowTheLanguage()
    {
        QFETCH(QString, tag);
        QFETCH(QString, firstTitle);
        // Made before the switch, so a model that filled its cards once and kept them would fail
        // in the rows that change the language.
        GuideModel model;
        QSignalSpy rebuilt(&model, &GuideModel::cardsChanged);
        Localizer::instance()->chooseLanguage(tag);
        QCOMPARE(Localizer::instance()->languageTag(), tag);
        const AppLocalizations &c = Localizer::instance()->catalog();
        // In card order: titles.at(i) is compared with card i, and the fixed indexes further down
        // (0 shortcuts, 1 wheel, 5 drawer) follow the same order.
        const QStringList titles = {
            c.helpShortcutsTitle(), c.helpWheelTitle(),   c.helpTapTitle(),      c.helpRingTitle(),
            c.helpQuickbarTitle(),  c.helpDrawerTitle(),  c.helpPracticeTitle(), c.helpTimerTitle(),
            c.helpDesktopTitle(),   c.helpAutoSaveTitle()};
        // The other expected texts come from the catalog itself, so only this literal would notice
        // a catalog in the wrong language.
        if (!firstTitle.isEmpty())
            QCOMPARE(titles.first(), firstTitle);
        const QVariantList cards = model.cards();
        QCOMPARE(cards.size(), titles.size());
        for (int i = 0; i < cards.size(); ++i) {
            const QVariantMap card = cards.at(i).toMap();
            QCOMPARE(card.value("title").toString(), titles.at(i));
            for (const QVariant &line : card.value("lines").toList())
                QVERIFY2(!line.toMap().value("text").toString().isEmpty(),
                         qPrintable(titles.at(i)));
        }
        const QVariantList shortcuts = cards.at(0).toMap().value("lines").toList();
        QCOMPARE(shortcuts.at(0).toMap().value("text").toString(), c.helpShortcutSpace());
        QCOMPARE(shortcuts.at(3).toMap().value("text").toString(), c.helpShortcutTab());
        QCOMPARE(shortcuts.at(4).toMap().value("text").toString(), c.helpShortcutDial());
        // The expected value goes through styledWheelLine() too, so this checks which pieces are
        // used and in what order; the markup is pinned by wheelLineJoinsPiecesAndEscapes().
        QCOMPARE(
            cards.at(1).toMap().value("lines").toList().first().toMap().value("text"),
            GuideModel::styledWheelLine({c.helpWheelFrag1(), c.helpWheelFrag2(), c.helpWheelFrag3(),
                                         c.helpWheelFrag4(), c.helpWheelFrag5()}));
        QCOMPARE(model.title(), Localizer::instance()->tr().value("helpTitle").toString());
        // The drawer card starts by naming the drawer's sections as their headers read.
        const QString sections =
            cards.at(5).toMap().value("lines").toList().first().toMap().value("text").toString();
        QCOMPARE(sections, c.helpDrawerSections());
        // Guards the translation itself: a header renamed in one language but not in the drawer
        // sentence fails here, with the language and header in the message.
        for (const QString &header :
             {c.drawerSectionSounds(), c.drawerSectionRhythm(), c.drawerSectionPracticeTools(),
              c.coachTitle(), c.drawerSectionDisplay()})
            QVERIFY2(sections.contains(header), qPrintable(tag + ": " + header));
    }

    // The shown tab redraws in the new language.
    void tabRedrawsOnLanguageSwitch()
    {
        Localizer::instance()->chooseLanguage(QStringLiteral("en"));
        // On the application's dark page, as the tab is seen.
        auto view =
            test::loadView("import QtQuick\nimport QtQuick.Controls.Material\nimport Taktora\n"
                           "Rectangle { color: Theme.surface; Material.theme: Material.Dark\n"
                           "  GuideTab { anchors.fill: parent } }");
        QVERIFY(view);
        const auto shownTexts = [&view] {
            QStringList texts;
            // Delegates hang in the item tree, not always under their view as QObjects.
            std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
                // A hidden item ends the walk for everything below it.
                if (!item->isVisible())
                    return;
                // Having a textFormat property marks an item as one that shows text, without
                // naming its C++ type.
                if (item->metaObject()->indexOfProperty("textFormat") >= 0)
                    texts << item->property("text").toString();
                for (QQuickItem *child : item->childItems())
                    walk(child);
            };
            walk(view->rootObject());
            // The line breaks keep a searched phrase from being found across two neighbouring
            // texts.
            return texts.join(QLatin1Char('\n'));
        };
        // Shows that the phrase can be found at all, which gives the later check for its absence a
        // meaning.
        QVERIFY(shownTexts().contains(QStringLiteral("Keyboard shortcuts")));
        test::grabAndMaybeSave(*view, "guide_en");
        Localizer::instance()->chooseLanguage(QStringLiteral("de"));
        const AppLocalizations &c = Localizer::instance()->catalog();
        // Retried while events are handled, as the items may take up the new texts later than the
        // call.
        QTRY_VERIFY(shownTexts().contains(c.helpShortcutsTitle()));
        const QString shown = shownTexts();
        QVERIFY(!shown.contains(QStringLiteral("Keyboard shortcuts")));
        // The item's text property holds the markup, in which this piece stands escaped.
        QVERIFY(shown.contains(c.helpWheelFrag2().toHtmlEscaped()));
        QVERIFY(shown.contains(c.helpWheelFrag4()));
        test::grabAndMaybeSave(*view, "guide_de");
        // tabShowsEveryCard() chooses no language, so this is the one it is drawn in.
        Localizer::instance()->chooseLanguage(QStringLiteral("en"));
    }

    void tabShowsEveryCard()
    {
        auto view =
            test::loadView("import QtQuick\nimport Taktora\nGuideTab { anchors.fill: parent }");
        QVERIFY(view);
        auto *tab = view->rootObject();
        // The cards are not counted: the height of the laid-out content stands in for them, and
        // missing or collapsed cards would make it smaller.
        QVERIFY(tab->property("contentHeight").toReal() > 780);
        test::grabAndMaybeSave(*view, "guide");
    }
};

QTEST_MAIN(TestGuide)
#include "test_guide.moc"
