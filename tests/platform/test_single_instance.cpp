// SPDX-License-Identifier: GPL-3.0-or-later
// The end and hand-over signals, and the lock file that keeps a second start from running.
#include "platform/single_instance.h"
#include "platform/unix_signals.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <unistd.h>

using taktora::SingleInstance;
using taktora::UnixSignals;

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

    void lockInAFolderThatCannotHoldIt()
    {
        SingleInstance instance(QStringLiteral("org.taktora.TaktoraTest"),
                                QStringLiteral("/nonexistent/folder/taktora.lock"));
        QCOMPARE(instance.takeLock(), SingleInstance::Lock::unusable);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
