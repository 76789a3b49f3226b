// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan_command.h"

#include <QTest>
#include <sstream>

using taktora::render::runPlanCommand;

// Runs the plan command in-process through runPlanCommand and checks its status, standard output
// and standard error. Qt Test calls run() once for each row of run_data(), so a new case is
// normally just a new row. A row either gives the exact plan text, or leaves it empty and names
// in-range arguments that must give the same plan. Status 0 goes with a plan, and status 2 with a
// one-line message and no plan.
class TestPlanCommand : public QObject
{
    Q_OBJECT

private slots:
    void run_data()
    {
        // Rows stream their values in the order of these columns, and run() fetches them by name
        // and type, so a changed column needs the same change in all three places.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");    // exact, or empty to skip
        QTest::addColumn<QString>("errHas"); // substring of stderr, or empty for none at all
        // Arguments in range whose plan a clamped row must print, or empty.
        QTest::addColumn<QStringList>("sameAs");

        // The last number of a line is its length in rounded milliseconds: at 66 BPM, 8 bars of 4
        // beats take 32 * 60000 / 66 = 29091. The total is the sum of the rounded lengths.
        QTest::newRow("defaults")
            << QStringList() << 0
            << "1\t60\t7\t28000\n2\t66\t8\t29091\n3\t72\t8\t26667\n4\t78\t9\t27692\n"
               "5\t84\t10\t28571\n6\t90\t10\t26667\n7\t96\t11\t27500\n8\t102\t12\t28235\n"
               "9\t108\t12\t26667\n10\t114\t13\t27368\n11\t120\t14\t28000\ntotal\t304458\n"
            << "" << QStringList();
        // Equal start and end tempos give a single step. Three beats of 600 ms make a bar of 1800
        // ms, so 33 bars last 59400 ms, just under the minute asked for.
        QTest::newRow("three-four, equal tempos")
            << QStringList{"--time-signature", "threeFour", "--start", "100", "--end", "100",
                           "--minutes",        "1"}
            << 0 << "1\t100\t33\t59400\ntotal\t59400\n"
            << "" << QStringList();
        QTest::newRow("stepped") << QStringList{"--start",   "60", "--end",        "61",
                                                "--minutes", "1",  "--smoothness", "0"}
                                 << 0 << "1\t60\t8\t32000\n2\t61\t8\t31475\ntotal\t63475\n"
                                 << "" << QStringList();
        // Only the start is out of range. It is raised to 20, which equals the end, so one step
        // remains: 5 bars of 4 beats at 3000 ms are 60000 ms.
        QTest::newRow("tempo clamped with a warning")
            << QStringList{"--start", "10", "--end", "20", "--minutes", "1"} << 0
            << "1\t20\t5\t60000\ntotal\t60000\n"
            << "warning: --start 10 is outside 20 to 400; using 20" << QStringList();
        // The expected output is left empty because the plan is compared with the one for
        // smoothness 1 instead of being written out here.
        QTest::newRow("smoothness clamped with a warning")
            << QStringList{"--smoothness", "1.5", "--start", "100", "--end", "101"} << 0
            << QString() << "warning: --smoothness 1.5 is outside 0 to 1; using 1"
            << QStringList{"--smoothness", "1", "--start", "100", "--end", "101"};
        QTest::newRow("minutes clamped with a warning")
            << QStringList{"--minutes", "45"} << 0 << QString()
            << "warning: --minutes 45 is outside 1 to 30; using 30"
            << QStringList{"--minutes", "30"};
        QTest::newRow("unknown meter") << QStringList{"--time-signature", "4/4"} << 2 << ""
                                       << "accepted: oneFour, twoFour," << QStringList();
        QTest::newRow("tempo not a number") << QStringList{"--end", "fast"} << 2 << ""
                                            << "--end needs a whole tempo in BPM" << QStringList();
        // Common number parsers read "nan" as a floating-point value, so it has to be refused
        // explicitly; a range check by comparison may not catch it.
        QTest::newRow("smoothness not a number") << QStringList{"--smoothness", "nan"} << 2 << ""
                                                 << "--smoothness needs a number" << QStringList();
        // This value does not fit a 32-bit int. It is refused as unreadable, unlike 10 or 45
        // above, which are readable and get clamped.
        QTest::newRow("tempo overflow") << QStringList{"--start", "99999999999"} << 2 << ""
                                        << "--start needs a whole tempo" << QStringList();
        QTest::newRow("missing value") << QStringList{"--minutes"} << 2 << ""
                                       << "--minutes needs a value" << QStringList();
        QTest::newRow("unknown option")
            << QStringList{"--tempo", "90"} << 2 << ""
            << "unknown argument '--tempo'; accepted: --time-signature NAME," << QStringList();
    }
    void run()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, errHas);
        QFETCH(QStringList, sameAs);

        const auto words = [](const QStringList &list) {
            std::vector<std::string> w;
            for (const QString &a : list)
                w.push_back(a.toStdString());
            return w;
        };
        std::ostringstream o, e;
        // Both streams are captured separately, so a warning that leaks into the plan or a plan
        // line that leaks into the errors makes a row fail.
        QCOMPARE(runPlanCommand(words(args), o, e), status);
        const QString stdOut = QString::fromStdString(o.str());
        const QString stdErr = QString::fromStdString(e.str());
        if (status != 0)
            QVERIFY(stdOut.isEmpty());
        else if (!out.isEmpty())
            QCOMPARE(stdOut, out);
        else
            QVERIFY(stdOut.endsWith('\n') && stdOut.contains("total\t"));
        // An empty errHas is a strict check, not a skipped one: a row without an expected message
        // fails on any warning.
        if (errHas.isEmpty())
            QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
        else
            QVERIFY2(stdErr.contains(errHas), qPrintable(stdErr));
        if (status != 0)
            QCOMPARE(stdErr.count('\n'), 1); // one line saying what is accepted
        if (!sameAs.isEmpty()) {
            // The clamped value is the one the plan uses.
            std::ostringstream inRange, quiet;
            // The reference run must itself succeed, otherwise two empty outputs could compare
            // equal. Its warnings are collected but not checked.
            QCOMPARE(runPlanCommand(words(sameAs), inRange, quiet), 0);
            QCOMPARE(stdOut, QString::fromStdString(inRange.str()));
        }
    }
};

QTEST_APPLESS_MAIN(TestPlanCommand)
#include "test_plan_command.moc"
