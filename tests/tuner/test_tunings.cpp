// SPDX-License-Identifier: GPL-3.0-or-later
#include "tuner/tunings.h"

#include <QTest>
#include <cmath>

using namespace taktora;

// Pins the tuner's tables and the functions that read them: open-string notes and pitches, note
// names, resolving a stored choice, and the sizes used to draw strings and rows. Each slot ending
// in _data fills a table, and Qt runs the slot of the same name once per row, fetching columns by
// name, so names and types must match on both sides. The declaration here lets the enum travel
// through those tables as a QVariant. The slots share no state.
Q_DECLARE_METATYPE(taktora::TunerInstrument)

class TestTunings : public QObject
{
    Q_OBJECT

private slots:
    void openStrings_data();
    void openStrings();
    void noteNamesOutsideTheTable();
    void firstEntriesAreStandard();
    void tableShape();
    void readBack_data();
    void readBack();
    void barThickness_data();
    void barThickness();
    void rowHeight_data();
    void rowHeight();
};

void TestTunings::openStrings_data()
{
    QTest::addColumn<TunerInstrument>("instrument");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("tuning");
    QTest::addColumn<QStringList>("expected"); // "note freq" per string, one decimal

    QTest::newRow("guitar standard")
        << TunerInstrument::guitar << 6 << 0
        << QStringList{"E4 329.6", "B3 246.9", "G3 196.0", "D3 146.8", "A2 110.0", "E2 82.4"};
    QTest::newRow("guitar half step down is read with flats")
        << TunerInstrument::guitar << 6 << 2
        << QStringList{"E\u266D4 311.1", "B\u266D3 233.1", "G\u266D3 185.0",
                       "D\u266D3 138.6", "A\u266D2 103.8", "E\u266D2 77.8"};
    QTest::newRow("bass half step down is read with flats")
        << TunerInstrument::bass << 4 << 2
        << QStringList{"G\u266D2 92.5", "D\u266D2 69.3", "A\u266D1 51.9", "E\u266D1 38.9"};
    QTest::newRow("guitar DADGAD")
        << TunerInstrument::guitar << 6 << 7
        << QStringList{"D4 293.7", "A3 220.0", "G3 196.0", "D3 146.8", "A2 110.0", "D2 73.4"};
    QTest::newRow("eight-string drop E")
        << TunerInstrument::guitar << 8 << 1
        << QStringList{"E4 329.6", "B3 246.9", "G3 196.0", "D3 146.8",
                       "A2 110.0", "E2 82.4",  "B1 61.7",  "E1 41.2"};
    QTest::newRow("eight-string standard")
        << TunerInstrument::guitar << 8 << 0
        << QStringList{"E4 329.6", "B3 246.9", "G3 196.0", "D3 146.8",
                       "A2 110.0", "E2 82.4",  "B1 61.7",  "F#1 46.2"};
    // The last string, G4 at 392.0 Hz, sounds above the C4 before it, so the notes must keep
    // string order and not be sorted by pitch.
    QTest::newRow("ukulele re-entrant standard")
        << TunerInstrument::ukulele << 4 << 0
        << QStringList{"A4 440.0", "E4 329.6", "C4 261.6", "G4 392.0"};
    QTest::newRow("ukulele low G") << TunerInstrument::ukulele << 4 << 1
                                   << QStringList{"A4 440.0", "E4 329.6", "C4 261.6", "G3 196.0"};
    QTest::newRow("five-string bass reaches B0")
        << TunerInstrument::bass << 5 << 0
        << QStringList{"G2 98.0", "D2 73.4", "A1 55.0", "E1 41.2", "B0 30.9"};
    QTest::newRow("bass drop D") << TunerInstrument::bass << 4 << 1
                                 << QStringList{"G2 98.0", "D2 73.4", "A1 55.0", "D1 36.7"};
}

void TestTunings::openStrings()
{
    QFETCH(TunerInstrument, instrument);
    QFETCH(int, count);
    QFETCH(int, tuning);
    QFETCH(QStringList, expected);

    const auto &tunings = tuningsFor(instrument, count);
    // QVERIFY leaves the slot on failure, so a row with too large an index never reaches the
    // unchecked operator[] below.
    QVERIFY(tuning < static_cast<int>(tunings.size()));
    QStringList shown;
    for (int note : tunings[static_cast<std::size_t>(tuning)].notes)
        shown << QString::fromStdString(noteName(note, tunings[std::size_t(tuning)].flats)) + ' ' +
                     QString::number(freqOf(note), 'f', 1);
    QCOMPARE(shown, expected);
}

// Octaves come from dividing by 12 and taking one off: 60 gives 5 - 1 = 4, and 127 gives 10 - 1 =
// 9 with remainder 7, a G. Note -1 needs flooring division, which gives -1 - 1 = -2 with remainder
// 11, a B; plain C++ / and % would give 0 and a negative remainder.
void TestTunings::noteNamesOutsideTheTable()
{
    QCOMPARE(noteName(60), "C4");
    QCOMPARE(noteName(0), "C-1");
    QCOMPARE(noteName(127), "G9");
    QCOMPARE(noteName(-1), "B-2"); // no out-of-range lookup below note 0
    QCOMPARE(freqOf(69), 440.0);
    QCOMPARE(freqOf(81), 880.0);
    // The exponent is real: a semitone is the twelfth root of two, not a rounded step.
    QVERIFY(std::abs(freqOf(70) / freqOf(69) - std::pow(2.0, 1.0 / 12.0)) < 1e-12);
}

// Index 0 must be the standard tuning for each instrument and count, because readBack expects a
// missing or negative index to land there.
void TestTunings::firstEntriesAreStandard()
{
    for (TunerInstrument instrument : kTunerInstruments) {
        for (int count : stringCounts(instrument)) {
            const auto &tunings = tuningsFor(instrument, count);
            QVERIFY(!tunings.empty());
            QCOMPARE(tunings.front().name, kTuningStandard);
            for (const Tuning &t : tunings)
                QCOMPARE(static_cast<int>(t.notes.size()), count);
        }
    }
}

// The order of the names matters as well as the set, since a tuning is chosen by its index: the
// DADGAD rows in the other tables count on it being entry 7.
void TestTunings::tableShape()
{
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into more macro arguments.
    QCOMPARE(stringCounts(TunerInstrument::guitar), (std::vector<int>{6, 7, 8}));
    QCOMPARE(stringCounts(TunerInstrument::bass), (std::vector<int>{4, 5}));
    QCOMPARE(stringCounts(TunerInstrument::ukulele), (std::vector<int>{4}));
    QStringList names;
    for (const Tuning &t : tuningsFor(TunerInstrument::guitar, 6))
        names << QString::fromUtf8(t.name.data(), static_cast<int>(t.name.size()));
    QCOMPARE(names, (QStringList{"__std__", "Drop D", "__halfdown__", "__fulldown__", "Drop C",
                                 "Open G", "Open D", "DADGAD"}));
    QVERIFY(tuningsFor(TunerInstrument::bass, 6).empty());

    const PluckVoice bass = pluckVoice(TunerInstrument::bass);
    QCOMPARE(bass.smoothing, 0.32);
    QCOMPARE(bass.toneLength, 5.0);
    QCOMPARE(pluckVoice(TunerInstrument::ukulele).decayTime, 2.5);
    QCOMPARE(pluckVoice(TunerInstrument::guitar).toneLength, 4.2);
}

void TestTunings::readBack_data()
{
    using OptS = std::optional<std::string>;
    using OptI = std::optional<int>;
    QTest::addColumn<OptS>("instrument");
    QTest::addColumn<OptI>("count");
    QTest::addColumn<OptI>("tuning");
    QTest::addColumn<TunerInstrument>("wantInstrument");
    QTest::addColumn<int>("wantCount");
    QTest::addColumn<int>("wantTuning");

    QTest::newRow("nothing stored")
        << OptS{} << OptI{} << OptI{} << TunerInstrument::guitar << 6 << 0;
    // 7 is not a bass count, so it becomes 4, the first one; index 1 exists for four strings and
    // is kept.
    QTest::newRow("bass with a guitar count")
        << OptS{"bass"} << OptI{7} << OptI{1} << TunerInstrument::bass << 4 << 1;
    QTest::newRow("unknown instrument")
        << OptS{"banjo"} << OptI{5} << OptI{2} << TunerInstrument::guitar << 6 << 2;
    QTest::newRow("tuning past the end clamps to DADGAD")
        << OptS{"guitar"} << OptI{6} << OptI{9} << TunerInstrument::guitar << 6 << 7;
    QTest::newRow("negative tuning")
        << OptS{"guitar"} << OptI{6} << OptI{-3} << TunerInstrument::guitar << 6 << 0;
    // Five strings is valid for bass, but index 2 is not there and ends at 0. The four-string list
    // does have an entry 2, so checking against that count would let it through.
    QTest::newRow("clamped against the count just chosen")
        << OptS{"bass"} << OptI{5} << OptI{2} << TunerInstrument::bass << 5 << 0;
    QTest::newRow("ukulele low G")
        << OptS{"ukulele"} << OptI{4} << OptI{1} << TunerInstrument::ukulele << 4 << 1;
    QTest::newRow("names are case-sensitive")
        << OptS{"Bass"} << OptI{4} << OptI{0} << TunerInstrument::guitar << 6 << 0;
}

void TestTunings::readBack()
{
    QFETCH(std::optional<std::string>, instrument);
    QFETCH(std::optional<int>, count);
    QFETCH(std::optional<int>, tuning);
    QFETCH(TunerInstrument, wantInstrument);
    QFETCH(int, wantCount);
    QFETCH(int, wantTuning);

    const TunerSelection got = resolveSelection(instrument, count, tuning);
    QCOMPARE(got.instrument, wantInstrument);
    QCOMPARE(got.stringCount, wantCount);
    QCOMPARE(got.tuningIndex, wantTuning);
}

void TestTunings::barThickness_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("thickness");
    QTest::newRow("six-string, string 1") << 6 << 0 << 1.5;
    QTest::newRow("six-string, string 6") << 6 << 5 << 5.75;
    QTest::newRow("four-string bass, string 4") << 4 << 3 << 4.05;
    QTest::newRow("seven-string, string 7") << 7 << 6 << 5.4;
    QTest::newRow("eight-string, string 8") << 8 << 7 << 6.05;
}

void TestTunings::barThickness()
{
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(double, thickness);
    QVERIFY2(std::abs(stringBarThickness(count, index) - thickness) < 1e-9,
             qPrintable(QString::number(stringBarThickness(count, index))));
}

// The height is available / count held between 40 and 66: 120 / 8 = 15 rises to 40, 600 / 4 = 150
// falls to 66 and 300 / 6 = 50 stays. Eight rows of 40 need 320, so the rows can outgrow the space
// given.
void TestTunings::rowHeight_data()
{
    QTest::addColumn<double>("available");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("gap");
    QTest::newRow("short window keeps the minimum") << 120.0 << 8 << 40.0 << 3.0;
    QTest::newRow("tall window caps the row") << 600.0 << 4 << 66.0 << 5.0;
    QTest::newRow("in between") << 300.0 << 6 << 50.0 << 3.0;
    QTest::newRow("gap widens at 56") << 336.0 << 6 << 56.0 << 5.0;
    QTest::newRow("no space at all") << 0.0 << 6 << 40.0 << 3.0;
}

void TestTunings::rowHeight()
{
    QFETCH(double, available);
    QFETCH(int, count);
    QFETCH(double, height);
    QFETCH(double, gap);
    QCOMPARE(stringRowHeight(available, count), height);
    QCOMPARE(stringRowGap(stringRowHeight(available, count)), gap);
}

QTEST_GUILESS_MAIN(TestTunings)
#include "test_tunings.moc"
