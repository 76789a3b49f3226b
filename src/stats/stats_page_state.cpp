// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/stats_page_state.h"

#include "platform/platform_services.h"
#include "practice/practice_clock.h"
#include "practice/practice_log_files.h"
#include "practice/practice_seconds_variant.h"
#include "practice/practice_store.h"
#include "shell/localizer.h"
#include "stats/history_csv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <cstdio>

namespace taktora {

namespace {

// Holds the year shown on the statistics page, computes its figures and exports the whole history
// as CSV. start(), showOlder(), showNewer() and a replaced practice log all go through loadYear(),
// which ends in applyYear(), where the figures change. The store answers through callbacks; a year
// result is dropped after close() or once m_yearRequest has moved on. An export runs on a
// one-thread pool with copies of its input and reports back through the event loop.
stats::DayEntries toEntries(const PracticeSecondsMap &map)
{
    stats::DayEntries entries;
    entries.reserve(map.size());
    for (const auto &[key, seconds] : map)
        entries.push_back({key, seconds});
    return entries;
}

QString hm(long long seconds)
{
    return QString::fromStdString(PracticeClock::formatHm(seconds));
}

} // namespace

bool writeHistoryCsv(const PracticeLogFiles &files, const PracticeSecondsMap &ownMemory,
                     const QString &path)
{
    return writeFileAtomically(path, historyCsvText(files, ownMemory));
}

std::string historyCsvText(const PracticeLogFiles &files, const PracticeSecondsMap &ownMemory)
{
    // No year files are passed, as allDays() has already joined them; mergeHistory() is used here
    // to drop bad keys and days without practice.
    return stats::historyCsv(stats::mergeHistory({}, toEntries(files.allDays(ownMemory))));
}

namespace {

} // namespace

StatsPageState::StatsPageState(QObject *parent)
    : QObject(parent), m_exportWorker(std::make_unique<QThreadPool>()),
      m_timing(new TimingSpreadView(this))
{
    // With a single thread, two exports of this state can't write at the same time.
    m_exportWorker->setMaxThreadCount(1);
}

StatsPageState::~StatsPageState()
{
    // Blocks until a running export has finished writing. The result it has queued for the
    // interface thread arrives after this object is gone, finds its guard null and does nothing.
    m_exportWorker->waitForDone();
}

void StatsPageState::setToday(Today today)
{
    m_today = std::move(today);
}

void StatsPageState::setStore(PracticeStore *store)
{
    m_store = store;
}

PracticeStore &StatsPageState::store()
{
    // Opened on first use, so a store handed to setStore() beforehand keeps this one from being
    // created. m_ownStore owns it; m_store only points to whichever store is in use.
    if (!m_store) {
        auto &services = PlatformServices::instance();
        m_ownStore =
            std::make_unique<PracticeStore>(services.appData().path(), &services.preferences());
        m_store = m_ownStore.get();
    }
    return *m_store;
}

int StatsPageState::currentYear() const
{
    return (m_today ? m_today() : QDate::currentDate()).year();
}

QVariant StatsPageState::secondsByDay() const
{
    return taktora::wrapSecondsByDay(m_secondsByDay);
}

void StatsPageState::setSecondsByDay(const QVariant &value)
{
    // Anything but a practice log (an unset QML property, a wrong type) reads as an empty log.
    setSecondsByDay(value.canConvert<PracticeSecondsMap>() ? value.value<PracticeSecondsMap>()
                                                           : PracticeSecondsMap{});
}

void StatsPageState::setSecondsByDay(const PracticeSecondsMap &map)
{
    // An equal map ends here, so writing the same log again emits nothing and starts no reload.
    if (map == m_secondsByDay)
        return;
    m_secondsByDay = map;
    emit secondsByDayChanged();
    // The current year is read from this copy; show it again if the page already runs.
    if (m_started && !m_closed && m_year == currentYear())
        loadYear(m_year);
}

QList<int> StatsPageState::years() const
{
    return QList<int>(m_years.begin(), m_years.end());
}

bool StatsPageState::canShowOlder() const
{
    return stats::olderYear(m_years, m_year).has_value();
}

bool StatsPageState::canShowNewer() const
{
    return stats::newerYear(m_years, m_year).has_value();
}

QString StatsPageState::yearTotalText() const
{
    return hm(m_summary.totalSeconds);
}

QString StatsPageState::activeDaysText() const
{
    return QString::number(m_summary.activeDays);
}

QString StatsPageState::bestDayText() const
{
    return hm(m_summary.bestDaySeconds);
}

QUrl StatsPageState::exportFolder() const
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The Documents location may name a folder that doesn't exist; the home folder then takes its
    // place.
    return QUrl::fromLocalFile(QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

QString StatsPageState::exportFileName() const
{
    return QStringLiteral("practice-history-%1.csv")
        .arg((m_today ? m_today() : QDate::currentDate()).toString(Qt::ISODate));
}

void StatsPageState::start()
{
    // componentComplete() calls start() as well, so a further call must not load everything again.
    if (m_started)
        return;
    m_started = true;
    // applyYear() emits yearChanged() only if the year differs from m_year. As the year is already
    // set here, the signal has to be sent here too.
    m_year = currentYear();
    emit yearChanged();
    emit navigationChanged();
    loadYears();
    loadYear(m_year);
}

void StatsPageState::close()
{
    m_closed = true;
    m_timing->close();
}

void StatsPageState::showOlder()
{
    // The neighbour is counted from m_year, which moves in applyYear(). A second press before the
    // older year has loaded therefore asks for the same year again and doesn't skip one.
    if (const auto year = stats::olderYear(m_years, m_year))
        loadYear(*year);
}

void StatsPageState::showNewer()
{
    if (const auto year = stats::newerYear(m_years, m_year))
        loadYear(*year);
}

void StatsPageState::loadYears()
{
    const int current = currentYear();
    store().availableYears(this, [this, current](std::vector<int> withFiles) {
        if (m_closed)
            return;
        m_years = stats::selectableYears(std::move(withFiles), current);
        emit yearsChanged();
        emit navigationChanged();
    });
}

void StatsPageState::loadYear(int year)
{
    // Counted up before any work, so each new request, also one for the current year, outdates the
    // loads still running.
    const int request = ++m_yearRequest;
    // The timing log lies beside the practice log.
    m_timing->showYear(store().files().directory(), year);
    if (year == currentYear()) {
        // The current year comes from the handed-over copy, including seconds not saved yet, and
        // the other computers' files as they are now.
        applyYear(year, stats::entriesOfYear(toEntries(m_secondsByDay), year));
        // The handed-over log is on show by now; the other computers' seconds follow when this
        // load answers, and the figures are then computed again from both.
        store().loadOthers(year, this, [this, year, request](PracticeSecondsMap others) {
            if (m_closed || request != m_yearRequest || others.empty())
                return;
            // Added into the others' map and not the other way round: m_secondsByDay must stay
            // this computer's own log, because later reloads and exports start from it again.
            for (const auto &[key, seconds] : m_secondsByDay)
                others.add(key, seconds);
            applyYear(year, stats::entriesOfYear(toEntries(others), year));
        });
        return;
    }
    store().loadYear(year, this, [this, year, request](const PracticeSecondsMap &map) {
        if (m_closed || request != m_yearRequest)
            return;
        applyYear(year, toEntries(map));
    });
}

void StatsPageState::applyYear(int year, stats::DayEntries entries)
{
    // Compared before m_year is overwritten; reloading the same year refreshes the figures without
    // yearChanged().
    const bool yearDiffers = year != m_year;
    m_year = year;
    m_yearData = std::move(entries);
    m_summary = stats::summarize(m_yearData);
    const std::vector<double> minutes = stats::dailyMinutes(m_yearData, m_year);
    m_dailyMinutes = QList<double>(minutes.begin(), minutes.end());
    // The signals wait until year, entries, summary and minutes agree, since a handler may read
    // any of them at once.
    if (yearDiffers)
        emit yearChanged();
    emit navigationChanged();
    emit figuresChanged();
}

void StatsPageState::chooseExportFile()
{
    // m_choosingFile covers the time the dialog is open, when the export state is not yet
    // Exporting; without it a second press would open a second dialog.
    if (m_exportState == ExportState::Exporting || m_choosingFile)
        return;
    const AppLocalizations &texts = Localizer::instance()->catalog();
    SaveFileChooser::Request request;
    request.title = texts.statsExport();
    request.acceptLabel = texts.statsExport();
    request.folder = exportFolder();
    request.fileName = exportFileName();
    request.filterName = QStringLiteral("CSV");
    request.pattern = QStringLiteral("*.csv");
    m_choosingFile = true;
    // The answer may come after the page is gone. The guard turns null when the state is
    // destroyed, and the answer is then ignored.
    QPointer<StatsPageState> guard(this);
    PlatformServices::instance().fileChooser().chooseSaveFile(
        request, [guard](SaveFileChooser::Outcome outcome, const QUrl &file) {
            if (!guard)
                return;
            // Cleared whatever the outcome, or the export button would stay without effect. An
            // outcome other than the two below, such as a cancelled dialog, needs nothing more.
            guard->m_choosingFile = false;
            if (outcome == SaveFileChooser::Outcome::chosen)
                guard->exportCsv(file);
            else if (outcome == SaveFileChooser::Outcome::unavailable)
                emit guard->builtInExportDialogRequested();
        });
}

void StatsPageState::exportCsv(const QUrl &file)
{
    const QString path = file.toLocalFile();
    if (path.isEmpty() || m_exportState == ExportState::Exporting) {
        // toLocalFile() returns an empty string for a URL that is not a local file.
        if (path.isEmpty())
            setExportState(ExportState::Failed);
        return;
    }
    setExportState(ExportState::Exporting);
    PracticeLogFiles files(store().files().directory(), store().files().family().device());
    QPointer<StatsPageState> guard(this);
    // The task works on copies of the files object, the log and the path, so it reads no member
    // that the interface thread may change while the CSV is written.
    m_exportWorker->start([files, inMemory = m_secondsByDay, path, guard] {
        const bool ok = writeHistoryCsv(files, inMemory, path);
        // The guard is only looked at on the interface thread, where the state lives and dies.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, ok] {
                if (guard)
                    guard->setExportState(ok ? ExportState::Done : ExportState::Failed);
            },
            Qt::QueuedConnection);
    });
}

void StatsPageState::setExportState(ExportState state)
{
    if (state == m_exportState)
        return;
    m_exportState = state;
    emit exportStateChanged();
}

int exportLogCommand(const QString &target)
{
    // A reader only: every computer's file is summed, none is written, so this may run beside
    // the program.
    const PracticeLogFiles files(PlatformServices::instance().appData().path(), {});
    // With an empty map the files alone count, so seconds a running program has not saved yet are
    // not included.
    const std::string csv = historyCsvText(files, {});
    if (target == QLatin1String("-")) {
        // fwrite() may do no more than fill the buffer of stdout; fflush() brings out an error
        // such as a full disk while the exit status can still report it.
        const bool written = std::fwrite(csv.data(), 1, csv.size(), stdout) == csv.size() &&
                             std::fflush(stdout) == 0;
        return written ? 0 : 1;
    }
    if (!writeFileAtomically(target, csv)) {
        std::fprintf(stderr, "taktora: could not write %s\n", qPrintable(target));
        return 1;
    }
    return 0;
}

} // namespace taktora
