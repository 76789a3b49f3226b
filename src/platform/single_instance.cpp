// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/single_instance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// A real folder, not a link, of this user's alone: nobody else can plant a file or a link in it.
bool isPrivateFolder(const QString &path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 07777) == 0700;
}

// The folder made private when it is missing. One of this user's that no one else could write
// to (as earlier versions made it, 0755) is closed to others; anything else is only checked.
bool makePrivateFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno == ENOENT) {
        QDir().mkpath(QFileInfo(path).path());
        ::mkdir(name.constData(), 0700);
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        struct stat info = {};
        if (::fstat(fd, &info) == 0 && info.st_uid == ::getuid() && (info.st_mode & 022) == 0)
            ::fchmod(fd, 0700);
        ::close(fd);
    }
    return isPrivateFolder(path);
}

void sayUnsafe(const QString &folder)
{
    std::fprintf(stderr,
                 "Taktora: %s is not a private folder of this user (a real folder owned by it, "
                 "mode 0700); the lock file is not kept there.\n",
                 qPrintable(QDir::toNativeSeparators(folder)));
}

long lockHolder(const QString &lockPath)
{
    if (lockPath.isEmpty())
        return 0;
    const int fd =
        ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return 0;
    char text[32] = {};
    const auto length = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
    return length > 0 ? std::strtol(text, nullptr, 10) : 0;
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
    const QString lockName = QStringLiteral("/taktora.lock");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime)) {
        if (isPrivateFolder(runtime))
            return runtime + lockName;
        sayUnsafe(runtime);
    }
    const QString uid = QString::number(static_cast<qulonglong>(::getuid()));
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    for (const QString &folder : {QDir::tempPath() + QStringLiteral("/taktora-") + uid,
                                  cache + QStringLiteral("/taktora")}) {
        if (makePrivateFolder(folder))
            return folder + lockName;
        sayUnsafe(folder);
    }
    std::fprintf(stderr, "Taktora: no private folder for the lock file; running without it (the "
                         "session bus alone keeps a second start from running).\n");
    return {};
}

SingleInstance::Lock SingleInstance::takeLock()
{
    if (m_lockPath.isEmpty())
        return Lock::unusable;
    const QByteArray path = QFile::encodeName(m_lockPath);
    // Never through a link: whatever it points to is not ours to truncate.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errno == ELOOP)
            std::fprintf(stderr,
                         "Taktora: the lock file %s is a symbolic link; it is left alone and "
                         "the program runs without a lock.\n",
                         path.constData());
        return Lock::unusable;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Lock::unusable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno; // close() may change it
        ::close(fd);
        return error == EWOULDBLOCK ? Lock::held : Lock::unusable;
    }
    m_lockFd = fd;
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0) [[maybe_unused]]
        const auto written = ::pwrite(fd, pid.constData(), pid.size(), 0);
    return Lock::taken;
}

SingleInstance::BusName SingleInstance::takeBusName()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return BusName::noBus;
    // The object is there before the name, so an Activate right after the name is taken works.
    auto *adaptor = new ApplicationAdaptor(this);
    const bool exported =
        bus.registerObject(m_objectPath, adaptor, QDBusConnection::ExportScriptableSlots);
    const auto reply =
        bus.interface()->registerService(m_busName, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return BusName::taken;
    if (exported)
        bus.unregisterObject(m_objectPath);
    delete adaptor;
    return reply.isValid() ? BusName::elsewhere : BusName::noBus;
}

void SingleInstance::activateOther()
{
    // The lock's holder is the Taktora that runs; the bus name may be another program's, or not
    // taken yet by the first start.
    const long holder = lockHolder(m_lockPath);
    if (holder > 0) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        const bool holderOwnsName = bus.isConnected() && bus.interface() &&
                                    bus.interface()->servicePid(m_busName).value() == uint(holder);
        if (!holderOwnsName || !callActivate())
            ::kill(static_cast<pid_t>(holder), SIGUSR1);
        return;
    }
    callActivate();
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
