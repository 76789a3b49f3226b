// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/practice_seconds_map.h"
#include "practice/year_file_family.h"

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

// A free name beside `path` for a file set aside: ".unreadable-<time>" for one that cannot be
// read as a log, ".merged-<time>" for a conflict copy already merged.
QString unreadableNameFor(const QString &path);
QString mergedNameFor(const QString &path);

// The one way a log file that cannot be read as a log is set aside before it is replaced, so the
// file itself can then be written whole with what was read from it. One per writer: it
// remembers what it already copied.
class DamagedCopies
{
public:
    // text: what was read of a damaged file, copied aside (a second call for the same text
    // keeps no second copy); null for a file that could not be read at all, which is renamed
    // aside whole (only a plain file). The name set aside; nullopt when that failed, and the
    // file must then not be replaced.
    std::optional<QString> setAside(const QString &path, const QByteArray *text);

private:
    std::map<QString, std::pair<QByteArray, QString>> m_kept;
};

// Renames a conflict copy that was merged into its file aside; the new name, or nullopt.
std::optional<QString> setMergedCopyAside(const QString &path);

// Copies the logs' files (practice, timing and routine logs of every computer, conflict copies
// too) of the data folder `from` into `to`, which is made when missing. Nothing in `from` is
// moved or removed and no file already in `to` is replaced. False, with nothing copied, when `to`
// cannot be written.
bool copyDataFolder(const QString &from, const QString &to);

// Temporary files that a killed atomic save of a year file (practice or timing log) leaves
// behind in the data folder.
bool isLeftoverTemporary(const QString &fileName);

// The practice log on disk, one JSON file per calendar year and computer
// ("practice_log_2025.<device>.json", see YearFileFamily), worked on synchronously from any one
// thread at a time. PracticeStore runs it off the interface thread. This computer writes only its
// own files; the seconds of a day are the sum over every computer's file.
class PracticeLogFiles
{
public:
    // device: this computer's id (see deviceId()); a reader that never saves may leave it empty.
    PracticeLogFiles(QString directory, QString device)
        : m_family(std::move(directory), QStringLiteral("practice_log"), std::move(device))
    {
    }

    QString directory() const { return m_family.directory(); }
    // Goes on in another folder that holds copies of this folder's files (copyDataFolder): what
    // memory already counts of its files stays counted.
    void setDirectory(QString directory)
    {
        m_family =
            YearFileFamily(std::move(directory), QStringLiteral("practice_log"), m_family.device());
    }
    const YearFileFamily &family() const { return m_family; }
    // This computer's file of that year.
    QString fileFor(int year) const { return m_family.ownFile(year); }

    // The entries of this computer's file of that year; empty when it is missing or cannot be
    // opened. A damaged file gives the days that can still be read from it.
    PracticeSecondsMap loadOwnYear(int year) const;
    // The seconds of each day of that year summed over every computer's file (the damaged
    // ones give what can be read of them).
    PracticeSecondsMap loadYear(int year) const;
    // Every day of every year, summed over the computers' files; where `ownMemory` holds a day,
    // it stands for this computer's file (seconds counted but not saved yet).
    PracticeSecondsMap allDays(const PracticeSecondsMap &ownMemory = {}) const;
    // What the files of those years hold beyond what this log holds in memory: the sums of the
    // other computers' files, and what this computer's file gained outside this log (a merged
    // conflict copy).
    PracticeSecondsMap loadElsewhere(const std::vector<int> &years) const;
    // That year's seconds summed over the files of the other computers (and the single-computer
    // file of earlier versions): what this computer's log does not hold.
    PracticeSecondsMap loadOthers(int year) const;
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

    // A sync tool's conflict copies of this computer's files: each is merged into its file (per
    // day the larger value, since both came from this computer) and then renamed aside. Copies
    // of other computers' files are theirs to merge.
    SaveReport mergeConflictCopies();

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
    static ReadResult readFile(const QString &path, PracticeSecondsMap &out,
                               QByteArray *text = nullptr);
    // Replaces this computer's file of a year with `entries`, setting a damaged one aside first.
    bool replaceYear(int year, ReadResult read, const QByteArray &text,
                     const PracticeSecondsMap &entries, SaveReport &report);
    void removeLeftoverTemporaries() const;
    void remember(const PracticeSecondsMap &map);

    YearFileFamily m_family;
    // Per year, the value of each day that memory held when it was read from the file or last
    // written to it: what the file already counts of memory. A day missing from memory later
    // was removed on purpose.
    std::map<int, PracticeSecondsMap> m_base;
    DamagedCopies m_copies;
};

} // namespace taktora
