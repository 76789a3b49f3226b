#include "plan_command.h"

#include <QTest>
#include <sstream>

using taktora::render::runPlanCommand;

class TestPlanCommand : public QObject
{
    Q_OBJECT

private slots:
    void run_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");    // exact, or empty to skip
        QTest::addColumn<QString>("errHas"); // substring of stderr, or empty for none at all

        QTest::newRow("defaults")
            << QStringList() << 0
            << "1\t60\t7\t28000\n2\t66\t8\t29091\n3\t72\t8\t26667\n4\t78\t9\t27692\n"
               "5\t84\t10\t28571\n6\t90\t10\t26667\n7\t96\t11\t27500\n8\t102\t12\t28235\n"
               "9\t108\t12\t26667\n10\t114\t13\t27368\n11\t120\t14\t28000\ntotal\t304458\n"
            << "";
        QTest::newRow("three-four, equal tempos")
            << QStringList{"--time-signature", "threeFour", "--start", "100", "--end", "100",
                           "--minutes",        "1"}
            << 0 << "1\t100\t33\t59400\ntotal\t59400\n"
            << "";
        QTest::newRow("stepped") << QStringList{"--start",   "60", "--end",        "61",
                                                "--minutes", "1",  "--smoothness", "0"}
                                 << 0 << "1\t60\t8\t32000\n2\t61\t8\t31475\ntotal\t63475\n"
                                 << "";
        QTest::newRow("tempo clamped with a warning")
            << QStringList{"--start", "10", "--end", "20", "--minutes", "1"} << 0
            << "1\t20\t5\t60000\ntotal\t60000\n"
            << "warning: --start 10 is outside 20 to 400; using 20";
        QTest::newRow("smoothness clamped with a warning")
            << QStringList{"--smoothness", "1.5", "--start", "100", "--end", "101"} << 0
            << QString() << "warning: --smoothness 1.5 is outside 0 to 1; using 1";
        QTest::newRow("minutes clamped with a warning")
            << QStringList{"--minutes", "45"} << 0 << QString()
            << "warning: --minutes 45 is outside 1 to 30; using 30";
        QTest::newRow("unknown meter") << QStringList{"--time-signature", "4/4"} << 2 << ""
                                       << "accepted: oneFour, twoFour,";
        QTest::newRow("tempo not a number") << QStringList{"--end", "fast"} << 2 << ""
                                            << "--end needs a whole tempo in BPM";
        QTest::newRow("smoothness not a number") << QStringList{"--smoothness", "nan"} << 2 << ""
                                                 << "--smoothness needs a number";
        QTest::newRow("tempo overflow") << QStringList{"--start", "99999999999"} << 2 << ""
                                        << "--start needs a whole tempo";
        QTest::newRow("missing value") << QStringList{"--minutes"} << 2 << ""
                                       << "--minutes needs a value";
        QTest::newRow("unknown option") << QStringList{"--tempo", "90"} << 2 << ""
                                        << "unknown argument '--tempo'";
    }
    void run()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, errHas);

        std::vector<std::string> words;
        for (const QString &a : args)
            words.push_back(a.toStdString());
        std::ostringstream o, e;
        QCOMPARE(runPlanCommand(words, o, e), status);
        const QString stdOut = QString::fromStdString(o.str());
        const QString stdErr = QString::fromStdString(e.str());
        if (status != 0)
            QVERIFY(stdOut.isEmpty());
        else if (!out.isEmpty())
            QCOMPARE(stdOut, out);
        else
            QVERIFY(stdOut.endsWith('\n') && stdOut.contains("total\t"));
        if (errHas.isEmpty())
            QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
        else
            QVERIFY2(stdErr.contains(errHas), qPrintable(stdErr));
    }
};

QTEST_APPLESS_MAIN(TestPlanCommand)
#include "test_plan_command.moc"
