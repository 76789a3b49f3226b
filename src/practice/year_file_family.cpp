// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/year_file_family.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

namespace taktora {

// Recognises the yearly files of one log by name and sorts them by year, computer and conflict
// copy. The constructor builds one pattern from the escaped stem; parse() applies it to a name,
// list() runs parse() over the folder, and the other queries filter that listing. Nothing is
// cached between calls, so each listing shows the folder as it is at that moment, and file
// contents are never opened here.
YearFileFamily::YearFileFamily(QString directory, QString stem, QString device)
    : m_directory(std::move(directory)), m_stem(std::move(stem)), m_device(std::move(device)),
      // [0-9], not \d: Qt's expressions match any Unicode digit with \d.
      m_name(QStringLiteral("^%1_([0-9]{4})(?:\\.([A-Za-z0-9]{8}))?(.*)\\.json$")
                 .arg(QRegularExpression::escape(m_stem)))
{
}

QString YearFileFamily::path(const QString &name) const
{
    return m_directory + QLatin1Char('/') + name;
}

// Needs a device id: an empty one would give "practice_log_2025..json", a name parse() rejects.
QString YearFileFamily::ownFile(int year) const
{
    return path(QStringLiteral("%1_%2.%3.json").arg(m_stem).arg(year).arg(m_device));
}

bool YearFileFamily::isConflictCopyName(const QString &name)
{
    // Syncthing, Dropbox, Nextcloud and ownCloud, and a copy made for names differing in case.
    static const QLatin1String markers[] = {
        QLatin1String(".sync-conflict-"), QLatin1String("(conflicted copy"),
        QLatin1String("conflicted copy"), QLatin1String("(Case Conflict")};
    return std::any_of(std::begin(markers), std::end(markers), [&](QLatin1String marker) {
        return name.contains(marker, Qt::CaseInsensitive);
    });
}

bool YearFileFamily::isDeviceId(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9]{8}$"));
    return shape.match(text).hasMatch();
}

std::optional<YearFileFamily::File> YearFileFamily::parse(const QString &name) const
{
    const auto match = m_name.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    File file{name, match.captured(1).toInt(), match.captured(2), false};
    // Whatever stands between the year or id and ".json" must hold a conflict marker.
    // "practice_log_2025.backup12345.json" splits into the id "backup12" and the rest "345", so it
    // is rejected.
    const QString rest = match.captured(3);
    if (!rest.isEmpty()) {
        if (!isConflictCopyName(rest))
            return std::nullopt;
        file.conflictCopy = true;
    }
    return file;
}

std::vector<YearFileFamily::File> YearFileFamily::list() const
{
    const QDir dir(m_directory);
    // QDir takes an empty path as the working directory, which would list unrelated files.
    if (m_directory.isEmpty() || !dir.exists())
        return {};
    std::vector<File> files;
    // Folders and broken links are listed too, so an entry with a matching name is not certain to
    // open as a file.
    const auto names = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        if (auto file = parse(name))
            files.push_back(std::move(*file));
    }
    return files;
}

std::vector<YearFileFamily::File> YearFileFamily::readable(const std::vector<File> &listing,
                                                           int year)
{
    std::vector<File> files;
    std::copy_if(listing.begin(), listing.end(), std::back_inserter(files),
                 [year](const File &f) { return f.year == year && !f.conflictCopy; });
    return files;
}

std::vector<YearFileFamily::File> YearFileFamily::readable(int year) const
{
    return readable(list(), year);
}

std::vector<YearFileFamily::File> YearFileFamily::ownConflictCopies() const
{
    std::vector<File> copies;
    // The single-computer file also has an empty device, so without this check a reader with no id
    // would claim that file's conflict copies as its own.
    if (m_device.isEmpty())
        return copies;
    for (File &file : list()) {
        if (file.conflictCopy && file.device == m_device)
            copies.push_back(std::move(file));
    }
    return copies;
}

std::vector<int> YearFileFamily::years() const
{
    std::vector<int> years;
    for (const File &file : list()) {
        // Several computers can each have a file for the same year, which must appear once. A year
        // known from conflict copies alone is left out, matching what readable() returns for it.
        if (!file.conflictCopy && std::find(years.begin(), years.end(), file.year) == years.end())
            years.push_back(file.year);
    }
    std::sort(years.begin(), years.end(), std::greater<>());
    return years;
}

} // namespace taktora
