// SPDX-License-Identifier: GPL-3.0-or-later
#include "quick_test_util.h"
#include "widgets/led_dial.h"
#include "widgets/led_dial_items.h"
#include "widgets/led_glow_image.h"
#include "widgets/led_glow_shader.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

using namespace taktora;

namespace {

// A dial whose owner passes every requested value back, over a click counter.
const QByteArray kScene = R"(
import QtQuick
import Taktora
Rectangle {
    id: root
    width: 640; height: 1000
    color: "black"
    property int clicks: 0
    MouseArea { anchors.fill: parent; onClicked: root.clicks++ }
    LedDial {
        id: dial
        objectName: "dial"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 100
        size: 340
        value: 100
        onChangedRequested: (v) => dial.value = v
        Rectangle { objectName: "centre"; width: 60; height: 30; color: "red" }
    }
}
)";

// The dial keeps its angle in radians, while the test rows give turns in degrees; this converts
// before comparing.
double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// Loads the scene in its own window and sends input as a user would, through the window rather
// than by calling the dial's methods. If the scene fails to load, dial stays null, and the methods
// below dereference it or the view without asking. That is why each test checks f.dial with
// QVERIFY right after building a Fixture.
struct Fixture
{
    // Owns the window, and with it the scene's objects. The dial pointer is valid only while this
    // lives.
    std::unique_ptr<QQuickView> view;
    LedDial *dial = nullptr;

    explicit Fixture(bool enabled = true, bool interactive = true)
    {
        view = test::loadView(kScene, QSize(640, 1000));
        if (!view)
            return;
        // Found by objectName, so the name in kScene and this string have to stay equal.
        dial = view->rootObject()->findChild<LedDial *>(QStringLiteral("dial"));
        dial->setEnabled(enabled);
        dial->setInteractive(interactive);
    }

    // Worked out afresh on each call, so it stays right after a test resizes the dial. The scene
    // is 640 wide and the dial is centred in it, which gives x = 320.
    QPoint centre() const
    {
        return dial->mapToScene(QPointF(dial->width() / 2, dial->height() / 2)).toPoint();
    }

    // The event lands 120 px above the centre: on the dial, whose radius is 170, but clear of the
    // child in the middle, which reaches up only 15 px. The pixel delta is left empty, so the
    // angle delta is the one amount the dial gets. sendEvent delivers directly, so the caller can
    // check the value on the next line.
    void wheel(int angleDeltaY)
    {
        const QPointF at = centre() + QPointF(0, -120);
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, angleDeltaY), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(view.get(), &event);
    }

    // Each entry is a vertical step from the previous position, not from the press; negative goes
    // up because y grows downwards. The scene is 1000 px high to leave room for long drags: a
    // press at y = 270 - 120 = 150 followed by 700 px down ends at 850, still inside the window.
    void drag(const QList<int> &moves)
    {
        QPoint at = centre() + QPoint(0, -120);
        QTest::mousePress(view.get(), Qt::LeftButton, {}, at);
        for (int dy : moves) {
            at += QPoint(0, dy);
            QTest::mouseMove(view.get(), at);
        }
        // The release happens where the last move ended, so it adds no movement of its own.
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, at);
    }

    // Counts the clicks that reached the MouseArea lying under the dial, which is how a test sees
    // whether the dial let one through.
    int clicks() const { return view->rootObject()->property("clicks").toInt(); }
};

// The glow's formula run as a program on every pixel, as the dial drew it on every frame before
// its light was computed ahead: the reference for the light the dial shows now.
const QByteArray kProgramScene = R"(
import QtQuick
Rectangle {
    width: 640; height: 640
    color: "black"
    ShaderEffect {
        objectName: "program"
        blending: true
        property real uWidth: 340
        property real uHeight: 340
        property real uRadius: 100
        property real uTime: 0
        property real uIntensity: 0
        property real uStart: 0
        property real uSweep: 0
        property real uRed: 0
        property real uGreen: 0
        property real uBlue: 0
        property real uOne: 1
        vertexShader: "qrc:/shaders/led_glow.vert.qsb"
        fragmentShader: "qrc:/shaders/led_glow.frag.qsb"
    }
}
)";

// Per-channel differences between two pictures of the same size: the largest, and the share of
// channels off by more than `loose`.
struct Difference
{
    // On the 0 to 255 scale of one colour channel.
    int largest = 0;
    // A fraction from 0 to 1, not a percentage.
    double shareOver = 0.0;
};

// Both pictures are brought to one packed 32-bit format first, so the shifts below mean the same
// channel in each. The loops run over the size of the first, so the second must not be smaller.
Difference compare(const QImage &a, const QImage &b, int loose)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    Difference d;
    qint64 over = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            // Red, green and blue in turn; the top byte is left out, so alpha plays no part.
            for (const int shift : {16, 8, 0}) {
                const int e =
                    std::abs(int((p[col] >> shift) & 0xFF) - int((q[col] >> shift) & 0xFF));
                d.largest = std::max(d.largest, e);
                // Adds 1 when the test holds. With loose = 12, a channel of 200 against 188 is not
                // counted, 200 against 187 is.
                over += e > loose;
            }
        }
    }
    // Three channels per pixel: a 640 by 640 picture has 1,228,800 of them, so a share of 0.01
    // means 12,288.
    d.shareOver = double(over) / (3.0 * x.width() * x.height());
    return d;
}

} // namespace

// Drives a real dial in a real window. The input tests check three things together: the value, the
// requests sent to the owner and the angle of the wheel, since these can move apart. The picture
// tests grab the window and read pixels. Each test or data row builds its own window, so no state
// is carried from one to the next.
class TestLedDialItem : public QObject
{
    Q_OBJECT

private slots:
    // One wheel event is one step of 1 in value and 10° of turn, whatever the size of its delta:
    // 1200 gives 101, not 110. Only the sign counts, and a delta of 0 goes down. At the ends of
    // the range, 20 and 400, the wheel must not turn either.
    void scrolling_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<int>("expected");
        QTest::addColumn<double>("turn");
        QTest::newRow("roll up at 400 stays, wheel still")
            << 400 << 120 << true << true << 400 << 0.0;
        QTest::newRow("roll down at 20 stays, wheel still")
            << 20 << -120 << true << true << 20 << 0.0;
        QTest::newRow("zero delta lowers") << 100 << 0 << true << true << 99 << -10.0;
        QTest::newRow("a big roll is still one step") << 100 << 1200 << true << true << 101 << 10.0;
        QTest::newRow("roll down") << 100 << -15 << true << true << 99 << -10.0;
        QTest::newRow("disabled dial ignores it") << 100 << 120 << false << true << 100 << 0.0;
        QTest::newRow("display-only dial ignores it") << 100 << 120 << true << false << 100 << 0.0;
    }
    void scrolling()
    {
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(bool, enabled);
        QFETCH(bool, interactive);
        QFETCH(int, expected);
        QFETCH(double, turn);
        Fixture f(enabled, interactive);
        QVERIFY(f.dial);
        f.dial->setValue(start);
        // Attached after the start value is set, so it records nothing but what the roll causes.
        QSignalSpy requests(f.dial, &LedDial::changedRequested);
        f.wheel(delta);
        QCOMPARE(f.dial->value(), expected);
        // A roll that changes nothing must not bother the owner with a request for the same value.
        QCOMPARE(requests.size(), expected == start ? 0 : 1);
        QVERIFY(std::abs(degrees(f.dial->angle()) - turn) < 1e-9);
    }

    // Seven pixels make one step, so each pixel turns the wheel by 10/7 degrees while the value
    // moves to the nearest whole step. The requests column lists the values asked for, in order; a
    // move that leaves the rounded value alone adds none.
    void dragging_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("moves");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<QList<int>>("requests");
        QTest::addColumn<double>("turn");
        // 3/7 of a step is 0.43 and rounds to 0, yet the wheel has already turned 30/7 degrees.
        QTest::newRow("3 px up: same value, ticks turn")
            << 100 << QList<int>{-3} << true << true << QList<int>{} << 30.0 / 7.0;
        // 4/7 is 0.57 and rounds to 1, so the second move is the one that sends the request.
        QTest::newRow("one pixel more: +1")
            << 100 << QList<int>{-3, -1} << true << true << QList<int>{101} << 40.0 / 7.0;
        // 100 px is 14.29 steps: 85.71 gives 86, then 71.43 gives 71, and so on to 29. The sixth
        // move would pass the lower end and stops at 20; the seventh changes nothing and sends no
        // request. The wheel stops there too, at 80 steps or -800°, so the overshoot is not
        // stored: 7 px up gives 21 at once, and a turn of -790°.
        QTest::newRow("700 px down ends at 20, 7 px up gives 21")
            << 100 << QList<int>{100, 100, 100, 100, 100, 100, 100, -7} << true << true
            << QList<int>{86, 71, 57, 43, 29, 20, 21} << -790.0;
        QTest::newRow("disabled dial ignores drags")
            << 100 << QList<int>{-70} << false << true << QList<int>{} << 0.0;
        QTest::newRow("display-only dial ignores drags")
            << 100 << QList<int>{-70} << true << false << QList<int>{} << 0.0;
    }
    void dragging()
    {
        QFETCH(int, start);
        QFETCH(QList<int>, moves);
        QFETCH(bool, enabled);
        QFETCH(bool, interactive);
        QFETCH(QList<int>, requests);
        QFETCH(double, turn);
        Fixture f(enabled, interactive);
        QVERIFY(f.dial);
        f.dial->setValue(start);
        QSignalSpy spy(f.dial, &LedDial::changedRequested);
        f.drag(moves);
        // The whole list is compared, so a request that is missing, repeated or out of order fails
        // even when the final value is right.
        QList<int> got;
        for (const auto &args : spy)
            got << args.at(0).toInt();
        QCOMPARE(got, requests);
        QVERIFY2(std::abs(degrees(f.dial->angle()) - turn) < 1e-6,
                 qPrintable(QString::number(degrees(f.dial->angle()))));
    }

    // The wheel follows the hand, not the value: a value set by code must not spin it. QCOMPARE
    // has a relative tolerance for doubles, so against 0.0 just an exact zero passes.
    void valueFromElsewhereLeavesTheWheel()
    {
        Fixture f;
        QVERIFY(f.dial);
        f.dial->setValue(250);
        QCOMPARE(f.dial->angle(), 0.0);
    }

    // The click lands on the body of the dial, so a count of 1 means that it went through to the
    // MouseArea below.
    void displayOnlyDialLetsClicksThrough()
    {
        Fixture f(true, false);
        QVERIFY(f.dial);
        QTest::mouseClick(f.view.get(), Qt::LeftButton, {}, f.centre() + QPoint(0, -120));
        QCOMPARE(f.clicks(), 1);
    }

    // Dimming tells the user that a control cannot be used now. It therefore needs both a disabled
    // dial and an interactive one; the last row is disabled as well but keeps its full brightness.
    void dimmedWhenDisabled_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<double>("brightness");
        QTest::newRow("enabled") << true << true << 1.0;
        QTest::newRow("disabled") << false << true << 0.55;
        QTest::newRow("display-only is never dimmed") << false << false << 1.0;
    }
    void dimmedWhenDisabled()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, interactive);
        QFETCH(double, brightness);
        Fixture f(enabled, interactive);
        QVERIFY(f.dial);
        // The middle of the weak beat 1 segment: a flat grey 0x39414B at full opacity.
        const double r = 0.955 * 170.0;
        // With four beats, the segment of beat 1 has its middle at 45° below 3 o'clock. The radius
        // is 162.35, so the point lies 114 px right of the centre and 114 px below it.
        const QPoint at = f.centre() + QPoint(int(r * std::cos(std::numbers::pi / 4)),
                                              int(r * std::sin(std::numbers::pi / 4)));
        const QColor got = f.view->grabWindow().pixelColor(at);
        // Over a black background, opacity simply scales the channel. Green 0x41 is 65, or 35.75
        // at 0.55, so 33 to 38 passes for the disabled dial and 62 to 68 for a bright one.
        QVERIFY2(std::abs(got.green() - 0x41 * brightness) <= 3,
                 qPrintable(QString::number(got.green())));
    }

    // An item declared inside the dial in QML becomes its child() and is kept centred, also after
    // the size changes.
    void childSitsInTheMiddle()
    {
        Fixture f;
        QVERIFY(f.dial);
        auto *centre = f.view->rootObject()->findChild<QQuickItem *>(QStringLiteral("centre"));
        QCOMPARE(f.dial->child(), centre);
        const QPointF middle =
            centre->mapToScene(QPointF(centre->width() / 2, centre->height() / 2));
        QCOMPARE(middle, QPointF(f.centre()));
        f.dial->setSize(260);
        // Polls, because the width need not follow the new size within the same call.
        QTRY_COMPARE(f.dial->width(), 260.0);
        // (30, 15) is the middle of the 60 by 30 child.
        QCOMPARE(centre->mapToScene(QPointF(30, 15)), QPointF(f.centre()));
    }

    // A flash paints the body at its peak only; the frames of the decay blend the two pictures,
    // and its end shows exactly the picture at rest.
    void flashPaintsTheBodyOnceAtItsPeak()
    {
        Fixture f;
        QVERIFY(f.dial);
        // The item that draws the body; its paint count tells a repaint from a mere blend, which a
        // picture cannot show.
        auto *canvas = f.dial->findChild<LedDialCanvas *>();
        QVERIFY(canvas);
        f.dial->setExposure(1.0);
        f.dial->setCurrentBeat(0);
        f.dial->setBoost(1.0);
        const QImage peak = f.view->grabWindow();
        // Read after the grab, so the painting needed for the peak is already in the baseline.
        const int painted = canvas->paintCount();
        // Nine frames, from 0.9 down to 0.1. The bound of 0.05 lies halfway below the last level,
        // so rounding errors in the repeated subtraction cannot add or drop a frame.
        for (double level = 0.9; level > 0.05; level -= 0.1) {
            f.dial->setBoost(level);
            f.view->grabWindow();
        }
        f.dial->setBoost(0.0);
        const QImage rest = f.view->grabWindow();
        QCOMPARE(canvas->paintCount(), painted);
        // Guards the checks around it: if the flash had no visible effect, they would pass without
        // proving anything.
        QVERIFY(rest != peak);
        // A second flash must bring back the same peak from the stored pictures, still without
        // painting.
        f.dial->setBoost(1.0);
        QCOMPARE(f.view->grabWindow(), peak);
        QCOMPARE(canvas->paintCount(), painted);

        // A second dial in the same state whose boost was never raised. Its picture equals the one
        // after the decay, so a flash leaves no trace.
        Fixture calm;
        QVERIFY(calm.dial);
        calm.dial->setExposure(1.0);
        calm.dial->setCurrentBeat(0);
        QCOMPARE(calm.view->grabWindow(), rest);
    }

    // The light computed ahead, turned and blended by the flash level, looks like the program's.
    void computedGlowMatchesTheProgram_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("sweep");
        QTest::addColumn<double>("rest");
        QTest::addColumn<double>("perFlash");
        QTest::addColumn<double>("flash");
        QTest::addColumn<double>("time");
        const double tau = 2 * std::numbers::pi;
        // A quarter turn less a gap of 7°, that is 83° in radians. Starting half a gap after 90°,
        // at 93.5°, such an arc ends at 176.5°. The radii in the rows are fractions of a dial
        // radius of 170: 102 is 0.6 of it and 162.35 is 0.955.
        const double quarter = tau / 4 - 7 * std::numbers::pi / 180;
        QTest::newRow("knob at rest") << 102.0 << 0.0 << tau << 0.2 << 1.0 << 0.0 << 0.0;
        QTest::newRow("knob at a full flash, breathing out")
            << 102.0 << 0.0 << tau << 0.2 << 1.0 << 1.0 << 2.0;
        QTest::newRow("beat of four at a mid flash, turned")
            << 162.35 << tau / 4 + 3.5 * std::numbers::pi / 180 << quarter << 0.0 << 2.2 << 0.6
            << 0.4;
        QTest::newRow("beat of three between levels")
            << 162.35 << tau / 3 + 3.5 * std::numbers::pi / 180 << tau / 3 - 0.12 << 0.0 << 2.2
            << 0.8 << 1.1;
        QTest::newRow("progress arc") << 102.0 << 0.0 << 2.5 << 0.2 << 1.0 << 0.3 << 0.9;
    }
    // Draws one bloom in two windows, by the program in the first and by LedDialGlow in the
    // second, with the same size and black background, then compares the grabs pixel by pixel.
    void computedGlowMatchesTheProgram()
    {
        QFETCH(double, radius);
        QFETCH(double, start);
        QFETCH(double, sweep);
        QFETCH(double, rest);
        QFETCH(double, perFlash);
        QFETCH(double, flash);
        QFETCH(double, time);
        dial::Bloom bloom;
        bloom.centre = {320, 320};
        bloom.radius = radius;
        bloom.start = start;
        bloom.sweep = sweep;
        bloom.rest = rest;
        bloom.perFlash = perFlash;
        bloom = bloom.atFlash(flash);
        bloom.color = dial::kAccent;

        auto program = test::loadView(kProgramScene, QSize(640, 640));
        QVERIFY(program);
        auto *effect = program->rootObject()->findChild<QQuickItem *>("program");
        const double h = bloom.halfSide();
        // The effect covers a square of side 2h around the bloom's centre, and an item is placed
        // by its top left corner.
        effect->setPosition(bloom.centre - QPointF(h, h));
        effect->setSize(QSizeF(2 * h, 2 * h));
        const auto u = bloom.uniforms(time, 340);
        // Matched to the uniforms by index, so the order here must follow the order of the array.
        // Two swapped names would raise no error and only give a wrong picture.
        const char *names[] = {"uWidth", "uHeight", "uRadius", "uTime", "uIntensity", "uStart",
                               "uSweep", "uRed",    "uGreen",  "uBlue", "uOne"};
        for (std::size_t i = 0; i < u.size(); ++i)
            effect->setProperty(names[i], double(u[i]));
        const QImage expected = test::grabAndMaybeSave(*program, QStringLiteral("glow_program"));

        auto computed = test::loadView(kProgramScene, QSize(640, 640));
        QVERIFY(computed);
        // The same scene serves as the empty black background once its effect is hidden.
        computed->rootObject()->findChild<QQuickItem *>("program")->setVisible(false);
        auto *glow = new LedDialGlow(computed->rootObject());
        glow->setSize(QSizeF(640, 640));
        // One bloom is enough here; the second is left out.
        glow->setBlooms(bloom, std::nullopt, time, 340);
        const QImage actual = test::grabAndMaybeSave(*computed, QStringLiteral("glow_computed"));

        // Blending two levels is not the formula between them, and the turned light is sampled
        // between its pixels: small differences, none that the eye would take for another look.
        const Difference d = compare(expected, actual, 12);
        QVERIFY2(
            d.largest <= 64 && d.shareOver < 0.01,
            qPrintable(
                QStringLiteral("largest %1, share over 12: %2").arg(d.largest).arg(d.shareOver)));
    }

    void shaderGlowLightsTheRing()
    {
        Fixture f;
        QVERIFY(f.dial);
        QVERIFY(LedGlowShader::programAvailable());
        // Taken before the shaders are set, as the baseline for the beat bloom further down.
        QImage plain = f.view->grabWindow();
        auto *knob = new LedGlowShader(f.view.get());
        auto *beat = new LedGlowShader(f.view.get());
        f.dial->setKnobShader(knob);
        f.dial->setBeatShader(beat);
        // Polls, as the switch to the program need not be complete when the setters return.
        QTRY_VERIFY(f.dial->shaderGlowActive());
        f.dial->setExposure(1.0);
        f.dial->setBoost(1.0);
        f.dial->setCurrentBeat(1);
        const QImage lit = test::grabAndMaybeSave(*f.view, QStringLiteral("shader_probe"));
        const QPoint c = f.centre();
        // Angles run clockwise from 3 o'clock because y grows downwards, as in the painter's
        // tests.
        const auto at = [&](double degrees, double radius) {
            const double a = degrees * std::numbers::pi / 180.0;
            return c + QPoint(int(radius * std::cos(a)), int(radius * std::sin(a)));
        };
        // No stroke draws the knob ring when the program does: its light comes from the glow.
        QVERIFY2(lit.pixelColor(at(0, 102)).green() > 120,
                 qPrintable(QString::number(lit.pixelColor(at(0, 102)).green())));
        // The beat bloom brightens outside the lit segment, beyond any painted stroke.
        const QPoint beyondBeat = at(45, 0.955 * 170 + 40);
        // The point is 40 px outside the ring, at the middle angle of beat 1, the beat lit above.
        QVERIFY(lit.pixelColor(beyondBeat).green() > plain.pixelColor(beyondBeat).green() + 10);
        // Far from the arcs the picture stays untouched.
        QCOMPARE(lit.pixelColor(QPoint(5, 5)), QColor(Qt::black));
        // Opposite the lit beat and 120 px beyond the ring, but still inside the window.
        QCOMPARE(lit.pixelColor(at(-135, 0.955 * 170 + 120)), QColor(Qt::black));
        // Taking away one of the two shaders is enough to end the program's glow, and at once,
        // without polling.
        f.dial->setKnobShader(nullptr);
        QVERIFY(!f.dial->shaderGlowActive());
    }
};

QTEST_MAIN(TestLedDialItem)
#include "test_led_dial_item.moc"
