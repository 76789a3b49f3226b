// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/timing_log.h"

#include "practice/practice_log_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace taktora {

namespace {

using Json = nlohmann::ordered_json;

// Checks the shape alone: digits, with dashes at index 4 and 7. "2026-02-31" passes, "2026-2-1"
// does not.
bool isDate(const std::string &text)
{
    // The length test has to come first, since the fixed indices here and in the loop below rely
    // on ten characters being there.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t i : {0U, 1U, 2U, 3U, 5U, 6U, 8U, 9U}) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

// Turns one array entry into a session, or nothing if one of the six fields is absent, has the
// wrong type or is out of range. Fields beyond these six are ignored. Both the strict decode and
// the lenient salvage go through here, so they agree on what a session is.
std::optional<TimingSession> sessionFrom(const Json &entry)
{
    if (!entry.is_object())
        return std::nullopt;
    const auto text = [&](const char *key) -> const Json * {
        const auto it = entry.find(key);
        return it != entry.end() && it->is_string() ? &*it : nullptr;
    };
    const auto number = [&](const char *key) -> std::optional<double> {
        const auto it = entry.find(key);
        if (it == entry.end() || !it->is_number())
            return std::nullopt;
        const double value = it->get<double>();
        // A NaN would slip past the range checks below, because every comparison with it is false,
        // so a value that is not finite counts as missing.
        return std::isfinite(value) ? std::optional(value) : std::nullopt;
    };
    const Json *date = text("date");
    const Json *subdivision = text("subdivision");
    const auto bpm = number("bpm");
    const auto hits = number("hits");
    const auto mean = number("meanMs");
    const auto spread = number("spreadMs");
    if (!date || !subdivision || !bpm || !hits || !mean || !spread ||
        !isDate(date->get<std::string>()) || *bpm <= 0 || *hits < 0 || *spread < 0)
        return std::nullopt;
    return TimingSession{date->get<std::string>(),
                         int(std::lround(*bpm)),
                         subdivision->get<std::string>(),
                         int(std::lround(*hits)),
                         *mean,
                         *spread};
}

// Rounds to one decimal, halves away from zero: -12.34 becomes -123.4, then -123, then -12.3. A
// value read back from a log comes out the same when written again, which the exact comparison in
// mergeConflictCopies needs for sessions that have been rewritten.
double tenths(double value)
{
    return std::round(value * 10) / 10;
}

} // namespace

std::string TimingLogFiles::encode(const std::vector<TimingSession> &sessions)
{
    // Made an array explicitly so that an empty list is written as "[]". A default Json would be
    // written as null, which decode rejects.
    Json array = Json::array();
    for (const TimingSession &s : sessions) {
        array.push_back(Json{{"date", s.date},
                             {"bpm", s.bpm},
                             {"subdivision", s.subdivision},
                             {"hits", s.hits},
                             {"meanMs", tenths(s.meanMs)},
                             {"spreadMs", tenths(s.spreadMs)}});
    }
    return array.dump(1) + "\n";
}

std::optional<std::vector<TimingSession>> TimingLogFiles::decode(std::string_view text)
{
    // The last argument turns exceptions off: text that does not parse, an empty file included,
    // comes back as a discarded value.
    const Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array())
        return std::nullopt;
    std::vector<TimingSession> sessions;
    for (const Json &entry : parsed) {
        auto session = sessionFrom(entry);
        if (!session)
            return std::nullopt; // rewriting would drop it: the file is set aside instead
        sessions.push_back(std::move(*session));
    }
    return sessions;
}

std::vector<TimingSession> TimingLogFiles::salvage(std::string_view text)
{
    // Sessions hold no nested objects: each "{…}" stretch is tried on its own. One cut off
    // before its "}" ends where the next "{" starts, so it never swallows the next session.
    std::vector<TimingSession> sessions;
    std::size_t at = 0;
    while ((at = text.find('{', at)) != std::string_view::npos) {
        const std::size_t end = text.find('}', at);
        if (end == std::string_view::npos)
            break;
        // Moves to the last "{" before this "}". In `{"bpm":9 {"bpm":90}` the search starts at 0
        // and finds "}" at 18; the last "{" is at 9, so the ten characters from 9 to 18 are parsed
        // and the cut-off piece is skipped.
        at = text.rfind('{', end);
        const Json entry = Json::parse(text.substr(at, end - at + 1), nullptr, false);
        if (!entry.is_discarded()) {
            if (auto session = sessionFrom(entry))
                sessions.push_back(std::move(*session));
        }
        at = end + 1;
    }
    return sessions;
}

// Strict reading first, salvage only if that fails. A file that cannot be opened gives the same
// empty list as one without sessions; readForReplace keeps the two apart because its result
// decides what gets overwritten.
std::vector<TimingSession> TimingLogFiles::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    if (auto sessions = decode(text))
        return *sessions;
    return salvage(text);
}

std::vector<TimingSession> TimingLogFiles::loadYear(int year) const
{
    // Every computer writes sessions of its own: the union is all of them.
    std::vector<TimingSession> sessions;
    for (const auto &file : m_family.readable(year)) {
        auto more = loadFile(m_family.path(file.name));
        sessions.insert(sessions.end(), std::make_move_iterator(more.begin()),
                        std::make_move_iterator(more.end()));
    }
    return sessions;
}

namespace {

// What a log file holds when it is about to be replaced.
struct ReadForReplace
{
    bool readable = true; // false: it exists but could not be read
    bool isLog = true;    // false: damaged; `sessions` holds what was salvaged
    QByteArray text;
    std::vector<TimingSession> sessions;
};

// A missing file keeps the defaults, readable and a log without sessions, so the first append of a
// year simply creates it.
ReadForReplace readForReplace(const QString &path)
{
    ReadForReplace read;
    QFile file(path);
    if (!file.exists())
        return read;
    if (!file.open(QIODevice::ReadOnly)) {
        read.readable = false;
        return read;
    }
    read.text = file.readAll();
    // readAll gives back whatever it got before an error. Without this check a half-read log would
    // pass for a damaged one and be replaced by the part that was read.
    if (file.error() != QFileDevice::NoError) {
        read.readable = false;
        return read;
    }
    const std::string_view text(read.text.constData(), std::size_t(read.text.size()));
    if (auto decoded = TimingLogFiles::decode(text)) {
        read.sessions = std::move(*decoded);
    } else {
        read.sessions = TimingLogFiles::salvage(text);
        read.isLog = false;
    }
    return read;
}

} // namespace

TimingLogFiles::AppendResult TimingLogFiles::replace(const QString &path, bool isLog,
                                                     const QByteArray *text,
                                                     const std::vector<TimingSession> &sessions)
{
    AppendResult result;
    std::optional<QString> aside;
    if (!isLog) {
        aside = m_copies.setAside(path, text);
        if (!aside)
            return result; // never overwritten blind
    }
    // The directory may not exist yet when the first session is saved.
    QDir().mkpath(m_family.directory());
    result.written = writeFileAtomically(path, encode(sessions));
    if (result.written)
        result.setAside = aside;
    return result;
}

TimingLogFiles::AppendResult TimingLogFiles::append(const TimingSession &session)
{
    // The session's own date picks the file, not today's, so one from 31 December that is retried
    // in January still goes into the old year. The date must begin with four digits, as stoi
    // throws on text without a number.
    const int year = std::stoi(session.date.substr(0, 4));
    const QString path = fileFor(year);
    ReadForReplace read = readForReplace(path);
    read.sessions.push_back(session);
    // An unreadable file is passed as no log and without text. The list then holds just the new
    // session, and replace writes it only if setAside succeeds.
    return replace(path, read.readable && read.isLog, read.readable ? &read.text : nullptr,
                   read.sessions);
}

std::vector<QString> TimingLogFiles::mergeConflictCopies()
{
    std::vector<QString> setAside;
    for (const auto &copy : m_family.ownConflictCopies()) {
        const QString copyPath = m_family.path(copy.name);
        const ReadForReplace theirs = readForReplace(copyPath);
        if (!theirs.readable)
            continue;
        const QString path = fileFor(copy.year);
        ReadForReplace ours = readForReplace(path);
        // Both grew from one file of this computer: a session the copy holds more often than
        // the file is one the file lacks.
        std::vector<TimingSession> unmatched = ours.sessions;
        bool grew = false;
        for (const TimingSession &session : theirs.sessions) {
            const auto it = std::find(unmatched.begin(), unmatched.end(), session);
            if (it != unmatched.end()) {
                // Each match is used up, so repeats are counted. With A, C in the file and A, A, B
                // in the copy, the first A matches, the second A and B are added, and the file
                // becomes A, C, A, B.
                unmatched.erase(it);
            } else {
                ours.sessions.push_back(session);
                grew = true;
            }
        }
        // Nothing needs writing if the file is an intact log that already has every session of the
        // copy. A damaged file is rewritten even when the copy adds nothing.
        bool kept = ours.readable && ours.isLog && !grew;
        if (!kept && ours.readable) {
            const AppendResult result = replace(path, ours.isLog, &ours.text, ours.sessions);
            kept = result.written;
            if (result.setAside)
                setAside.push_back(*result.setAside);
        }
        // The copy is moved away only once its sessions are in the file. After a failed write it
        // stays and is merged again next time; merging twice adds nothing, since the sessions then
        // find their match.
        if (kept)
            setMergedCopyAside(copyPath);
    }
    return setAside;
}

TimingLogWriter::TimingLogWriter(QString directory, QString device, QObject *context,
                                 Reports reports)
    : m_files(std::move(directory), std::move(device)), m_context(context),
      m_reports(std::move(reports))
{
    // A single thread runs the appends in the order they were queued and lets m_waiting and m_told
    // do without a lock.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
}

TimingLogWriter::~TimingLogWriter()
{
    // Queued tasks hold `this`, so they must finish before the members go.
    m_worker.waitForDone();
}

void TimingLogWriter::append(TimingSession session)
{
    m_worker.start([this, session = std::move(session)]() mutable {
        m_waiting.push_back(std::move(session));
        writeWaiting();
    });
}

// On return every queued append has been tried, though sessions that failed may still be waiting
// in memory.
void TimingLogWriter::waitForPendingWork()
{
    m_worker.waitForDone();
}

void TimingLogWriter::writeWaiting()
{
    // Conflict copies are merged first, so the appends below build on the merged file.
    for (const QString &name : m_files.mergeConflictCopies())
        tellSetAside(name);
    std::size_t done = 0;
    for (; done < m_waiting.size(); ++done) {
        const TimingLogFiles::AppendResult result = m_files.append(m_waiting[done]);
        if (result.setAside)
            tellSetAside(*result.setAside);
        // Stopping at the first failure keeps the order. If B fails among A, B, C, `done` is 1: A
        // is erased, while B and C wait for the next append.
        if (!result.written)
            break;
    }
    m_waiting.erase(m_waiting.begin(), m_waiting.begin() + std::ptrdiff_t(done));
    // m_told is never reset, so cannotSave is reported at most once in the writer's life.
    if (!m_waiting.empty() && !m_told) {
        m_told = true;
        if (m_reports.cannotSave)
            QMetaObject::invokeMethod(m_context, m_reports.cannotSave, Qt::QueuedConnection);
    }
}

void TimingLogWriter::tellSetAside(const QString &name)
{
    if (m_reports.setAside) {
        // Runs later on the context's thread, so the callback and the name are captured by value.
        QMetaObject::invokeMethod(
            m_context, [report = m_reports.setAside, name] { report(name); }, Qt::QueuedConnection);
    }
}

} // namespace taktora
