// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/practice_log_files.h"

#include "practice/practice_clock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <limits>
#include <map>

namespace taktora {

namespace {

void mergeFileWins(PracticeSecondsMap &into, const PracticeSecondsMap &file)
{
    for (const auto &[key, seconds] : file)
        into.set(key, seconds);
}

// "YYYY-MM-DD" with digits where they belong.
bool looksLikeDayKey(std::string_view key)
{
    if (key.size() != 10 || key[4] != '-' || key[7] != '-')
        return false;
    return std::all_of(key.begin(), key.end(),
                       [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
}

} // namespace

bool isLeftoverTemporary(const QString &fileName)
{
    // The name QSaveFile writes under before its final rename, for a year file or a copy set
    // aside beside it.
    static const QRegularExpression pattern(QStringLiteral(
        "^(practice|timing)_log_[0-9]{4}\\.json(\\.unreadable-[0-9TZ-]+)?\\.[A-Za-z0-9]{6}$"));
    return pattern.match(fileName).hasMatch();
}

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

PracticeSecondsMap PracticeLogFiles::salvage(std::string_view text)
{
    // A member counts only when a comma or the closing brace follows its number, so a file cut
    // off inside a number does not give a smaller value.
    static const QRegularExpression member(QStringLiteral(
        R"re("([0-9]{4}-[0-9]{2}-[0-9]{2})"\s*:\s*(-?[0-9]+(?:\.[0-9]+)?(?:[eE][+-]?[0-9]+)?)\s*(?=[,}]))re"));
    PracticeSecondsMap days;
    const QString decoded =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(std::min<std::size_t>(
                                           text.size(), std::numeric_limits<qsizetype>::max())));
    auto it = member.globalMatch(decoded);
    while (it.hasNext()) {
        const auto match = it.next();
        const std::string key = match.captured(1).toStdString();
        if (!looksLikeDayKey(key))
            continue;
        // The one parser decides what the number is worth.
        const std::string one = "{\"" + key + "\":" + match.captured(2).toStdString() + "}";
        if (const auto parsed = PracticeClock::tryDecode(one))
            days.set(key, parsed->value(key));
    }
    return days;
}

PracticeLogFiles::ReadResult PracticeLogFiles::readYear(int year, PracticeSecondsMap &out,
                                                        QByteArray *textOut) const
{
    out.clear();
    QFile file(fileFor(year));
    if (!file.exists())
        return ReadResult::missing;
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::unreadable;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return ReadResult::unreadable;
    if (textOut)
        *textOut = bytes;
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    auto decoded = PracticeClock::tryDecode(text);
    if (!decoded) {
        out = salvage(text);
        return ReadResult::damaged;
    }
    out = std::move(*decoded);
    return ReadResult::ok;
}

PracticeSecondsMap PracticeLogFiles::loadYear(int year) const
{
    PracticeSecondsMap map;
    readYear(year, map);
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

PracticeSecondsMap PracticeLogFiles::mergeForSave(const PracticeSecondsMap &memory,
                                                  const PracticeSecondsMap &disk,
                                                  const PracticeSecondsMap &base)
{
    PracticeSecondsMap merged;
    for (const auto &[key, seconds] : memory) {
        // A day the file lacks (new, or its file gone) is memory's; otherwise the file gains
        // what memory counted since it last matched the file.
        const std::int64_t value =
            disk.contains(key) ? disk.value(key) + seconds - base.value(key) : seconds;
        if (value > 0)
            merged.set(key, value);
    }
    for (const auto &[key, seconds] : disk) {
        if (memory.contains(key))
            continue;
        const std::int64_t value = seconds - base.value(key);
        if (value > 0)
            merged.set(key, value);
    }
    return merged;
}

void PracticeLogFiles::remember(const PracticeSecondsMap &map)
{
    for (const auto &[key, seconds] : map) {
        if (const auto year = yearOfKey(key))
            m_base[*year].set(key, seconds);
    }
}

PracticeLogFiles::SaveReport PracticeLogFiles::save(const PracticeSecondsMap &map)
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
    // A year whose every known day memory dropped (a rollback of a year's only day) is written
    // too, so those days go from the file as well.
    for (const auto &known : m_base) {
        const int year = known.first;
        if (std::none_of(groups.begin(), groups.end(),
                         [&](const auto &g) { return g.first == year; }))
            groups.emplace_back(year, PracticeSecondsMap{});
    }
    SaveReport report;
    if (groups.empty())
        return report;
    QDir().mkpath(m_directory);
    for (const auto &[year, entries] : groups) {
        PracticeSecondsMap onDisk;
        QByteArray text;
        const ReadResult read = readYear(year, onDisk, &text);
        const auto known = m_base.find(year);
        const PracticeSecondsMap noBase;
        const PracticeSecondsMap &base = known != m_base.end() ? known->second : noBase;
        if (entries.empty() && read == ReadResult::missing) {
            m_base.erase(year);
            continue;
        }
        const PracticeSecondsMap merged = mergeForSave(entries, onDisk, base);
        // Past years rarely change: a file that already holds these days is left alone.
        bool written = read == ReadResult::ok && onDisk == merged;
        if (!written) {
            // Never replace days we could not read: a damaged file's text is copied aside, one
            // that cannot be read is renamed aside, whole.
            std::optional<QString> aside;
            if (read == ReadResult::damaged)
                aside = m_copies.keep(fileFor(year), text);
            else if (read == ReadResult::unreadable)
                aside = moveAside(year);
            if ((read == ReadResult::damaged || read == ReadResult::unreadable) && !aside) {
                report.failedYears.push_back(year);
                continue;
            }
            written = writeYear(year, merged);
            if (!written)
                report.failedYears.push_back(year);
            else if (aside)
                report.setAside.push_back(*aside);
        }
        // The file now counts everything memory holds of this year; after a failure the next
        // save adds the same difference again.
        if (written) {
            if (entries.empty())
                m_base.erase(year);
            else
                m_base[year] = entries;
        }
    }
    return report;
}

bool writeFileAtomically(const QString &path, std::string_view text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Flushed here: commit() would keep a file cut short by a full disk, since it does not
    // check the flush of its own buffer.
    if (file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool PracticeLogFiles::writeYear(int year, const PracticeSecondsMap &entries) const
{
    return writeFileAtomically(fileFor(year), PracticeClock::encode(entries));
}

QString unreadableNameFor(const QString &path)
{
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString aside = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
    return aside;
}

std::optional<QString> DamagedCopies::keep(const QString &path, const QByteArray &text)
{
    const auto it = m_kept.find(path);
    if (it != m_kept.end() && it->second.first == text && QFileInfo::exists(it->second.second))
        return QFileInfo(it->second.second).fileName();
    const QString aside = unreadableNameFor(path);
    if (!writeFileAtomically(aside, std::string_view(text.constData(), std::size_t(text.size()))))
        return std::nullopt;
    m_kept[path] = {text, aside};
    return QFileInfo(aside).fileName();
}

std::optional<QString> PracticeLogFiles::moveAside(int year) const
{
    const QString aside = unreadableNameFor(fileFor(year));
    if (!QFile::rename(fileFor(year), aside))
        return std::nullopt;
    return QFileInfo(aside).fileName();
}

void PracticeLogFiles::removeLeftoverTemporaries() const
{
    const QDir dir(m_directory);
    if (m_directory.isEmpty() || !dir.exists())
        return;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isLeftoverTemporary(name))
            QFile::remove(dir.filePath(name));
    }
}

PracticeLogFiles::InitialLoad
PracticeLogFiles::loadInitial(const std::optional<std::string> &legacyText, int currentYear)
{
    // One program runs at a time, so no save is under way while these are removed.
    removeLeftoverTemporaries();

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
    // Memory starts from these values: a file holding one of these days already counts it (a
    // file wins over the legacy text at load, so that holds for legacy days too).
    remember(load.map);

    if (!legacy.empty()) {
        load.report = save(load.map);
        // The preference goes only when every day it held is on disk, as read back now.
        std::map<int, PracticeSecondsMap> readBack;
        bool allStored = true;
        for (const auto &[key, seconds] : load.map) {
            const auto year = yearOfKey(key);
            if (!year)
                continue;
            auto it = readBack.find(*year);
            if (it == readBack.end())
                it = readBack.emplace(*year, loadYear(*year)).first;
            if (!it->second.contains(key) || it->second.value(key) != seconds) {
                allStored = false;
                break;
            }
        }
        load.migrated = allStored;
    }
    return load;
}

} // namespace taktora
