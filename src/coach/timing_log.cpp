// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/timing_log.h"

#include "practice/practice_log_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <nlohmann/json.hpp>

namespace taktora {

namespace {

using Json = nlohmann::ordered_json;

bool isDate(const std::string &text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t i : {0U, 1U, 2U, 3U, 5U, 6U, 8U, 9U}) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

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

double tenths(double value)
{
    return std::round(value * 10) / 10;
}

} // namespace

QString TimingLogFiles::fileFor(int year) const
{
    return QDir(m_directory).filePath(QStringLiteral("timing_log_%1.json").arg(year));
}

std::string TimingLogFiles::encode(const std::vector<TimingSession> &sessions)
{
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

std::vector<TimingSession> TimingLogFiles::loadYear(int year) const
{
    QFile file(fileFor(year));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    if (auto sessions = decode(text))
        return *sessions;
    return salvage(text);
}

TimingLogFiles::AppendResult TimingLogFiles::append(const TimingSession &session)
{
    AppendResult result;
    const int year = std::stoi(session.date.substr(0, 4));
    const QString path = fileFor(year);
    std::vector<TimingSession> sessions;
    std::optional<QString> aside;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return result; // cannot be read: never overwritten blind
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return result;
        file.close();
        const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
        if (auto decoded = decode(text)) {
            sessions = std::move(*decoded);
        } else {
            sessions = salvage(text);
            aside = m_copies.keep(path, bytes);
            if (!aside)
                return result;
        }
    } else {
        QDir().mkpath(m_directory);
    }
    sessions.push_back(session);
    result.written = writeFileAtomically(path, encode(sessions));
    if (result.written)
        result.setAside = aside;
    return result;
}

TimingLogWriter::TimingLogWriter(QString directory, QObject *context, Reports reports)
    : m_files(std::move(directory)), m_context(context), m_reports(std::move(reports))
{
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
}

TimingLogWriter::~TimingLogWriter()
{
    m_worker.waitForDone();
}

void TimingLogWriter::append(TimingSession session)
{
    m_worker.start([this, session = std::move(session)]() mutable {
        m_waiting.push_back(std::move(session));
        writeWaiting();
    });
}

void TimingLogWriter::waitForPendingWork()
{
    m_worker.waitForDone();
}

void TimingLogWriter::writeWaiting()
{
    std::size_t done = 0;
    for (; done < m_waiting.size(); ++done) {
        const TimingLogFiles::AppendResult result = m_files.append(m_waiting[done]);
        if (result.setAside && m_reports.setAside) {
            QMetaObject::invokeMethod(
                m_context, [report = m_reports.setAside, name = *result.setAside] { report(name); },
                Qt::QueuedConnection);
        }
        if (!result.written)
            break;
    }
    m_waiting.erase(m_waiting.begin(), m_waiting.begin() + std::ptrdiff_t(done));
    if (!m_waiting.empty() && !m_told) {
        m_told = true;
        if (m_reports.cannotSave)
            QMetaObject::invokeMethod(m_context, m_reports.cannotSave, Qt::QueuedConnection);
    }
}

} // namespace taktora
