// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/app_data_directory.h"
#include "platform/platform_services.h"
#include "practice/practice_seconds_variant.h"
#include "quick_test_util.h"
#include "shell/localizer.h"
#include "stats/stats_page_state.h"
#include "stats/timing_chart.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QScopeGuard>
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

// A missing item gives a marker such as "<missing yearLabel>" instead of a null access, so a
// failed comparison names the object that was not found.
QString textOf(QObject *root, const char *name)
{
    auto *item = root->findChild<QObject *>(QString::fromLatin1(name));
    return item ? item->property("text").toString()
                : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

// Searches in two steps because the value label has the same object name inside each tile, so a
// search from the root could return another tile's value. A missing tile or label gives an empty
// string.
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
    // Ends at today or at 31 December, whichever comes first, so the number of entries depends on
    // the day the test runs. Checks against this log must compare with its size, not with a fixed
    // count.
    for (QDate day(year, 1, 1); day <= QDate::currentDate() && day.year() == year;
         day = day.addDays(1)) {
        // Day 7 is Sunday. Saturdays stay in.
        if (day.month() == 8 || day.dayOfWeek() == 7)
            continue;
        // The sum stays within -1.5 and 1.5, so a session lasts between 450 and 2550 s, plus 1800
        // s in December. That is above one minute for each entry, so each one counts as a
        // practised day.
        const double swell =
            std::sin(day.dayOfYear() / 11.0) + 0.5 * std::sin(day.dayOfYear() / 3.0);
        const int seconds = int(1500 + 700 * swell) + (day.month() == 12 ? 1800 : 0);
        map.set(day.toString(Qt::ISODate).toStdString(), seconds);
    }
    return map;
}

// A few months of coached playing in the current year ("%1"): slow and medium tempos tightening,
// a fast range taken up in autumn, and two sessions on one day pooled into one point.
const char *const kTimingLog = R"([
 {"date":"%1-02-03","bpm":70,"subdivision":"quarter","hits":60,"meanMs":4.0,"spreadMs":24.0},
 {"date":"%1-02-03","bpm":100,"subdivision":"eighth","hits":80,"meanMs":-6.0,"spreadMs":30.0},
 {"date":"%1-03-14","bpm":72,"subdivision":"quarter","hits":60,"meanMs":3.0,"spreadMs":21.0},
 {"date":"%1-04-20","bpm":100,"subdivision":"quarter","hits":90,"meanMs":-4.0,"spreadMs":26.0},
 {"date":"%1-05-09","bpm":76,"subdivision":"quarter","hits":60,"meanMs":2.0,"spreadMs":18.0},
 {"date":"%1-05-09","bpm":108,"subdivision":"quarter","hits":40,"meanMs":-3.0,"spreadMs":22.0},
 {"date":"%1-06-30","bpm":112,"subdivision":"quarter","hits":120,"meanMs":-2.0,"spreadMs":20.0},
 {"date":"%1-07-18","bpm":104,"subdivision":"quarter","hits":80,"meanMs":-2.0,"spreadMs":19.0},
 {"date":"%1-09-12","bpm":78,"subdivision":"quarter","hits":60,"meanMs":1.0,"spreadMs":14.0},
 {"date":"%1-09-12","bpm":132,"subdivision":"quarter","hits":100,"meanMs":-8.0,"spreadMs":34.0},
 {"date":"%1-10-05","bpm":116,"subdivision":"quarter","hits":30,"meanMs":-2.0,"spreadMs":12.0},
 {"date":"%1-10-05","bpm":116,"subdivision":"quarter","hits":90,"meanMs":-1.0,"spreadMs":16.0},
 {"date":"%1-10-05","bpm":140,"subdivision":"quarter","hits":100,"meanMs":-6.0,"spreadMs":28.0},
 {"date":"%1-11-21","bpm":150,"subdivision":"quarter","hits":100,"meanMs":-4.0,"spreadMs":23.0},
 {"date":"%1-11-21","bpm":168,"subdivision":"quarter","hits":100,"meanMs":-9.0,"spreadMs":38.0},
 {"date":"%1-12-02","bpm":74,"subdivision":"quarter","hits":60,"meanMs":0.0,"spreadMs":11.0},
 {"date":"%1-12-02","bpm":176,"subdivision":"quarter","hits":100,"meanMs":-7.0,"spreadMs":31.0}
]
)";

// Pixels of the grab inside `item` close to `color`: how much of a line is lit.
int pixelsNear(const QImage &image, const QQuickItem &item, QColor color)
{
    // The area is in the window's logical units while the image is in device pixels, so the loop
    // bounds are scaled: at a ratio of 2, an item at x = 100 starts at pixel 200. The item has to
    // lie within the image, as the bounds are not clamped.
    const QRect area = item.mapRectToScene(QRectF(0, 0, item.width(), item.height())).toRect();
    const qreal dpr = image.devicePixelRatio();
    int count = 0;
    for (int y = int(area.top() * dpr); y < int(area.bottom() * dpr); ++y) {
        for (int x = int(area.left() * dpr); x < int(area.right() * dpr); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The differences of the three channels are added up, which leaves room for smoothed
            // edges: 10 off in each channel makes 30 and counts, 15 in each makes 45 and does not.
            if (std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green()) +
                    std::abs(pixel.blue() - color.blue()) <
                40)
                ++count;
        }
    }
    return count;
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
        // Points the program's data folder at the temporary one before any page is loaded, so the
        // page reads the files written below.
        PlatformServices::instance().setAppData(
            std::make_unique<FixedAppDataDirectory>(m_dir.path()));
        const int last = QDate::currentDate().year() - 1;
        QFile file(m_dir.filePath(QStringLiteral("practice_log_%1.json").arg(last)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // arg() replaces both occurrences of %1. One day holds an hour and the next 59 s, just
        // short of a practised day, which gives the tiles of last year their expected values.
        file.write(QStringLiteral(R"({"%1-03-10":3600,"%1-03-11":59})").arg(last).toUtf8());
        // The timing log belongs to the current year (last + 1), so stepping back one year leads
        // to a year without one.
        QFile timing(m_dir.filePath(QStringLiteral("timing_log_%1.json").arg(last + 1)));
        QVERIFY(timing.open(QIODevice::WriteOnly));
        timing.write(QString::fromUtf8(kTimingLog).arg(last + 1).toUtf8());
    }

    // Where the desktop has a save dialog, the export asks it, not the program's own dialog.
    void exportAsksTheDesktopsDialog()
    {
        struct Chooser : SaveFileChooser
        {
            Request asked;
            QUrl answer;
            void chooseSaveFile(const Request &request, Done done) override
            {
                // Keeps the request for the checks below and answers at once, so done() runs
                // before this function has returned to the page.
                asked = request;
                done(Outcome::chosen, answer);
            }
        };
        auto owned = std::make_unique<Chooser>();
        // Taken before ownership moves to PlatformServices. It stays usable until the guard below
        // removes the chooser.
        Chooser *chooser = owned.get();
        chooser->answer = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("chosen.csv")));
        PlatformServices::instance().setFileChooser(std::move(owned));
        // Runs even when a failed check leaves the test early, so later tests get the built-in
        // dialog back. The view is declared after the guard and is therefore destroyed before the
        // chooser goes.
        const auto restore =
            qScopeGuard([] { PlatformServices::instance().setFileChooser(nullptr); });

        auto view = test::loadView(kStack);
        QVERIFY(view);
        QObject *root = view->rootObject();
        // Has to be set before openStats(), which hands root.log to the page as it is pushed.
        root->setProperty("log", wrapSecondsByDay(sampleYear(QDate::currentDate().year())));
        QMetaObject::invokeMethod(root, "openStats");
        auto *stack = root->findChild<QQuickItem *>(QStringLiteral("stack"));
        // The page moves while the stack's transition runs. The button's position is final, and a
        // click sure to meet it, once the stack is no longer busy.
        QTRY_VERIFY(!stack->property("busy").toBool());
        auto *page = root->findChild<QQuickItem *>(QStringLiteral("statsPage"));
        auto *exportButton = page->findChild<QQuickItem *>(QStringLiteral("exportButton"));
        QVERIFY(exportButton);
        // mouseClick() expects a point in the window, so the centre of the button is mapped from
        // its own coordinates to the scene.
        QTest::mouseClick(
            view.get(), Qt::LeftButton, {},
            exportButton->mapToScene(QPointF(exportButton->width() / 2, exportButton->height() / 2))
                .toPoint());
        QTRY_VERIFY(QFile::exists(chooser->answer.toLocalFile()));
        // "practice-history-" has 17 characters. What follows in the suggested name is left
        // unchecked.
        QCOMPARE(chooser->asked.fileName.left(17), QStringLiteral("practice-history-"));
        QCOMPARE(chooser->asked.pattern, QStringLiteral("*.csv"));
        auto *dialog = page->findChild<QObject *>(QStringLiteral("exportDialog"));
        // The built-in dialog exists in the page but must stay hidden when the desktop has
        // answered.
        QVERIFY(dialog && !dialog->property("visible").toBool());
        auto *state = page->property("state").value<StatsPageState *>();
        // The file can exist before the export has reported its end, so the state is waited for
        // separately.
        QTRY_COMPARE(state->exportState(), StatsPageState::ExportState::Done);
    }

    void cleanupTestCase()
    {
        // The language choice is stored: the next run starts from the system's again.
        Localizer::instance()->chooseLanguage(QStringLiteral("system"));
        // Comes after the language is put back, because that choice is stored through these
        // services.
        PlatformServices::instance().reset();
    }

    // One long session with a single page. The steps build on each other: the language chosen, the
    // year shown and the dialog's state carry over to the checks that follow.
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
        // The total depends on the day of the run, so the tile is compared with the page's state
        // instead of a fixed text.
        QCOMPARE(tileValue(page, "yearTotalTile"), state->yearTotalText());
        QCOMPARE(tileValue(page, "activeDaysTile"), QString::number(int(log.size())));
        // Polled, because the older button becomes enabled once the list of years has been read
        // from the folder. The newer button stays disabled, as the page opens on the latest year.
        QTRY_VERIFY(page->findChild<QObject *>(QStringLiteral("olderButton"))
                        ->property("enabled")
                        .toBool());
        QVERIFY(!page->findChild<QObject *>(QStringLiteral("newerButton"))
                     ->property("enabled")
                     .toBool());
        auto *chart = page->findChild<QQuickItem *>(QStringLiteral("yearChart"));
        QCOMPARE(chart->property("year").toInt(), year);
        // One value per day of the whole year, future days included: the day number of 31 December
        // is 365 or 366.
        QCOMPARE(chart->property("minutes").value<QList<double>>().size(),
                 QDate(year, 12, 31).dayOfYear());

        // The timing chart: ten coached days, each range in its own colour.
        auto *timing = page->findChild<QQuickItem *>(QStringLiteral("timingChart"));
        auto *emptyHint = page->findChild<QQuickItem *>(QStringLiteral("timingEmptyHint"));
        QVERIFY(timing && emptyHint);
        // The timing log is read in the background, so the chart appears some time after the page.
        QTRY_VERIFY(timing->isVisible());
        QVERIFY(!emptyHint->isVisible());
        const auto days = timing->property("days").value<std::vector<stats::SpreadDay>>();
        // The 17 sessions fall on ten dates, and sessions of the same day share one entry. The
        // number does not depend on today, since the log covers the year up to December.
        QCOMPARE(days.size(), std::size_t(10));
        QCOMPARE(days.front().date, QStringLiteral("%1-02-03").arg(year).toStdString());
        // 30 and 90 hits at 12 and 16 ms: sqrt((30·144 + 90·256) / 120) = 15.1 ms.
        QCOMPARE(days[7].date, QStringLiteral("%1-10-05").arg(year).toStdString());
        // The spreads are pooled by number of hits; a plain average of 12 and 16 would give 14.
        // The day's third session, at 140 BPM, belongs to another range and stays out of this
        // value.
        QVERIFY(std::abs(days[7].spreadMs[1].value_or(0) - std::sqrt(27360.0 / 120)) < 1e-9);
        // Nothing was played in the slowest range that day, so its value is absent and not zero.
        QVERIFY(!days[7].spreadMs[0]);
        const QImage shot = test::grabAndMaybeSave(*view, QStringLiteral("stats-page"));
        const QVariantList colors = timing->property("colors").toList();
        QCOMPARE(colors.size(), stats::kTempoRangeCount);
        // Each range's colour has to appear on more than 20 pixels inside the chart, so a range
        // whose line was not drawn fails the test and is named by its colour.
        for (const QVariant &color : colors)
            QVERIFY2(pixelsNear(shot, *timing, color.value<QColor>()) > 20,
                     qPrintable(color.value<QColor>().name()));

        // The chart's title is shown whole in English too; a layout that rounds its width down
        // would cut it short.
        auto *timingTitle = page->findChild<QQuickItem *>(QStringLiteral("timingTitle"));
        Localizer::instance()->chooseLanguage(QStringLiteral("en"));
        // The open page has to take up the new language by itself, so the title is polled until it
        // changes.
        QTRY_COMPARE(timingTitle->property("text").toString(),
                     QStringLiteral("Timing spread by tempo (BPM)"));
        test::grabAndMaybeSave(*view, QStringLiteral("stats-page-timing-en"));
        // Equal widths mean that the text has all the room it asks for and is not cut.
        QCOMPARE(timingTitle->width(), timingTitle->implicitWidth());

        QMetaObject::invokeMethod(state, "showOlder");
        QTRY_COMPARE(textOf(page, "yearLabel"), QString::number(year - 1));
        // 3600 + 59 = 3659 s is shown as 1:00 with the seconds dropped. The day of 59 s does not
        // count as active, which leaves one.
        QCOMPARE(tileValue(page, "yearTotalTile"), "1:00");
        QCOMPARE(tileValue(page, "activeDaysTile"), "1");
        QCOMPARE(tileValue(page, "bestDayTile"), "1:00");
        // No timing log that year: one line on how to get one instead of an empty chart.
        QTRY_VERIFY(emptyHint->isVisible());
        QVERIFY(!timing->isVisible());
        QVERIFY(!emptyHint->property("text").toString().isEmpty());
        test::grabAndMaybeSave(*view, QStringLiteral("stats-page-last-year"));

        // The export button asks where to save.
        auto *exportButton = page->findChild<QQuickItem *>(QStringLiteral("exportButton"));
        auto *dialog = page->findChild<QObject *>(QStringLiteral("exportDialog"));
        QVERIFY(exportButton && dialog);
        QTest::mouseClick(
            view.get(), Qt::LeftButton, {},
            exportButton->mapToScene(QPointF(exportButton->width() / 2, exportButton->height() / 2))
                .toPoint());
        // No desktop chooser is set in this test, so the click has to open the page's own dialog.
        QTRY_VERIFY(dialog->property("visible").toBool());
        // The built-in dialog is as dark as the page: nothing white (the light style's dialog
        // has white bars across the whole width).
        const QImage dialogShot =
            test::grabAndMaybeSave(*view, QStringLiteral("stats-page-export-dialog"));
        int white = 0;
        for (int y = 0; y < dialogShot.height(); ++y)
            for (int x = 0; x < dialogShot.width(); ++x)
                white += qGray(dialogShot.pixel(x, y)) >= 235 ? 1 : 0;
        // Allows fewer near-white pixels than four full rows of the image, for example 3200 at a
        // width of 800. Light text fits within that, a white bar across the window does not.
        QVERIFY2(white < dialogShot.width() * 4, qPrintable(QString::number(white)));
        QMetaObject::invokeMethod(dialog, "reject");
        // The dialog has to be gone before the next click, which it could otherwise take in place
        // of the close button.
        QTRY_VERIFY(!dialog->property("visible").toBool());

        // The close control returns to the main screen and the page goes away.
        QPointer<QQuickItem> gone(page);
        auto *close = page->findChild<QQuickItem *>(QStringLiteral("closeButton"));
        QTest::mouseClick(
            view.get(), Qt::LeftButton, {},
            close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
        // The QPointer turns null when the page is destroyed. That happens after the click has
        // been handled, so it is polled.
        QTRY_VERIFY(gone.isNull());
        // A depth of 1 leaves just the initial item on the stack.
        QCOMPARE(stack->property("depth").toInt(), 1);
    }
};

// The page needs a window and fonts, hence the variant of the macro that starts a GUI application.
QTEST_MAIN(TestStatsPageView)
#include "test_stats_page_view.moc"
