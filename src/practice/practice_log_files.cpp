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
    // The name QSaveFile writes under before its final rename, for a year file (a computer's or
    // the single-computer name) or a copy set aside beside it.
    static const QRegularExpression pattern(
        QStringLiteral("^(practice|timing|routine)_log_[0-9]{4}(\\.[A-Za-z0-9]{8})?\\.json"
                       "(\\.(unreadable|merged)-[0-9TZ-]+)?\\.[A-Za-z0-9]{6}$"));
    return pattern.match(fileName).hasMatch();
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

PracticeLogFiles::ReadResult
PracticeLogFiles::readFile(const QString &path, PracticeSecondsMap &out, QByteArray *textOut)
{
    out.clear();
    QFile file(path);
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

PracticeSecondsMap PracticeLogFiles::loadOwnYear(int year) const
{
    PracticeSecondsMap map;
    readFile(fileFor(year), map);
    return map;
}

PracticeSecondsMap PracticeLogFiles::loadYear(int year) const
{
    PracticeSecondsMap sum;
    PracticeSecondsMap one;
    for (const auto &file : m_family.readable(year)) {
        readFile(m_family.path(file.name), one);
        for (const auto &[key, seconds] : one)
            sum.add(key, seconds);
    }
    return sum;
}

PracticeSecondsMap PracticeLogFiles::allDays(const PracticeSecondsMap &ownMemory) const
{
    const auto listing = m_family.list();
    std::vector<int> years;
    for (const auto &file : listing) {
        if (std::find(years.begin(), years.end(), file.year) == years.end())
            years.push_back(file.year);
    }
    PracticeSecondsMap sum;
    PracticeSecondsMap one;
    for (const int year : years) {
        for (const auto &file : YearFileFamily::readable(listing, year)) {
            readFile(m_family.path(file.name), one);
            const bool own = !file.device.isEmpty() && file.device == m_family.device();
            for (const auto &[key, seconds] : one) {
                if (!own || !ownMemory.contains(key))
                    sum.add(key, seconds);
            }
        }
    }
    for (const auto &[key, seconds] : ownMemory)
        sum.add(key, seconds);
    return sum;
}

PracticeSecondsMap PracticeLogFiles::loadOthers(int year) const
{
    PracticeSecondsMap sum;
    PracticeSecondsMap one;
    for (const auto &file : m_family.readable(year)) {
        if (!file.device.isEmpty() && file.device == m_family.device())
            continue;
        readFile(m_family.path(file.name), one);
        for (const auto &[key, seconds] : one)
            sum.add(key, seconds);
    }
    return sum;
}

PracticeSecondsMap PracticeLogFiles::loadElsewhere(const std::vector<int> &years) const
{
    PracticeSecondsMap sum;
    PracticeSecondsMap one;
    for (const int year : years) {
        for (const auto &file : m_family.readable(year)) {
            readFile(m_family.path(file.name), one);
            const bool own = !file.device.isEmpty() && file.device == m_family.device();
            const auto known = m_base.find(year);
            for (const auto &[key, seconds] : one) {
                // This computer's file counts what memory started from or saved; only more than
                // that came from outside.
                const std::int64_t outside =
                    own ? seconds - (known != m_base.end() ? known->second.value(key) : 0)
                        : seconds;
                if (outside > 0)
                    sum.add(key, outside);
            }
        }
    }
    return sum;
}

std::vector<int> PracticeLogFiles::availableYears() const
{
    return m_family.years();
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
    QDir().mkpath(directory());
    for (const auto &[year, entries] : groups) {
        PracticeSecondsMap onDisk;
        QByteArray text;
        const ReadResult read = readFile(fileFor(year), onDisk, &text);
        const auto known = m_base.find(year);
        const PracticeSecondsMap noBase;
        const PracticeSecondsMap &base = known != m_base.end() ? known->second : noBase;
        if (entries.empty() && read == ReadResult::missing) {
            m_base.erase(year);
            continue;
        }
        const PracticeSecondsMap merged = mergeForSave(entries, onDisk, base);
        // Past years rarely change: a file that already holds these days is left alone.
        const bool written = (read == ReadResult::ok && onDisk == merged) ||
                             replaceYear(year, read, text, merged, report);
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

bool PracticeLogFiles::replaceYear(int year, ReadResult read, const QByteArray &text,
                                   const PracticeSecondsMap &entries, SaveReport &report)
{
    // Never replace days we could not read.
    std::optional<QString> aside;
    if (read == ReadResult::damaged || read == ReadResult::unreadable) {
        aside = m_copies.setAside(fileFor(year), read == ReadResult::damaged ? &text : nullptr);
        if (!aside) {
            report.failedYears.push_back(year);
            return false;
        }
    }
    if (!writeFileAtomically(fileFor(year), PracticeClock::encode(entries))) {
        report.failedYears.push_back(year);
        return false;
    }
    if (aside)
        report.setAside.push_back(*aside);
    return true;
}

bool copyDataFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    // Written and read back, so a folder mounted read-only or full is refused before anything
    // depends on it.
    const QString probe = to + QStringLiteral("/.taktora-write-test");
    const bool writable = writeFileAtomically(probe, "taktora") && QFile::exists(probe);
    QFile::remove(probe);
    if (!writable)
        return false;
    if (QDir::cleanPath(QFileInfo(from).absoluteFilePath()) ==
        QDir::cleanPath(QFileInfo(to).absoluteFilePath()))
        return true;
    bool copied = true;
    for (const QString &stem : {QStringLiteral("practice_log"), QStringLiteral("timing_log"),
                                QStringLiteral("routine_log")}) {
        const YearFileFamily family(from, stem);
        for (const auto &file : family.list()) {
            const QString target = to + QLatin1Char('/') + file.name;
            if (!QFileInfo::exists(target) && QFileInfo(family.path(file.name)).isFile())
                copied = QFile::copy(family.path(file.name), target) && copied;
        }
    }
    return copied;
}

PracticeLogFiles::SaveReport PracticeLogFiles::mergeConflictCopies()
{
    SaveReport report;
    for (const auto &copy : m_family.ownConflictCopies()) {
        const QString copyPath = m_family.path(copy.name);
        PracticeSecondsMap theirs;
        if (readFile(copyPath, theirs) == ReadResult::unreadable)
            continue; // left where it is, tried again next time
        PracticeSecondsMap ours;
        QByteArray text;
        const ReadResult read = readFile(fileFor(copy.year), ours, &text);
        PracticeSecondsMap merged = ours;
        for (const auto &[key, seconds] : theirs) {
            if (seconds > merged.value(key) && yearOfKey(key) == copy.year)
                merged.set(key, seconds);
        }
        const bool kept = (read == ReadResult::ok && merged == ours) ||
                          replaceYear(copy.year, read, text, merged, report);
        if (kept)
            setMergedCopyAside(copyPath);
    }
    return report;
}

namespace {

QString asideName(const QString &path, const QString &why)
{
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString aside = path + QStringLiteral(".%1-%2").arg(why, stamp);
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".%1-%2-%3").arg(why, stamp).arg(n);
    return aside;
}

} // namespace

QString unreadableNameFor(const QString &path)
{
    return asideName(path, QStringLiteral("unreadable"));
}

QString mergedNameFor(const QString &path)
{
    return asideName(path, QStringLiteral("merged"));
}

std::optional<QString> DamagedCopies::setAside(const QString &path, const QByteArray *text)
{
    if (!text) {
        // Folders are never moved: whatever put one there owns it.
        if (!QFileInfo(path).isFile())
            return std::nullopt;
        const QString aside = unreadableNameFor(path);
        if (!QFile::rename(path, aside))
            return std::nullopt;
        return QFileInfo(aside).fileName();
    }
    const auto it = m_kept.find(path);
    if (it != m_kept.end() && it->second.first == *text && QFileInfo::exists(it->second.second))
        return QFileInfo(it->second.second).fileName();
    const QString aside = unreadableNameFor(path);
    if (!writeFileAtomically(aside, std::string_view(text->constData(), std::size_t(text->size()))))
        return std::nullopt;
    m_kept[path] = {*text, aside};
    return QFileInfo(aside).fileName();
}

std::optional<QString> setMergedCopyAside(const QString &path)
{
    const QString aside = mergedNameFor(path);
    if (!QFile::rename(path, aside))
        return std::nullopt;
    return QFileInfo(aside).fileName();
}

void PracticeLogFiles::removeLeftoverTemporaries() const
{
    const QDir dir(directory());
    if (directory().isEmpty() || !dir.exists())
        return;
    // Another computer's are left alone: a sync tool may have carried a save under way there.
    static const QRegularExpression computer(
        QStringLiteral("^[a-z]+_log_[0-9]{4}\\.([A-Za-z0-9]{8})\\.json"));
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const auto match = computer.match(name);
        if (isLeftoverTemporary(name) &&
            (!match.hasMatch() || match.captured(1) == m_family.device()))
            QFile::remove(dir.filePath(name));
    }
}

PracticeLogFiles::InitialLoad
PracticeLogFiles::loadInitial(const std::optional<std::string> &legacyText, int currentYear)
{
    // One program runs at a time, so no save is under way while these are removed.
    removeLeftoverTemporaries();
    // This computer's own days, with what a sync tool's conflict copies of its files held.
    SaveReport merged = mergeConflictCopies();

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
        mergeFileWins(load.map, loadOwnYear(year));

    mergeFileWins(load.map, loadOwnYear(currentYear - 1));
    mergeFileWins(load.map, loadOwnYear(currentYear));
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
                it = readBack.emplace(*year, loadOwnYear(*year)).first;
            if (!it->second.contains(key) || it->second.value(key) != seconds) {
                allStored = false;
                break;
            }
        }
        load.migrated = allStored;
    }
    load.report.setAside.insert(load.report.setAside.begin(), merged.setAside.begin(),
                                merged.setAside.end());
    load.report.failedYears.insert(load.report.failedYears.begin(), merged.failedYears.begin(),
                                   merged.failedYears.end());
    return load;
}

} // namespace taktora
