// SPDX-License-Identifier: GPL-3.0-or-later
// The timing log on disk: sessions kept in order in their year's file, a damaged file set aside
// with its readable sessions carried over, never overwritten, and the one writer that keeps a
// session it could not write for the next try.

#include "coach/timing_log.h"
#include "file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace taktora;
using taktora::test::FileSizeLimit;

namespace {

const QString kDevice = QStringLiteral("pc000001");

const TimingSession kMonday{"2026-03-02", 100, "quarter", 48, -4.2, 11.5};
const TimingSession kTuesday{"2026-03-03", 120, "eighth", 96, 2.5, 8.0};
const TimingSession kWednesday{"2026-03-04", 140, "triplet", 30, 1.0, 6.0};

void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(taktora::TimingSession)

class TestTimingLog : public QObject
{
    Q_OBJECT

private slots:
    void sessionsAreKeptInTheirYear();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void unreadableFileIsNeverOverwritten();
    void salvagedSessionsStayWhenTheWriteFails();
    void failedAppendsWaitAndAreToldOnce_data();
    void failedAppendsWaitAndAreToldOnce();
    void appendsRunOneAfterAnother();
    void readerJoinsTheComputers();
    void conflictCopyOfThisComputerIsMerged();
};

void TestTimingLog::sessionsAreKeptInTheirYear()
{
    QTemporaryDir dir;
    TimingLogFiles log(dir.path() + QStringLiteral("/not/yet/there"), kDevice);
    QVERIFY(log.append(kMonday).written);
    QVERIFY(log.append(kTuesday).written);
    QVERIFY(log.append({"2025-12-31", 90, "triplet", 12, 0.0, 3.25}).written);

    const QList<TimingSession> expected{kMonday, kTuesday};
    const std::vector<TimingSession> loaded = log.loadYear(2026);
    QCOMPARE(QList<TimingSession>(loaded.begin(), loaded.end()), expected);
    QCOMPARE(log.loadYear(2025).size(), std::size_t(1));
    QCOMPARE(log.loadYear(2025)[0].spreadMs, 3.3); // kept to a tenth of a millisecond
    QVERIFY(log.loadYear(2024).empty());

    // Read by anyone as plain JSON, with the documented field names.
    QCOMPARE(QFileInfo(log.fileFor(2026)).fileName(),
             QStringLiteral("timing_log_2026.pc000001.json"));
    const QJsonDocument json = QJsonDocument::fromJson(readText(log.fileFor(2026)));
    QVERIFY(json.isArray());
    const QJsonObject first = json.array().at(0).toObject();
    QCOMPARE(first.value(QStringLiteral("date")).toString(), QStringLiteral("2026-03-02"));
    QCOMPARE(first.value(QStringLiteral("bpm")).toInt(), 100);
    QCOMPARE(first.value(QStringLiteral("subdivision")).toString(), QStringLiteral("quarter"));
    QCOMPARE(first.value(QStringLiteral("hits")).toInt(), 48);
    QCOMPARE(first.value(QStringLiteral("meanMs")).toDouble(), -4.2);
    QCOMPARE(first.value(QStringLiteral("spreadMs")).toDouble(), 11.5);
}

void TestTimingLog::damagedFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("salvaged");
    const QByteArray good = R"({"date":"2026-03-02","bpm":100,"subdivision":"quarter",)"
                            R"("hits":48,"meanMs":-4.2,"spreadMs":11.5})";
    QTest::newRow("cut off in the middle") << QByteArray("[" + good + ",{\"date\":\"2026-") << 1;
    QTest::newRow("an object, not an array") << QByteArray("{\"sessions\":[]}") << 0;
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe garbage", 12) << 0;
    QTest::newRow("a wrong type in one entry")
        << QByteArray("[" + good +
                      R"(,{"date":"2026-03-03","bpm":"fast","subdivision":"x",)"
                      R"("hits":1,"meanMs":0,"spreadMs":0}])")
        << 1;
    QTest::newRow("a session cut off before its closing brace")
        << QByteArray(R"([{"date":"2026-03-01","bpm":90,"subdivision":"quarter",)" + good + "]")
        << 1;
    QTest::newRow("a date that is not one")
        << QByteArray(R"([{"date":"yesterday","bpm":100,"subdivision":"quarter","hits":4,)"
                      R"("meanMs":0,"spreadMs":1},)" +
                      good + "]")
        << 1;
}

void TestTimingLog::damagedFileIsSetAside()
{
    QFETCH(QByteArray, text);
    QFETCH(int, salvaged);
    QTemporaryDir dir;
    TimingLogFiles log(dir.path(), kDevice);
    writeText(log.fileFor(2026), text);
    QCOMPARE(int(log.loadYear(2026).size()), salvaged);

    const TimingLogFiles::AppendResult result = log.append(kTuesday);
    QVERIFY(result.written);
    QVERIFY(result.setAside.has_value());
    // The damaged text is kept, byte for byte, under the new name.
    QCOMPARE(readText(QDir(dir.path()).filePath(*result.setAside)), text);
    const std::vector<TimingSession> loaded = log.loadYear(2026);
    QCOMPARE(int(loaded.size()), salvaged + 1);
    QCOMPARE(loaded.back(), kTuesday);
    if (salvaged == 1)
        QCOMPARE(loaded.front(), kMonday);
}

void TestTimingLog::unreadableFileIsNeverOverwritten()
{
    QTemporaryDir dir;
    TimingLogFiles log(dir.path(), kDevice);
    // A folder where the file should be: it cannot be read, renamed over or replaced.
    QVERIFY(QDir().mkpath(log.fileFor(2026)));
    QVERIFY(!log.append(kMonday).written);
    QVERIFY(QFileInfo(log.fileFor(2026)).isDir());
}

// The damaged file stays where it was until its replacement is written: a write that fails
// after the copy was set aside leaves the readable sessions in the log itself.
void TestTimingLog::salvagedSessionsStayWhenTheWriteFails()
{
    QTemporaryDir dir;
    TimingLogFiles log(dir.path(), kDevice);
    const QByteArray damaged = R"([{"date":"2026-03-02","bpm":100,"subdivision":"quarter",)"
                               R"("hits":48,"meanMs":-4.2,"spreadMs":11.5},{"date":"2026-)";
    writeText(log.fileFor(2026), damaged);
    {
        // Room for the copy, none for the log with one more session.
        FileSizeLimit full(rlim_t(damaged.size()) + 16);
        QVERIFY(!log.append(kTuesday).written);
    }
    QCOMPARE(readText(log.fileFor(2026)), damaged);
    QCOMPARE(log.loadYear(2026), std::vector<TimingSession>{kMonday});

    const TimingLogFiles::AppendResult result = log.append(kTuesday);
    QVERIFY(result.written);
    QVERIFY(result.setAside.has_value());
    QCOMPARE(readText(QDir(dir.path()).filePath(*result.setAside)), damaged);
    QCOMPARE(log.loadYear(2026), (std::vector<TimingSession>{kMonday, kTuesday}));
    // One copy, however many tries it took.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.unreadable-*")}, QDir::Files).size(), 1);
}

// Whatever keeps an append from being written, the session waits for the next append, which
// writes it first, and the trouble is told once.
void TestTimingLog::failedAppendsWaitAndAreToldOnce_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("the disk is full") << "full";
    QTest::newRow("a folder where the year's file goes") << "folder";
    QTest::newRow("a file where the data folder goes") << "file";
}

void TestTimingLog::failedAppendsWaitAndAreToldOnce()
{
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Taktora"));
    const TimingLogFiles files(folder, kDevice);
    std::unique_ptr<FileSizeLimit> full;
    if (cause == "full")
        full = std::make_unique<FileSizeLimit>(1);
    else if (cause == "folder")
        QVERIFY(QDir().mkpath(files.fileFor(2026)));
    else
        writeText(folder, "a file where the folder should be");

    int told = 0;
    QStringList setAside;
    QObject context;
    TimingLogWriter::Reports reports;
    reports.cannotSave = [&] {
        ++told;
    };
    reports.setAside = [&](const QString &name) {
        setAside << name;
    };
    TimingLogWriter writer(folder, kDevice, &context, reports);
    writer.append(kMonday);
    writer.append(kTuesday);
    writer.waitForPendingWork();
    QTRY_COMPARE(told, 1);
    QVERIFY(files.loadYear(2026).empty());

    if (full)
        full->lift();
    else
        QVERIFY(QFile::remove(folder) || QDir(folder).removeRecursively());
    writer.append(kWednesday);
    writer.waitForPendingWork();
    QCOMPARE(files.loadYear(2026), (std::vector<TimingSession>{kMonday, kTuesday, kWednesday}));
    QCoreApplication::processEvents();
    QCOMPARE(told, 1);
    QVERIFY(setAside.isEmpty());
}

// Appends asked for at once are written one after another: none reads the file another is
// replacing.
void TestTimingLog::appendsRunOneAfterAnother()
{
    QTemporaryDir dir;
    std::vector<TimingSession> sessions;
    {
        QObject context;
        TimingLogWriter writer(dir.path(), kDevice, &context, {});
        for (int i = 0; i < 40; ++i) {
            TimingSession session = kMonday;
            session.bpm = 60 + i;
            sessions.push_back(session);
            writer.append(session);
        }
    } // the writer finishes its queue before it goes
    QCOMPARE(TimingLogFiles(dir.path()).loadYear(2026), sessions);
}

// Every computer's sessions of a year are read, the single-computer file of earlier versions
// too; a conflict copy adds nothing, and a damaged file of another computer gives what it can.
void TestTimingLog::readerJoinsTheComputers()
{
    QTemporaryDir dir;
    TimingLogFiles mine(dir.path(), kDevice);
    QVERIFY(mine.append(kMonday).written);
    const TimingLogFiles other(dir.path(), QStringLiteral("zz999999"));
    writeText(other.fileFor(2026),
              QByteArray::fromStdString(TimingLogFiles::encode({kTuesday})).chopped(3));
    writeText(dir.filePath(QStringLiteral("timing_log_2026.json")),
              QByteArray::fromStdString(TimingLogFiles::encode({kWednesday})));
    writeText(dir.filePath(QStringLiteral("timing_log_2026.zz999999.sync-conflict-1-2-A.json")),
              QByteArray::fromStdString(TimingLogFiles::encode({kWednesday})));

    const std::vector<TimingSession> all{kWednesday, kMonday, kTuesday};
    QCOMPARE(TimingLogFiles(dir.path()).loadYear(2026), all);
    // Appending touches only this computer's file.
    const QByteArray theirs = readText(other.fileFor(2026));
    QVERIFY(mine.append(kTuesday).written);
    QCOMPARE(readText(other.fileFor(2026)), theirs);
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.unreadable-*")}).size(), 0);
    QCOMPARE(mine.loadYear(2026).size(), std::size_t(4));
}

// Both came from this computer's file: the sessions the copy holds beyond the file join it
// (a session held twice stays twice), and the copy is set aside.
void TestTimingLog::conflictCopyOfThisComputerIsMerged()
{
    QTemporaryDir dir;
    QObject context;
    const QString copy =
        dir.filePath(QStringLiteral("timing_log_2026.pc000001 (conflicted copy 2026-03-05).json"));
    {
        TimingLogFiles files(dir.path(), kDevice);
        QVERIFY(files.append(kMonday).written);
        QVERIFY(files.append(kTuesday).written);
        writeText(copy, QByteArray::fromStdString(
                            TimingLogFiles::encode({kMonday, kMonday, kWednesday})));
        TimingLogWriter writer(dir.path(), kDevice, &context, {});
        const TimingSession thursday{"2026-03-05", 90, "quarter", 20, 0.5, 4.0};
        writer.append(thursday);
        writer.waitForPendingWork();
        QCOMPARE(files.loadYear(2026),
                 (std::vector<TimingSession>{kMonday, kTuesday, kMonday, kWednesday, thursday}));
    }
    QVERIFY(!QFile::exists(copy));
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.merged-*")}).size(), 1);
}

QTEST_GUILESS_MAIN(TestTimingLog)
#include "test_timing_log.moc"
