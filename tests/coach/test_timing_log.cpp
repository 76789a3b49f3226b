// SPDX-License-Identifier: GPL-3.0-or-later
// The timing log on disk: sessions kept in order in their year's file, and a damaged file set
// aside with its readable sessions carried over, never overwritten.

#include "coach/timing_log.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace taktora;

namespace {

const TimingSession kMonday{"2026-03-02", 100, "quarter", 48, -4.2, 11.5};
const TimingSession kTuesday{"2026-03-03", 120, "eighth", 96, 2.5, 8.0};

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
};

void TestTimingLog::sessionsAreKeptInTheirYear()
{
    QTemporaryDir dir;
    TimingLogFiles log(dir.path() + QStringLiteral("/not/yet/there"));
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
    QCOMPARE(QFileInfo(log.fileFor(2026)).fileName(), QStringLiteral("timing_log_2026.json"));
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
    TimingLogFiles log(dir.path());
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
    TimingLogFiles log(dir.path());
    // A folder where the file should be: it cannot be read, renamed over or replaced.
    QVERIFY(QDir().mkpath(log.fileFor(2026)));
    QVERIFY(!log.append(kMonday).written);
    QVERIFY(QFileInfo(log.fileFor(2026)).isDir());
}

QTEST_GUILESS_MAIN(TestTimingLog)
#include "test_timing_log.moc"
