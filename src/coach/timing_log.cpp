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
    // Sessions hold no nested objects: each "{…}" stretch is tried on its own.
    std::vector<TimingSession> sessions;
    std::size_t at = 0;
    while ((at = text.find('{', at)) != std::string_view::npos) {
        const std::size_t end = text.find('}', at);
        if (end == std::string_view::npos)
            break;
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
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return result; // cannot be read: never overwritten blind
        const QByteArray bytes = file.readAll();
        file.close();
        const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
        if (auto decoded = decode(text)) {
            sessions = std::move(*decoded);
        } else {
            sessions = salvage(text);
            const QString stamp =
                QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
            QString aside = path + QStringLiteral(".unreadable-") + stamp;
            for (int n = 2; QFileInfo::exists(aside); ++n)
                aside = path + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
            if (!QFile::rename(path, aside))
                return result;
            result.setAside = QFileInfo(aside).fileName();
        }
    } else {
        QDir().mkpath(m_directory);
    }
    sessions.push_back(session);
    result.written = writeFileAtomically(path, encode(sessions));
    return result;
}

} // namespace taktora
