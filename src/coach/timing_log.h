// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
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
    // Adds a session to its year's file, replaced atomically. A file that cannot be read as a
    // log is renamed aside first (".unreadable-<time>") and its readable sessions carried over;
    // a file that cannot be opened at all is left alone and nothing is written.
    AppendResult append(const TimingSession &session);

    static std::string encode(const std::vector<TimingSession> &sessions);
    // The sessions of a log text; nothing when it is not a log or holds an entry of the wrong
    // shape.
    static std::optional<std::vector<TimingSession>> decode(std::string_view text);
    // Every well-formed session object that can be found in a damaged text.
    static std::vector<TimingSession> salvage(std::string_view text);

private:
    QString m_directory;
};

} // namespace taktora
