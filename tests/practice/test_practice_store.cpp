// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_size_limit.h"
#include "platform/preference_store.h"
#include "practice/practice_clock.h"
#include "practice/practice_log_files.h"
#include "practice/practice_store.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <map>

using taktora::MemoryPreferenceStore;
using taktora::PracticeClock;
using taktora::PracticeLogFiles;
using taktora::PracticeSecondsMap;
using taktora::PracticeStore;
using taktora::test::FileSizeLimit;

Q_DECLARE_METATYPE(PracticeSecondsMap)

namespace {

// Generous: saves flush to disk, and the machine may be busy. Passing runs never wait this long.
constexpr int waitLimit = 60000;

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
        PracticeLogFiles log(m_dir);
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
        PracticeLogFiles log(m_dir);
        log.save(parse(R"({"2025-03-01":60})"));
        QCOMPARE(read("practice_log_2023.json"), QByteArray(R"({"2023-05-05":500})"));

        PracticeLogFiles fresh(m_dir + QStringLiteral("/not/yet"));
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
        PracticeLogFiles log(m_dir);
        // The day before the damage is still read.
        QCOMPARE(log.loadYear(2025), parse(R"({"2025-01-01":3600})"));

        const auto report = log.save(parse(R"({"2025-03-01":60})"));
        log.save(parse(R"({"2025-03-01":75})")); // readable now: replaced without another copy
        const QStringList names = files();
        QCOMPARE(names.size(), 2);
        QCOMPARE(names[0], QString("practice_log_2025.json"));
        QVERIFY2(names[1].startsWith("practice_log_2025.json.unreadable-"), qPrintable(names[1]));
        QCOMPARE(read(names[1]), damaged);
        QCOMPARE(read(names[0]), QByteArray(R"({"2025-03-01":75,"2025-01-01":3600})"));
        QCOMPARE(report.setAside, std::vector<QString>{names[1]});
        QCOMPARE(log.availableYears(), std::vector<int>{2025});
    }

    // A save merges with the file as it is now. Steps: "disk:<text>" replaces the file behind
    // the log's back (a sync tool, another program), "save:<map>" saves through one log.
    void saveMergesWithTheFile_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("file missing at start, back at save")
            << QStringList{"disk:{\"2025-01-01\":600,\"2025-01-02\":300}",
                           "save:{\"2025-03-01\":60}"}
            << QByteArray(R"({"2025-03-01":60,"2025-01-01":600,"2025-01-02":300})");
        QTest::newRow("a day on disk gains what memory counted")
            << QStringList{"disk:{\"2025-03-01\":900,\"2025-01-01\":5}", "save:{\"2025-03-01\":60}"}
            << QByteArray(R"({"2025-03-01":960,"2025-01-01":5})");
        QTest::newRow("a rollback lowers today below what was saved")
            << QStringList{"save:{\"2025-03-01\":3900}", "save:{\"2025-03-01\":300}"}
            << QByteArray(R"({"2025-03-01":300})");
        QTest::newRow("a rollback that removed today keeps it removed")
            << QStringList{"save:{\"2025-03-01\":3600,\"2025-02-28\":60}",
                           "save:{\"2025-02-28\":60}"}
            << QByteArray(R"({"2025-02-28":60})");
        QTest::newRow("a rollback that removed the year's only day")
            << QStringList{"save:{\"2024-12-31\":60,\"2025-01-01\":3600}",
                           "save:{\"2024-12-31\":60}"}
            << QByteArray("{}");
        QTest::newRow("a day written by someone else after our save stays")
            << QStringList{"save:{\"2025-03-01\":60}", "disk:{\"2025-03-01\":60,\"2025-02-01\":45}",
                           "save:{\"2025-03-01\":75}"}
            << QByteArray(R"({"2025-03-01":75,"2025-02-01":45})");
        QTest::newRow("damaged at save: readable days kept, memory's seconds added")
            << QStringList{"disk:{\"2025-01-01\":600,\"2025-03-01\":9,\"x\":\"y\"}",
                           "save:{\"2025-03-01\":60}"}
            << QByteArray(R"({"2025-03-01":69,"2025-01-01":600})");
    }
    void saveMergesWithTheFile()
    {
        QFETCH(QStringList, steps);
        QFETCH(QByteArray, expected);
        PracticeLogFiles log(m_dir);
        for (const QString &step : steps) {
            const QString body = step.section(':', 1);
            if (step.startsWith("disk:"))
                write("practice_log_2025.json", body.toUtf8());
            else
                log.save(parse(body.toUtf8().constData()));
        }
        QCOMPARE(read("practice_log_2025.json"), expected);
    }

    // Today's seconds on disk never shrink to what one run counted. Steps: "disk:<text>" writes
    // the file behind the logs' backs, "folder" puts a folder where the file goes (it cannot be
    // read), "start:A" is writer A's start-up load, "A:<map>" a save of A's memory, "full" and
    // "room" fill the disk and free it.
    void savesAddWhatThisRunCounted_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("unreadable at start, readable at save")
            << QStringList{"folder", "start:A", "disk:{\"2025-03-01\":600,\"2025-02-01\":45}",
                           "A:{\"2025-03-01\":60}", "A:{\"2025-03-01\":75}"}
            << QByteArray(R"({"2025-03-01":675,"2025-02-01":45})");
        QTest::newRow("two writers save in turn") << QStringList{"disk:{\"2025-03-01\":600}",
                                                                 "start:A",
                                                                 "start:B",
                                                                 "A:{\"2025-03-01\":660}",
                                                                 "B:{\"2025-03-01\":630}",
                                                                 "A:{\"2025-03-01\":675}"}
                                                  << QByteArray(R"({"2025-03-01":705})");
        QTest::newRow("a writer's rollback takes back only its own seconds")
            << QStringList{"disk:{\"2025-03-01\":600}",
                           "start:A",
                           "start:B",
                           "A:{\"2025-03-01\":4200}",
                           "B:{\"2025-03-01\":660}",
                           "A:{\"2025-03-01\":600}"}
            << QByteArray(R"({"2025-03-01":660})");
        QTest::newRow("a save on a full disk leaves the file whole; the next adds it")
            << QStringList{"disk:{\"2025-03-01\":600}", "start:A", "full",
                           "A:{\"2025-03-01\":660}",    "room",    "A:{\"2025-03-01\":675}"}
            << QByteArray(R"({"2025-03-01":675})");
        QTest::newRow("a day the other writer started stays")
            << QStringList{"start:A", "start:B", "A:{\"2025-03-01\":60}", "B:{\"2025-03-02\":30}",
                           "A:{\"2025-03-01\":90}"}
            << QByteArray(R"({"2025-03-01":90,"2025-03-02":30})");
    }
    void savesAddWhatThisRunCounted()
    {
        QFETCH(QStringList, steps);
        QFETCH(QByteArray, expected);
        const QString file = path("practice_log_2025.json");
        std::map<QString, PracticeLogFiles> writers;
        std::unique_ptr<FileSizeLimit> full;
        for (const QString &step : steps) {
            const QString body = step.section(':', 1);
            if (step == "full") {
                full = std::make_unique<FileSizeLimit>(5);
            } else if (step == "room") {
                full.reset();
            } else if (step == "folder") {
                QVERIFY(QDir().mkpath(file));
            } else if (step.startsWith("disk:")) {
                QDir(file).removeRecursively();
                write("practice_log_2025.json", body.toUtf8());
            } else if (step.startsWith("start:")) {
                auto &log = writers.try_emplace(body, m_dir).first->second;
                log.loadInitial(std::nullopt, 2025);
            } else {
                const QByteArray before = read("practice_log_2025.json");
                const auto report =
                    writers.at(step.section(':', 0, 0)).save(parse(body.toUtf8().constData()));
                QVERIFY(report.setAside.empty());
                QCOMPARE(report.failedYears, full ? std::vector<int>{2025} : std::vector<int>{});
                if (full)
                    QCOMPARE(read("practice_log_2025.json"), before);
            }
        }
        QCOMPARE(read("practice_log_2025.json"), expected);
    }

    // One bad member no longer hides a year: every well-formed day is read, at start-up and on
    // the statistics page, and the first save sets the file aside and keeps those days.
    void damagedYearIsSalvaged_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::addColumn<QString>("salvaged");
        QTest::newRow("one member holds text")
            << QByteArray(R"({"2025-01-01":3600,"2025-01-02":"x","2025-01-03":60})")
            << R"({"2025-01-01":3600,"2025-01-03":60})";
        QTest::newRow("cut off inside a number")
            << QByteArray(R"({"2025-01-01":3600,"2025-01-02":36)") << R"({"2025-01-01":3600})";
        QTest::newRow("a nested object in the middle")
            << QByteArray(R"({"2025-01-01":3600,"2025-01-02":{"a":1},"2025-01-03":90.5})")
            << R"({"2025-01-01":3600,"2025-01-03":90})";
        QTest::newRow("spaces, line breaks and a stray byte")
            << QByteArray("{ \"2025-01-01\" : 120 ,\n\"2025-01-02\":\xff,\n\"2025-01-03\": 7}")
            << R"({"2025-01-01":120,"2025-01-03":7})";
        QTest::newRow("keys that are no days are left out")
            << QByteArray(R"({"2025-1-1":5,"note":6,"2025-01-04":8,)") << R"({"2025-01-04":8})";
        QTest::newRow("nothing readable") << QByteArray("\x00\x01garbage", 9) << "{}";
    }
    void damagedYearIsSalvaged()
    {
        QFETCH(QByteArray, damaged);
        QFETCH(QString, salvaged);
        write("practice_log_2025.json", damaged);
        write("practice_log_2024.json", R"({"2024-12-31":100})");

        MemoryPreferenceStore prefs;
        PracticeStore store(m_dir, &prefs);
        QSignalSpy setAside(&store, &PracticeStore::fileSetAside);
        std::optional<PracticeSecondsMap> initial;
        store.loadInitial(
            this, [&](PracticeSecondsMap m) { initial = std::move(m); }, 2025);
        QTRY_VERIFY_WITH_TIMEOUT(initial.has_value(), waitLimit);
        PracticeSecondsMap expected = parse(R"({"2024-12-31":100})");
        for (const auto &[key, seconds] : parse(salvaged.toUtf8().constData()))
            expected.set(key, seconds);
        QCOMPARE(dump(*initial), dump(expected));
        QCOMPARE(dump(store.files().loadYear(2025)), salvaged);

        // Today's practice joins the salvaged days; the damaged file goes aside untouched.
        PracticeSecondsMap today = *initial;
        today.set("2025-03-01", 60);
        store.saveNow(today);
        QTRY_COMPARE_WITH_TIMEOUT(setAside.size(), 1, waitLimit);
        const QString asideName = setAside.at(0).at(0).toString();
        QVERIFY2(asideName.startsWith("practice_log_2025.json.unreadable-"), qPrintable(asideName));
        QCOMPARE(read(asideName), damaged);
        PracticeSecondsMap written = parse(salvaged.toUtf8().constData());
        written.set("2025-03-01", 60);
        QCOMPARE(dump(store.files().loadYear(2025)), dump(written));
        // Said once: the next save finds a good file.
        store.saveNow(today);
        store.waitForPendingWork();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(setAside.size(), 1);
        QCOMPARE(store.files().availableYears(), (std::vector<int>{2025, 2024}));
    }

    // The legacy preference goes only once every year it holds is on disk and reads back.
    void legacyStaysUntilEveryYearIsStored_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("folder writable") << true;
        QTest::newRow("folder cannot be written") << false;
    }
    void legacyStaysUntilEveryYearIsStored()
    {
        QFETCH(bool, writable);
        const QByteArray legacy = R"({"2019-05-01":100,"2024-06-01":200,"2025-02-03":300})";
        // A plain file where the folder should be: no write succeeds, even for root.
        write("blocker", "a file where the folder should be");
        const QString dir = writable ? m_dir : path("blocker");

        MemoryPreferenceStore prefs;
        prefs.setString("practiceLog", QString::fromUtf8(legacy));
        PracticeStore store(dir, &prefs);
        QSignalSpy failed(&store, &PracticeStore::saveFailed);
        std::optional<PracticeSecondsMap> result;
        store.loadInitial(
            this, [&](PracticeSecondsMap m) { result = std::move(m); }, 2025);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), waitLimit);
        // The run goes on with every legacy day in memory either way.
        QCOMPARE(dump(*result), QString::fromUtf8(legacy));
        QCOMPARE(prefs.contains("practiceLog"), !writable);
        QCOMPARE(failed.size(), writable ? 0 : 1);
        if (writable) {
            QCOMPARE(store.files().availableYears(), (std::vector<int>{2025, 2024, 2019}));
        }
    }

    // Temporary files of a killed save go at the next start; a file set aside is listed among
    // the years only once the user gives it its old name back.
    void leftoversAndSetAsideFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removedAtStart");
        QTest::addColumn<bool>("listed");
        QTest::newRow("temporary of a killed save")
            << "practice_log_2023.json.aB3dE9" << true << false;
        QTest::newRow("set aside")
            << "practice_log_2023.json.unreadable-20251216T101500Z" << false << false;
        QTest::newRow("set aside twice in a second")
            << "practice_log_2023.json.unreadable-20251216T101500Z-2" << false << false;
        QTest::newRow("restored by the user") << "practice_log_2023.json" << false << true;
        QTest::newRow("someone else's file") << "notes.json.aB3dE9" << false << false;
        QTest::newRow("temporary of a killed timing log save")
            << "timing_log_2023.json.Qx7mP2" << true << false;
        QTest::newRow("temporary of a killed copy set aside")
            << "practice_log_2023.json.unreadable-20251216T101500Z.Zk4aa1" << true << false;
    }
    void leftoversAndSetAsideFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, removedAtStart);
        QFETCH(bool, listed);
        write(name, R"({"2023-05-05":500})");
        write("practice_log_2025.json", R"({"2025-01-01":60})");

        MemoryPreferenceStore prefs;
        PracticeStore store(m_dir, &prefs);
        std::optional<PracticeSecondsMap> initial;
        store.loadInitial(
            this, [&](PracticeSecondsMap m) { initial = std::move(m); }, 2025);
        QTRY_VERIFY_WITH_TIMEOUT(initial.has_value(), waitLimit);
        QCOMPARE(QFile::exists(path(name)), !removedAtStart);
        QCOMPARE(read("practice_log_2025.json"), QByteArray(R"({"2025-01-01":60})"));
        const auto years = store.files().availableYears();
        QCOMPARE(std::find(years.begin(), years.end(), 2023) != years.end(), listed);
    }

    void failedWritesAreSwallowed()
    {
        write("blocker", "a file where the folder should be");
        PracticeLogFiles log(path("blocker"));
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
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), waitLimit);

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
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), waitLimit);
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
        QTRY_VERIFY_WITH_TIMEOUT(y2024 && years, waitLimit);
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
        QCoreApplication::sendPostedEvents();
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
