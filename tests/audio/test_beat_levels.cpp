// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/beat_pattern.h"
#include "audio/click_synth.h"
#include "audio/gap_training.h"

#include <QTest>

using namespace taktora;

// Checks the beat level, accent grouping and gap training functions as plain calls, with no sound
// rendered. Patterns and groupings are turned into text first, so that rows can state them as
// letters such as ANAN and a failed comparison prints both sides. Slots ending in _data supply the
// rows, and QTest runs the slot of the same name once per row. The slots share no state, so none
// depends on another having run.
Q_DECLARE_METATYPE(taktora::TimeSignature)

namespace {

QString letters(const BeatPattern &pattern)
{
    return QString::fromStdString(beatPatternLetters(pattern));
}

QStringList labels(const std::vector<AccentGrouping> &groupings)
{
    QStringList out;
    for (const AccentGrouping &g : groupings)
        out << QString::fromStdString(groupingLabel(g));
    return out;
}

} // namespace

class TestBeatLevels : public QObject
{
    Q_OBJECT

private slots:
    // The rows that are one beat short and one beat long show that a pattern must match the beat
    // count exactly. The last row shows that an empty text is refused even when zero beats are
    // asked for.
    void parsesLettersOrRefuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beats");
        QTest::addColumn<QString>("parsed"); // empty: refused
        QTest::newRow("7/8 as 2+2+3") << "ANANANN" << 7 << "ANANANN";
        QTest::newRow("every level, lower case") << "ansm" << 4 << "ANSM";
        QTest::newRow("one beat short") << "ANN" << 4 << "";
        QTest::newRow("one beat long") << "ANNNN" << 4 << "";
        QTest::newRow("unknown letter") << "ANXN" << 4 << "";
        QTest::newRow("empty") << "" << 4 << "";
        QTest::newRow("no beats") << "" << 0 << "";
    }
    void parsesLettersOrRefuses()
    {
        QFETCH(QString, text);
        QFETCH(int, beats);
        QFETCH(QString, parsed);
        const auto pattern = parseBeatPattern(text.toStdString(), beats);
        // A refused text becomes a null QString, which compares equal to the empty string in the
        // row.
        QCOMPARE(pattern ? letters(*pattern) : QString(), parsed);
        // What a measure plays: the pattern, or beat 1 accented and the rest normal.
        const BeatPattern played = effectiveBeatPattern(pattern.value_or(BeatPattern{}), beats);
        // For a refused text an empty pattern went in, so the default for the beat count must come
        // out: ANNN for 4 beats.
        QCOMPARE(letters(played), pattern ? parsed : letters(defaultBeatPattern(beats)));
    }

    // The two lists of a row run in parallel: pattern i is grouping i with an accent at the start
    // of each group, so 3+2 gives accents on beats 1 and 4, ANNAN.
    void groupingsFollowTheMeter_data()
    {
        QTest::addColumn<TimeSignature>("ts");
        QTest::addColumn<QStringList>("groupings");
        QTest::addColumn<QStringList>("patterns");
        using TS = TimeSignature;
        QTest::newRow("3/4 has none") << TS::threeFour << QStringList{} << QStringList{};
        QTest::newRow("4/4: its secondary accent only")
            << TS::fourFour << QStringList{"2+2"} << QStringList{"ANAN"};
        QTest::newRow("7/4") << TS::sevenFour << QStringList{"4+3"} << QStringList{"ANNNANN"};
        QTest::newRow("5/8") << TS::fiveEight << QStringList{"3+2", "2+3"}
                             << QStringList{"ANNAN", "ANANN"};
        QTest::newRow("6/8") << TS::sixEight << QStringList{"3+3", "2+2+2"}
                             << QStringList{"ANNANN", "ANANAN"};
        QTest::newRow("7/8") << TS::sevenEight << QStringList{"3+2+2", "2+2+3", "2+3+2"}
                             << QStringList{"ANNANAN", "ANANANN", "ANANNAN"};
        QTest::newRow("9/8") << TS::nineEight
                             << QStringList{"3+3+3", "2+2+2+3", "2+2+3+2", "2+3+2+2", "3+2+2+2"}
                             << QStringList{"ANNANNANN", "ANANANANN", "ANANANNAN", "ANANNANAN",
                                            "ANNANANAN"};
    }
    void groupingsFollowTheMeter()
    {
        QFETCH(TimeSignature, ts);
        QFETCH(QStringList, groupings);
        QFETCH(QStringList, patterns);
        const auto offered = accentGroupings(ts);
        QCOMPARE(labels(offered), groupings);
        QStringList made;
        for (const AccentGrouping &g : offered)
            made << letters(patternForGrouping(g));
        QCOMPARE(made, patterns);
    }

    // Parsing the letters back checks the length, because a pattern that does not have beats(ts)
    // letters is refused. That includes an empty one, so front() has an element to read.
    void everyGroupingFillsItsMeter()
    {
        for (TimeSignature ts : allTimeSignatures) {
            for (const AccentGrouping &g : accentGroupings(ts)) {
                const BeatPattern p = patternForGrouping(g);
                QVERIFY(parseBeatPattern(beatPatternLetters(p), beats(ts)));
                QCOMPARE(p.front(), BeatLevel::accent);
            }
        }
        // 12/8: every split into twos and threes, its own 3+3+3+3 first.
        const auto twelve = accentGroupings(TimeSignature::twelveEight);
        // One split of four 3s, one of six 2s and ten orders of three 2s and two 3s make 12.
        QCOMPARE(twelve.size(), std::size_t(12));
        QCOMPARE(groupingLabel(twelve.front()), std::string("3+3+3+3"));
    }

    // A pattern survives only when old and new meter are the same; otherwise the new meter's
    // default replaces it, even where the old letters would fit.
    void meterChangeResetsLevels()
    {
        const BeatPattern own = *parseBeatPattern("ANSM", 4);
        QCOMPARE(letters(beatPatternAfterMeterChange(own, TimeSignature::fourFour,
                                                     TimeSignature::fourFour)),
                 QString("ANSM"));
        // Same beat count, other meter: still a fresh start.
        QCOMPARE(
            letters(beatPatternAfterMeterChange(*parseBeatPattern("ANSMNS", 6),
                                                TimeSignature::sixEight, TimeSignature::sixFour)),
            QString("ANNNNN"));
        QCOMPARE(letters(beatPatternAfterMeterChange(own, TimeSignature::fourFour,
                                                     TimeSignature::sevenEight)),
                 QString("ANNNNNN"));
    }

    // A bar plays when its index modulo on + off is below on. The 8 + 8 row has 17 bars so that it
    // also shows the cycle starting over.
    void gapCycleSilencesWholeBars_data()
    {
        QTest::addColumn<int>("on");
        QTest::addColumn<int>("off");
        QTest::addColumn<QString>("bars"); // '.' plays, 'x' silent
        QTest::newRow("2 on, 1 off") << 2 << 1 << "..x..x";
        QTest::newRow("1 on, 1 off") << 1 << 1 << ".x.x.x";
        QTest::newRow("3 on, 2 off") << 3 << 2 << "...xx...xx";
        QTest::newRow("8 on, 8 off") << 8 << 8 << "........xxxxxxxx.";
        QTest::newRow("no cycle without off bars") << 2 << 0 << "......";
    }
    void gapCycleSilencesWholeBars()
    {
        QFETCH(int, on);
        QFETCH(int, off);
        QFETCH(QString, bars);
        // The fields are bars on, bars off, random percent and seed.
        const GapTraining gaps{on, off, 0, 0};
        QString heard;
        for (const BarMutes &bar : barMuteSequence(gaps, 3, 0, bars.size())) {
            QVERIFY(std::all_of(bar.begin(), bar.end(), [&](bool b) { return b == bar.front(); }));
            heard += bar.front() ? 'x' : '.';
        }
        QCOMPARE(heard, bars);
    }

    void randomMuteIsSeededAndKeepsTheBarLine_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("beats");
        QTest::newRow("50 %, 4 beats") << 50 << 4;
        QTest::newRow("25 %, 7 beats") << 25 << 7;
        QTest::newRow("10 %, 1 beat") << 10 << 1;
    }
    void randomMuteIsSeededAndKeepsTheBarLine()
    {
        QFETCH(int, percent);
        QFETCH(int, beats);
        const int bars = 4000;
        const GapTraining gaps{0, 0, percent, 12345};
        const auto run = barMuteSequence(gaps, beats, 0, bars);
        QVERIFY(run == barMuteSequence(gaps, beats, 0, bars));
        // Starting later gives the same bars as counting from the first.
        QVERIFY(std::equal(run.begin() + 1000, run.end(),
                           barMuteSequence(gaps, beats, 1000, bars - 1000).begin()));
        QVERIFY(run != barMuteSequence(GapTraining{0, 0, percent, 12346}, beats, 0, bars));

        int mutedBeats = 0;
        for (std::size_t i = 0; i < run.size(); ++i) {
            QCOMPARE(int(run[i].size()), beats);
            // Two bars in a row must not both lose their downbeat; bar 0 has no bar before it.
            if (i > 0)
                QVERIFY2(!(run[i - 1][0] && run[i][0]), qPrintable(QString::number(i)));
            mutedBeats += int(std::count(run[i].begin(), run[i].end(), true));
        }
        // Near the asked share; downbeats after a silent one stay, so a little under it.
        const double share = 100.0 * mutedBeats / (bars * beats);
        // If each beat fell silent at the asked chance p, barring a second silent downbeat in a
        // row, downbeats would settle at p / (1 + p): for one beat at 10 percent about 9.1
        // percent, inside the limits of 6 and 11.
        QVERIFY2(share > percent * 0.6 && share < percent * 1.1,
                 qPrintable(QString::number(share)));
    }

    void cycleAndRandomTogether()
    {
        // A bar the cycle silences is silent whole; a downbeat right after it is never dropped.
        const GapTraining gaps{1, 1, 50, 3};
        const auto run = barMuteSequence(gaps, 4, 0, 400);
        for (std::size_t i = 0; i < run.size(); ++i) {
            // With one bar on and one off, odd indexes are the silent bars. Each even bar but the
            // first follows one, so its downbeat must sound; bar 0 may lose its own.
            if (i % 2 == 1)
                QVERIFY(std::all_of(run[i].begin(), run[i].end(), [](bool b) { return b; }));
            else
                QVERIFY(i == 0 || !run[i][0]);
        }
        QVERIFY(!GapTraining{}.active());
        // BarMutes(4) holds four false entries: without training the bars are still listed, and
        // nothing in them is muted.
        QVERIFY(barMuteSequence(GapTraining{}, 4, 0, 3) == std::vector<BarMutes>(3, BarMutes(4)));
    }
};

// Runs without an application object. The moc output is included below because the class with
// Q_OBJECT sits in this source file.
QTEST_APPLESS_MAIN(TestBeatLevels)
#include "test_beat_levels.moc"
