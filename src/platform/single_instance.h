#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace taktora {

// One program per user session, as desktop programs are. The first start owns a well-known name
// on the session bus and answers its Activate call (org.freedesktop.Application); without a bus
// it holds a lock file in the runtime folder instead, with its process id inside, and a later
// start sends it SIGUSR1. A later start asks the first to come to the front and must then end
// without touching anything.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // busName: "org.taktora.Taktora"; lockPath: the lock file's full path.
    SingleInstance(QString busName, QString lockPath, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first (it then keeps the name or the lock while it lives);
    // false when another one runs and has been asked to come to the front.
    bool claim();

    // The lock file in the user's runtime folder.
    static QString defaultLockPath();

signals:
    // Another start asked this one to come to the front.
    void activationRequested();

private:
    bool claimOnBus(bool &decided);
    bool claimLockFile();

    QString m_busName;
    QString m_objectPath;
    QString m_lockPath;
    int m_lockFd = -1;
    bool m_onBus = false;
};

} // namespace taktora
