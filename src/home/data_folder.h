// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "home/home_services.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace taktora {

class PreferenceStore;

// The data folder in the options drawer: where the practice and timing logs live, so that a
// sync tool the player already runs can carry them to their other computers. Choosing a folder
// copies the files there (the old ones stay) and goes on there; one that cannot be written is
// refused and the old one stays in use.
class DataFolder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by HomePageState")
    // The folder in use, "Default" before it while none is chosen.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool isDefault READ isDefault NOTIFY changed)
    // This computer's id, in the names of the files it writes.
    Q_PROPERTY(QString computer READ computer CONSTANT)
    // Why the last folder chosen was refused; empty when it was not.
    Q_PROPERTY(QString refusal READ refusal NOTIFY refusalChanged)
    Q_PROPERTY(bool moving READ moving NOTIFY movingChanged)
    // The folder in use, where the program's own folder dialog opens.
    Q_PROPERTY(QUrl folderUrl READ folderUrl NOTIFY changed)

public:
    struct Hooks
    {
        std::function<PreferenceStore &()> preferences;
        // The folder used while none is chosen.
        std::function<QString()> standardFolder;
        // The folder in use now.
        std::function<QString()> currentFolder;
        std::shared_ptr<PracticeLog> log;
        // This computer's id.
        std::function<QString()> computer;
        // Called once the logs moved from one folder to the other: what else lives there
        // follows (the sound files the voices play).
        std::function<void(const QString &from, const QString &to)> moved;
    };
    explicit DataFolder(Hooks hooks, QObject *parent = nullptr);

    QString text() const;
    bool isDefault() const;
    QString computer() const { return m_hooks.computer ? m_hooks.computer() : QString(); }
    QString refusal() const;
    bool moving() const { return m_moving; }
    QUrl folderUrl() const;

    // Asks for a folder in the desktop's folder dialog, then moves there; without one, asks for
    // the program's own dialog (builtInDialogRequested).
    Q_INVOKABLE void choose();
    // The folder picked in the program's own dialog; anything but a local folder is ignored.
    Q_INVOKABLE void chooseFrom(const QUrl &folder);
    // Back to the standard folder, the files copied there the same way.
    Q_INVOKABLE void useDefault();
    // Copies the files to `folder` and goes on there (empty: the standard folder).
    void moveTo(const QString &folder);

signals:
    void changed();
    void refusalChanged();
    void movingChanged();
    void builtInDialogRequested();

private:
    void setRefused(bool refused);

    Hooks m_hooks;
    bool m_moving = false;
    bool m_refused = false;
};

} // namespace taktora
