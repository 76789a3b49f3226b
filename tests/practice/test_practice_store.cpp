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

// Checks how practice seconds per day are kept in one JSON file per year and computer. Tests of
// PracticeLogFiles call it directly and compare bytes on disk; tests of PracticeStore queue
// requests and wait for callbacks that arrive through the event loop. Each test run starts in a
// fresh temporary folder with a fixed device id, so file names are predictable. Much of the file
// rests on one rule: a save adds to the file the difference between memory and what this log last
// loaded or saved, so seconds from other writers survive.
Q_DECLARE_METATYPE(PracticeSecondsMap)

namespace {

// This computer's id in the names of the files it writes.
const QString kDevice = QStringLiteral("pc000001");

// Generous: saves flush to disk, and the machine may be busy. Passing runs never wait this long.
constexpr int waitLimit = 60000;

// Comparing maps as text makes the order of the days count as well as their seconds, and a failing
// comparison prints readable JSON.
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
    // Replaced in init before each test function and each data row; assigning a new one deletes
    // the previous folder with all its files.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // A subfolder of the temporary folder, so a test can put a second data folder beside it
    // without its files showing up in files().
    QString m_dir;
    MemoryPreferenceStore m_prefs;

    QString path(const QString &name) const { return m_dir + QLatin1Char('/') + name; }
    // Replaces the whole content. The file closes when the helper returns, so the bytes are on
    // disk before the code under test looks. A failed open returns from the helper only, though
    // the test is marked as failed.
    void write(const QString &name, const QByteArray &content) const
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The marker text keeps a file that cannot be opened apart from an empty one, so comparing
    // with an expected content fails clearly in both cases.
    QByteArray read(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Hidden files are included so that stray files of a save would show up too. Sorting by name
    // puts a year's file ahead of its set-aside copy, whose name is longer by a suffix.
    QStringList files() const
    {
        return QDir(m_dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private slots:
    // QTest calls this before every test function and data row. The device id must be in the
    // preferences before a store is built from them, because the expected file names contain it.
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
        m_dir = m_tmp->path() + QStringLiteral("/Taktora");
        m_prefs.setString(QStringLiteral("deviceId"), kDevice);
        QVERIFY(QDir().mkpath(m_dir));
    }

    void fileNames()
    {
        const PracticeLogFiles log(m_dir, kDevice);
        QCOMPARE(log.fileFor(2024), path("practice_log_2024.pc000001.json"));
        QCOMPARE(log.fileFor(987), path("practice_log_987.pc000001.json"));
    }

    // The year comes from the start of each key, and the days of one year keep the order they have
    // in the map, so 2025-01-02 stays ahead of 2025-01-01. The keys "abc-01-01" and "202" hold no
    // usable year and must leave no trace in any file.
    void saveSplitsByYear()
    {
        PracticeLogFiles log(m_dir, kDevice);
        log.save(
            parse(R"({"2025-01-02":1,"2024-12-31":100,"abc-01-01":5,"202":7,"2025-01-01":200})"));
        QCOMPARE(files(), QStringList({"practice_log_2024.pc000001.json",
                                       "practice_log_2025.pc000001.json"}));
        QCOMPARE(read("practice_log_2024.pc000001.json"), QByteArray(R"({"2024-12-31":100})"));
        QCOMPARE(read("practice_log_2025.pc000001.json"),
                 QByteArray(R"({"2025-01-02":1,"2025-01-01":200})"));
        QCOMPARE(dump(log.loadYear(2025)), QString(R"({"2025-01-02":1,"2025-01-01":200})"));
    }

    void saveCreatesTheFolderAndLeavesOtherYears()
    {
        write("practice_log_2023.pc000001.json", R"({"2023-05-05":500})");
        PracticeLogFiles log(m_dir, kDevice);
        log.save(parse(R"({"2025-03-01":60})"));
        QCOMPARE(read("practice_log_2023.pc000001.json"), QByteArray(R"({"2023-05-05":500})"));

        // Two folder levels are absent here, so the save has to create the whole path and not just
        // the last part.
        PracticeLogFiles fresh(m_dir + QStringLiteral("/not/yet"), kDevice);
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
        // Fractions are cut, not rounded: 30.7 becomes 30. A day of another year found in the file
        // is still returned, as the reader does not filter by the year in the file name.
        QTest::newRow("other years, fractions, spaces")
            << QByteArray("{ \"2019-01-01\" : 30.7,\n \"2025-01-01\": 1 }\n")
            << R"({"2019-01-01":30,"2025-01-01":1})";
        QTest::newRow("empty file") << QByteArray("") << "{}";
        // The explicit length is needed because the content begins with a zero byte, at which a
        // plain C string would end.
        QTest::newRow("not JSON") << QByteArray("\x00\x01garbage", 9) << "{}";
        QTest::newRow("array") << QByteArray("[]") << "{}";
        QTest::newRow("text value") << QByteArray(R"({"2025-01-01":"60"})") << "{}";
        QTest::newRow("invalid UTF-8") << QByteArray("{\"2025-01-01\xc3\x28\":60}") << "{}";
    }
    void loadYear()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        // The row's name decides, not its content: "empty file" also carries no bytes, but there
        // the file must exist.
        if (QByteArray(QTest::currentDataTag()) != "missing")
            write("practice_log_2025.pc000001.json", content);
        QCOMPARE(dump(PracticeLogFiles(m_dir, kDevice).loadYear(2025)), expected);
    }

    // The result is ordered newest first. A name counts only with exactly four ASCII digits, the
    // right prefix and nothing after ".json", so 25, the digits of another script, the old_ prefix
    // and the set-aside file of 2024 are all passed over.
    void availableYears()
    {
        for (const char *name :
             {"practice_log_2023.pc000001.json", "practice_log_2025.pc000001.json", "notes.txt",
              "practice_log_25.pc000001.json", "practice_log_2024.pc000001.json.unreadable-1",
              "practice_log_\u0661\u0662\u0663\u0664.json", "old_practice_log_2019.pc000001.json",
              // the single-computer name and another computer's file count, conflict copies not
              "practice_log_2022.json", "practice_log_2020.zz999999.json",
              "practice_log_2018.pc000001.sync-conflict-20260101-101010-ABCDEFG.json",
              "practice_log_2017 (conflicted copy 2026-01-01).json"})
            write(QString::fromUtf8(name), "{}");
        QVERIFY(QDir().mkpath(path("practice_log_2021.pc000001.json"))); // any entry counts
        QCOMPARE(PracticeLogFiles(m_dir, kDevice).availableYears(),
                 (std::vector<int>{2025, 2023, 2022, 2021, 2020}));
        // A folder that does not exist gives an empty list, not an error.
        QCOMPARE(PracticeLogFiles(path("missing"), kDevice).availableYears(), std::vector<int>{});
    }

    void unreadableYearIsKeptAside()
    {
        const QByteArray damaged = R"({"2025-01-01":3600,"2025-01-02":)";
        write("practice_log_2025.pc000001.json", damaged);
        PracticeLogFiles log(m_dir, kDevice);
        // The day before the damage is still read.
        QCOMPARE(log.loadYear(2025), parse(R"({"2025-01-01":3600})"));

        // The file does not parse as a whole, so this save moves it aside and writes a new one
        // holding the salvaged day and the new one. Only this first report is kept, as it must
        // name the moved file.
        const auto report = log.save(parse(R"({"2025-03-01":60})"));
        log.save(parse(R"({"2025-03-01":75})")); // readable now: replaced without another copy
        const QStringList names = files();
        QCOMPARE(names.size(), 2);
        QCOMPARE(names[0], QString("practice_log_2025.pc000001.json"));
        QVERIFY2(names[1].startsWith("practice_log_2025.pc000001.json.unreadable-"),
                 qPrintable(names[1]));
        QCOMPARE(read(names[1]), damaged);
        // March holds 75 and not 135: the log remembers that it already wrote 60, so the second
        // save adds only 15. Days from memory come first, days found only in the file follow.
        QCOMPARE(read(names[0]), QByteArray(R"({"2025-03-01":75,"2025-01-01":3600})"));
        QCOMPARE(report.setAside, std::vector<QString>{names[1]});
        QCOMPARE(log.availableYears(), std::vector<int>{2025});
    }

    // A save merges with the file as it is now. Steps: "disk:<text>" replaces the file behind
    // the log's back (a sync tool, another program), "save:<map>" saves through one log.
    void saveMergesWithTheFile_data()
    {
        // The rows follow one sum per day: value on disk + value in memory − value this log last
        // saved. No start-up load happens here, so the last saved value begins at zero.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("file missing at start, back at save")
            << QStringList{"disk:{\"2025-01-01\":600,\"2025-01-02\":300}",
                           "save:{\"2025-03-01\":60}"}
            << QByteArray(R"({"2025-03-01":60,"2025-01-01":600,"2025-01-02":300})");
        // Nothing was saved before, so all 60 seconds count as new: 900 + 60 = 960.
        QTest::newRow("a day on disk gains what memory counted")
            << QStringList{"disk:{\"2025-03-01\":900,\"2025-01-01\":5}", "save:{\"2025-03-01\":60}"}
            << QByteArray(R"({"2025-03-01":960,"2025-01-01":5})");
        // The difference may be negative: 3900 + 300 − 3900 = 300. Taking the larger of disk and
        // memory would undo the rollback.
        QTest::newRow("a rollback lowers today below what was saved")
            << QStringList{"save:{\"2025-03-01\":3900}", "save:{\"2025-03-01\":300}"}
            << QByteArray(R"({"2025-03-01":300})");
        // A day that was saved and is now absent from memory counts as zero there: 3600 − 3600
        // leaves nothing, and the day is dropped from the file instead of staying with 0.
        QTest::newRow("a rollback that removed today keeps it removed")
            << QStringList{"save:{\"2025-03-01\":3600,\"2025-02-28\":60}",
                           "save:{\"2025-02-28\":60}"}
            << QByteArray(R"({"2025-02-28":60})");
        // The second map has no day of 2025 at all, yet the save must still visit that year
        // because an earlier save wrote to it. The file stays, holding an empty object.
        QTest::newRow("a rollback that removed the year's only day")
            << QStringList{"save:{\"2024-12-31\":60,\"2025-01-01\":3600}",
                           "save:{\"2024-12-31\":60}"}
            << QByteArray("{}");
        // The February day was not in the last save, so its absence from memory is no deletion.
        // March gets 60 + 75 − 60 = 75.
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
        PracticeLogFiles log(m_dir, kDevice);
        for (const QString &step : steps) {
            // Takes everything after the first colon, so the colons inside the JSON survive.
            const QString body = step.section(':', 1);
            if (step.startsWith("disk:"))
                write("practice_log_2025.pc000001.json", body.toUtf8());
            else
                log.save(parse(body.toUtf8().constData()));
        }
        QCOMPARE(read("practice_log_2025.pc000001.json"), expected);
    }

    // Today's seconds on disk never shrink to what one run counted. Steps: "disk:<text>" writes
    // the file behind the logs' backs, "folder" puts a folder where the file goes (it cannot be
    // read), "start:A" is writer A's start-up load, "A:<map>" a save of A's memory, "full" and
    // "room" fill the disk and free it.
    void savesAddWhatThisRunCounted_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QByteArray>("expected");
        // A's start-up load finds a folder and reads nothing, so its starting value is zero. The
        // first save gives 600 + 60 = 660 and the second adds 15, which makes 675.
        QTest::newRow("unreadable at start, readable at save")
            << QStringList{"folder", "start:A", "disk:{\"2025-03-01\":600,\"2025-02-01\":45}",
                           "A:{\"2025-03-01\":60}", "A:{\"2025-03-01\":75}"}
            << QByteArray(R"({"2025-03-01":675,"2025-02-01":45})");
        // Both writers start from 600. A adds 60 for 660, B adds 30 for 690, and A's second save
        // adds 675 − 660 = 15 for 705. Writing plain memory values would lose B's 30 seconds.
        QTest::newRow("two writers save in turn") << QStringList{"disk:{\"2025-03-01\":600}",
                                                                 "start:A",
                                                                 "start:B",
                                                                 "A:{\"2025-03-01\":660}",
                                                                 "B:{\"2025-03-01\":630}",
                                                                 "A:{\"2025-03-01\":675}"}
                                                  << QByteArray(R"({"2025-03-01":705})");
        // A adds 3600 for 4200 and B adds 60 for 4260. A then falls from 4200 to 600 and takes
        // away 3600, which leaves 660 with B's minute intact.
        QTest::newRow("a writer's rollback takes back only its own seconds")
            << QStringList{"disk:{\"2025-03-01\":600}",
                           "start:A",
                           "start:B",
                           "A:{\"2025-03-01\":4200}",
                           "B:{\"2025-03-01\":660}",
                           "A:{\"2025-03-01\":600}"}
            << QByteArray(R"({"2025-03-01":660})");
        // A failed save must not move the remembered value. It stays at 600, so the next save adds
        // 675 − 600 = 75. Had it moved to 660, only 15 would be added and a minute would be lost.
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
        const QString file = path("practice_log_2025.pc000001.json");
        // Each writer is a log with its own memory of what it saved, though all share one folder
        // and one device id, like two running copies of the program on one computer.
        std::map<QString, PracticeLogFiles> writers;
        // Lives across steps: while it is set, saves are expected to fail, and resetting it ends
        // that state.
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
                // Clears the folder that a "folder" step may have put at this path; a file could
                // not be opened there otherwise.
                QDir(file).removeRecursively();
                write("practice_log_2025.pc000001.json", body.toUtf8());
            } else if (step.startsWith("start:")) {
                // Builds the log in place under its name on the first start. The load that follows
                // fixes the values from which this writer's later saves count their differences.
                auto &log = writers.try_emplace(body, m_dir, kDevice).first->second;
                log.loadInitial(std::nullopt, 2025);
            } else {
                const QByteArray before = read("practice_log_2025.pc000001.json");
                // The writer must have been started by an earlier step, since at() throws for an
                // unknown name.
                const auto report =
                    writers.at(step.section(':', 0, 0)).save(parse(body.toUtf8().constData()));
                QVERIFY(report.setAside.empty());
                QCOMPARE(report.failedYears, full ? std::vector<int>{2025} : std::vector<int>{});
                // A failed save must leave the old content byte for byte, not a shortened or empty
                // file.
                if (full)
                    QCOMPARE(read("practice_log_2025.pc000001.json"), before);
            }
        }
        QCOMPARE(read("practice_log_2025.pc000001.json"), expected);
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
        // The digits 36 may be the beginning of a longer number such as 3600, so a value with
        // nothing after it is not believed and the day is dropped.
        QTest::newRow("cut off inside a number")
            << QByteArray(R"({"2025-01-01":3600,"2025-01-02":36)") << R"({"2025-01-01":3600})";
        // The nested object is skipped as a whole and reading goes on behind it, so the third day
        // is still found; its 90.5 is cut to 90.
        QTest::newRow("a nested object in the middle")
            << QByteArray(R"({"2025-01-01":3600,"2025-01-02":{"a":1},"2025-01-03":90.5})")
            << R"({"2025-01-01":3600,"2025-01-03":90})";
        QTest::newRow("spaces, line breaks and a stray byte")
            << QByteArray("{ \"2025-01-01\" : 120 ,\n\"2025-01-02\":\xff,\n\"2025-01-03\": 7}")
            << R"({"2025-01-01":120,"2025-01-03":7})";
        // A key must have the full form with two digits for month and day, so "2025-1-1" is left
        // out along with "note".
        QTest::newRow("keys that are no days are left out")
            << QByteArray(R"({"2025-1-1":5,"note":6,"2025-01-04":8,)") << R"({"2025-01-04":8})";
        QTest::newRow("nothing readable") << QByteArray("\x00\x01garbage", 9) << "{}";
    }
    void damagedYearIsSalvaged()
    {
        QFETCH(QByteArray, damaged);
        QFETCH(QString, salvaged);
        write("practice_log_2025.pc000001.json", damaged);
        write("practice_log_2024.pc000001.json", R"({"2024-12-31":100})");

        MemoryPreferenceStore prefs;
        prefs.setString(QStringLiteral("deviceId"), kDevice);
        PracticeStore store(m_dir, &prefs);
        QSignalSpy setAside(&store, &PracticeStore::fileSetAside);
        // Empty until the callback has run, which keeps "no answer yet" apart from an answer that
        // is an empty map. The other store tests wait in the same way.
        std::optional<PracticeSecondsMap> initial;
        store.loadInitial(
            this, [&](PracticeSecondsMap m) { initial = std::move(m); }, 2025);
        QTRY_VERIFY_WITH_TIMEOUT(initial.has_value(), waitLimit);
        // The start-up result holds last year's days first and this year's after them, and the
        // comparison as text checks that order.
        PracticeSecondsMap expected = parse(R"({"2024-12-31":100})");
        for (const auto &[key, seconds] : parse(salvaged.toUtf8().constData()))
            expected.set(key, seconds);
        QCOMPARE(dump(*initial), dump(expected));
        // The file is still the damaged one at this point: loading salvages its days on each read
        // without moving it. Only a save sets it aside.
        QCOMPARE(dump(store.files().loadYear(2025)), salvaged);

        // Today's practice joins the salvaged days; the damaged file goes aside untouched.
        PracticeSecondsMap today = *initial;
        today.set("2025-03-01", 60);
        store.saveNow(today);
        // The signal reaches the spy through the event loop, so it needs the same patient wait as
        // a callback.
        QTRY_COMPARE_WITH_TIMEOUT(setAside.size(), 1, waitLimit);
        const QString asideName = setAside.at(0).at(0).toString();
        QVERIFY2(asideName.startsWith("practice_log_2025.pc000001.json.unreadable-"),
                 qPrintable(asideName));
        QCOMPARE(read(asideName), damaged);
        PracticeSecondsMap written = parse(salvaged.toUtf8().constData());
        written.set("2025-03-01", 60);
        QCOMPARE(dump(store.files().loadYear(2025)), dump(written));
        // Said once: the next save finds a good file.
        store.saveNow(today);
        // Both steps are needed before counting: the first lets the store finish the save, the
        // second delivers what it posted. Without them a second signal could still be under way
        // and the count of 1 would prove nothing.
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
        prefs.setString(QStringLiteral("deviceId"), kDevice);
        prefs.setString("practiceLog", QString::fromUtf8(legacy));
        PracticeStore store(dir, &prefs);
        QSignalSpy failed(&store, &PracticeStore::saveFailed);
        std::optional<PracticeSecondsMap> result;
        // The year given as the current one is 2025, but days of 2019 must come back as well: old
        // preference data is not limited to the two years read at a normal start.
        store.loadInitial(
            this, [&](PracticeSecondsMap m) { result = std::move(m); }, 2025);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), waitLimit);
        // The run goes on with every legacy day in memory either way.
        QCOMPARE(dump(*result), QString::fromUtf8(legacy));
        // If nothing could be written, the preference is the only place that still holds the
        // practice time, so it must remain for the next start.
        QCOMPARE(prefs.contains("practiceLog"), !writable);
        // One signal covers the whole failed migration even though three years could not be
        // written, and it must have arrived by the time the result does.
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
        // A temporary file carries the final name plus a dot and six characters. That pattern
        // alone is not enough for removal: the part before it must be a log file this computer
        // writes, as the rows below show.
        QTest::newRow("temporary of a killed save")
            << "practice_log_2023.pc000001.json.aB3dE9" << true << false;
        QTest::newRow("set aside")
            << "practice_log_2023.pc000001.json.unreadable-20251216T101500Z" << false << false;
        QTest::newRow("set aside twice in a second")
            << "practice_log_2023.pc000001.json.unreadable-20251216T101500Z-2" << false << false;
        QTest::newRow("restored by the user") << "practice_log_2023.pc000001.json" << false << true;
        QTest::newRow("someone else's file") << "notes.json.aB3dE9" << false << false;
        // Same pattern, but the name holds another device id, so the file is not this computer's
        // to delete.
        QTest::newRow("temporary of another computer's save, carried here")
            << "practice_log_2023.zz999999.json.aB3dE9" << false << false;
        QTest::newRow("temporary of a save under the single-computer name")
            << "practice_log_2023.json.aB3dE9" << true << false;
        QTest::newRow("temporary of a killed timing log save")
            << "timing_log_2023.json.Qx7mP2" << true << false;
        // Built on the name of a set-aside file, so it must go while the set-aside files
        // themselves, in the rows above, stay.
        QTest::newRow("temporary of a killed copy set aside")
            << "practice_log_2023.pc000001.json.unreadable-20251216T101500Z.Zk4aa1" << true
            << false;
    }
    void leftoversAndSetAsideFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, removedAtStart);
        QFETCH(bool, listed);
        write(name, R"({"2023-05-05":500})");
        write("practice_log_2025.pc000001.json", R"({"2025-01-01":60})");

        MemoryPreferenceStore prefs;
        prefs.setString(QStringLiteral("deviceId"), kDevice);
        PracticeStore store(m_dir, &prefs);
        std::optional<PracticeSecondsMap> initial;
        store.loadInitial(
            this, [&](PracticeSecondsMap m) { initial = std::move(m); }, 2025);
        QTRY_VERIFY_WITH_TIMEOUT(initial.has_value(), waitLimit);
        QCOMPARE(QFile::exists(path(name)), !removedAtStart);
        // The cleaning must not touch the regular file of the current year that sits beside the
        // leftover.
        QCOMPARE(read("practice_log_2025.pc000001.json"), QByteArray(R"({"2025-01-01":60})"));
        const auto years = store.files().availableYears();
        QCOMPARE(std::find(years.begin(), years.end(), 2023) != years.end(), listed);
    }

    // A plain file stands where the folder should be, so the save cannot succeed. It must return
    // normally, and later reads give empty results as for a folder without logs.
    void failedWritesAreSwallowed()
    {
        write("blocker", "a file where the folder should be");
        PracticeLogFiles log(path("blocker"), kDevice);
        log.save(parse(R"({"2025-03-01":60})"));
        QCOMPARE(log.loadYear(2025), PracticeSecondsMap{});
        QCOMPARE(log.availableYears(), std::vector<int>{});
    }

    // Names in a folder the player's computers share: each computer's own file, the
    // single-computer name of earlier versions, the sync tools' conflict copies, and others.
    void familyNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parsed"); // year/device/copy, or "-" for no file of the log
        // An empty middle part stands for the single-computer name and an empty last part for a
        // regular file, so "2025//" is the plain single-computer file.
        QTest::newRow("this computer's") << "practice_log_2025.pc000001.json"
                                         << "2025/pc000001/";
        // The id may mix digits with upper and lower case letters and must come back unchanged.
        QTest::newRow("another computer's") << "practice_log_2025.Zz9Yx8W7.json"
                                            << "2025/Zz9Yx8W7/";
        QTest::newRow("single-computer name") << "practice_log_2025.json"
                                              << "2025//";
        QTest::newRow("Syncthing")
            << "practice_log_2025.pc000001.sync-conflict-20260101-101010-ABCDEFG.json"
            << "2025/pc000001/copy";
        QTest::newRow("Dropbox")
            << "practice_log_2025.pc000001 (Jo's conflicted copy 2026-01-01).json"
            << "2025/pc000001/copy";
        QTest::newRow("Nextcloud") << "practice_log_2025.pc000001 (conflicted copy 2026-01-01 "
                                      "101010).json"
                                   << "2025/pc000001/copy";
        QTest::newRow("case conflict") << "practice_log_2025.pc000001 (Case Conflict 1).json"
                                       << "2025/pc000001/copy";
        QTest::newRow("copy of the single-computer name")
            << "practice_log_2025.sync-conflict-20260101-101010-ABCDEFG.json"
            << "2025//copy";
        QTest::newRow("set aside") << "practice_log_2025.pc000001.json.unreadable-20260101T1Z"
                                   << "-";
        QTest::newRow("merged copy set aside")
            << "practice_log_2025.pc000001.sync-conflict-1-2-A.json.merged-20260101T1Z"
            << "-";
        // A middle part that does not have the form of a device id makes the whole name foreign;
        // it is not taken for the single-computer file of that year.
        QTest::newRow("id too short") << "practice_log_2025.pc01.json"
                                      << "-";
        QTest::newRow("something else after the year") << "practice_log_2025.backup.json"
                                                       << "-";
        QTest::newRow("another log") << "timing_log_2025.pc000001.json"
                                     << "-";
    }
    void familyNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, parsed);
        const auto file = PracticeLogFiles(m_dir, kDevice).family().parse(name);
        // Empty strings still replace their markers, so the slashes remain and each of the three
        // parts can be told apart in the text.
        QCOMPARE(file ? QStringLiteral("%1/%2/%3")
                            .arg(file->year)
                            .arg(file->device, file->conflictCopy ? "copy" : "")
                      : QStringLiteral("-"),
                 parsed);
    }

    // What the reader makes of a year's files: the seconds of a day are summed over every
    // computer's file and the single-computer one; conflict copies count for nobody; a damaged
    // file of another computer gives its readable days and is left as it is by this computer.
    void readerSumsTheComputers_data()
    {
        QTest::addColumn<QStringList>("files"); // name=content
        QTest::addColumn<QString>("year");      // summed over every file
        QTest::addColumn<QString>("others");    // without this computer's file
        const QString mine =
            "practice_log_2025.pc000001.json={\"2025-03-01\":60,\"2025-03-02\":30}";
        QTest::newRow("only this computer")
            << QStringList{mine} << R"({"2025-03-01":60,"2025-03-02":30})"
            << "{}";
        // March 1 sums to 60 + 100 + 15 = 175. Without this computer's 60 the others have 115,
        // which includes the single-computer file. The 2024 file adds nothing, as only 2025 is
        // asked for.
        QTest::newRow("single-computer file and two computers")
            << QStringList{mine, R"(practice_log_2025.json={"2025-03-01":100})",
                           R"(practice_log_2025.zz999999.json={"2025-03-01":15,"2025-03-04":5})",
                           R"(practice_log_2024.zz999999.json={"2024-03-01":15})"}
            << R"({"2025-03-01":175,"2025-03-02":30,"2025-03-04":5})"
            << R"({"2025-03-01":115,"2025-03-04":5})";
        // The complete first day of the damaged file still counts, 60 + 15 = 75. Its second day
        // has no value, so March 2 keeps this computer's 30.
        QTest::newRow("another computer's damaged file")
            << QStringList{mine,
                           R"(practice_log_2025.zz999999.json={"2025-03-01":15,"2025-03-02":)"}
            << R"({"2025-03-01":75,"2025-03-02":30})"
            << R"({"2025-03-01":15})";
        // Copies of all three kinds of file are ignored, whether they belong to another computer,
        // to this one or to the single-computer name. The 999 would stand out in any sum.
        QTest::newRow("conflict copies count for nobody")
            << QStringList{mine,
                           R"(practice_log_2025.zz999999.sync-conflict-20260101-1-AAA.json={"2025-03-01":999})",
                           R"(practice_log_2025.pc000001 (conflicted copy 2026-01-01).json={"2025-03-09":999})",
                           R"(practice_log_2025 (Case Conflict).json={"2025-03-09":999})"}
            << R"({"2025-03-01":60,"2025-03-02":30})"
            << "{}";
    }
    void readerSumsTheComputers()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, year);
        QFETCH(QString, others);
        // Splits at the first equals sign; the names may hold spaces, dots and brackets but no
        // equals sign.
        for (const QString &file : files)
            write(file.section('=', 0, 0), file.section('=', 1).toUtf8());
        PracticeLogFiles log(m_dir, kDevice);
        QCOMPARE(dump(log.loadYear(2025)), year);
        QCOMPARE(dump(log.loadOthers(2025)), others);

        // This computer's start and save touch its own files only.
        log.loadInitial(std::nullopt, 2025);
        log.save(parse(R"({"2025-03-01":75,"2025-03-02":30})"));
        for (const QString &file : files) {
            // The prefix stops before ".json" so that it also covers this computer's conflict
            // copies, which may be merged and renamed. Every other file must keep its exact bytes.
            if (!file.startsWith("practice_log_2025.pc000001"))
                QCOMPARE(read(file.section('=', 0, 0)), file.section('=', 1).toUtf8());
        }
        // The damaged file in the rows belongs to another computer, so this save must not have set
        // it aside.
        QVERIFY(QDir(m_dir).entryList({"*.unreadable-*"}).isEmpty());
    }

    // A sync tool's conflict copy of this computer's file is merged into it (per day the larger
    // value) and set aside, at start and while the program runs; another computer's copy is
    // left for that computer.
    void conflictCopiesOfThisComputerAreMerged()
    {
        write("practice_log_2025.pc000001.json", R"({"2025-03-01":60,"2025-03-02":30})");
        const QString copy = "practice_log_2025.pc000001.sync-conflict-20260101-101010-ABC.json";
        write(copy, R"({"2025-03-01":90,"2025-03-03":20})");
        const QString theirs = "practice_log_2025.zz999999 (conflicted copy 2026-01-01).json";
        write(theirs, R"({"2025-03-01":500})");

        PracticeStore store(m_dir, &m_prefs);
        std::optional<PracticeSecondsMap> initial;
        store.loadInitial(
            this, [&](PracticeSecondsMap m) { initial = std::move(m); }, 2025);
        QTRY_VERIFY_WITH_TIMEOUT(initial.has_value(), waitLimit);
        // The larger value wins per day: 90 over 60 on March 1. Adding them up would count the
        // same practice twice, since a copy is another state of the same file.
        QCOMPARE(dump(*initial), QString(R"({"2025-03-01":90,"2025-03-02":30,"2025-03-03":20})"));
        QVERIFY(!QFile::exists(path(copy)));
        // The merged copy is renamed, not deleted, so its content can still be looked up.
        QCOMPARE(QDir(m_dir).entryList({copy + ".merged-*"}).size(), 1);
        QCOMPARE(read(theirs), QByteArray(R"({"2025-03-01":500})"));

        // Delivered while running: what the copy adds shows as counted elsewhere until the next
        // start, and stays in the file through this computer's saves.
        write(copy, R"({"2025-03-01":150})");
        // The copy raises March 1 in the file from 90 to 150. Memory still holds 90, so the 60
        // seconds between them are reported as counted elsewhere.
        std::optional<PracticeSecondsMap> elsewhere;
        store.readElsewhere({2024, 2025}, this, [&](PracticeSecondsMap m) { elsewhere = m; });
        QTRY_VERIFY_WITH_TIMEOUT(elsewhere.has_value(), waitLimit);
        QCOMPARE(dump(*elsewhere), QString(R"({"2025-03-01":60})"));
        store.saveNow(parse(R"({"2025-03-01":105,"2025-03-02":30,"2025-03-03":20})"));
        // Memory grew from 90 to 105, so the save adds 15 to the merged 150 and gives 165. Reading
        // right after the call also shows that saveNow returns only once the file is written.
        QCOMPARE(read("practice_log_2025.pc000001.json"),
                 QByteArray(R"({"2025-03-01":165,"2025-03-02":30,"2025-03-03":20})"));
        // Cleared so that the next wait cannot pass on the previous answer. The value must still
        // be 60: the save raised file and memory by the same 15 seconds.
        elsewhere.reset();
        store.readElsewhere({2024, 2025}, this, [&](PracticeSecondsMap m) { elsewhere = m; });
        QTRY_VERIFY_WITH_TIMEOUT(elsewhere.has_value(), waitLimit);
        QCOMPARE(dump(*elsewhere), QString(R"({"2025-03-01":60})"));
        QCOMPARE(read(theirs), QByteArray(R"({"2025-03-01":500})"));
    }

    // Another computer's practice, delivered while this one runs, is read at the next look;
    // this computer's own file never counts twice.
    void fileDeliveredWhileRunning()
    {
        write("practice_log_2025.pc000001.json", R"({"2025-03-01":60})");
        PracticeStore store(m_dir, &m_prefs);
        std::optional<PracticeSecondsMap> initial;
        store.loadInitial(
            this, [&](PracticeSecondsMap m) { initial = std::move(m); }, 2025);
        QTRY_VERIFY_WITH_TIMEOUT(initial.has_value(), waitLimit);
        store.save(parse(R"({"2025-03-01":75})"));
        const auto elsewhere = [&] {
            std::optional<PracticeSecondsMap> result;
            store.readElsewhere({2024, 2025}, this, [&](PracticeSecondsMap m) { result = m; });
            return QTest::qWaitFor([&] { return result.has_value(); }, waitLimit)
                       ? dump(*result)
                       : QString("<none>");
        };
        // This computer's file exists and holds practice, but those seconds are already in memory,
        // so the answer is empty.
        QCOMPARE(elsewhere(), QString("{}"));
        write("practice_log_2025.zz999999.json", R"({"2025-03-01":300})");
        write("practice_log_2024.zz999999.json", R"({"2024-12-31":120})");
        QCOMPARE(elsewhere(), QString(R"({"2024-12-31":120,"2025-03-01":300})"));
        std::optional<PracticeSecondsMap> year;
        store.loadYear(2025, this, [&](PracticeSecondsMap m) { year = m; });
        QTRY_VERIFY_WITH_TIMEOUT(year.has_value(), waitLimit);
        // A whole year, unlike the query above, includes this computer's own file: 75 + 300 = 375.
        QCOMPARE(dump(*year), QString(R"({"2025-03-01":375})"));
    }

    // A chosen data folder: the files are copied there (the old ones stay, files already there
    // are kept), and saves go on there counting nothing twice; a folder that cannot be written
    // is refused and the store stays where it was.
    void moveToAnotherFolder()
    {
        write("practice_log_2025.pc000001.json", R"({"2025-03-01":60})");
        write("practice_log_2025.zz999999.json", R"({"2025-03-01":300})");
        write("timing_log_2025.pc000001.json", "[]");
        write("notes.txt", "mine");
        const QString synced = m_tmp->path() + QStringLiteral("/Synced");
        QVERIFY(QDir().mkpath(synced));
        // Opened by hand because write() works only inside the first folder. It has to be closed
        // before the move so that its content is on disk when the store looks at the target.
        QFile kept(synced + QStringLiteral("/practice_log_2025.zz999999.json"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write(R"({"2025-03-01":900})");
        kept.close();
        write("blocker", "a file where a folder should be");

        PracticeStore store(m_dir, &m_prefs);
        std::optional<PracticeSecondsMap> initial;
        store.loadInitial(
            this, [&](PracticeSecondsMap m) { initial = std::move(m); }, 2025);
        QTRY_VERIFY_WITH_TIMEOUT(initial.has_value(), waitLimit);
        // Queued before the moves, so it must land in the old folder first; the copy then carries
        // 75, not 60.
        store.save(parse(R"({"2025-03-01":75})"));

        std::optional<bool> moved;
        store.moveTo(path("blocker/Taktora"), this, [&](bool ok) { moved = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(moved.has_value(), waitLimit);
        QVERIFY(!*moved);
        // After the refused move the store must still name the old folder, or later saves would go
        // to a place that cannot be written.
        QCOMPARE(store.files().directory(), m_dir);

        moved.reset();
        store.moveTo(synced, this, [&](bool ok) { moved = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(moved.has_value(), waitLimit);
        QVERIFY(*moved);
        // The files of both logs arrive, including those of other computers, while notes.txt and
        // the blocker file are not part of the logs and stay behind.
        QCOMPARE(QDir(synced).entryList(QDir::Files, QDir::Name),
                 (QStringList{"practice_log_2025.pc000001.json", "practice_log_2025.zz999999.json",
                              "timing_log_2025.pc000001.json"}));
        store.saveNow(parse(R"({"2025-03-01":90})"));
        QFile moved2025(synced + QStringLiteral("/practice_log_2025.pc000001.json"));
        QVERIFY(moved2025.open(QIODevice::ReadOnly));
        // The store has to remember across the move that 75 seconds are already in the copied
        // file: 75 + 90 − 75 = 90. Starting from zero in the new folder would give 165.
        QCOMPARE(moved2025.readAll(), QByteArray(R"({"2025-03-01":90})"));
        // The old folder is left as it was after the last save there.
        QCOMPARE(read("practice_log_2025.pc000001.json"), QByteArray(R"({"2025-03-01":75})"));
        // The target already had this file with 900 seconds, so the old folder's version with 300
        // must not have replaced it.
        QCOMPARE(PracticeLogFiles(synced, kDevice).loadOthers(2025),
                 parse(R"({"2025-03-01":900})"));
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
        // 2023 is older than last year, so its day is not in the start-up result, but its file
        // stays listed and unchanged.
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
        // Text that does not parse is left in the preference and no file is written, so nothing
        // that might still be recovered from it is lost.
        QTest::newRow("invalid legacy stays")
            << QByteArray("{\"2019-05-01\":") << QStringList() << "{}" << false << QStringList();
        // An empty object has no day to store, so it does not count as migrated: the preference
        // stays and no file appears.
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
            write(QStringLiteral("practice_log_%1.pc000001.json").arg(f.section(':', 0, 0)),
                  f.section(':', 1).toUtf8());

        MemoryPreferenceStore prefs;
        prefs.setString(QStringLiteral("deviceId"), kDevice);
        if (!legacy.isNull())
            prefs.setString("practiceLog", QString::fromUtf8(legacy));
        PracticeStore store(m_dir, &prefs);
        std::optional<PracticeSecondsMap> result;
        store.loadInitial(
            this, [&](PracticeSecondsMap m) { result = std::move(m); }, 2025);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), waitLimit);

        QCOMPARE(dump(*result), expected);
        // The preference may be gone only in rows that migrated it; in rows without one it must
        // not appear either.
        QCOMPARE(prefs.contains("practiceLog"), !legacy.isNull() && !migrated);
        QStringList actualFiles;
        // The years come newest first, so putting each one in front gives the oldest-first order
        // of the expected lists.
        for (const int year : store.files().availableYears())
            actualFiles.prepend(QStringLiteral("%1:%2").arg(year).arg(QString::fromUtf8(
                read(QStringLiteral("practice_log_%1.pc000001.json").arg(year)))));
        QCOMPARE(actualFiles, expectedFiles);
    }

    void wrongTypedLegacyIsIgnored()
    {
        MemoryPreferenceStore prefs;
        prefs.setString(QStringLiteral("deviceId"), kDevice);
        // Stores a number where the log's JSON text is expected. The start must go on with an
        // empty map and write no file from it.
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
        PracticeStore store(m_dir, &m_prefs);
        // The saves overlap but do not add up: each writes only its difference of one second to
        // the one before, so the day ends at 50 and not at the sum of 1 to 50.
        for (int i = 1; i <= 50; ++i)
            store.save(PracticeSecondsMap{{"2024-12-31", i}, {"2025-01-01", 1000 + i}});
        std::optional<PracticeSecondsMap> y2024;
        std::optional<std::vector<int>> years;
        store.loadYear(2024, this, [&](PracticeSecondsMap m) { y2024 = std::move(m); });
        store.availableYears(this, [&](std::vector<int> y) { years = std::move(y); });
        // Waits for both answers, which come through separate callbacks.
        QTRY_VERIFY_WITH_TIMEOUT(y2024 && years, waitLimit);
        QCOMPARE(dump(*y2024), QString(R"({"2024-12-31":50})"));
        QCOMPARE(*years, (std::vector<int>{2025, 2024}));

        store.saveNow(PracticeSecondsMap{{"2025-01-01", 7}});
        // No waiting is needed here. The value falls from 1050 to 7, which shows that the last
        // save wins even when it is smaller.
        QCOMPARE(read("practice_log_2025.pc000001.json"), QByteArray(R"({"2025-01-01":7})"));
    }

    void resultsForAGoneContextAreDropped()
    {
        PracticeStore store(m_dir, &m_prefs);
        bool called = false;
        // The store ties a callback to this object's lifetime. The load is finished first, without
        // running the event loop, so its answer is ready but not delivered. Then the object goes,
        // and only afterwards are the events processed, which must not run the callback.
        auto context = std::make_unique<QObject>();
        store.loadYear(2025, context.get(), [&](PracticeSecondsMap) { called = true; });
        store.waitForPendingWork();
        context.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    // The inner block destroys the store right after the save is queued. The file is read with no
    // further wait, so the destructor itself must finish the queue before it returns.
    void destroyingTheStoreFinishesQueuedSaves()
    {
        {
            PracticeStore store(m_dir, &m_prefs);
            store.save(PracticeSecondsMap{{"2025-06-01", 120}});
        }
        QCOMPARE(read("practice_log_2025.pc000001.json"), QByteArray(R"({"2025-06-01":120})"));
    }
};

// Creates a core application without a GUI, which provides the event loop that the store's
// callbacks and signals need.
QTEST_GUILESS_MAIN(TestPracticeStore)
#include "test_practice_store.moc"
