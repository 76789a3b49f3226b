// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/practice_log_files.h"

#include <QString>
#include <QThreadPool>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taktora {

// One coached stretch of playing, as kept in the timing log.
struct TimingSession
{
    std::string date; // YYYY-MM-DD, local
    int bpm = 0;
    std::string subdivision; // the stored member name ("quarter")
    int hits = 0;
    double meanMs = 0;
    double spreadMs = 0; // standard deviation

    bool operator==(const TimingSession &) const = default;
};

// The timing log beside the practice log: one JSON file per year and computer
// ("timing_log_2026.<device>.json", see YearFileFamily), each an array of sessions, used
// synchronously from one thread at a time. This computer appends only to its own files.
class TimingLogFiles
{
public:
    // device: this computer's id; a reader that never appends may leave it empty.
    explicit TimingLogFiles(QString directory, QString device = {})
        : m_family(std::move(directory), QStringLiteral("timing_log"), std::move(device))
    {
    }

    const YearFileFamily &family() const { return m_family; }
    // This computer's file of that year.
    QString fileFor(int year) const { return m_family.ownFile(year); }
    // The sessions of that year from every computer's file, each file's in order, the files in
    // name order; empty when there are none. A damaged file gives the sessions that can still be
    // read from it.
    std::vector<TimingSession> loadYear(int year) const;
    // The sessions of one file, as loadYear reads them.
    static std::vector<TimingSession> loadFile(const QString &path);

    struct AppendResult
    {
        bool written = false;
        // The damaged file's new name when it was set aside (its readable sessions were kept).
        std::optional<QString> setAside;
    };
    // Adds a session to its year's file, replaced atomically. The text of a file that cannot be
    // read as a log is copied aside first (".unreadable-<time>") and its readable sessions are
    // carried over, so until the file is replaced they stay in it too; a file that cannot be
    // opened at all is left alone and nothing is written.
    AppendResult append(const TimingSession &session);
    // A sync tool's conflict copies of this computer's files: the sessions a copy holds beyond
    // its file are added to it, then the copy is renamed aside. The names of damaged files set
    // aside on the way.
    std::vector<QString> mergeConflictCopies();

    static std::string encode(const std::vector<TimingSession> &sessions);
    // The sessions of a log text; nothing when it is not a log or holds an entry of the wrong
    // shape.
    static std::optional<std::vector<TimingSession>> decode(std::string_view text);
    // Every well-formed session object that can be found in a damaged text.
    static std::vector<TimingSession> salvage(std::string_view text);

private:
    // Replaces this computer's file with `sessions`, setting a file that is not a log aside
    // first (`text`: what was read of it; null when it could not be read).
    AppendResult replace(const QString &path, bool isLog, const QByteArray *text,
                         const std::vector<TimingSession> &sessions);

    YearFileFamily m_family;
    DamagedCopies m_copies;
};

// The one writer of the timing log: appends run on its own worker thread, one after another, so
// two never read the same file. A session that cannot be written waits in memory and is tried
// again, before the new one, at the next append; the first failure of the run is told.
class TimingLogWriter
{
public:
    struct Reports
    {
        std::function<void()> cannotSave;
        // The name of a damaged file's copy set aside.
        std::function<void(const QString &)> setAside;
    };
    // Reports are called on the thread of `context`, which outlives the writer. device: this
    // computer's id, in the names of the files it writes.
    TimingLogWriter(QString directory, QString device, QObject *context, Reports reports);
    // Waits for queued appends.
    ~TimingLogWriter();
    TimingLogWriter(const TimingLogWriter &) = delete;
    TimingLogWriter &operator=(const TimingLogWriter &) = delete;

    void append(TimingSession session);
    void waitForPendingWork();
    QString directory() const { return m_files.family().directory(); }

private:
    void writeWaiting();
    void tellSetAside(const QString &name);

    TimingLogFiles m_files;
    QObject *m_context;
    Reports m_reports;
    // Worker thread only.
    std::vector<TimingSession> m_waiting;
    bool m_told = false;
    QThreadPool m_worker;
};

} // namespace taktora
