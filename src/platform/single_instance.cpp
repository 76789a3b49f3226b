// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/single_instance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace taktora {

namespace {

constexpr int activateTimeoutMs = 800;

// The object the first instance exports: the desktop's standard application interface.
class ApplicationAdaptor : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationAdaptor(SingleInstance *owner) : QObject(owner), m_owner(owner) {}

public slots:
    Q_SCRIPTABLE void Activate(const QVariantMap &) { emit m_owner->activationRequested(); }
    Q_SCRIPTABLE void Open(const QStringList &, const QVariantMap &)
    {
        emit m_owner->activationRequested();
    }
    Q_SCRIPTABLE void ActivateAction(const QString &, const QVariantList &, const QVariantMap &)
    {
        emit m_owner->activationRequested();
    }

private:
    SingleInstance *m_owner;
};

QString objectPathFor(const QString &busName)
{
    return QLatin1Char('/') + QString(busName).replace(QLatin1Char('.'), QLatin1Char('/'));
}

} // namespace

SingleInstance::SingleInstance(QString busName, QString lockPath, QObject *parent)
    : QObject(parent), m_busName(std::move(busName)), m_objectPath(objectPathFor(m_busName)),
      m_lockPath(std::move(lockPath))
{
}

SingleInstance::~SingleInstance()
{
    // The bus drops the name when the process ends; the application object may be gone already.
    // Unlocked by closing; the file stays, so no later start races its removal.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString SingleInstance::defaultLockPath()
{
    // Read before any application object exists, so no Qt lookup that needs one.
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir())
        runtime = QDir::tempPath() + QStringLiteral("/taktora-") +
                  QString::number(static_cast<qulonglong>(::getuid()));
    QDir().mkpath(runtime);
    return runtime + QStringLiteral("/taktora.lock");
}

SingleInstance::Lock SingleInstance::takeLock()
{
    const QByteArray path = QFile::encodeName(m_lockPath);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Lock::unusable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return errno == EWOULDBLOCK ? Lock::held : Lock::unusable;
    }
    m_lockFd = fd;
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0) [[maybe_unused]]
        const auto written = ::pwrite(fd, pid.constData(), pid.size(), 0);
    return Lock::taken;
}

bool SingleInstance::takeBusName()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return true;
    // The object is there before the name, so an Activate right after the name is taken works.
    auto *adaptor = new ApplicationAdaptor(this);
    const bool exported =
        bus.registerObject(m_objectPath, adaptor, QDBusConnection::ExportScriptableSlots);
    const auto reply =
        bus.interface()->registerService(m_busName, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return true;
    if (exported)
        bus.unregisterObject(m_objectPath);
    delete adaptor;
    if (!reply.isValid())
        return true; // the bus failed us: the lock file decided already
    callActivate();
    return false;
}

void SingleInstance::activateOther()
{
    if (callActivate())
        return;
    // No bus, or the first start has not taken its name yet: the signal reaches it anyway.
    const int fd = ::open(QFile::encodeName(m_lockPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char text[32] = {};
    const auto length = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
    const long pid = length > 0 ? std::strtol(text, nullptr, 10) : 0;
    if (pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGUSR1);
}

bool SingleInstance::callActivate()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_busName, m_objectPath, QStringLiteral("org.freedesktop.Application"),
        QStringLiteral("Activate"));
    call << QVariantMap();
    return bus.call(call, QDBus::Block, activateTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace taktora

#include "single_instance.moc"
