#include "platform/app_data_directory.h"
#include "platform/platform_services.h"
#include "practice/practice_seconds_variant.h"
#include "quick_test_util.h"
#include "stats/stats_page_state.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace taktora;

namespace {

// The main screen's way in: a stack with the page pushed over it, given a copy of the log.
const QByteArray kStack = R"(
import QtQuick
import QtQuick.Controls
import Taktora
Item {
    id: root
    property var log
    function openStats() { stack.push(statsPage, {secondsByDay: root.log}) }
    Component { id: statsPage; StatsPage {} }
    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        initialItem: Item { objectName: "home" }
    }
}
)";

QString textOf(QObject *root, const char *name)
{
    auto *item = root->findChild<QObject *>(QString::fromLatin1(name));
    return item ? item->property("text").toString()
                : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

QString tileValue(QObject *root, const char *tile)
{
    auto *item = root->findChild<QObject *>(QString::fromLatin1(tile));
    auto *value = item ? item->findChild<QObject *>(QStringLiteral("tileValue")) : nullptr;
    return value ? value->property("text").toString() : QString();
}

// A year of practice with a rhythm: weekday sessions that swell and ebb, a summer break and a
// busier December.
PracticeSecondsMap sampleYear(int year)
{
    PracticeSecondsMap map;
    for (QDate day(year, 1, 1); day <= QDate::currentDate() && day.year() == year;
         day = day.addDays(1)) {
        if (day.month() == 8 || day.dayOfWeek() == 7)
            continue;
        const double swell =
            std::sin(day.dayOfYear() / 11.0) + 0.5 * std::sin(day.dayOfYear() / 3.0);
        const int seconds = int(1500 + 700 * swell) + (day.month() == 12 ? 1800 : 0);
        map.set(day.toString(Qt::ISODate).toStdString(), seconds);
    }
    return map;
}

} // namespace

// The page as the user sees it: opened from a stack, stepping through years, closed again.
class TestStatsPageView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        PlatformServices::instance().setAppData(
            std::make_unique<FixedAppDataDirectory>(m_dir.path()));
        const int last = QDate::currentDate().year() - 1;
        QFile file(m_dir.filePath(QStringLiteral("practice_log_%1.json").arg(last)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"%1-03-10":3600,"%1-03-11":59})").arg(last).toUtf8());
    }

    void cleanupTestCase() { PlatformServices::instance().reset(); }

    void opensShowsStepsAndCloses()
    {
        auto view = test::loadView(kStack);
        QVERIFY(view);
        QObject *root = view->rootObject();
        const int year = QDate::currentDate().year();
        const PracticeSecondsMap log = sampleYear(year);
        root->setProperty("log", wrapSecondsByDay(log));
        QMetaObject::invokeMethod(root, "openStats");

        auto *stack = root->findChild<QQuickItem *>(QStringLiteral("stack"));
        QTRY_VERIFY(!stack->property("busy").toBool());
        auto *page = root->findChild<QQuickItem *>(QStringLiteral("statsPage"));
        QVERIFY(page);
        auto *state = page->property("state").value<StatsPageState *>();
        QVERIFY(state);

        QCOMPARE(textOf(page, "yearLabel"), QString::number(year));
        QCOMPARE(tileValue(page, "yearTotalTile"), state->yearTotalText());
        QCOMPARE(tileValue(page, "activeDaysTile"), QString::number(int(log.size())));
        QTRY_VERIFY(page->findChild<QObject *>(QStringLiteral("olderButton"))
                        ->property("enabled")
                        .toBool());
        QVERIFY(!page->findChild<QObject *>(QStringLiteral("newerButton"))
                     ->property("enabled")
                     .toBool());
        auto *chart = page->findChild<QQuickItem *>(QStringLiteral("yearChart"));
        QCOMPARE(chart->property("year").toInt(), year);
        QCOMPARE(chart->property("minutes").value<QList<double>>().size(),
                 QDate(year, 12, 31).dayOfYear());
        test::grabAndMaybeSave(*view, QStringLiteral("stats-page"));

        QMetaObject::invokeMethod(state, "showOlder");
        QTRY_COMPARE(textOf(page, "yearLabel"), QString::number(year - 1));
        QCOMPARE(tileValue(page, "yearTotalTile"), "1:00");
        QCOMPARE(tileValue(page, "activeDaysTile"), "1");
        QCOMPARE(tileValue(page, "bestDayTile"), "1:00");
        test::grabAndMaybeSave(*view, QStringLiteral("stats-page-last-year"));

        // The export button asks where to save.
        auto *exportButton = page->findChild<QQuickItem *>(QStringLiteral("exportButton"));
        auto *dialog = page->findChild<QObject *>(QStringLiteral("exportDialog"));
        QVERIFY(exportButton && dialog);
        QTest::mouseClick(
            view.get(), Qt::LeftButton, {},
            exportButton->mapToScene(QPointF(exportButton->width() / 2, exportButton->height() / 2))
                .toPoint());
        QTRY_VERIFY(dialog->property("visible").toBool());
        test::grabAndMaybeSave(*view, QStringLiteral("stats-page-export-dialog"));
        QMetaObject::invokeMethod(dialog, "reject");
        QTRY_VERIFY(!dialog->property("visible").toBool());

        // The close control returns to the main screen and the page goes away.
        QPointer<QQuickItem> gone(page);
        auto *close = page->findChild<QQuickItem *>(QStringLiteral("closeButton"));
        QTest::mouseClick(
            view.get(), Qt::LeftButton, {},
            close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
        QTRY_VERIFY(gone.isNull());
        QCOMPARE(stack->property("depth").toInt(), 1);
    }
};

QTEST_MAIN(TestStatsPageView)
#include "test_stats_page_view.moc"
