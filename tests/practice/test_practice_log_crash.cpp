// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/practice_clock.h"
#include "practice/practice_log_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using taktora::PracticeClock;
using taktora::PracticeLogFiles;

class TestPracticeLogCrash : public QObject
{
    Q_OBJECT

    // What the writer has said so far: the last round it reported saved, and whether its last
    // word was the start of a save.
    struct WriterLog
    {
        long lastSaved = 0;
        bool insideSave = false;
        QByteArray pending;

        void take(const QByteArray &output)
        {
            pending += output;
            qsizetype end;
            while ((end = pending.indexOf('\n')) >= 0) {
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 1);
                if (line.startsWith("saving "))
                    insideSave = true;
                else if (line.startsWith("saved ")) {
                    insideSave = false;
                    lastSaved = line.mid(6).toLong();
                }
            }
        }
    };

    // Every year file is one complete write: a JSON object of all 365 days of its own year, all
    // holding the same round number, never older than the last round reported saved. Once a
    // round was saved, a missing file is a failure.
    static void checkYearFiles(const QString &dir, const QString &device, long lastSaved)
    {
        for (const int year : {2024, 2025}) {
            QFile f(PracticeLogFiles(dir, device).fileFor(year));
            QVERIFY2(f.exists(), qPrintable(QStringLiteral("%1 vanished").arg(f.fileName())));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            const auto map = PracticeClock::tryDecode(bytes.toStdString());
            QVERIFY2(map.has_value(), bytes.left(200).constData());
            QCOMPARE(map->size(), std::size_t(365));
            const auto round = map->begin()->second;
            for (const auto &[key, seconds] : *map) {
                QCOMPARE(PracticeLogFiles::yearOfKey(key), std::optional<int>(year));
                QCOMPARE(seconds, round);
            }
            QVERIFY2(round >= lastSaved, qPrintable(QStringLiteral("%1 went back to round %2 after "
                                                                   "round %3 was saved")
                                                        .arg(f.fileName())
                                                        .arg(round)
                                                        .arg(lastSaved)));
        }
    }

private slots:
    void killedWriterLeavesCompleteFiles()
    {
        const QString writer = qEnvironmentVariable("PRACTICE_LOG_WRITER");
        QVERIFY2(QFile::exists(writer), "PRACTICE_LOG_WRITER must name the writer program");
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString dir = tmp.path();

        QRandomGenerator rng(20251216); // fixed seed: the same kill moments on every run
        constexpr int runs = 20;
        int killsInsideSave = 0;
        // Two computers on one folder: each writes only the files named with its id.
        const QStringList devices{QStringLiteral("pc000001"), QStringLiteral("pc000002")};
        std::vector<long> lastSaved(devices.size(), 0);
        for (int run = 0; run < runs; ++run) {
            std::vector<std::unique_ptr<QProcess>> processes;
            std::vector<WriterLog> said(devices.size());
            for (qsizetype w = 0; w < devices.size(); ++w) {
                processes.push_back(std::make_unique<QProcess>());
                processes[w]->start(writer, {dir, QString::number(run * 100000 + 1), devices[w]});
                QVERIFY(processes[w]->waitForStarted(10000));
                said[w].lastSaved = lastSaved[w];
            }
            for (qsizetype w = 0; w < devices.size(); ++w) {
                while (!said[w].pending.contains("ready")) {
                    QVERIFY(processes[w]->waitForReadyRead(30000));
                    const QByteArray out = processes[w]->readAllStandardOutput();
                    said[w].take(out);
                    if (out.contains("ready"))
                        break;
                }
                QVERIFY(said[w].lastSaved >= run * 100000 + 1);
            }
            for (int peek = 0; peek < 3; ++peek) {
                for (qsizetype w = 0; w < devices.size(); ++w) {
                    processes[w]->waitForReadyRead(0);
                    said[w].take(processes[w]->readAllStandardOutput());
                    // Readers never see a partial file either.
                    checkYearFiles(dir, devices[w], said[w].lastSaved);
                }
                QThread::usleep(rng.bounded(8000));
            }
            for (qsizetype w = 0; w < devices.size(); ++w) {
                processes[w]->kill();
                QVERIFY(processes[w]->waitForFinished(10000));
                said[w].take(processes[w]->readAllStandardOutput());
                QCOMPARE(processes[w]->readAllStandardError(), QByteArray());
                if (w == 0)
                    killsInsideSave += said[w].insideSave ? 1 : 0;
                lastSaved[w] = said[w].lastSaved;
                checkYearFiles(dir, devices[w], lastSaved[w]);
            }
        }
        QCOMPARE(PracticeLogFiles(dir, devices[0]).availableYears(),
                 (std::vector<int>{2025, 2024}));
        // Nothing but the two computers' own files (and a killed save's temporaries): no file of
        // one name written by both.
        QCOMPARE(
            QDir(dir).entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{"practice_log_2024.pc000001.json", "practice_log_2024.pc000002.json",
                         "practice_log_2025.pc000001.json", "practice_log_2025.pc000002.json"}));
        qInfo("%d of %d kills landed inside a save", killsInsideSave, runs);
        // The test is only worth something when the kills really interrupt saves.
        QVERIFY(killsInsideSave > runs / 2);
    }
};

QTEST_GUILESS_MAIN(TestPracticeLogCrash)
#include "test_practice_log_crash.moc"
