// SPDX-License-Identifier: GPL-3.0-or-later
// The end and hand-over signals, and the lock file that keeps a second start from running.
#include "platform/single_instance.h"
#include "platform/unix_signals.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using taktora::SingleInstance;
using taktora::UnixSignals;

Q_DECLARE_METATYPE(SingleInstance::Lock)

namespace {

// Sets an environment variable (or unsets it, for a null value) for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

mode_t modeOf(const QString &path)
{
    struct stat info = {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    // Each signal that ends the program, and the hand-over's SIGUSR1, reaches the event loop;
    // one that came while the program was still starting is delivered once it is watched.
    void signalsReachTheEventLoop_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("beforeWatching");
        for (const bool early : {false, true}) {
            const char *when = early ? " during start-up" : "";
            QTest::addRow("SIGTERM%s", when) << SIGTERM << early;
            QTest::addRow("SIGHUP%s", when) << SIGHUP << early;
            QTest::addRow("SIGINT%s", when) << SIGINT << early;
            QTest::addRow("SIGUSR1%s", when) << SIGUSR1 << early;
        }
    }
    void signalsReachTheEventLoop()
    {
        QFETCH(int, number);
        QFETCH(bool, beforeWatching);
        const auto watched = {SIGTERM, SIGHUP, SIGINT, SIGUSR1};
        UnixSignals::blockUntilWatched(watched);
        if (beforeWatching)
            ::raise(number); // held back: the default action would end this test
        UnixSignals unixSignals(watched);
        QSignalSpy received(&unixSignals, &UnixSignals::received);
        if (!beforeWatching)
            ::raise(number);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toInt(), number);
    }

    // Without a bus the lock file alone decides, and the later start's hand-over reaches the
    // first as SIGUSR1.
    void lockFileHandsOverWithoutABus()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        QTemporaryDir runtime;
        const QString lock = runtime.filePath(QStringLiteral("taktora.lock"));
        const auto watched = {SIGUSR1};
        UnixSignals::blockUntilWatched(watched);
        UnixSignals unixSignals(watched);
        QSignalSpy handedOver(&unixSignals, &UnixSignals::received);

        auto first =
            std::make_unique<SingleInstance>(QStringLiteral("org.taktora.TaktoraTest"), lock);
        QCOMPARE(first->takeLock(), SingleInstance::Lock::taken);
        QFile file(lock);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().trimmed().toLongLong(), static_cast<qint64>(::getpid()));

        SingleInstance second(QStringLiteral("org.taktora.TaktoraTest"), lock);
        QCOMPARE(second.takeLock(), SingleInstance::Lock::held);
        second.activateOther();
        QTRY_COMPARE(handedOver.size(), 1);
        QCOMPARE(handedOver.at(0).at(0).toInt(), SIGUSR1);

        // The lock goes with its holder; the next start is the first again.
        first.reset();
        QCOMPARE(second.takeLock(), SingleInstance::Lock::taken);
    }

    // A lock path planted by someone else never makes the program write through a link: an
    // unsafe folder is passed over for the next private place, and a link where the lock file
    // goes leaves the program without a lock. Plants: in the temporary folder's place
    // (taktora-<uid>), in the cache folder's, or the lock file itself in the runtime folder.
    void plantedLockNeverWritesThroughALink_data()
    {
        QTest::addColumn<QString>("plant");
        QTest::addColumn<QString>("lockIn"); // runtime, tmp, cache, or none
        QTest::addColumn<SingleInstance::Lock>("lock");
        using L = SingleInstance::Lock;
        QTest::newRow("no runtime folder, nothing planted") << ""
                                                            << "tmp" << L::taken;
        QTest::newRow("a link to the user's folder") << "tmp:link"
                                                     << "cache" << L::taken;
        QTest::newRow("another user's folder") << "tmp:foreign"
                                               << "cache" << L::taken;
        QTest::newRow("a folder open to everyone") << "tmp:open"
                                                   << "cache" << L::taken;
        QTest::newRow("a file in the folder's place") << "tmp:file"
                                                      << "cache" << L::taken;
        QTest::newRow("an earlier version's folder (0755)") << "tmp:0755"
                                                            << "tmp" << L::taken;
        QTest::newRow("both places planted") << "tmp:link cache:open"
                                             << "none" << L::unusable;
        QTest::newRow("a link as the lock file") << "runtime:lock"
                                                 << "runtime" << L::unusable;
    }
    void plantedLockNeverWritesThroughALink()
    {
        QFETCH(QString, plant);
        QFETCH(QString, lockIn);
        QFETCH(SingleInstance::Lock, lock);
        if (plant.contains("foreign") && ::geteuid() != 0)
            QSKIP("making another user's folder needs root");
        QTemporaryDir work;
        const QString runtime = work.filePath("runtime");
        const QString tmp = work.filePath("tmp");
        const QString cache = work.filePath("cache");
        const QString uid = QString::number(::getuid());
        const QMap<QString, QString> places{
            {"runtime", runtime}, {"tmp", tmp + "/taktora-" + uid}, {"cache", cache + "/taktora"}};
        QVERIFY(QDir().mkpath(tmp));
        // The user's own file and folder that a planted link points to.
        const QString mine = work.filePath("mine");
        QVERIFY(QDir().mkpath(mine));
        const QString victim = mine + "/notes.txt";
        QFile notes(victim);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("the user's notes\n");
        notes.close();
        QVERIFY(QFile::link(victim, mine + "/taktora.lock"));

        const bool withRuntime = plant.contains("runtime:");
        if (withRuntime)
            QVERIFY(QDir().mkdir(runtime) && ::chmod(qPrintable(runtime), 0700) == 0);
        for (const QString &one : plant.split(' ', Qt::SkipEmptyParts)) {
            const QString at = places.value(one.section(':', 0, 0));
            const QString how = one.section(':', 1);
            QVERIFY(QDir().mkpath(QFileInfo(at).path()));
            if (how == "link") {
                QVERIFY(QFile::link(mine, at));
            } else if (how == "file") {
                QFile file(at);
                QVERIFY(file.open(QIODevice::WriteOnly));
            } else if (how == "lock") {
                QVERIFY(QFile::link(victim, at + "/taktora.lock"));
            } else {
                QVERIFY(QDir().mkdir(at));
                const mode_t mode = how == "open" ? 0777 : how == "0755" ? 0755 : 0700;
                QCOMPARE(::chmod(qPrintable(at), mode), 0);
                // Where others can write, they can plant a link as the lock file too.
                if (how != "0755")
                    QVERIFY(QFile::link(victim, at + "/taktora.lock"));
                if (how == "foreign")
                    QCOMPARE(::lchown(qPrintable(at), 65534, 65534), 0);
            }
        }

        ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", withRuntime ? runtime.toLocal8Bit() : QByteArray());
        ScopedEnv tmpEnv("TMPDIR", tmp.toLocal8Bit());
        ScopedEnv cacheEnv("XDG_CACHE_HOME", cache.toLocal8Bit());
        const QString path = SingleInstance::defaultLockPath();
        QCOMPARE(path, lockIn == "none" ? QString() : places.value(lockIn) + "/taktora.lock");
        if (!path.isEmpty())
            QCOMPARE(modeOf(QFileInfo(path).path()), mode_t(0700));
        {
            SingleInstance instance(QStringLiteral("org.taktora.TaktoraTest"), path);
            QCOMPARE(instance.takeLock(), lock);
        }
        QVERIFY(notes.open(QIODevice::ReadOnly));
        QCOMPARE(notes.readAll(), QByteArray("the user's notes\n"));
    }

    void lockInAFolderThatCannotHoldIt()
    {
        SingleInstance instance(QStringLiteral("org.taktora.TaktoraTest"),
                                QStringLiteral("/nonexistent/folder/taktora.lock"));
        QCOMPARE(instance.takeLock(), SingleInstance::Lock::unusable);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
