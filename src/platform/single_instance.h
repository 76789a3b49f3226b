// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace taktora {

// One program per user session, as desktop programs are. The first start holds a lock file in
// a private folder (the runtime folder), with its process id inside, and owns a well-known name
// on the session bus whose Activate call (org.freedesktop.Application) brings its window to the
// front. A later start sees the lock before it opens a window or touches any file, asks the first
// to come to the front (over the bus, or with SIGUSR1 where there is no bus or the name is
// another program's) and ends. The lock file decides; only without one does the bus name.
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
    // Needs no application object: call it first thing. Never follows a link at the lock's
    // path (said on standard error, and the lock is unusable).
    Lock takeLock();

    enum class BusName
    {
        taken,    // this process owns it now
        noBus,    // no session bus, or it failed us
        elsewhere // another process owns it
    };
    // With an application object. Nothing is asked of the other owner.
    BusName takeBusName();
    // With an application object: asks the instance holding the lock, or else the bus name's
    // owner, to come to the front.
    void activateOther();

    // The lock file in the first private folder of the user's: the runtime folder, else one made
    // for it in the temporary folder, else one in the cache folder. A folder is private when it
    // is a real folder (not a link) owned by this user with mode 0700. Empty when none is, which
    // is said on standard error: the program then runs without the lock.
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
