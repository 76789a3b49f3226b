// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/practice_log_files.h"
#include "practice/practice_seconds_map.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <functional>
#include <optional>
#include <vector>

namespace taktora {

class PreferenceStore;

// The practice log store for the interface thread. File work runs on one private worker thread,
// in the order it was asked for, so saves never overlap. Results come back as queued calls on
// the store's (interface) thread and are dropped when `context` is gone by then.
class PracticeStore : public QObject
{
    Q_OBJECT

public:
    using MapCallback = std::function<void(PracticeSecondsMap)>;
    using YearsCallback = std::function<void(std::vector<int>)>;

    // directory: the application-data folder; preferences: holds this computer's id and the
    // legacy `practiceLog` text (read once, removed after migration) and must outlive the store.
    PracticeStore(QString directory, PreferenceStore *preferences, QObject *parent = nullptr);
    // Waits for pending saves, so nothing queued is lost.
    ~PracticeStore() override;

    // Start-up load with migration of the legacy preference. currentYear defaults to the local
    // calendar's.
    void loadInitial(QObject *context, MapCallback done,
                     std::optional<int> currentYear = std::nullopt);
    // That year's seconds summed over every computer's file.
    void loadYear(int year, QObject *context, MapCallback done);
    // That year's seconds of the other computers' files (see PracticeLogFiles::loadOthers).
    void loadOthers(int year, QObject *context, MapCallback done);
    // What the files of those years hold beyond this computer's log in memory (see
    // PracticeLogFiles::loadElsewhere), after merging the sync tool's conflict copies of this
    // computer's files.
    void readElsewhere(std::vector<int> years, QObject *context, MapCallback done);
    void availableYears(QObject *context, YearsCallback done);
    // After the saves queued before it: copies the data folder's log files to `directory`
    // (copyDataFolder) and goes on there; `done(false)` when that folder cannot be written, and
    // the store stays where it was.
    void moveTo(QString directory, QObject *context, std::function<void(bool)> done);
    // Queues a write of the map (pass the clock's snapshot); never reports failure.
    void save(PracticeSecondsMap map);
    // Blocks until every queued operation has finished (the close path).
    void waitForPendingWork();
    // save() then waitForPendingWork().
    void saveNow(PracticeSecondsMap map);

    const PracticeLogFiles &files() const { return m_files; }

signals:
    // A damaged year file was renamed aside (its readable days were kept); `fileName` is the
    // new name in the same folder.
    void fileSetAside(const QString &fileName);
    // A year could not be written; the days stay in memory and the next save tries again.
    void saveFailed();

private:
    void reportProblems(const PracticeLogFiles::SaveReport &report);

    template <typename Result>
    void deliver(QPointer<QObject> guard, std::function<void(Result)> done, Result result);

    PracticeLogFiles m_files;
    PreferenceStore *m_preferences;
    QThreadPool m_worker;
};

} // namespace taktora
