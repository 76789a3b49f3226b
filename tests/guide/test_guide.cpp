#include "guide/guide_model.h"
#include "quick_test_util.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

using namespace taktora;

class TestGuide : public QObject
{
    Q_OBJECT
private slots:
    void wheelLineJoinsPiecesAndEscapes()
    {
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
        QCOMPARE(cards.size(), 10);
        const QList<int> lineCounts = {3, 4, 2, 4, 6, 5, 5, 2, 2, 1};
        for (int i = 0; i < cards.size(); ++i)
            QCOMPARE(cards.at(i).toMap().value("lines").toList().size(), lineCounts.at(i));
        const QVariantMap wheelLine = cards.at(1).toMap().value("lines").toList().first().toMap();
        QVERIFY(wheelLine.value("rich").toBool());
    }

    void tabShowsEveryCard()
    {
        auto view =
            test::loadView("import QtQuick\nimport Taktora\nGuideTab { anchors.fill: parent }");
        QVERIFY(view);
        auto *tab = view->rootObject();
        QVERIFY(tab->property("contentHeight").toReal() > 780);
        test::grabAndMaybeSave(*view, "guide");
    }
};

QTEST_MAIN(TestGuide)
#include "test_guide.moc"
