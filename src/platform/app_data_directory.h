// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace taktora {

// Where the practice log lives: the per-user application-data folder.
class AppDataDirectory
{
public:
    virtual ~AppDataDirectory() = default;
    // An absolute folder path; the folder may not exist yet.
    virtual QString path() const = 0;
};

class FixedAppDataDirectory : public AppDataDirectory
{
public:
    explicit FixedAppDataDirectory(QString path) : m_path(std::move(path)) {}
    QString path() const override { return m_path; }

private:
    QString m_path;
};

// QStandardPaths::AppDataLocation: $XDG_DATA_HOME/Taktora/Taktora on Linux.
class StandardAppDataDirectory : public AppDataDirectory
{
public:
    QString path() const override;
};

// The folder the user chose (the `dataFolder` preference, looked up on each use), or the
// standard one while none is chosen.
class ChosenAppDataDirectory : public AppDataDirectory
{
public:
    static inline const QString preferenceKey = QStringLiteral("dataFolder");
    QString path() const override;
    QString standardPath() const { return m_standard.path(); }

private:
    StandardAppDataDirectory m_standard;
};

} // namespace taktora
