// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/practice_seconds_map.h"

#include <QString>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace taktora {

// Replaces the file at `path` with `text` atomically: it appears whole or not at all.
bool writeFileAtomically(const QString &path, std::string_view text);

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
    // Writes each year present in the map, each file replaced atomically. The file as it is now
    // is merged in: memory wins for a day both hold; a day only on disk stays unless memory held
    // it before (then memory dropped it on purpose, as a rollback does). A file
    // that cannot be read as a log is renamed aside (".unreadable-<time>") first, its readable
    // days merged, so it is never overwritten. Failures are skipped year by year.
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

    // The year file's days merged with the ones in memory for saving (see save).
    static PracticeSecondsMap mergeForSave(const PracticeSecondsMap &memory,
                                           const PracticeSecondsMap &disk,
                                           const std::unordered_set<std::string> &seen);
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
    ReadResult readYear(int year, PracticeSecondsMap &out) const;
    bool writeYear(int year, const PracticeSecondsMap &entries) const;
    std::optional<QString> moveAside(int year) const;
    void removeLeftoverTemporaries() const;
    void remember(const PracticeSecondsMap &map);

    QString m_directory;
    // Days memory held at start-up or in a save: one of them missing from memory later was
    // removed on purpose.
    std::unordered_set<std::string> m_seen;
    std::set<int> m_seenYears;
};

} // namespace taktora
