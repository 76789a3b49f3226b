// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's save dialog through the file chooser portal, against a stand-in portal on a
// private session bus: what the dialog is asked, the file chosen, a cancel, and no portal.
#include "platform/portal_file_chooser.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace taktora;

// Drives a real PortalFileChooser over D-Bus while a Python process plays the portal. A private
// bus is started first and its address put in the environment, so the chooser talks to that bus
// and not to the desktop's. Each case that needs a portal starts its own with the answer it should
// give, asks once through a shared helper and then ends the process. What the chooser sent travels
// back through a JSON file in the temporary folder. The case without a portal depends on running
// before the others, in declaration order.
class TestPortalFileChooser : public QObject
{
    Q_OBJECT

    QProcess m_bus;
    QString m_address;
    QTemporaryDir m_dir;

    // Starts the stand-in portal answering `answer`; stopped at the end of the case.
    bool startPortal(QProcess &portal, const QString &answer)
    {
        // Errors from the script appear in the test's own output, while its standard output stays
        // readable here for the ready message.
        portal.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        portal.start(QStringLiteral("/usr/bin/python3"),
                     {qEnvironmentVariable("TAKTORA_FAKE_PORTAL"), m_address, record(), answer});
        // True only once the script has reported itself ready, so the caller does not ask a portal
        // that is still starting. A script that cannot start, stays silent for ten seconds or
        // prints something else first gives false.
        return portal.waitForStarted() && portal.waitForReadyRead(10'000) &&
               portal.readAll().startsWith("ready");
    }
    QString record() const { return m_dir.filePath(QStringLiteral("asked.json")); }

    struct Answer
    {
        SaveFileChooser::Outcome outcome;
        QUrl file;
    };
    // Sends one fixed request and waits for its callback. Nothing comes back both when no answer
    // arrives within ten seconds and when there is more than one, so a caller's QVERIFY on the
    // result also checks that the callback ran exactly once.
    std::optional<Answer> ask(PortalFileChooser &chooser)
    {
        SaveFileChooser::Request request;
        request.title = QStringLiteral("Export CSV");
        request.acceptLabel = QStringLiteral("Export");
        request.folder = QUrl::fromLocalFile(m_dir.path());
        request.fileName = QStringLiteral("practice-history-2026-01-01.csv");
        request.filterName = QStringLiteral("CSV");
        request.pattern = QStringLiteral("*.csv");
        std::optional<Answer> answer;
        int answers = 0;
        chooser.chooseSaveFile(request, [&](SaveFileChooser::Outcome outcome, const QUrl &file) {
            answer = Answer{outcome, file};
            ++answers;
        });
        if (!QTest::qWaitFor([&] { return answer.has_value(); }, 10'000))
            return std::nullopt;
        // One more turn of the event loop, so that a second answer already waiting there is
        // counted too.
        QCoreApplication::processEvents();
        return answers == 1 ? answer : std::nullopt;
    }

private slots:
    void initTestCase()
    {
        // A bus of our own, set before QtDBus first connects.
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"),
                     QStringLiteral("--print-address=1")});
        QVERIFY(m_bus.waitForStarted());
        QVERIFY(m_bus.waitForReadyRead(10'000));
        // The daemon prints its address as a line on standard output, and the line break must go
        // before the address is used.
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        QVERIFY(m_dir.isValid());
    }
    void cleanupTestCase()
    {
        m_bus.kill();
        m_bus.waitForFinished();
    }

    // Asked first, so the bus has no portal yet.
    void noPortalMeansTheProgramsOwnDialog()
    {
        PortalFileChooser chooser;
        const auto answer = ask(chooser);
        QVERIFY(answer);
        QCOMPARE(answer->outcome, SaveFileChooser::Outcome::unavailable);
    }

    void theChosenFileComesBack()
    {
        QProcess portal;
        const QString chosen = m_dir.filePath(QStringLiteral("chosen.csv"));
        QVERIFY(startPortal(portal, chosen));
        PortalFileChooser chooser;
        const auto answer = ask(chooser);
        // Ended before the checks because a failing QVERIFY leaves the function at once. Waiting
        // for the exit keeps this portal from overlapping with the next case's.
        portal.kill();
        portal.waitForFinished();
        QVERIFY(answer);
        QCOMPARE(answer->outcome, SaveFileChooser::Outcome::chosen);
        QCOMPARE(answer->file, QUrl::fromLocalFile(chosen));

        QFile file(record());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject asked = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(asked.value("title").toString(), QStringLiteral("Export CSV"));
        QCOMPARE(asked.value("accept_label").toString(), QStringLiteral("Export"));
        QCOMPARE(asked.value("current_name").toString(),
                 QStringLiteral("practice-history-2026-01-01.csv"));
        // The request held the folder as a file URL; the portal is expected to have received the
        // plain local path.
        QCOMPARE(asked.value("current_folder").toString(), m_dir.path());
        // One filter, made of its name and a list with a single pattern entry. The compact form
        // has no spaces or line breaks, so the nested array can be compared as one string.
        QCOMPARE(QJsonDocument(asked.value("filters").toArray()).toJson(QJsonDocument::Compact),
                 QByteArray(R"([["CSV",[[0,"*.csv"]]]])"));
    }

    void cancelChoosesNothing()
    {
        QProcess portal;
        QVERIFY(startPortal(portal, QStringLiteral("cancel")));
        PortalFileChooser chooser;
        const auto answer = ask(chooser);
        portal.kill();
        portal.waitForFinished();
        QVERIFY(answer);
        QCOMPARE(answer->outcome, SaveFileChooser::Outcome::cancelled);
    }
};

QTEST_GUILESS_MAIN(TestPortalFileChooser)
#include "test_portal_file_chooser.moc"
