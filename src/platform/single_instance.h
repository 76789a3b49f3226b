// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace taktora {

// One program per user session, as desktop programs are. The first start holds a lock file in
// the runtime folder, with its process id inside, and owns a well-known name on the session bus
// whose Activate call (org.freedesktop.Application) brings its window to the front. A later
// start sees the lock before it opens a window or touches any file, asks the first to come to
// the front (over the bus, or with SIGUSR1 where there is no bus) and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // busName: "org.taktora.Taktora"; lockPath: the lock file's full path.
    SingleInstance(QString busName, QString lockPath, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Lock
    {
        taken,   // this process is the first: it keeps the lock while it lives
        held,    // another start holds it
        unusable // no lock file can be made here: the bus alone decides
    };
    // Needs no application object: call it first thing.
    Lock takeLock();
    // With an application object. Takes the bus name; false when another instance owns it, which
    // has then been asked to come to the front. Without a session bus: true.
    bool takeBusName();
    // With an application object: asks the instance holding the lock to come to the front.
    void activateOther();

    // The lock file in the user's runtime folder.
    static QString defaultLockPath();

signals:
    // Another start asked this one to come to the front.
    void activationRequested();

private:
    bool callActivate();

    QString m_busName;
    QString m_objectPath;
    QString m_lockPath;
    int m_lockFd = -1;
};

} // namespace taktora
