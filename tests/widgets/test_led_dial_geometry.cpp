// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/led_dial_geometry.h"

#include <QTest>
#include <cmath>

using namespace taktora::dial;

namespace {

// Checks the maths of a round dial with no window: how scrolling and dragging change the value and
// turn the wheel, where the beat segments lie and which one a point hits, how the glows are sized,
// and what has to be redrawn. Drag tests go through DragSession, which feeds each outcome into the
// next move; glow and redraw tests start from shaderFrame and change single fields. Angles are
// computed in radians and compared in degrees.
double deg(double radians)
{
    return radians * 180.0 / kPi;
}

// A caller that passes every requested value straight back, as the main screen does.
struct DragSession
{
    int value = 0;
    int min = 20;
    int max = 400;
    // Fractional position carried from move to move; value holds only whole steps, so without
    // this, small moves would be lost to rounding.
    double dragValue = 0.0;
    double angle = 0.0;
    QList<int> reports;

    // Call before the first move, or dragging starts from 0 instead of the current value.
    void start() { dragValue = value; }
    void move(double dy)
    {
        const DragOutcome out = drag(dragValue, dy, value, min, max);
        dragValue = out.dragValue;
        angle += out.angleDelta;
        if (out.report) {
            reports << *out.report;
            value = *out.report;
        }
    }
};

// Size and beat count stay at Frame's defaults, which the expected numbers in beatBloom rely on: a
// radius of 170 and four beats. Progress stays unset, which means a full knob ring.
Frame shaderFrame()
{
    Frame f;
    f.knobShader = true;
    f.beatShader = true;
    f.exposure = 1.0;
    f.currentBeat = 1;
    return f;
}

} // namespace

class TestLedDialGeometry : public QObject
{
    Q_OBJECT

private slots:
    // One step turns the wheel 10 degrees, but at a limit there is neither a report nor a turn.
    // 450 with step -1 makes 449, which is pulled in to 400 and still turns by the full step.
    void scrollSteps_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("expected"); // −1: nothing reported
        QTest::addColumn<double>("turnDegrees");
        QTest::newRow("up at the upper limit") << 400 << 1 << -1 << 0.0;
        QTest::newRow("down at the lower limit") << 20 << -1 << -1 << 0.0;
        QTest::newRow("up in range") << 100 << 1 << 101 << 10.0;
        QTest::newRow("down in range") << 100 << -1 << 99 << -10.0;
        QTest::newRow("down from the upper limit") << 400 << -1 << 399 << -10.0;
        QTest::newRow("value outside the range is pulled in") << 450 << -1 << 400 << -10.0;
    }
    void scrollSteps()
    {
        QFETCH(int, value);
        QFETCH(int, step);
        QFETCH(int, expected);
        QFETCH(double, turnDegrees);
        const ScrollOutcome out = scroll(value, 20, 400, step);
        QCOMPARE(out.report.value_or(-1), expected);
        QVERIFY(std::abs(deg(out.angleDelta) - turnDegrees) < 1e-9);
    }

    // Seven pixels make one step and one step turns 10 degrees; negative dy is up and raises the
    // value. Three pixels give 100 + 3/7 = 100.43, which rounds to the old 100, yet the wheel
    // already turns 30/7 degrees.
    void dragSequences_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<double>>("moves");
        QTest::addColumn<QList<int>>("reports");
        QTest::addColumn<double>("turnDegrees");
        QTest::newRow("3 px up: no new value, ticks turn")
            << 100 << QList<double>{-3} << QList<int>{} << 30.0 / 7.0;
        QTest::newRow("one more pixel reports +1")
            << 100 << QList<double>{-3, -1} << QList<int>{101} << 40.0 / 7.0;
        // The drag would reach 0 but stops at 20, and the stop itself is kept as the position, so
        // 7 px back gives 21 at once. The turn counts only the 80 steps made, less the one taken
        // back.
        QTest::newRow("700 px down from 100 stops at 20, 7 px back up gives 21")
            << 100 << QList<double>{700, -7} << QList<int>{20, 21} << (-80.0 + 1.0) * 10.0;
        QTest::newRow("past the top keeps no overshoot")
            << 398 << QList<double>{-70, 7} << QList<int>{400, 399} << 10.0;
        QTest::newRow("horizontal-only movement changes nothing")
            << 120 << QList<double>{0, 0} << QList<int>{} << 0.0;
        QTest::newRow("half a step rounds away from zero")
            << 100 << QList<double>{-3.5} << QList<int>{101} << 5.0;
    }
    void dragSequences()
    {
        QFETCH(int, start);
        QFETCH(QList<double>, moves);
        QFETCH(QList<int>, reports);
        QFETCH(double, turnDegrees);
        DragSession session;
        session.value = start;
        session.start();
        for (double dy : moves)
            session.move(dy);
        QCOMPARE(session.reports, reports);
        QVERIFY2(std::abs(deg(session.angle) - turnDegrees) < 1e-9,
                 qPrintable(QString::number(deg(session.angle))));
    }

    // The gap is 7 degrees up to eight beats and 4 from nine on, so twelve beats leave 30 - 4 = 26
    // degrees each.
    void segmentArcs_data()
    {
        QTest::addColumn<int>("beats");
        QTest::addColumn<double>("gapDegrees");
        QTest::newRow("1 beat") << 1 << 7.0;
        QTest::newRow("4 beats") << 4 << 7.0;
        QTest::newRow("8 beats") << 8 << 7.0;
        QTest::newRow("9 beats") << 9 << 4.0;
        QTest::newRow("12 beats") << 12 << 4.0;
    }
    void segmentArcs()
    {
        QFETCH(int, beats);
        QFETCH(double, gapDegrees);
        const double span = 360.0 / beats;
        for (int i = 0; i < beats; ++i) {
            const Arc arc = segmentArc(i, beats);
            QVERIFY(std::abs(deg(arc.sweep) - (span - gapDegrees)) < 1e-9);
            // Segment 0 begins half a gap right of 12 o'clock; the rest follow clockwise.
            QVERIFY(std::abs(deg(arc.start) - (-90.0 + gapDegrees / 2.0 + i * span)) < 1e-9);
        }
    }

    // A click on the ring names the beat under it, gaps included; the wheel inside and the
    // space outside name none. Radius 170: the ring runs at 162.35.
    void beatUnderAPoint_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("beats");
        QTest::addColumn<int>("beat");
        QTest::newRow("12 o'clock, just right of it") << QPointF(5, -162) << 4 << 0;
        // About 358 degrees clockwise from the top, so it belongs to the last beat; a negative
        // angle must wrap round.
        QTest::newRow("12 o'clock, just left of it") << QPointF(-5, -162) << 4 << 3;
        QTest::newRow("3 o'clock") << QPointF(162, 1) << 4 << 1;
        QTest::newRow("6 o'clock of 7") << QPointF(0, 162) << 7 << 3;
        // 145 is 17.35 inside the ring line and still hits, while 120 and 190 in the rows below
        // are too far off.
        QTest::newRow("inner edge of the band") << QPointF(0, 145) << 7 << 3;
        QTest::newRow("on the wheel") << QPointF(0, 120) << 4 << -1;
        QTest::newRow("outside the ring") << QPointF(0, -190) << 4 << -1;
        QTest::newRow("centre") << QPointF(0, 0) << 4 << -1;
    }
    void beatUnderAPoint()
    {
        QFETCH(QPointF, point);
        QFETCH(int, beats);
        QTEST(beatAtPoint(point, 170.0, beats).value_or(-1), "beat");
    }

    // One beat still has its 7 degree gap, so 360 - 7 = 353. Zero beats must give an empty arc
    // instead of dividing by zero.
    void singleBeatIsOneLongArc()
    {
        QVERIFY(std::abs(deg(segmentArc(0, 1).sweep) - 353.0) < 1e-9);
        QCOMPARE(segmentArc(0, 0).sweep, 0.0);
    }

    // A QVariant lets a row say there is no progress, which draws the full ring, unlike 0. Values
    // are held to 0..1 before the sweep is taken: 0.4 gives 144 degrees.
    void knobBloomFollowsProgress_data()
    {
        QTest::addColumn<QVariant>("progress");
        QTest::addColumn<double>("sweepDegrees");
        QTest::newRow("no progress: full ring") << QVariant() << 360.0;
        QTest::newRow("0.4 of the plan") << QVariant(0.4) << 144.0;
        QTest::newRow("above 1 draws the whole circle") << QVariant(1.7) << 360.0;
        QTest::newRow("below 0 draws nothing") << QVariant(-0.5) << 0.0;
    }
    void knobBloomFollowsProgress()
    {
        QFETCH(QVariant, progress);
        QFETCH(double, sweepDegrees);
        Frame f = shaderFrame();
        f.size = 300;
        f.exposure = 0.5;
        f.boost = 0.6;
        if (progress.isValid())
            f.progress = progress.toDouble();
        const auto bloom = knobBloom(f);
        QVERIFY(bloom);
        QCOMPARE(bloom->radius, 90.0);
        QVERIFY(std::abs(bloom->intensity - 0.7) < 1e-12);
        QCOMPARE(bloom->start, 0.0);
        QVERIFY(std::abs(deg(bloom->sweep) - sweepDegrees) < 1e-9);
    }

    // Beats count from 0, so beat 1 is the second segment and 4 is past the end of a four-beat
    // ring. Each row that draws nothing spoils just one condition.
    void beatBloom_data()
    {
        QTest::addColumn<int>("currentBeat");
        QTest::addColumn<double>("exposure");
        QTest::addColumn<bool>("beatShader");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("beat 1 lit while sounding") << 1 << 1.0 << true << true;
        QTest::newRow("no beat lit") << -1 << 1.0 << true << false;
        QTest::newRow("dark dial even with boost") << 1 << 0.0 << true << false;
        QTest::newRow("no beat instance") << 1 << 1.0 << false << false;
        QTest::newRow("beat beyond the ring") << 4 << 1.0 << true << false;
    }
    // Bloom angles count from 12 o'clock but those of segmentArc from 3 o'clock, so the segment
    // that starts at 93.5 degrees here starts at 3.5 there.
    void beatBloom()
    {
        QFETCH(int, currentBeat);
        QFETCH(double, exposure);
        QFETCH(bool, beatShader);
        QFETCH(bool, drawn);
        Frame f = shaderFrame();
        f.currentBeat = currentBeat;
        f.exposure = exposure;
        f.beatShader = beatShader;
        f.boost = 1.0;
        // Needs the full name, since the slot of the same name hides the function inside this
        // class.
        const auto bloom = taktora::dial::beatBloom(f);
        QCOMPARE(bloom.has_value(), drawn);
        if (!drawn)
            return;
        // Clockwise from 12 o'clock: beat 1 of 4 starts at 90° plus half the 7° gap.
        QVERIFY(std::abs(deg(bloom->start) - 93.5) < 1e-9);
        QVERIFY(std::abs(deg(bloom->sweep) - 83.0) < 1e-9);
        QCOMPARE(bloom->intensity, 2.2);
        QCOMPARE(bloom->radius, 0.955 * 170.0);
    }

    // Position is what counts here: the size twice, radius, time, intensity, start and sweep come
    // first, in that order. Unset progress makes the sweep a full turn.
    void uniformsInContractOrder()
    {
        Frame f = shaderFrame();
        f.size = 340;
        f.boost = 0.5;
        f.warning = true;
        const auto u = knobBloom(f)->uniforms(1.25, f.size);
        const std::array<float, 11> expected{340.0f,
                                             340.0f,
                                             102.0f,
                                             1.25f,
                                             0.7f,
                                             0.0f,
                                             float(2 * kPi),
                                             1.0f,
                                             float(0xA7 / 255.0),
                                             float(0x42 / 255.0),
                                             1.0f};
        for (size_t i = 0; i < u.size(); ++i)
            QVERIFY2(std::abs(u[i] - expected[i]) < 1e-5, qPrintable(QString::number(i)));
        QCOMPARE(knobBloom(f)->halfSide(), 102.0 + 125.0);
    }

    // Body and glow are decided separately. Time alone touches only a shader glow, and with the
    // shaders off a boost change is left to the body.
    void redrawDecisions_data()
    {
        QTest::addColumn<bool>("shader");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("body");
        QTest::addColumn<bool>("glow");
        QTest::newRow("time, shader glow") << true << "shaderTime" << false << true;
        QTest::newRow("time, fallback glow") << false << "shaderTime" << false << false;
        QTest::newRow("boost, shader glow") << true << "boost" << true << true;
        QTest::newRow("boost, fallback glow") << false << "boost" << true << false;
        QTest::newRow("wheel angle") << true << "angle" << true << false;
        QTest::newRow("beat, shader glow") << true << "currentBeat" << true << true;
        // Lists are compared by content, so a fresh copy with equal entries costs no redraw.
        QTest::newRow("same accents in a new list") << true << "sameAccents" << false << false;
        QTest::newRow("other accents") << true << "accents" << true << false;
        QTest::newRow("progress") << true << "progress" << true << true;
        QTest::newRow("warning") << false << "warning" << true << false;
        QTest::newRow("nothing") << true << "" << false << false;
    }
    void redrawDecisions()
    {
        QFETCH(bool, shader);
        QFETCH(QString, change);
        QFETCH(bool, body);
        QFETCH(bool, glow);
        Frame before = shaderFrame();
        before.knobShader = before.beatShader = shader;
        before.secondaryAccents = {3, 6, 9};
        // The frames differ in at most the one field named by the row. A name with no branch below
        // changes nothing and would test the same case as the empty one.
        Frame after = before;
        if (change == "shaderTime")
            after.shaderTime += 0.016;
        else if (change == "boost")
            after.boost = 0.6;
        else if (change == "angle")
            after.angle += 0.1;
        else if (change == "currentBeat")
            after.currentBeat = 2;
        else if (change == "sameAccents")
            after.secondaryAccents = QList<int>{3, 6, 9};
        else if (change == "accents")
            after.secondaryAccents = {6};
        else if (change == "progress")
            after.progress = 0.5;
        else if (change == "warning")
            after.warning = true;
        QCOMPARE(redrawFor(before, after), (Redraw{body, glow}));
    }

    void exposureBrightensTowardWhite()
    {
        QCOMPARE(exposed(kAccent, 0.0), kAccent);
        // Black reaches 0.1 red at full exposure, a tenth of the way to white; the tolerance
        // covers QColor's integer channels.
        const QColor full = exposed(QColor(0, 0, 0), 1.0);
        QVERIFY(std::abs(full.redF() - 0.1) < 1e-3);
        QCOMPARE(full.alpha(), 255);
    }
};

QTEST_APPLESS_MAIN(TestLedDialGeometry)
#include "test_led_dial_geometry.moc"
