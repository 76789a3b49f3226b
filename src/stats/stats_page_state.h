// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/practice_seconds_map.h"
#include "stats/timing_spread_view.h"
#include "stats/year_summary.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <vector>

namespace taktora {

class PracticeLogFiles;

// The practice history as the statistics page exports it ("date,seconds,minutes"): every day of
// every year summed over the computers' files, `ownMemory` standing for this computer's file
// where it holds a day. The second writes it to `path` atomically.
std::string historyCsvText(const PracticeLogFiles &files, const PracticeSecondsMap &ownMemory);
bool writeHistoryCsv(const PracticeLogFiles &files, const PracticeSecondsMap &ownMemory,
                     const QString &path);
// `taktora --export-log FILE.csv|-`: writes the practice history as the statistics page exports
// it, summed over the computers' files in the data folder, to the file or standard output,
// without a window. The exit status: 0 when written.
int exportLogCommand(const QString &target);

class PracticeStore;

// The statistics page's state: the year shown, the years that can be shown and that year's
// figures. It works on the copy of the practice log handed over when the page opens and reads
// other years from the log files; nothing is written back.
class StatsPageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The copy of the clock's practice-seconds map: a QVariant holding a PracticeSecondsMap
    // (see practice/practice_seconds_variant.h). Set it once, when the page opens.
    Q_PROPERTY(
        QVariant secondsByDay READ secondsByDay WRITE setSecondsByDay NOTIFY secondsByDayChanged)
    Q_PROPERTY(int year READ year NOTIFY yearChanged)
    Q_PROPERTY(QString yearText READ yearText NOTIFY yearChanged)
    Q_PROPERTY(QList<int> years READ years NOTIFY yearsChanged)
    Q_PROPERTY(bool canShowOlder READ canShowOlder NOTIFY navigationChanged)
    Q_PROPERTY(bool canShowNewer READ canShowNewer NOTIFY navigationChanged)
    Q_PROPERTY(QString yearTotalText READ yearTotalText NOTIFY figuresChanged)
    Q_PROPERTY(QString activeDaysText READ activeDaysText NOTIFY figuresChanged)
    Q_PROPERTY(QString bestDayText READ bestDayText NOTIFY figuresChanged)
    Q_PROPERTY(QList<double> dailyMinutes READ dailyMinutes NOTIFY figuresChanged)
    Q_PROPERTY(ExportState exportState READ exportState NOTIFY exportStateChanged)
    Q_PROPERTY(QUrl exportFolder READ exportFolder CONSTANT)
    Q_PROPERTY(QString exportFileName READ exportFileName CONSTANT)
    // The shown year's timing chart.
    Q_PROPERTY(TimingSpreadView *timing READ timing CONSTANT)

public:
    enum class ExportState
    {
        Idle,
        Exporting,
        Done,
        Failed
    };
    Q_ENUM(ExportState)

    using Today = std::function<QDate()>;

    explicit StatsPageState(QObject *parent = nullptr);
    ~StatsPageState() override;

    // Injection points for tests; set before start(). Defaults: the local date and the log folder
    // of the platform services.
    void setToday(Today today);
    // A store shared with its owner (it must outlive this state); without one the state opens
    // its own on the platform's log folder.
    void setStore(PracticeStore *store);

    QVariant secondsByDay() const;
    void setSecondsByDay(const QVariant &value);
    void setSecondsByDay(const PracticeSecondsMap &map);

    int year() const { return m_year; }
    QString yearText() const { return QString::number(m_year); }
    QList<int> years() const;
    bool canShowOlder() const;
    bool canShowNewer() const;
    QString yearTotalText() const;
    QString activeDaysText() const;
    QString bestDayText() const;
    QList<double> dailyMinutes() const { return m_dailyMinutes; }
    const stats::DayEntries &yearData() const { return m_yearData; }
    ExportState exportState() const { return m_exportState; }
    QUrl exportFolder() const;
    QString exportFileName() const;
    TimingSpreadView *timing() const { return m_timing; }

    // Sets the current year and starts loading the year list and that year's entries.
    Q_INVOKABLE void start();
    Q_INVOKABLE void showOlder();
    Q_INVOKABLE void showNewer();
    // The page has left the screen: loads that finish later change nothing.
    Q_INVOKABLE void close();
    // Writes the whole history (every year file, with the handed-over log winning for its days)
    // as CSV to a local file.
    Q_INVOKABLE void exportCsv(const QUrl &file);
    // The export button: asks where to save in the desktop's own dialog and exports there; a
    // desktop without one gets builtInExportDialogRequested, to show the program's dialog.
    Q_INVOKABLE void chooseExportFile();

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void secondsByDayChanged();
    void yearChanged();
    void yearsChanged();
    void navigationChanged();
    void figuresChanged();
    void exportStateChanged();
    void builtInExportDialogRequested();

private:
    PracticeStore &store();
    int currentYear() const;
    void loadYears();
    void loadYear(int year);
    void applyYear(int year, stats::DayEntries entries);
    void setExportState(ExportState state);

    Today m_today;
    PracticeStore *m_store = nullptr;
    std::unique_ptr<PracticeStore> m_ownStore;
    PracticeSecondsMap m_secondsByDay;
    bool m_started = false;
    bool m_closed = false;

    int m_year = 0;
    std::vector<int> m_years;
    stats::DayEntries m_yearData;
    stats::YearSummary m_summary;
    QList<double> m_dailyMinutes;
    ExportState m_exportState = ExportState::Idle;
    // The desktop's dialog is open.
    bool m_choosingFile = false;
    // Each year request gets a number; a result that a later request has overtaken is dropped,
    // so the year last asked for is the one shown.
    int m_yearRequest = 0;
    std::unique_ptr<QThreadPool> m_exportWorker;
    TimingSpreadView *m_timing;
};

} // namespace taktora
