// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/practice_store.h"

#include "platform/device_id.h"
#include "platform/preference_store.h"
#include "practice/practice_clock.h"

#include <QMetaObject>
#include <chrono>

namespace taktora {

namespace {

// Runs the practice log's file operations as jobs on a one-thread pool and hands their results
// back to the thread the store lives on. A request wraps its context in a QPointer, queues a job
// that works on the shared log files object, and has the result posted back as a queued call.
// Preferences are touched outside the jobs only, and problems met while saving come back as
// signals. Because jobs run in the order they were queued, a load, a folder move and a save each
// see the effect of the ones before.
const QString legacyKey = QStringLiteral("practiceLog");

int currentLocalYear()
{
    const auto date = PracticeClock::localDate(std::chrono::system_clock::now());
    return static_cast<int>(date.year());
}

} // namespace

PracticeStore::PracticeStore(QString directory, PreferenceStore *preferences, QObject *parent)
    : QObject(parent),
      m_files(std::move(directory), preferences ? deviceId(*preferences) : makeDeviceId()),
      m_preferences(preferences)
{
    // One worker thread runs everything in order: saves never overlap and a load sees every
    // save queued before it.
    m_worker.setMaxThreadCount(1);
    // A negative timeout keeps the worker thread from expiring when it is idle.
    m_worker.setExpiryTimeout(-1);
}

// The jobs capture `this`, so they must finish while the members still exist. Results already
// posted but not yet handled are discarded with the store, and their callbacks do not run.
PracticeStore::~PracticeStore()
{
    m_worker.waitForDone();
}

template <typename Result>
void PracticeStore::deliver(QPointer<QObject> guard, std::function<void(Result)> done,
                            Result result)
{
    // Posted to the store, which outlives its worker, and checked there on the interface thread.
    QMetaObject::invokeMethod(
        this,
        [guard = std::move(guard), done = std::move(done), result = std::move(result)]() mutable {
            // The context may be deleted on its own thread at any moment, so the pointer is tested
            // here, right before the call, and not in the worker.
            if (guard && done)
                done(std::move(result));
        },
        Qt::QueuedConnection);
}

void PracticeStore::loadInitial(QObject *context, MapCallback done, std::optional<int> currentYear)
{
    std::optional<std::string> legacy;
    if (m_preferences) {
        // Read before the job is queued, so the worker gets its own copy of the text and has no
        // need of the preference store.
        if (const auto text = m_preferences->getString(legacyKey))
            legacy = text->toStdString();
    }
    const int year = currentYear.value_or(currentLocalYear());
    QPointer<QObject> guard(context);
    m_worker.start(
        [this, guard, legacy = std::move(legacy), year, done = std::move(done)]() mutable {
            auto load = m_files.loadInitial(legacy, year);
            // Posted ahead of the result below, so the problem signals arrive before `done` is
            // called.
            reportProblems(load.report);
            // Back on the store's thread: the preference store is not ours to touch from here.
            QMetaObject::invokeMethod(
                this,
                [this, guard, migrated = load.migrated, map = std::move(load.map),
                 done = std::move(done)]() mutable {
                    // Does not depend on the context: the old text is removed after a completed
                    // migration even when nobody waits for the map any more. This is why deliver()
                    // is not used here.
                    if (migrated && m_preferences) {
                        m_preferences->remove(legacyKey);
                        m_preferences->sync();
                    }
                    if (guard && done)
                        done(std::move(map));
                },
                Qt::QueuedConnection);
        });
}

void PracticeStore::loadYear(int year, QObject *context, MapCallback done)
{
    QPointer<QObject> guard(context);
    m_worker.start([this, year, guard, done = std::move(done)]() mutable {
        deliver<PracticeSecondsMap>(guard, std::move(done), m_files.loadYear(year));
    });
}

void PracticeStore::moveTo(QString directory, QObject *context, std::function<void(bool)> done)
{
    QPointer<QObject> guard(context);
    m_worker.start(
        [this, directory = std::move(directory), guard, done = std::move(done)]() mutable {
            const bool moved = copyDataFolder(m_files.directory(), directory);
            // The switch happens inside the job, so saves queued earlier go to the old folder and
            // later ones to the new. When the copy fails, the folder stays as it was.
            if (moved)
                m_files.setDirectory(directory);
            deliver<bool>(guard, std::move(done), moved);
        });
}

void PracticeStore::loadOthers(int year, QObject *context, MapCallback done)
{
    QPointer<QObject> guard(context);
    m_worker.start([this, year, guard, done = std::move(done)]() mutable {
        deliver<PracticeSecondsMap>(guard, std::move(done), m_files.loadOthers(year));
    });
}

void PracticeStore::readElsewhere(std::vector<int> years, QObject *context, MapCallback done)
{
    QPointer<QObject> guard(context);
    m_worker.start([this, years = std::move(years), guard, done = std::move(done)]() mutable {
        // Must come before the read: merging can add seconds to this computer's file, and
        // loadElsewhere() then counts them as gained outside the log in memory.
        reportProblems(m_files.mergeConflictCopies());
        deliver<PracticeSecondsMap>(guard, std::move(done), m_files.loadElsewhere(years));
    });
}

void PracticeStore::availableYears(QObject *context, YearsCallback done)
{
    QPointer<QObject> guard(context);
    m_worker.start([this, guard, done = std::move(done)]() mutable {
        deliver<std::vector<int>>(guard, std::move(done), m_files.availableYears());
    });
}

// The job owns its copy of the map, so the caller may go on counting while the write waits.
void PracticeStore::save(PracticeSecondsMap map)
{
    m_worker.start([this, map = std::move(map)] { reportProblems(m_files.save(map)); });
}

void PracticeStore::reportProblems(const PracticeLogFiles::SaveReport &report)
{
    if (report.setAside.empty() && report.failedYears.empty())
        return;
    // Called from the worker, so the signals are emitted through a queued call. Two files set
    // aside and three failed years give two fileSetAside() signals but one saveFailed().
    QMetaObject::invokeMethod(
        this,
        [this, setAside = report.setAside, failed = !report.failedYears.empty()] {
            for (const QString &name : setAside)
                emit fileSetAside(name);
            if (failed)
                emit saveFailed();
        },
        Qt::QueuedConnection);
}

// Covers the file work only: callbacks and signals posted by the jobs still need the event loop to
// run.
void PracticeStore::waitForPendingWork()
{
    m_worker.waitForDone();
}

void PracticeStore::saveNow(PracticeSecondsMap map)
{
    save(std::move(map));
    waitForPendingWork();
}

} // namespace taktora
