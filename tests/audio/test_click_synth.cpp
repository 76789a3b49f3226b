// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/bar_feed.h"
#include "audio/click_synth.h"
#include "reference_synth.h"

#include <QTest>
#include <cmath>
#include <cstring>
#include <numbers>

using namespace taktora;

// Checks the click synthesizer from the outside: the WAV images it builds are decoded, or compared
// byte by byte with images encoded from the plain formulas in taktora::reference. Sizes, onsets
// and peaks worked out by hand back this up, so that an error common to both renderers can still
// show. The sample counts rest on 44100 samples per second: a beat at 120 bpm lasts 22050 samples,
// one at 400 bpm 6615, and a click rings for up to 2205.
Q_DECLARE_METATYPE(taktora::ClickTimbre)
Q_DECLARE_METATYPE(taktora::TimeSignature)
Q_DECLARE_METATYPE(taktora::Subdivision)
Q_DECLARE_METATYPE(taktora::GapTraining)

namespace {

// Stops the program on an image that does not decode: QCOMPARE and QVERIFY leave by a plain
// return, which a function returning a value cannot use.
std::vector<std::int16_t> samplesOf(const WavImage &image)
{
    auto wav = decodeWav(image);
    if (!wav)
        qFatal("not a 16-bit mono WAV image");
    return wav->samples;
}

// Builds the value byte by byte, so the result does not depend on the machine's byte order. The
// caller must keep at + 3 inside the image.
std::uint32_t le32(const WavImage &image, std::size_t at)
{
    return std::uint32_t(image[at]) | std::uint32_t(image[at + 1]) << 8 |
           std::uint32_t(image[at + 2]) << 16 | std::uint32_t(image[at + 3]) << 24;
}

std::uint16_t le16(const WavImage &image, std::size_t at)
{
    return static_cast<std::uint16_t>(image[at] | image[at + 1] << 8);
}

// Covers the half-open range from..to, with `to` cut to the size. Samples are widened to int
// before abs, so −32768 gives 32768. An empty range, or one past the end, gives 0 just as silence
// does, so a test that looks for silence has to know the length as well.
int maxAbs(const std::vector<std::int16_t> &s, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::abs(int(s[i])));
    return peak;
}

// Index of the first sample that differs, or -1.
qsizetype firstDifference(const WavImage &a, const WavImage &b)
{
    // The index counts bytes of the whole image: 0 to 43 are the header, and byte b after that
    // belongs to sample (b − 44) / 2.
    const auto n = std::min(a.size(), b.size());
    const auto it = std::mismatch(a.begin(), a.begin() + n, b.begin());
    // With no difference in the common part, a longer image differs at the first byte the shorter
    // one lacks.
    if (it.first == a.begin() + n)
        return a.size() == b.size() ? -1 : qsizetype(n);
    return it.first - a.begin();
}

} // namespace

// QTest runs the slots in the order declared here, and a slot with a _data partner once for each
// row that partner adds.
class TestClickSynth : public QObject
{
    Q_OBJECT

private slots:
    void enumerationsRoundTripByName();
    void meterAndSubdivisionData_data();
    void meterAndSubdivisionData();
    void headerOfFourFourMeasure();
    void imageSizes_data();
    void imageSizes();
    void firstSamples_data();
    void firstSamples();
    void clicksStartAtRoundedExactTimes();
    void mutedVoicesLeaveNoClicks();
    void encodingClampsAndRoundsHalfAway_data();
    void encodingClampsAndRoundsHalfAway();
    void denseClicksClipOnlyAtEncoding();
    void optimizedEqualsReference_data();
    void optimizedEqualsReference();
    void nonsenseCountsAreSafe();
    void rhythmEqualsReference_data();
    void rhythmEqualsReference();
    void rhythmOffsets_data();
    void rhythmOffsets();
    void polyrhythmFollowsSilencedBeats();
    void levelsAndSilenceEqualReference_data();
    void levelsAndSilenceEqualReference();
    void softBeatSitsTwelveDecibelsDown();
    void silencedBeatsAndBarsAreExactSilence();
    void barByBarEqualsTrack();
    void pluckFollowsTheString_data();
    void pluckFollowsTheString();
    void pluckShape();
    void pluckWithNonsenseArguments_data();
    void pluckWithNonsenseArguments();
    void cheer();
    void decodeRejectsForeignData_data();
    void decodeRejectsForeignData();
};

// The round trip alone would still pass if a name changed in both directions at once, so one name
// of each kind is written out. The refused names show that case counts, that empty is no name, and
// that one letter too many is not ignored.
void TestClickSynth::enumerationsRoundTripByName()
{
    for (auto ts : allTimeSignatures)
        QCOMPARE(timeSignatureFromName(name(ts)), ts);
    for (auto sub : allSubdivisions)
        QCOMPARE(subdivisionFromName(name(sub)), sub);
    for (auto timbre : allClickTimbres)
        QCOMPARE(clickTimbreFromName(name(timbre)), timbre);
    QCOMPARE(name(TimeSignature::sevenEight), "sevenEight");
    QCOMPARE(name(Subdivision::thirtySecond), "thirtySecond");
    QCOMPARE(name(ClickTimbre::beepHigh), "beepHigh");
    QCOMPARE(timeSignatureFromName("FourFour"), std::nullopt);
    QCOMPARE(subdivisionFromName(""), std::nullopt);
    QCOMPARE(clickTimbreFromName("woodd"), std::nullopt);
}

// Accents are beat indexes from 0 and leave out the downbeat: {3, 5} in 7/8 marks beats 4 and 6,
// the grouping 3+2+2.
void TestClickSynth::meterAndSubdivisionData_data()
{
    QTest::addColumn<TimeSignature>("ts");
    QTest::addColumn<int>("beats");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QList<int>>("accents");
    QTest::newRow("1/4") << TimeSignature::oneFour << 1 << "1/4" << QList<int>{};
    QTest::newRow("2/4") << TimeSignature::twoFour << 2 << "2/4" << QList<int>{};
    QTest::newRow("3/4") << TimeSignature::threeFour << 3 << "3/4" << QList<int>{};
    QTest::newRow("4/4") << TimeSignature::fourFour << 4 << "4/4" << QList<int>{2};
    QTest::newRow("5/4") << TimeSignature::fiveFour << 5 << "5/4" << QList<int>{3};
    QTest::newRow("6/4") << TimeSignature::sixFour << 6 << "6/4" << QList<int>{3};
    QTest::newRow("7/4") << TimeSignature::sevenFour << 7 << "7/4" << QList<int>{4};
    QTest::newRow("2/2") << TimeSignature::twoTwo << 2 << "2/2" << QList<int>{};
    QTest::newRow("3/2") << TimeSignature::threeTwo << 3 << "3/2" << QList<int>{};
    QTest::newRow("3/8") << TimeSignature::threeEight << 3 << "3/8" << QList<int>{};
    QTest::newRow("5/8") << TimeSignature::fiveEight << 5 << "5/8" << QList<int>{3};
    QTest::newRow("6/8") << TimeSignature::sixEight << 6 << "6/8" << QList<int>{3};
    QTest::newRow("7/8") << TimeSignature::sevenEight << 7 << "7/8" << QList<int>{3, 5};
    QTest::newRow("9/8") << TimeSignature::nineEight << 9 << "9/8" << QList<int>{3, 6};
    QTest::newRow("12/8") << TimeSignature::twelveEight << 12 << "12/8" << QList<int>{3, 6, 9};
}

void TestClickSynth::meterAndSubdivisionData()
{
    QFETCH(TimeSignature, ts);
    QFETCH(int, beats);
    QFETCH(QString, label);
    QFETCH(QList<int>, accents);
    // The qualified names are needed because the fetched locals `beats` and `label` hide the
    // functions.
    QCOMPARE(taktora::beats(ts), beats);
    QCOMPARE(QString::fromUtf8(taktora::label(ts)), label);
    const auto a = secondaryAccents(ts);
    QCOMPARE(QList<int>(a.begin(), a.end()), accents);

    QCOMPARE(clicks(Subdivision::quarter), 1);
    QCOMPARE(clicks(Subdivision::quintuplet), 5);
    QCOMPARE(clicks(Subdivision::thirtySecond), 8);
    QCOMPARE(QString::fromUtf8(taktora::label(Subdivision::triplet)),
             QStringLiteral(u"\u266A\u00B3"));
    QCOMPARE(QString::fromUtf8(taktora::label(Subdivision::thirtySecond)),
             QStringLiteral(u"\u266C\u266C"));
}

// Four beats of 22050 samples make 88200 samples or 176400 data bytes. With the 44-byte header
// that is 176444, and the RIFF size at offset 4 leaves out the first 8 bytes: 176436.
void TestClickSynth::headerOfFourFourMeasure()
{
    const WavImage image = ClickSynth::buildMeasureWav(
        ClickTimbre::beepHigh, 4, 120, 1, ClickTimbre::beepMid, ClickTimbre::beepLow, 1, 1, 1);
    QCOMPARE(image.size(), std::size_t(176444));
    QCOMPARE(std::memcmp(image.data(), "RIFF", 4), 0);
    QCOMPARE(le32(image, 4), 176436u);
    QCOMPARE(std::memcmp(image.data() + 8, "WAVEfmt ", 8), 0);
    QCOMPARE(le32(image, 16), 16u);
    QCOMPARE(le16(image, 20), 1);
    QCOMPARE(le16(image, 22), 1);
    QCOMPARE(le32(image, 24), 44100u);
    QCOMPARE(le32(image, 28), 88200u);
    QCOMPARE(le16(image, 32), 2);
    QCOMPARE(le16(image, 34), 16);
    QCOMPARE(std::memcmp(image.data() + 36, "data", 4), 0);
    QCOMPARE(le32(image, 40), 176400u);
    QCOMPARE(samplesOf(image).size(), std::size_t(88200));
}

// The rows hold sizes already measured, so images are built while the table is filled and the test
// itself compares two numbers.
void TestClickSynth::imageSizes_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("expected");
    auto measure = [](int beats, int bpm, int clicks, int measures) {
        return int(
            samplesOf(ClickSynth::buildStepWav(ClickTimbre::tick, beats, bpm, clicks, measures,
                                               ClickTimbre::wood, 1, 1, 1, ClickTimbre::beepLow))
                .size());
    };
    QTest::newRow("3/4 at 100") << measure(3, 100, 1, 1) << 79380;
    QTest::newRow("1/4 at 20") << measure(1, 20, 1, 1) << 132300;
    // One bar is 7 × 6615 = 46305 samples; the 8 clicks per beat must not change that.
    QTest::newRow("7/8 at 400, three measures") << measure(7, 400, 8, 3) << 3 * 46305;
    QTest::newRow("zero measures") << measure(4, 120, 1, 0) << 0;
    QTest::newRow("count-in 4 at 120")
        << int(samplesOf(ClickSynth::buildCountInWav(4, 120)).size()) << 88200;
    QTest::newRow("count-in 12 at 20")
        << int(samplesOf(ClickSynth::buildCountInWav(12, 20)).size()) << 1587600;
    for (auto timbre : allClickTimbres) {
        // 15435 samples are 0.35 s, and 44 + 2 × 15435 gives the 30914 bytes.
        const WavImage preview = ClickSynth::buildPreviewWav(timbre);
        QTest::addRow("preview %s", name(timbre).data()) << int(samplesOf(preview).size()) << 15435;
        QTest::addRow("preview %s bytes", name(timbre).data()) << int(preview.size()) << 30914;
    }
    QTest::newRow("samplesPerMeasure 3/4 at 100") << ClickSynth::samplesPerMeasure(3, 100) << 79380;
}

void TestClickSynth::imageSizes()
{
    QFETCH(int, samples);
    QFETCH(int, expected);
    QCOMPARE(samples, expected);
}

// A sine click begins with sample 0, so the second sample is the first to show its gain. For 1760
// Hz at gain 1 it is exp(−90 / 44100) × sin(2π × 1760 / 44100) × 32767 = 8114; the preview's 7303
// is nine tenths of that.
void TestClickSynth::firstSamples_data()
{
    QTest::addColumn<WavImage>("image");
    QTest::addColumn<QList<int>>("first");
    QTest::newRow("preview beepHigh")
        << ClickSynth::buildPreviewWav(ClickTimbre::beepHigh) << QList<int>{0, 7303};
    QTest::newRow("downbeat beepHigh at volume 1")
        << ClickSynth::buildMeasureWav(ClickTimbre::beepHigh, 4, 120, 1, ClickTimbre::beepMid,
                                       ClickTimbre::beepLow, 1, 1, 1)
        << QList<int>{0, 8114};
    QTest::newRow("count-in") << ClickSynth::buildCountInWav(4, 120) << QList<int>{0, 1842};
}

void TestClickSynth::firstSamples()
{
    QFETCH(WavImage, image);
    QFETCH(QList<int>, first);
    const auto s = samplesOf(image);
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(int(s[i]), first[i]);
}

void TestClickSynth::clicksStartAtRoundedExactTimes()
{
    // 4/4 at 120: the clicks do not overlap, so each onset is visible: silence, then 0, then
    // the first nonzero sample.
    const auto s = samplesOf(ClickSynth::buildMeasureWav(
        ClickTimbre::beepHigh, 4, 120, 1, ClickTimbre::beepMid, ClickTimbre::beepLow, 1, 1, 1));
    for (int onset : {22050, 44100, 66150}) {
        // The range checked for silence includes the onset itself, where the sine is still 0, so a
        // nonzero sample at onset + 1 fixes the start to the exact sample.
        QCOMPARE(maxAbs(s, onset - 100, onset + 1), 0);
        QVERIFY(s[onset + 1] != 0);
    }

    // A count-in of 3 at 130: beats 20353.85 samples apart, each rounded from its exact time,
    // and each the same unaccented click as the first (whose samples firstSamples checks).
    const auto countIn = samplesOf(ClickSynth::buildCountInWav(3, 130));
    QCOMPARE(countIn.size(), std::size_t(61062));
    for (int onset : {20354, 40708}) {
        QCOMPARE(maxAbs(countIn, onset - 100, onset + 1), 0);
        QVERIFY(countIn[onset + 1] != 0);
        for (int i = 0; i < 2205; ++i)
            QCOMPARE(int(countIn[onset + i]), int(countIn[i]));
        QCOMPARE(maxAbs(countIn, onset + 2205, onset + 2400), 0);
    }

    // 7/8 at 400 with thirty-seconds: clicks 826.875 samples apart, each rounded on its own
    // from the exact time (the sixth at 4134, not 5 × 827). Within the first beat only its own
    // subdivision clicks sound; they must sit exactly at these samples.
    const auto dense = samplesOf(ClickSynth::buildMeasureWav(
        ClickTimbre::beepHigh, 7, 400, 8, ClickTimbre::beepHigh, ClickTimbre::beepHigh, 0, 0, 1));
    QCOMPARE(dense.size(), std::size_t(46305));
    // 6615 samples are the first beat at 400 bpm. The accent and normal volumes are 0, so what
    // sounds here are clicks 1 to 7 of the beat, up to three at a time because 2205 samples span
    // more than two gaps of 827.
    std::vector<double> expected(6615, 0.0);
    for (int at : {827, 1654, 2481, 3308, 4134, 4961, 5788})
        reference::addTimbre(expected, at, ClickTimbre::beepHigh, 0.45);
    // The expected buffer ends with the beat and cuts the tails there, while `dense` runs on, so
    // only the shared samples are compared.
    const auto want = samplesOf(reference::encode(expected));
    for (std::size_t i = 0; i < want.size(); ++i)
        QCOMPARE(dense[i], want[i]);
}

void TestClickSynth::mutedVoicesLeaveNoClicks()
{
    // 4/4, eighths, weak beats muted: the downbeat and four subdivision clicks only.
    const WavImage image = ClickSynth::buildMeasureWav(
        ClickTimbre::wood, 4, 120, 2, ClickTimbre::beepMid, ClickTimbre::tick, 1, 0, 0.7);
    // An eighth is 11025 samples, and the subdivision clicks sit on its odd multiples; the weak
    // beats at 22050, 44100 and 66150 stay out.
    std::vector<double> expected(88200, 0.0);
    reference::addTimbre(expected, 0, ClickTimbre::wood, 1.0);
    for (int at : {11025, 33075, 55125, 77175})
        reference::addTimbre(expected, at, ClickTimbre::tick, 0.7 * 0.45);
    QCOMPARE(firstDifference(image, reference::encode(expected)), -1);
    const auto s = samplesOf(image);
    // The first subdivision click ended at 11025 + 2205 = 13230, so from the muted beat to the
    // next subdivision there has to be silence.
    QCOMPARE(maxAbs(s, 22050, 33075), 0);

    // Every voice muted: silence of the full length.
    const auto silent = samplesOf(ClickSynth::buildMeasureWav(
        ClickTimbre::wood, 4, 120, 4, ClickTimbre::beepMid, ClickTimbre::tick, 0, -1, 0));
    QCOMPARE(silent.size(), std::size_t(88200));
    QCOMPARE(maxAbs(silent), 0);
}

// Half of full scale is 16383.5, which goes to 16384 and its mirror to −16384. The lowest sample
// is −32767, not −32768. Infinities take the limit of their sign, while NaN takes the positive
// one.
void TestClickSynth::encodingClampsAndRoundsHalfAway_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("sample");
    QTest::newRow("full scale") << 1.0 << 32767;
    QTest::newRow("negative full scale") << -1.0 << -32767;
    QTest::newRow("above full scale") << 2.5 << 32767;
    QTest::newRow("below negative full scale") << -7.0 << -32767;
    QTest::newRow("infinity") << qInf() << 32767;
    QTest::newRow("negative infinity") << -qInf() << -32767;
    QTest::newRow("not a number") << qQNaN() << 32767;
    QTest::newRow("half rounds up") << 0.5 << 16384;
    QTest::newRow("negative half rounds down") << -0.5 << -16384;
    QTest::newRow("tiny") << 1e-6 << 0;
}

void TestClickSynth::encodingClampsAndRoundsHalfAway()
{
    QFETCH(double, x);
    QFETCH(int, sample);
    // The leading zero puts x in the second place, so a shifted or dropped sample would show.
    const double buffer[] = {0.0, x};
    const auto s = samplesOf(ClickSynth::encodeWav(buffer));
    QCOMPARE(s.size(), std::size_t(2));
    QCOMPARE(int(s[1]), sample);
}

void TestClickSynth::denseClicksClipOnlyAtEncoding()
{
    // The two partials of a full-volume wood click, and the overlapping clicks around them,
    // sum beyond full scale; the sum is kept unclamped and cut to ±32767 only when encoded.
    const WavImage image = ClickSynth::buildMeasureWav(
        ClickTimbre::wood, 12, 400, 8, ClickTimbre::wood, ClickTimbre::wood, 1, 1, 1);
    const auto s = samplesOf(image);
    QCOMPARE(maxAbs(s), 32767);
    // Scaling by 32767 cannot produce −32768, so its presence would mean an overflow or another
    // scale.
    QVERIFY(std::find(s.begin(), s.end(), -32768) == s.end());
    // Equality with the plain rendering shows the sum was cut once: clamping after each click
    // would leave other samples where a later click pulls the sum back.
    const auto plain = reference::encode(reference::renderStep(
        ClickTimbre::wood, 12, 400, 8, 1, ClickTimbre::wood, 1, 1, 1, ClickTimbre::wood));
    QCOMPARE(firstDifference(image, plain), -1);
}

// The rows vary the way clicks overlap: at 400 bpm with 8 clicks they start about 827 samples
// apart and ring for up to 2205, also across bar lines when there are several measures. The tempos
// 233, 97 and 311 put clicks between whole samples, so rounding matters.
void TestClickSynth::optimizedEqualsReference_data()
{
    QTest::addColumn<ClickTimbre>("accent");
    QTest::addColumn<ClickTimbre>("normal");
    QTest::addColumn<ClickTimbre>("sub");
    QTest::addColumn<int>("beats");
    QTest::addColumn<int>("bpm");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("measures");
    QTest::addColumn<double>("accentVolume");
    QTest::addColumn<double>("normalVolume");
    QTest::addColumn<double>("subVolume");
    using T = ClickTimbre;
    QTest::newRow("4/4 120 quarter")
        << T::beepHigh << T::beepMid << T::beepLow << 4 << 120 << 1 << 1 << 1.0 << 1.0 << 1.0;
    QTest::newRow("3/4 100 triplets, soft")
        << T::wood << T::tick << T::beepLow << 3 << 100 << 3 << 1 << 0.37 << 0.61 << 0.93;
    QTest::newRow("7/8 400 thirty-seconds")
        << T::tick << T::wood << T::tick << 7 << 400 << 8 << 1 << 1.0 << 0.8 << 0.5;
    QTest::newRow("7/8 400 thirty-seconds, 5 measures")
        << T::tick << T::wood << T::tick << 7 << 400 << 8 << 5 << 1.0 << 0.8 << 0.5;
    QTest::newRow("1/4 400 thirty-seconds, 4 measures")
        << T::wood << T::wood << T::wood << 1 << 400 << 8 << 4 << 1.0 << 1.0 << 1.0;
    QTest::newRow("12/8 20 thirty-seconds")
        << T::beepMid << T::tick << T::wood << 12 << 20 << 8 << 1 << 0.9 << 0.4 << 0.2;
    // The volumes must act as 1, 0 and 1, so the normal beats are left out.
    QTest::newRow("5/8 233 quintuplets, clamped volumes")
        << T::beepLow << T::beepHigh << T::tick << 5 << 233 << 5 << 3 << 1.5 << -0.3 << 7.0;
    QTest::newRow("6/8 97 septuplets, accent muted")
        << T::wood << T::beepMid << T::tick << 6 << 97 << 7 << 2 << 0.0 << 0.55 << 0.33;
    QTest::newRow("9/8 311 sextuplets, subdivisions muted")
        << T::tick << T::tick << T::beepHigh << 9 << 311 << 6 << 3 << 0.7 << 0.7 << 0.0;
    QTest::newRow("2/2 60 sixteenths")
        << T::beepHigh << T::wood << T::beepMid << 2 << 60 << 4 << 2 << 1.0 << 1.0 << 0.25;
    // A bar is 4 × 6615 = 26460 samples, so 200 bars make 5292000, exactly 120 s; small errors
    // that grow from bar to bar would appear here.
    QTest::newRow("120-second stage, 4/4 400 thirty-seconds")
        << T::tick << T::beepMid << T::wood << 4 << 400 << 8 << 200 << 1.0 << 0.9 << 0.6;
}

void TestClickSynth::optimizedEqualsReference()
{
    QFETCH(ClickTimbre, accent);
    QFETCH(ClickTimbre, normal);
    QFETCH(ClickTimbre, sub);
    QFETCH(int, beats);
    QFETCH(int, bpm);
    QFETCH(int, clicks);
    QFETCH(int, measures);
    QFETCH(double, accentVolume);
    QFETCH(double, normalVolume);
    QFETCH(double, subVolume);
    // One measure goes through buildMeasureWav, any other count through buildStepWav, so both
    // entry points are checked. Their arguments differ in order: the step version takes the
    // subdivision voice last.
    const WavImage fast =
        measures == 1 ? ClickSynth::buildMeasureWav(accent, beats, bpm, clicks, normal, sub,
                                                    accentVolume, normalVolume, subVolume)
                      : ClickSynth::buildStepWav(accent, beats, bpm, clicks, measures, normal,
                                                 accentVolume, normalVolume, subVolume, sub);
    const auto plain = reference::encode(reference::renderStep(
        accent, beats, bpm, clicks, measures, normal, accentVolume, normalVolume, subVolume, sub));
    QCOMPARE(fast.size(), plain.size());
    QCOMPARE(firstDifference(fast, plain), -1);
}

namespace {

// Bars as '.' (sounds) and 'x' (silenced) per beat, separated by spaces: ".... xxxx".
std::vector<std::string> barsOf(const QString &text)
{
    // An empty text gives no bars, which the test below takes as the sign to compute them.
    std::vector<std::string> bars;
    for (const QString &bar : text.split(' ', Qt::SkipEmptyParts))
        bars.push_back(bar.toStdString());
    return bars;
}

} // namespace

// Rows with a text state the silenced bars by hand, so the gap logic is checked as well as the
// sound. In the one-beat row at 400 bpm the last click starts at 5788 and can ring until 7993,
// 1378 samples into the next bar, silenced or not.
void TestClickSynth::levelsAndSilenceEqualReference_data()
{
    QTest::addColumn<QString>("levels");
    QTest::addColumn<int>("bpm");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<GapTraining>("gaps");
    QTest::addColumn<QString>("silenced");
    const auto letters = [](const BeatPattern &p) {
        return QString::fromStdString(beatPatternLetters(p));
    };
    QTest::newRow("7/8 as 2+2+3: accent sound on beats 1, 3 and 5")
        << letters(patternForGrouping(AccentGrouping{2, 2, 3})) << 180 << 2 << GapTraining{}
        << "....... ....... .......";
    QTest::newRow("soft and muted beats with their subdivisions")
        << "ASMN" << 120 << 3 << GapTraining{} << ".... ....";
    QTest::newRow("muted downbeat, dense clicks ring across bar lines")
        << "MNSA" << 400 << 8 << GapTraining{} << ".... .... ....";
    QTest::newRow("2 on, 1 off: a silenced bar still hears the tails before it")
        << "A" << 400 << 8 << GapTraining{2, 1, 0, 0} << ". . x . . x .";
    QTest::newRow("random beats, seed 7") << "ANSN" << 300 << 4 << GapTraining{0, 0, 40, 7} << "";
    QTest::newRow("gap and random together")
        << "ANANANN" << 250 << 2 << GapTraining{3, 2, 30, 99} << "";
}

void TestClickSynth::levelsAndSilenceEqualReference()
{
    QFETCH(QString, levels);
    QFETCH(int, bpm);
    QFETCH(int, clicks);
    QFETCH(GapTraining, gaps);
    QFETCH(QString, silenced);
    const int beats = int(levels.size());
    std::vector<std::string> bars = barsOf(silenced);
    if (bars.empty()) {
        // Random rows: the silenced beats are the pure function's, the sound is the formula's.
        for (const BarMutes &bar : barMuteSequence(gaps, beats, 0, 9)) {
            std::string text;
            for (bool muted : bar)
                text += muted ? 'x' : '.';
            bars.push_back(text);
        }
        QVERIFY(std::any_of(bars.begin(), bars.end(),
                            [](const std::string &b) { return b.find('x') != b.npos; }));
    }
    const auto pattern = parseBeatPattern(levels.toStdString(), beats);
    QVERIFY(pattern);
    using T = ClickTimbre;
    const MeasureSound sound{{T::wood, T::beepMid, T::tick, 0.9, 0.8, 0.7}, beats, bpm, clicks};
    const WavImage fast = ClickSynth::buildTrackWav(sound, *pattern, int(bars.size()), gaps);
    // The raw volumes go in, because renderLevels applies the voice factors itself. The bars are
    // passed as text, so the reference knows nothing of gaps or seeds.
    const auto plain = reference::encode(reference::renderLevels(
        T::wood, T::beepMid, T::tick, bpm, clicks, levels.toStdString(), 0.9, 0.8, 0.7, bars));
    QCOMPARE(fast.size(), plain.size());
    QCOMPARE(firstDifference(fast, plain), -1);
}

void TestClickSynth::softBeatSitsTwelveDecibelsDown()
{
    const auto s =
        samplesOf(ClickSynth::buildTrackWav({{}, 4, 120, 1}, *parseBeatPattern("ANSN", 4), 1));
    const int normal = maxAbs(s, 22050, 44100);
    // Rounding errs by up to ½ in `soft` and by 0.251 × ½ in the scaled `normal`, about 0.63
    // together, which the limit of 1 below allows for.
    const int soft = maxAbs(s, 44100, 66150);
    // The same sound scaled by 10^(−12/20); rounding to 16 bits moves each peak by ½ at most.
    QVERIFY2(std::abs(soft - normal * softGainFactor) <= 1.0,
             qPrintable(QString("normal %1, soft %2").arg(normal).arg(soft)));
    // Ties the constant to its decibel value: 10^(−12/20) is about 0.2512, so a normal peak of
    // 20000 becomes about 5024.
    QCOMPARE(softGainFactor, std::pow(10.0, softGainDb / 20));
}

void TestClickSynth::silencedBeatsAndBarsAreExactSilence()
{
    // A muted beat takes its subdivision clicks with it.
    const auto beat =
        samplesOf(ClickSynth::buildTrackWav({{}, 4, 120, 2}, *parseBeatPattern("ANMN", 4), 1));
    // The window is the third beat. The last click before it ended at 33075 + 2205 = 35280, so no
    // tail can reach in and the peak has to be 0.
    QCOMPARE(maxAbs(beat, 44100, 66150), 0);
    QVERIFY(maxAbs(beat, 66150) > 0);

    // Play 2, silence 1, over 6 bars: bars 3 and 6 are silent, every other bar is the plain bar
    // at its own place on the grid.
    const auto track =
        samplesOf(ClickSynth::buildTrackWav({{}, 4, 120, 2}, {}, 6, GapTraining{2, 1, 0, 0}));
    // Names the voices and volumes in full, so the track's default voices are checked against
    // them. Bar 0 of this image is the model for each sounding bar.
    const auto bar = samplesOf(ClickSynth::buildStepWav(
        ClickTimbre::beepHigh, 4, 120, 2, 2, ClickTimbre::beepMid, 1, 1, 1, ClickTimbre::beepLow));
    const std::size_t per = 88200;
    QCOMPARE(track.size(), 6 * per);
    for (std::size_t b = 0; b < 6; ++b) {
        const bool silent = b == 2 || b == 5;
        // At 120 bpm the last click ends at 77175 + 2205 = 79380, before the bar line, so a silent
        // bar holds no tail and its peak is exactly 0.
        QCOMPARE(maxAbs(track, b * per, (b + 1) * per) == 0, silent);
        if (!silent)
            QVERIFY(std::equal(track.begin() + qsizetype(b * per),
                               track.begin() + qsizetype((b + 1) * per), bar.begin()));
    }
}

// What a player queueing one bar at a time hands over, each bar decided from the one before:
// the rendered track, also where dense clicks ring across into silenced bars and beats.
void TestClickSynth::barByBarEqualsTrack()
{
    const GapTraining gaps{2, 1, 35, 11};
    // The first pass is straight without polyrhythm, the second adds 7 clicks a bar and swing. At
    // 400 bpm the last straight click of a beat starts 4961 samples into it and can ring 551
    // samples past its end.
    for (const auto &[poly, swing] : {std::pair{0, 50.0}, std::pair{7, 62.0}}) {
        const MeasureSound sound{
            {ClickTimbre::tick, ClickTimbre::wood, ClickTimbre::beepLow, 1, 0.8, 0.6},
            5,
            400,
            4,
            poly,
            swing};
        const BeatPattern levels = *parseBeatPattern("ANSMN", 5);
        const int bars = 12;
        const auto track = samplesOf(ClickSynth::buildTrackWav(sound, levels, bars, gaps));
        std::vector<std::int16_t> fed;
        // Nothing comes before bar 0, so the bar before it counts as fully silenced and hands over
        // no tails.
        BarMutes previous(5, true);
        for (int bar = 0; bar < bars; ++bar) {
            // The random choice of a downbeat depends on whether the last one was silent. For bar
            // 0 that must be false, although `previous` is filled with true.
            const BarMutes current = barMutes(gaps, 5, bar, bar > 0 && previous.front());
            const auto samples = renderBar(sound, levels, previous, current);
            fed.insert(fed.end(), samples.begin(), samples.end());
            // Has to follow the render, which still needs the mutes of the bar before.
            previous = current;
        }
        QCOMPARE(fed.size(), track.size());
        QVERIFY(fed == track);
    }
}

// A swing of 50 is straight. Other values move clicks only at 2 or 4 per beat; the triplet and
// thirty-second rows carry a swing that must have no effect. Some polyrhythm counts do not divide
// the bar evenly, such as 13 over 46305 samples, so their clicks have to be rounded.
void TestClickSynth::rhythmEqualsReference_data()
{
    QTest::addColumn<int>("beats");
    QTest::addColumn<int>("bpm");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("measures");
    QTest::addColumn<int>("poly");
    QTest::addColumn<double>("swing");
    QTest::newRow("3 against 4") << 4 << 120 << 1 << 2 << 3 << 50.0;
    QTest::newRow("2 against 3") << 3 << 90 << 1 << 2 << 2 << 50.0;
    QTest::newRow("5 against 4, eighths") << 4 << 137 << 2 << 3 << 5 << 50.0;
    QTest::newRow("7 against 8 (7/8)") << 7 << 211 << 1 << 3 << 8 << 50.0;
    QTest::newRow("16 against 4 at 400, thirty-seconds") << 4 << 400 << 8 << 4 << 16 << 50.0;
    QTest::newRow("13 against 7 at 400, thirty-seconds") << 7 << 400 << 8 << 5 << 13 << 50.0;
    QTest::newRow("11 against 1/4 at 400") << 1 << 400 << 8 << 6 << 11 << 50.0;
    QTest::newRow("eighths 58 %") << 4 << 120 << 2 << 2 << 0 << 58.0;
    QTest::newRow("eighths 62 %") << 3 << 97 << 2 << 2 << 0 << 62.0;
    QTest::newRow("eighths 66.7 %") << 4 << 173 << 2 << 2 << 0 << 66.7;
    QTest::newRow("eighths 75 %") << 2 << 20 << 2 << 1 << 0 << 75.0;
    QTest::newRow("sixteenths 51 %") << 4 << 311 << 4 << 3 << 0 << 51.0;
    QTest::newRow("sixteenths 66.7 %") << 5 << 89 << 4 << 2 << 0 << 66.7;
    QTest::newRow("sixteenths 75 % at 400") << 4 << 400 << 4 << 4 << 0 << 75.0;
    QTest::newRow("triplets stay straight") << 4 << 120 << 3 << 2 << 0 << 66.7;
    QTest::newRow("thirty-seconds stay straight") << 3 << 200 << 8 << 2 << 0 << 75.0;
    QTest::newRow("3 against 4, swung sixteenths") << 4 << 104 << 4 << 3 << 3 << 62.0;
}

// Every click at its formula's sample: the beats, the swung second notes and the polyrhythm.
void TestClickSynth::rhythmEqualsReference()
{
    QFETCH(int, beats);
    QFETCH(int, bpm);
    QFETCH(int, clicks);
    QFETCH(int, measures);
    QFETCH(int, poly);
    QFETCH(double, swing);
    // Four different timbres and four different volumes, so that a mixed-up role changes the
    // samples.
    const ClickVoices voices{ClickTimbre::tick,
                             ClickTimbre::beepMid,
                             ClickTimbre::beepLow,
                             0.9,
                             0.8,
                             0.7,
                             ClickTimbre::wood,
                             0.6};
    const MeasureSound sound{voices, beats, bpm, clicks, poly, swing};
    const WavImage fast = ClickSynth::buildTrackWav(sound, {}, measures);
    const auto plain = reference::encode(
        reference::renderRhythm(voices, beats, bpm, clicks, measures, poly, swing));
    QCOMPARE(fast.size(), plain.size());
    QCOMPARE(firstDifference(fast, plain), -1);
    // The loop the engine plays sounds the same.
    const auto loop = ClickSynth::buildLoopedMeasure(sound, {});
    // Two bars are enough: `first` has to equal the first, and `carried` the samples that follow
    // it, which already contain the tails ringing over the bar line.
    const auto two = samplesOf(ClickSynth::buildTrackWav(sound, {}, 2));
    QVERIFY(std::equal(loop.first.begin(), loop.first.end(), two.begin()));
    QVERIFY(std::equal(loop.carried.begin(), loop.carried.end(),
                       two.begin() + qsizetype(loop.first.size())));
}

// The moved clicks: 0.667 × 22050 = 14707.35 gives 22050 + 14707 = 36757, and 0.75 × 22050 =
// 16537.5 rounds up to give 38588. Sixteenths form two pairs of 11025 samples, each with its
// second click 6615 after the first.
void TestClickSynth::rhythmOffsets_data()
{
    QTest::addColumn<int>("bpm");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<double>("swing");
    QTest::addColumn<QList<qint64>>("offsets"); // the clicks of beat 1 (the second beat)
    // A beat at 120 lasts 22050 samples.
    QTest::newRow("straight eighths") << 120 << 2 << 50.0 << QList<qint64>{22050, 33075};
    QTest::newRow("eighths 66.7 %") << 120 << 2 << 66.7 << QList<qint64>{22050, 36757};
    QTest::newRow("eighths 75 %") << 120 << 2 << 75.0 << QList<qint64>{22050, 38588};
    QTest::newRow("sixteenths 60 %")
        << 120 << 4 << 60.0 << QList<qint64>{22050, 28665, 33075, 39690};
    QTest::newRow("triplets at 75 % stay straight")
        << 120 << 3 << 75.0 << QList<qint64>{22050, 29400, 36750};
}

// A few places worked out by hand: round(share × pair length) after the pair's first note.
void TestClickSynth::rhythmOffsets()
{
    QFETCH(int, bpm);
    QFETCH(int, clicks);
    QFETCH(double, swing);
    QFETCH(QList<qint64>, offsets);
    const MeasureSound sound{{}, 4, bpm, clicks, 0, swing};
    // The second beat is used so that the beat's own start enters the sum.
    for (int k = 0; k < clicks; ++k)
        QCOMPARE(clickOffset(sound, 1, k), offsets[k]);
    // 3 against 4 at 120: a bar of 88200 samples.
    QCOMPARE(polyrhythmOffset(88200, 3, 1), 29400);
    QCOMPARE(polyrhythmOffset(88200, 7, 3), 37800);
    QCOMPARE(polyrhythmOffset(26460, 16, 5), 8269); // 8268.75
}

// A silenced beat or bar takes the polyrhythm's clicks within it along; a muted level does not
// (it mutes the beat's own voices).
void TestClickSynth::polyrhythmFollowsSilencedBeats()
{
    const ClickVoices polyOnly{ClickTimbre::beepHigh,
                               ClickTimbre::beepMid,
                               ClickTimbre::beepLow,
                               0,
                               0,
                               0,
                               ClickTimbre::wood,
                               1};
    // Three clicks over 88200 samples: at 0, 29400 and 58800.
    const MeasureSound sound{polyOnly, 4, 120, 1, 3};
    const auto muted = samplesOf(ClickSynth::buildTrackWav(sound, *parseBeatPattern("AMNN", 4), 1));
    QVERIFY(maxAbs(muted, 29400, 29401 + 100) > 0); // the click at 29400 sits in beat 1
    // Play 1, silence 1: the second bar is silent.
    const auto track = samplesOf(ClickSynth::buildTrackWav(sound, {}, 2, GapTraining{1, 1, 0, 0}));
    QVERIFY(maxAbs(track, 0, 88200) > 0);
    // Leaves one click length after the bar line for tails from the first bar. Clicks of the
    // second bar that still started 29400 and 58800 samples into it would be caught.
    QCOMPARE(maxAbs(track, 88200 + 2205), 0);
}

void TestClickSynth::nonsenseCountsAreSafe()
{
    // A tempo of 0 or a negative beat count must neither divide by zero nor allocate wildly.
    const auto zeroBpm = ClickSynth::buildMeasureWav(ClickTimbre::wood, 4, 0, 1, ClickTimbre::wood,
                                                     ClickTimbre::wood, 1, 1, 1);
    QCOMPARE(samplesOf(zeroBpm).size(), std::size_t(ClickSynth::samplesPerMeasure(4, 20)));
    const auto fast = ClickSynth::buildMeasureWav(ClickTimbre::wood, 4, 9000, 1, ClickTimbre::wood,
                                                  ClickTimbre::wood, 1, 1, 1);
    // Tempo 9000 acts as 400, giving 4 × 6615 = 26460 samples, just as tempo 0 acted as 20 above.
    QCOMPARE(samplesOf(fast).size(), std::size_t(26460));
    const auto noBeats = ClickSynth::buildStepWav(ClickTimbre::wood, -3, 120, 0, -2,
                                                  ClickTimbre::wood, 1, 1, 1, ClickTimbre::wood);
    QCOMPARE(samplesOf(noBeats).size(), std::size_t(0));
    // 132300 samples are one beat at 20 bpm, so 0 beats act as 1 and tempo 0 as 20.
    QCOMPARE(samplesOf(ClickSynth::buildCountInWav(0, 0)).size(), std::size_t(132300));
}

// delay + 0.5 + fraction adds up to the period in samples: 44100 / 440 = 100.2273 = 99 + 0.5 +
// 0.7273. The last two rows hit the limits of the period, 2 and 44100 samples.
void TestClickSynth::pluckFollowsTheString_data()
{
    QTest::addColumn<double>("frequency");
    QTest::addColumn<int>("delay");       // whole samples
    QTest::addColumn<double>("fraction"); // the all-pass's share of the period
    QTest::newRow("guitar low E") << 82.41 << 534 << 0.6292;
    QTest::newRow("ukulele A4") << 440.0 << 99 << 0.7273;
    QTest::newRow("above half the sample rate") << 30000.0 << 1 << 0.5;
    QTest::newRow("below 1 Hz") << 0.9 << 44099 << 0.5;
}

void TestClickSynth::pluckFollowsTheString()
{
    // One pass through the string is the delay line, the two-point average (half a sample) and a
    // first-order all-pass for the rest of the period, damped by the loss per pass (checked after
    // the fade-in):
    //   v[j] = (s[j−D] + s[j−D−1]) / 2,  s[j]/g = C × (v[j] − s[j−1]/g) + v[j−1].
    QFETCH(double, frequency);
    QFETCH(int, delay);
    QFETCH(double, fraction);
    const auto s = samplesOf(ClickSynth::buildPluckWav(0.55, 4.2, 4.0, frequency));
    QCOMPARE(s.size(), std::size_t(185220));
    const double period = std::clamp(44100 / frequency, 2.0, 44100.0);
    QVERIFY(std::abs(delay + 0.5 + fraction - period) < 1e-4);
    // The factor per pass is set so that frequency × 4 passes, four seconds' worth, bring the
    // string down to 1 percent. For 82.41 Hz that is 0.01^(1 / 329.64) = 0.98613.
    const double loss = std::exp(std::log(0.01) / (frequency * 4.0));
    if (delay == 534)
        QVERIFY(std::abs(loss - 0.98613) < 1e-5);
    // The coefficient that makes a first-order all-pass delay the fundamental by `fraction`
    // samples. At low pitches it is close to (1 − fraction) / (1 + fraction), for 440 Hz about
    // 0.158.
    const double w = 2 * std::numbers::pi / period;
    const double c = std::sin(w * (1 - fraction) / 2) / std::sin(w * (1 + fraction) / 2);
    QVERIFY(std::abs(c) < 1);
    const auto averaged = [&](std::size_t j) {
        return 0.5 * (s[j - delay] + s[j - delay - 1]);
    };
    int worst = 0;
    // The first prediction reaches back to s[j − delay − 2] = s[88], the first sample after the
    // 88-sample fade-in. The last 2205 samples are left out because their fade-out breaks the
    // recurrence.
    for (std::size_t j = std::size_t(delay) + 90; j < s.size() - 2205; ++j) {
        const double predicted = c * (loss * averaged(j) - s[j - 1]) + loss * averaged(j - 1);
        worst = std::max(worst, int(std::ceil(std::abs(s[j] - predicted))));
    }
    // Up to four rounding errors of ½ meet in one comparison: the sample itself, the one before it
    // and the two averages, each weighted by at most 1. That gives the limit of 2.
    QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
}

void TestClickSynth::pluckShape()
{
    struct Instrument
    {
        double smoothing, length, decay;
        std::size_t samples;
    };
    for (const Instrument &inst :
         {Instrument{0.55, 4.2, 4.0, 185220}, Instrument{0.32, 5.0, 5.0, 220500},
          Instrument{0.42, 2.8, 2.5, 123480}}) {
        const WavImage image =
            ClickSynth::buildPluckWav(inst.smoothing, inst.length, inst.decay, 196.0);
        const auto s = samplesOf(image);
        QCOMPARE(s.size(), inst.samples);
        QCOMPARE(int(s[0]), 0);
        // Peaks at exactly half of full scale, never above.
        QCOMPARE(maxAbs(s), 16384);
        // Linear fades: 88 samples in, 2205 out, the last sample 1/2205 of its unfaded value.
        for (int m = 0; m < 88; ++m)
            QVERIFY(std::abs(s[m]) <= 16383.5 * m / 88 + 0.5);
        const std::size_t n = s.size();
        for (std::size_t m = n - 2205; m < n; ++m)
            QVERIFY(std::abs(s[m]) <= 16383.5 * double(n - m) / 2205 + 0.5);
        // 16383.5 / 2205 = 7.4, so with rounding the last sample stays within 8.
        QVERIFY(std::abs(s[n - 1]) <= 8);
        // Equal arguments must give equal bytes, so nothing in the build may vary from call to
        // call.
        QCOMPARE(firstDifference(image, ClickSynth::buildPluckWav(inst.smoothing, inst.length,
                                                                  inst.decay, 196.0)),
                 -1);
    }
}

// A bad pitch, decay or smoothing must not change the sample count, which follows from `length`
// alone: 0.01 s gives 441 samples, a negative or NaN length gives none, and a huge one ends at 60
// s.
void TestClickSynth::pluckWithNonsenseArguments_data()
{
    QTest::addColumn<double>("smoothing");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("decay");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<int>("samples");
    QTest::newRow("zero frequency") << 0.5 << 1.0 << 4.0 << 0.0 << 44100;
    QTest::newRow("negative frequency") << 0.5 << 1.0 << 4.0 << -440.0 << 44100;
    QTest::newRow("NaN frequency") << 0.5 << 1.0 << 4.0 << qQNaN() << 44100;
    QTest::newRow("zero decay") << 0.5 << 1.0 << 0.0 << 440.0 << 44100;
    QTest::newRow("zero smoothing") << 0.0 << 1.0 << 4.0 << 440.0 << 44100;
    QTest::newRow("negative length") << 0.5 << -2.0 << 4.0 << 440.0 << 0;
    QTest::newRow("NaN length") << 0.5 << qQNaN() << 4.0 << 440.0 << 0;
    QTest::newRow("shorter than its fades") << 0.5 << 0.01 << 4.0 << 440.0 << 441;
    QTest::newRow("absurd length is capped") << 0.5 << 1e12 << 4.0 << 440.0 << 60 * 44100;
}

void TestClickSynth::pluckWithNonsenseArguments()
{
    QFETCH(double, smoothing);
    QFETCH(double, length);
    QFETCH(double, decay);
    QFETCH(double, frequency);
    QFETCH(int, samples);
    const auto s = samplesOf(ClickSynth::buildPluckWav(smoothing, length, decay, frequency));
    QCOMPARE(int(s.size()), samples);
    QVERIFY(maxAbs(s) <= 16384);
}

void TestClickSynth::cheer()
{
    const WavImage first = ClickSynth::buildCheerWav();
    // Sample for sample the plain rendering of its formulas, seed and draws.
    const auto plain = reference::encode(reference::renderCheer());
    QCOMPARE(first.size(), plain.size());
    QCOMPARE(firstDifference(first, plain), -1);
    const auto s = samplesOf(first);
    QCOMPARE(s.size(), std::size_t(105840));
    QCOMPARE(firstDifference(first, ClickSynth::buildCheerWav()), -1);
    const int peak = maxAbs(s);
    // 0.85 × 32767 = 27851.95, so the limiter's ceiling encodes as 27852.
    QVERIFY2(peak <= 27852, qPrintable(QString::number(peak)));
    // A lower bound keeps a silent or nearly silent image from passing.
    QVERIFY(peak > 10000);
    // The claps fall within the first 2.15 s; after them only the last note rings.
    QVERIFY(maxAbs(s, 0, 4410) > 0);
}

// Apart from the empty one, each bad image differs from a good one in one byte or in its length,
// so the refusal can only come from that change. Byte 22 holds the low byte of the channel count,
// 34 that of the bits per sample, and 43 the highest byte of the data size.
void TestClickSynth::decodeRejectsForeignData_data()
{
    QTest::addColumn<WavImage>("bytes");
    WavImage good = ClickSynth::buildPreviewWav(ClickTimbre::tick);
    QTest::newRow("empty") << WavImage{};
    QTest::newRow("header only, cut") << WavImage(good.begin(), good.begin() + 30);
    WavImage stereo = good;
    stereo[22] = 2;
    QTest::newRow("stereo") << stereo;
    WavImage eightBit = good;
    eightBit[34] = 8;
    QTest::newRow("8-bit") << eightBit;
    WavImage longData = good;
    longData[43] = 0x7F;
    QTest::newRow("data size beyond the end") << longData;
    WavImage notRiff = good;
    notRiff[0] = 'X';
    QTest::newRow("not RIFF") << notRiff;
}

void TestClickSynth::decodeRejectsForeignData()
{
    QFETCH(WavImage, bytes);
    // Refusal means an empty optional, not a decoded result with zero samples.
    QCOMPARE(decodeWav(bytes).has_value(), false);
}

QTEST_APPLESS_MAIN(TestClickSynth)
#include "test_click_synth.moc"
