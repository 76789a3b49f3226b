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

// The timing log beside the practice log: one JSON file per year ("timing_log_2026.json"), each
// an array of sessions, used synchronously from one thread at a time.
class TimingLogFiles
{
public:
    explicit TimingLogFiles(QString directory) : m_directory(std::move(directory)) {}

    QString fileFor(int year) const;
    // The sessions of that year's file, in order; empty when it is missing. A damaged file gives
    // the sessions that can still be read from it.
    std::vector<TimingSession> loadYear(int year) const;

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

    static std::string encode(const std::vector<TimingSession> &sessions);
    // The sessions of a log text; nothing when it is not a log or holds an entry of the wrong
    // shape.
    static std::optional<std::vector<TimingSession>> decode(std::string_view text);
    // Every well-formed session object that can be found in a damaged text.
    static std::vector<TimingSession> salvage(std::string_view text);

private:
    QString m_directory;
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
    // Reports are called on the thread of `context`, which outlives the writer.
    TimingLogWriter(QString directory, QObject *context, Reports reports);
    // Waits for queued appends.
    ~TimingLogWriter();
    TimingLogWriter(const TimingLogWriter &) = delete;
    TimingLogWriter &operator=(const TimingLogWriter &) = delete;

    void append(TimingSession session);
    void waitForPendingWork();

private:
    void writeWaiting();

    TimingLogFiles m_files;
    QObject *m_context;
    Reports m_reports;
    // Worker thread only.
    std::vector<TimingSession> m_waiting;
    bool m_told = false;
    QThreadPool m_worker;
};

} // namespace taktora
