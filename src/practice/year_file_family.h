// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegularExpression>
#include <QString>
#include <optional>
#include <vector>

namespace taktora {

// The yearly files of one log ("practice_log", "timing_log") in a data folder that the player's
// computers may share through a sync tool. Each computer writes only its own file,
// "<stem>_<year>.<device>.json"; "<stem>_<year>.json", the name of single-computer versions,
// is read but never written. Readers take every computer's file of a year; a sync tool's
// conflict copy is merged by the computer it belongs to and counted by nobody.
class YearFileFamily
{
public:
    struct File
    {
        QString name; // the file name in the folder
        int year = 0;
        QString device;            // empty for the single-computer name
        bool conflictCopy = false; // a sync tool's copy of a file it could not reconcile
    };

    // device: this computer's id; empty for a reader that never writes.
    YearFileFamily(QString directory, QString stem, QString device = {});

    const QString &directory() const { return m_directory; }
    const QString &device() const { return m_device; }
    QString path(const QString &name) const;
    // The one file of that year this computer writes.
    QString ownFile(int year) const;
    // What a file name is in this family; nullopt for any other name (set-aside copies,
    // temporaries, other logs).
    std::optional<File> parse(const QString &name) const;

    // Every file of the family in the folder, in name order; empty when it cannot be listed.
    std::vector<File> list() const;
    // The files a reader sums or joins for that year: the single-computer file and each
    // computer's own, never a conflict copy. From a listing, or from the folder when none is
    // given.
    std::vector<File> readable(int year) const;
    static std::vector<File> readable(const std::vector<File> &listing, int year);
    // Conflict copies of this computer's own files (any year).
    std::vector<File> ownConflictCopies() const;
    // Years with a readable file, newest first.
    std::vector<int> years() const;

    // A name holding one of the markers the common sync tools give their conflict copies.
    static bool isConflictCopyName(const QString &name);
    // Shape of a computer id: eight ASCII letters or digits.
    static bool isDeviceId(const QString &text);

private:
    QString m_directory;
    QString m_stem;
    QString m_device;
    QRegularExpression m_name; // made once: listing a folder parses every name in it
};

} // namespace taktora
