#include "practice_clock.h"
#include "practice_log_files.h"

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

    // Every year file is one complete write: a JSON object of all 365 days of its own year, all
    // holding the same round number.
    static void checkYearFiles(const QString &dir)
    {
        for (const int year : {2024, 2025}) {
            QFile f(PracticeLogFiles(dir).fileFor(year));
            if (!f.exists())
                continue;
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
        for (int run = 0; run < 20; ++run) {
            QProcess process;
            process.start(writer, {dir, QString::number(run * 100000 + 1)});
            QVERIFY(process.waitForStarted(10000));
            QVERIFY(process.waitForReadyRead(30000));
            for (int peek = 0; peek < 3; ++peek) {
                checkYearFiles(dir); // readers never see a partial file either
                QThread::usleep(rng.bounded(8000));
            }
            process.kill();
            QVERIFY(process.waitForFinished(10000));
            checkYearFiles(dir);
        }
        QCOMPARE(PracticeLogFiles(dir).availableYears(), (std::vector<int>{2025, 2024}));
    }
};

QTEST_GUILESS_MAIN(TestPracticeLogCrash)
#include "test_practice_log_crash.moc"
