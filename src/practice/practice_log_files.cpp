#include "practice_log_files.h"

#include "practice_clock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace taktora {

namespace {

void mergeFileWins(PracticeSecondsMap &into, const PracticeSecondsMap &file)
{
    for (const auto &[key, seconds] : file)
        into.set(key, seconds);
}

} // namespace

QString PracticeLogFiles::fileFor(int year) const
{
    return m_directory + QLatin1Char('/') + QStringLiteral("practice_log_%1.json").arg(year);
}

std::optional<int> PracticeLogFiles::yearOfKey(std::string_view key)
{
    if (key.size() < 4)
        return std::nullopt;
    int year = 0;
    for (const char c : key.substr(0, 4)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        year = year * 10 + (c - '0');
    }
    return year;
}

PracticeLogFiles::ReadResult PracticeLogFiles::readYear(int year, PracticeSecondsMap &out) const
{
    QFile file(fileFor(year));
    if (!file.exists())
        return ReadResult::missing;
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::unreadable;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return ReadResult::unreadable;
    auto decoded = PracticeClock::tryDecode(std::string_view(bytes.constData(), bytes.size()));
    if (!decoded)
        return ReadResult::unreadable;
    out = std::move(*decoded);
    return ReadResult::ok;
}

PracticeSecondsMap PracticeLogFiles::loadYear(int year) const
{
    PracticeSecondsMap map;
    if (readYear(year, map) != ReadResult::ok)
        return {};
    return map;
}

std::vector<int> PracticeLogFiles::availableYears() const
{
    const QDir dir(m_directory);
    if (m_directory.isEmpty() || !dir.exists())
        return {};
    // [0-9], not \d: Qt's expressions match any Unicode digit with \d.
    static const QRegularExpression pattern(QStringLiteral("practice_log_([0-9]{4})\\.json$"));
    std::vector<int> years;
    const auto names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const auto match = pattern.match(dir.filePath(name));
        if (match.hasMatch())
            years.push_back(match.captured(1).toInt());
    }
    std::sort(years.begin(), years.end(), std::greater<>());
    return years;
}

void PracticeLogFiles::save(const PracticeSecondsMap &map) const
{
    std::vector<std::pair<int, PracticeSecondsMap>> groups;
    for (const auto &[key, seconds] : map) {
        const auto year = yearOfKey(key);
        if (!year)
            continue;
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto &g) { return g.first == *year; });
        if (it == groups.end())
            it = groups.insert(groups.end(), {*year, PracticeSecondsMap{}});
        it->second.set(key, seconds);
    }
    if (groups.empty())
        return;
    QDir().mkpath(m_directory);
    for (const auto &[year, entries] : groups) {
        PracticeSecondsMap onDisk;
        const ReadResult read = readYear(year, onDisk);
        if (read == ReadResult::unreadable && !moveAsideUnreadable(year))
            continue; // never replace days we could not read
        // Past years rarely change: a file that already holds these days is left alone.
        if (read == ReadResult::ok && onDisk == entries)
            continue;
        writeYear(year, entries);
    }
}

bool writeFileAtomically(const QString &path, std::string_view text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text.data(), static_cast<qint64>(text.size())) !=
        static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool PracticeLogFiles::writeYear(int year, const PracticeSecondsMap &entries) const
{
    return writeFileAtomically(fileFor(year), PracticeClock::encode(entries));
}

bool PracticeLogFiles::moveAsideUnreadable(int year) const
{
    const QString path = fileFor(year);
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString aside = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
    return QFile::rename(path, aside);
}

PracticeLogFiles::InitialLoad
PracticeLogFiles::loadInitial(const std::optional<std::string> &legacyText, int currentYear) const
{
    const PracticeSecondsMap legacy = PracticeClock::decode(
        legacyText ? std::optional<std::string_view>(*legacyText) : std::nullopt);
    InitialLoad load;
    load.map = legacy;

    // A legacy day of any other year joins that year's file rather than replacing it.
    std::vector<int> olderYears;
    for (const auto &[key, seconds] : legacy) {
        const auto year = yearOfKey(key);
        if (year && *year != currentYear - 1 && *year != currentYear &&
            std::find(olderYears.begin(), olderYears.end(), *year) == olderYears.end())
            olderYears.push_back(*year);
    }
    for (const int year : olderYears)
        mergeFileWins(load.map, loadYear(year));

    mergeFileWins(load.map, loadYear(currentYear - 1));
    mergeFileWins(load.map, loadYear(currentYear));

    if (!legacy.empty()) {
        save(load.map);
        load.migrated = true;
    }
    return load;
}

} // namespace taktora
