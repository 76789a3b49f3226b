#include "platform/preference_store.h"
#include "practice_clock.h"
#include "practice_log_files.h"
#include "practice_store.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using taktora::MemoryPreferenceStore;
using taktora::PracticeClock;
using taktora::PracticeLogFiles;
using taktora::PracticeSecondsMap;
using taktora::PracticeStore;

Q_DECLARE_METATYPE(PracticeSecondsMap)

namespace {

QString dump(const PracticeSecondsMap &map)
{
    return QString::fromStdString(PracticeClock::encode(map));
}

PracticeSecondsMap parse(const char *json)
{
    return PracticeClock::decode(json);
}

} // namespace

class TestPracticeStore : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_dir;

    QString path(const QString &name) const { return m_dir + QLatin1Char('/') + name; }
    void write(const QString &name, const QByteArray &content) const
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList files() const
    {
        return QDir(m_dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private slots:
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
        m_dir = m_tmp->path() + QStringLiteral("/Taktora");
        QVERIFY(QDir().mkpath(m_dir));
    }

    void fileNames()
    {
        const PracticeLogFiles log(m_dir);
        QCOMPARE(log.fileFor(2024), path("practice_log_2024.json"));
        QCOMPARE(log.fileFor(987), path("practice_log_987.json"));
    }

    void saveSplitsByYear()
    {
        const PracticeLogFiles log(m_dir);
        log.save(
            parse(R"({"2025-01-02":1,"2024-12-31":100,"abc-01-01":5,"202":7,"2025-01-01":200})"));
        QCOMPARE(files(), QStringList({"practice_log_2024.json", "practice_log_2025.json"}));
        QCOMPARE(read("practice_log_2024.json"), QByteArray(R"({"2024-12-31":100})"));
        QCOMPARE(read("practice_log_2025.json"),
                 QByteArray(R"({"2025-01-02":1,"2025-01-01":200})"));
        QCOMPARE(dump(log.loadYear(2025)), QString(R"({"2025-01-02":1,"2025-01-01":200})"));
    }

    void saveCreatesTheFolderAndLeavesOtherYears()
    {
        write("practice_log_2023.json", R"({"2023-05-05":500})");
        const PracticeLogFiles log(m_dir);
        log.save(parse(R"({"2025-03-01":60})"));
        QCOMPARE(read("practice_log_2023.json"), QByteArray(R"({"2023-05-05":500})"));

        const PracticeLogFiles fresh(m_dir + QStringLiteral("/not/yet"));
        fresh.save(parse(R"({"2025-03-01":60})"));
        QCOMPARE(fresh.loadYear(2025), parse(R"({"2025-03-01":60})"));
    }

    void loadYear_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << QByteArray() << "{}";
        QTest::newRow("written by the store") << QByteArray(R"({"2025-02-01":900,"2025-01-01":60})")
                                              << R"({"2025-02-01":900,"2025-01-01":60})";
        QTest::newRow("other years, fractions, spaces")
            << QByteArray("{ \"2019-01-01\" : 30.7,\n \"2025-01-01\": 1 }\n")
            << R"({"2019-01-01":30,"2025-01-01":1})";
        QTest::newRow("empty file") << QByteArray("") << "{}";
        QTest::newRow("not JSON") << QByteArray("\x00\x01garbage", 9) << "{}";
        QTest::newRow("array") << QByteArray("[]") << "{}";
        QTest::newRow("text value") << QByteArray(R"({"2025-01-01":"60"})") << "{}";
        QTest::newRow("invalid UTF-8") << QByteArray("{\"2025-01-01\xc3\x28\":60}") << "{}";
    }
    void loadYear()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        if (QByteArray(QTest::currentDataTag()) != "missing")
            write("practice_log_2025.json", content);
        QCOMPARE(dump(PracticeLogFiles(m_dir).loadYear(2025)), expected);
    }

    void availableYears()
    {
        for (const char *name :
             {"practice_log_2023.json", "practice_log_2025.json", "notes.txt",
              "practice_log_25.json", "practice_log_2024.json.unreadable-1",
              "practice_log_\u0661\u0662\u0663\u0664.json", "old_practice_log_2019.json"})
            write(QString::fromUtf8(name), "{}");
        QVERIFY(QDir().mkpath(path("practice_log_2021.json"))); // any entry counts
        QCOMPARE(PracticeLogFiles(m_dir).availableYears(),
                 (std::vector<int>{2025, 2023, 2021, 2019}));
        QCOMPARE(PracticeLogFiles(path("missing")).availableYears(), std::vector<int>{});
    }

    void unreadableYearIsKeptAside()
    {
        const QByteArray damaged = R"({"2025-01-01":3600,"2025-01-02":)";
        write("practice_log_2025.json", damaged);
        const PracticeLogFiles log(m_dir);
        QCOMPARE(log.loadYear(2025), PracticeSecondsMap{});

        log.save(parse(R"({"2025-03-01":60})"));
        log.save(parse(R"({"2025-03-01":75})")); // readable now: replaced without another copy
        const QStringList names = files();
        QCOMPARE(names.size(), 2);
        QCOMPARE(names[0], QString("practice_log_2025.json"));
        QVERIFY2(names[1].startsWith("practice_log_2025.json.unreadable-"), qPrintable(names[1]));
        QCOMPARE(read(names[1]), damaged);
        QCOMPARE(read(names[0]), QByteArray(R"({"2025-03-01":75})"));
        QCOMPARE(log.availableYears(), std::vector<int>{2025});
    }

    void failedWritesAreSwallowed()
    {
        write("blocker", "a file where the folder should be");
        const PracticeLogFiles log(path("blocker"));
        log.save(parse(R"({"2025-03-01":60})"));
        QCOMPARE(log.loadYear(2025), PracticeSecondsMap{});
        QCOMPARE(log.availableYears(), std::vector<int>{});
    }

    void initialLoad_data()
    {
        QTest::addColumn<QByteArray>("legacy"); // null: no preference
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("migrated");
        QTest::addColumn<QStringList>("expectedFiles");

        QTest::newRow("nothing at all")
            << QByteArray() << QStringList() << "{}" << false << QStringList();
        QTest::newRow("last year and this year only")
            << QByteArray()
            << QStringList{"2023:{\"2023-12-31\":70}", "2024:{\"2024-12-31\":80}",
                           "2025:{\"2025-01-01\":90}"}
            << R"({"2024-12-31":80,"2025-01-01":90})" << false
            << QStringList{"2023:{\"2023-12-31\":70}", "2024:{\"2024-12-31\":80}",
                           "2025:{\"2025-01-01\":90}"};
        QTest::newRow("legacy of three years")
            << QByteArray(R"({"2019-05-01":100,"2024-06-01":200,"2025-02-03":300})")
            << QStringList() << R"({"2019-05-01":100,"2024-06-01":200,"2025-02-03":300})" << true
            << QStringList{"2019:{\"2019-05-01\":100}", "2024:{\"2024-06-01\":200}",
                           "2025:{\"2025-02-03\":300}"};
        // Files win for days in both; legacy order first, new file days appended. The file of
        // 2019 is older than last year and still merged, so none of its days are lost.
        QTest::newRow("legacy merged with files")
            << QByteArray(R"({"2025-02-03":300,"2019-05-01":100,"2024-06-01":200})")
            << QStringList{"2019:{\"2019-01-01\":50,\"2019-05-01\":999}",
                           "2025:{\"2025-02-04\":40,\"2025-02-03\":333}"}
            << R"({"2025-02-03":333,"2019-05-01":999,"2024-06-01":200,"2019-01-01":50,"2025-02-04":40})"
            << true
            << QStringList{"2019:{\"2019-05-01\":999,\"2019-01-01\":50}",
                           "2024:{\"2024-06-01\":200}",
                           "2025:{\"2025-02-03\":333,\"2025-02-04\":40}"};
        QTest::newRow("invalid legacy stays")
            << QByteArray("{\"2019-05-01\":") << QStringList() << "{}" << false << QStringList();
        QTest::newRow("empty legacy object")
            << QByteArray("{}") << QStringList() << "{}" << false << QStringList();
    }
    void initialLoad()
    {
        QFETCH(QByteArray, legacy);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        QFETCH(bool, migrated);
        QFETCH(QStringList, expectedFiles);

        for (const QString &f : existing)
            write(QStringLiteral("practice_log_%1.json").arg(f.section(':', 0, 0)),
                  f.section(':', 1).toUtf8());

        MemoryPreferenceStore prefs;
        if (!legacy.isNull())
            prefs.setString("practiceLog", QString::fromUtf8(legacy));
        PracticeStore store(m_dir, &prefs);
        std::optional<PracticeSecondsMap> result;
        store.loadInitial(
            this, [&](PracticeSecondsMap m) { result = std::move(m); }, 2025);
        QTRY_VERIFY(result.has_value());

        QCOMPARE(dump(*result), expected);
        QCOMPARE(prefs.contains("practiceLog"), !legacy.isNull() && !migrated);
        QStringList actualFiles;
        for (const int year : store.files().availableYears())
            actualFiles.prepend(QStringLiteral("%1:%2").arg(year).arg(
                QString::fromUtf8(read(QStringLiteral("practice_log_%1.json").arg(year)))));
        QCOMPARE(actualFiles, expectedFiles);
    }

    void wrongTypedLegacyIsIgnored()
    {
        MemoryPreferenceStore prefs;
        prefs.setRaw("practiceLog", QVariant(42.5));
        PracticeStore store(m_dir, &prefs);
        std::optional<PracticeSecondsMap> result;
        store.loadInitial(
            this, [&](PracticeSecondsMap m) { result = std::move(m); }, 2025);
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, PracticeSecondsMap{});
        QVERIFY(files().isEmpty());
    }

    // Requests run in order: a load sees every save queued before it, and many overlapping
    // saves leave the last one on disk.
    void storeRunsRequestsInOrder()
    {
        PracticeStore store(m_dir, nullptr);
        for (int i = 1; i <= 50; ++i)
            store.save(PracticeSecondsMap{{"2024-12-31", i}, {"2025-01-01", 1000 + i}});
        std::optional<PracticeSecondsMap> y2024;
        std::optional<std::vector<int>> years;
        store.loadYear(2024, this, [&](PracticeSecondsMap m) { y2024 = std::move(m); });
        store.availableYears(this, [&](std::vector<int> y) { years = std::move(y); });
        QTRY_VERIFY(y2024 && years);
        QCOMPARE(dump(*y2024), QString(R"({"2024-12-31":50})"));
        QCOMPARE(*years, (std::vector<int>{2025, 2024}));

        store.saveNow(PracticeSecondsMap{{"2025-01-01", 7}});
        QCOMPARE(read("practice_log_2025.json"), QByteArray(R"({"2025-01-01":7})"));
    }

    void resultsForAGoneContextAreDropped()
    {
        PracticeStore store(m_dir, nullptr);
        bool called = false;
        auto context = std::make_unique<QObject>();
        store.loadYear(2025, context.get(), [&](PracticeSecondsMap) { called = true; });
        store.waitForPendingWork();
        context.reset();
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    void destroyingTheStoreFinishesQueuedSaves()
    {
        {
            PracticeStore store(m_dir, nullptr);
            store.save(PracticeSecondsMap{{"2025-06-01", 120}});
        }
        QCOMPARE(read("practice_log_2025.json"), QByteArray(R"({"2025-06-01":120})"));
    }
};

QTEST_GUILESS_MAIN(TestPracticeStore)
#include "test_practice_store.moc"
