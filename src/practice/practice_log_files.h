// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/practice_seconds_map.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taktora {

// Replaces the file at `path` with `text` atomically: it appears whole or not at all.
bool writeFileAtomically(const QString &path, std::string_view text);

// A free name beside `path` for a file that cannot be read as a log (".unreadable-<time>").
QString unreadableNameFor(const QString &path);

// Keeps a damaged log file's text beside it under a new name, so the file itself can then be
// replaced whole with what was read from it; a second call for the same text keeps no second
// copy. One per writer: it remembers what it already copied.
class DamagedCopies
{
public:
    // The copy's file name; nullopt when it could not be written.
    std::optional<QString> keep(const QString &path, const QByteArray &text);

private:
    std::map<QString, std::pair<QByteArray, QString>> m_kept;
};

// Temporary files that a killed atomic save of a year file (practice or timing log) leaves
// behind in the data folder.
bool isLeftoverTemporary(const QString &fileName);

// The practice log on disk, one JSON file per calendar year ("practice_log_2025.json"), worked on
// synchronously from any one thread at a time. PracticeStore runs it off the interface thread.
class PracticeLogFiles
{
public:
    explicit PracticeLogFiles(QString directory) : m_directory(std::move(directory)) {}

    QString directory() const { return m_directory; }
    QString fileFor(int year) const;

    // The entries of that year's file; empty when it is missing or cannot be opened. A damaged
    // file gives the days that can still be read from it.
    PracticeSecondsMap loadYear(int year) const;
    // Years with a file, newest first; empty when the folder cannot be listed. Files set aside
    // are not listed until the user renames them back.
    std::vector<int> availableYears() const;

    struct SaveReport
    {
        // Names of damaged files renamed aside by this save.
        std::vector<QString> setAside;
        // Years whose file could not be written (nothing on disk was lost).
        std::vector<int> failedYears;
    };
    // Writes each year present in the map, each file replaced atomically. What this log counted
    // since it read or wrote a day is added to the file's value as it is now, so a day on disk
    // is never replaced by a smaller value that did not start from it (another writer, a file
    // that could not be read at start); a day memory dropped (a rollback) loses what memory had
    // held of it. A damaged file is copied aside (".unreadable-<time>") first, its readable days
    // kept in it; one that cannot be read at all is renamed aside. Failures are skipped year by
    // year and tried again, with the same difference, by the next save.
    SaveReport save(const PracticeSecondsMap &map);

    struct InitialLoad
    {
        PracticeSecondsMap map;
        // The legacy text held entries, and every year was written and read back: remove it.
        bool migrated = false;
        SaveReport report;
    };
    // The start-up load: legacy entries, then the files of last year and this year (a file's
    // value wins for a day in both). Legacy days of other years are merged with their existing
    // files the same way before anything is written. Leftover temporary files of a save that was
    // killed are removed first.
    InitialLoad loadInitial(const std::optional<std::string> &legacyText, int currentYear);

    // The year file's days merged with the ones in memory for saving (see save): `base` holds
    // the values memory started from, already counted in the file.
    static PracticeSecondsMap mergeForSave(const PracticeSecondsMap &memory,
                                           const PracticeSecondsMap &disk,
                                           const PracticeSecondsMap &base);
    // Every well-formed day ("YYYY-MM-DD": number) that can be read from a damaged log text.
    static PracticeSecondsMap salvage(std::string_view text);
    // Year of a day key from its first four characters, when they are ASCII digits.
    static std::optional<int> yearOfKey(std::string_view key);

private:
    enum class ReadResult
    {
        missing,
        unreadable, // cannot be opened or read: nothing known of its days
        damaged,    // read, but not a log: `out` holds what could be salvaged
        ok
    };
    ReadResult readYear(int year, PracticeSecondsMap &out, QByteArray *text = nullptr) const;
    bool writeYear(int year, const PracticeSecondsMap &entries) const;
    std::optional<QString> moveAside(int year) const;
    void removeLeftoverTemporaries() const;
    void remember(const PracticeSecondsMap &map);

    QString m_directory;
    // Per year, the value of each day that memory held when it was read from the file or last
    // written to it: what the file already counts of memory. A day missing from memory later
    // was removed on purpose.
    std::map<int, PracticeSecondsMap> m_base;
    DamagedCopies m_copies;
};

} // namespace taktora
