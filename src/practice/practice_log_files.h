#pragma once

#include "practice_seconds_map.h"

#include <QString>
#include <optional>
#include <string>
#include <string_view>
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

    // The entries of that year's file; empty when it is missing or unreadable.
    PracticeSecondsMap loadYear(int year) const;
    // Years with a file, newest first; empty when the folder cannot be listed.
    std::vector<int> availableYears() const;
    // Writes each year present in the map, each file replaced atomically. A year file that
    // exists but cannot be read as a log is first renamed aside (".unreadable-<time>"), so its
    // days are never overwritten. Failures are skipped year by year.
    void save(const PracticeSecondsMap &map) const;

    struct InitialLoad
    {
        PracticeSecondsMap map;
        // The legacy text held entries and was written to the year files: remove it now.
        bool migrated = false;
    };
    // The start-up load: legacy entries, then the files of last year and this year (a file's
    // value wins for a day in both). Legacy days of other years are merged with their existing
    // files the same way before anything is written.
    InitialLoad loadInitial(const std::optional<std::string> &legacyText, int currentYear) const;

    // Year of a day key from its first four characters, when they are ASCII digits.
    static std::optional<int> yearOfKey(std::string_view key);

private:
    enum class ReadResult
    {
        missing,
        unreadable,
        ok
    };
    ReadResult readYear(int year, PracticeSecondsMap &out) const;
    bool writeYear(int year, const PracticeSecondsMap &entries) const;
    bool moveAsideUnreadable(int year) const;

    QString m_directory;
};

} // namespace taktora
