// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/led_dial_painter.h"
#include "widgets/led_glow_image.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <cmath>
#include <functional>

using namespace taktora::dial;

namespace {

// The tests give positions as fractions of the radius kR, so they follow from this one size.
constexpr double kSize = 340.0;
constexpr double kR = kSize / 2.0;

// The dial painted at size 340 with the named state.
QImage paintState(const QString &state)
{
    // A name that matches no branch paints the default frame without complaint, so a misspelt
    // state shows up as a wrong colour and not as an error.
    Frame f;
    f.size = kSize;
    if (state == "idle") {
        f.currentBeat = -1;
    } else if (state == "exposed") {
        f.exposure = 1.0;
        f.currentBeat = 1;
    } else if (state == "twelveEight") {
        f.beats = 12;
        f.secondaryAccents = {3, 6, 9};
    } else if (state == "warning") {
        f.warning = true;
        f.currentBeat = 1;
    } else if (state == "progress") {
        f.progress = 0.4;
    } else if (state == "shaderKnob") {
        f.knobShader = true;
    } else if (state.startsWith("angle")) {
        // The digits after the word are degrees: "angle37" turns the wheel by 37°, or about 0.646
        // radians.
        f.angle = state.mid(5).toDouble() * kPi / 180.0;
    }
    // Room on each side for what the dial draws outside its own square. The dial is painted at (m,
    // m), which puts its centre in the middle of the image; sample() measures from there.
    const double m = margin(kSize);
    QImage image(QSize(int(kSize + 2 * m), int(kSize + 2 * m)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintDial(p, f, QPointF(m, m));
    return image;
}

// The same size and format as in paintState. The fill is needed because a new QImage holds
// undefined pixels.
QImage blank()
{
    const double m = margin(kSize);
    QImage image(QSize(int(kSize + 2 * m), int(kSize + 2 * m)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The worst single channel, alpha included, so one wrong pixel anywhere is enough to be noticed.
// Both images must have the same size.
int largestDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

// Canvas angle in degrees (clockwise from 3 o'clock) and distance from the centre.
QColor sample(const QImage &image, double degrees, double radius)
{
    const double c = image.width() / 2.0;
    const double a = degrees * kPi / 180.0;
    // Rounds down to the pixel that contains the point.
    const QPoint at(int(std::floor(c + radius * std::cos(a))),
                    int(std::floor(c + radius * std::sin(a))));
    return image.pixelColor(at);
}

// Each channel must be within the tolerance by itself, alpha too, so an empty pixel does not pass
// for a black one.
bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance &&
           std::abs(a.alpha() - b.alpha()) <= tolerance;
}

QString describe(const QColor &c)
{
    return QStringLiteral("(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

} // namespace

// Paints without a window or scene graph: a Frame goes into the painter, and the tests read the
// resulting QImage. The helpers above turn an angle and a radius into a pixel.
class TestLedDialPainter : public QObject
{
    Q_OBJECT

private slots:
    void colours_data()
    {
        // For a radius of 170 the beat ring lies at 162.35, the knob ring at 102 and the middle of
        // the ticks at 122.4.
        const double ring = 0.955 * kR;
        const double knob = 0.6 * kR;
        const double tickMiddle = 0.9 * 0.8 * kR;
        // The downbeat at rest and the major ticks share this colour.
        const QColor halfLit(46, 134, 143);
        const QColor majorTick = halfLit;
        QTest::addColumn<QString>("state");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QColor>("expected");
        // Segment i of n has its middle at −90° + (i + ½) × 360° / n.
        QTest::newRow("idle: downbeat half lit") << "idle" << -45.0 << ring << halfLit;
        QTest::newRow("idle: weak beat grey") << "idle" << 45.0 << ring << QColor(0xFF39414Bu);
        // 90° is the border between segments 1 and 2 of four, where nothing is painted and even
        // alpha is 0.
        QTest::newRow("idle: 7° gap stays empty") << "idle" << 90.0 << ring << QColor(0, 0, 0, 0);
        // With twelve beats a segment spans 30°. Beat 6, a secondary accent, has its middle at -90
        // + 6.5 × 30 = 105°, and the plain beat 7 at 135°.
        QTest::newRow("12/8: secondary accent lighter")
            << "twelveEight" << 105.0 << ring << QColor(0xFF49525Eu);
        QTest::newRow("12/8: plain beat") << "twelveEight" << 135.0 << ring << QColor(0xFF39414Bu);
        // Beat 1 is the current one in this state, at 45°; 135° is beat 2 and stays unlit.
        QTest::newRow("exposed: lit beat brightened")
            << "exposed" << 45.0 << ring << QColor(81, 233, 243);
        QTest::newRow("exposed: unlit grey leans to the accent")
            << "exposed" << 135.0 << ring << QColor(58, 82, 92);
        QTest::newRow("warning: lit beat amber")
            << "warning" << 45.0 << ring << QColor(0xFFFFA742u);
        QTest::newRow("warning: other beats faint amber")
            << "warning" << 135.0 << ring << QColor(0xFF, 0xA7, 0x42, 64);
        QTest::newRow("warning: downbeat faint amber too")
            << "warning" << -45.0 << ring << QColor(0xFF, 0xA7, 0x42, 64);
        // Progress runs clockwise from 12 o'clock. At 0.4, the point at 0.2 of the circle is
        // inside the done part and the one at 0.7 is beyond it.
        QTest::newRow("progress: done part lit")
            << "progress" << -90.0 + 0.2 * 360.0 << knob << QColor(0xFF3EE7F2u);
        QTest::newRow("progress: rest shows the track")
            << "progress" << -90.0 + 0.7 * 360.0 << knob << QColor(0xFF2A303Au);
        // The expected colour is the bare wheel, the same as between two ticks below: with the
        // shader on, the painter must leave the ring out or it would be lit twice.
        QTest::newRow("shader draws the knob ring, not the strokes")
            << "shaderKnob" << 0.0 << knob << QColor(0xFF14181Du);
        // These rows look at one fixed point while the wheel turns beneath it. A major tick is
        // there at 0° and 60°, a minor one at 10° and none at 5°.
        QTest::newRow("wheel at rest: major tick at 3 o'clock")
            << "angle0" << 0.0 << tickMiddle << majorTick;
        QTest::newRow("wheel turned 10°: minor tick there")
            << "angle10" << 0.0 << tickMiddle << QColor(0xFF4A535Eu);
        QTest::newRow("wheel turned 5°: between ticks")
            << "angle5" << 0.0 << tickMiddle << QColor(0xFF14181Du);
        QTest::newRow("wheel turned 60°: major tick again")
            << "angle60" << 0.0 << tickMiddle << majorTick;
        // The wheel has turned 37°, but the dimple is still at -50.4° and a radius of about 69 px.
        QTest::newRow("dimple does not turn with the wheel")
            << "angle37" << -0.28 * 180.0 << 0.72 * 0.565 * kR << QColor(0xFF0B0D10u);
    }
    void colours()
    {
        QFETCH(QString, state);
        QFETCH(double, degrees);
        QFETCH(double, radius);
        QFETCH(QColor, expected);
        const QColor got = sample(paintState(state), degrees, radius);
        QVERIFY2(near(got, expected, 8), qPrintable(describe(got) + " vs " + describe(expected)));
    }

    // The painter that keeps the wheel and cap between frames draws what a fresh paint draws,
    // also right after the wheel turned or the colours changed.
    void reusedLayersMatchAFreshPaint()
    {
        const double m = margin(kSize);
        DialPainter painter;
        Frame f;
        f.size = kSize;
        // The steps add up on one Frame and one painter: the amber step still has the boost and
        // the turn from before. Each step therefore tests what the painter kept from the last
        // frame, and a layer that it failed to renew would show as a difference.
        const QList<std::function<void(Frame &)>> steps{
            [](Frame &) {},
            [](Frame &x) { x.boost = 0.7; },
            [](Frame &x) { x.angle += 0.3; },
            [](Frame &x) { x.warning = true; },
            [](Frame &x) { x.color = QColor(0xFFFF5FA2u); },
            [](Frame &x) { x.size = 300; },
        };
        for (int i = 0; i < steps.size(); ++i) {
            steps[i](f);
            QImage fresh = blank();
            QImage reused = blank();
            {
                // The inner scope ends the painter before the image is compared.
                QPainter p(&fresh);
                paintDial(p, f, QPointF(m, m));
            }
            {
                QPainter p(&reused);
                painter.paint(p, f, QPointF(m, m));
            }
            // Allows for rounding by one level per channel; the index in the message names the
            // step that failed.
            QVERIFY2(largestDifference(fresh, reused) <= 1, qPrintable(QString::number(i)));
        }
    }

    // Without the shader the strokes must light the knob ring themselves, the counterpart of the
    // shaderKnob row above.
    void fallbackKnobRingIsLit()
    {
        const QColor got = sample(paintState("idle"), 0.0, 0.6 * kR);
        QVERIFY2(got.green() > 150 && got.blue() > 150, qPrintable(describe(got)));
    }

    // The white block is 16 px wide, so its middle is 2 sigma from each edge. An ideal Gaussian
    // leaves about 0.95 × 0.95 = 0.91 of the light there, an alpha near 232.
    void blurKeepsLightAndSpreadsIt()
    {
        QImage block(64, 64, QImage::Format_ARGB32_Premultiplied);
        block.fill(Qt::transparent);
        {
            QPainter p(&block);
            p.fillRect(24, 24, 16, 16, Qt::white);
        }
        blurImage(block, 4.0);
        // The centre of a blurred block dims, its neighbourhood brightens, far corners stay dark.
        QVERIFY(qAlpha(block.pixel(32, 32)) < 255 && qAlpha(block.pixel(32, 32)) > 150);
        // Four pixels, or one sigma, outside the block's left edge.
        QVERIFY(qAlpha(block.pixel(20, 32)) > 20);
        QCOMPARE(qAlpha(block.pixel(2, 2)), 0);
    }

    // The points sit halfway along the line, 60 px from either end, so the ends do not affect
    // them.
    void blurredStrokeStaysNearItsPath()
    {
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        QPainterPath line;
        line.moveTo(100, 40);
        line.lineTo(100, 160);
        strokeBlurred(p, line, Qt::white, 6.0, 8.0);
        p.end();
        // A 6 px line blurred by sigma 8 peaks near a third of its strength.
        QVERIFY(qAlpha(image.pixel(100, 100)) > 60);
        // 12 px to the side, or 1.5 sigma, where about a tenth of the strength is left. At 60 px
        // nothing may remain.
        QVERIFY(qAlpha(image.pixel(112, 100)) > 10);
        QCOMPARE(qAlpha(image.pixel(160, 100)), 0);
    }

    // Only the part of a layer with anything on it is drawn: the part holds every pixel that
    // shows, one more on each side for the filtering, and nothing is cut off at the edges.
    void shownPartHoldsEveryShownPixel_data()
    {
        QTest::addColumn<bool>("additive");
        QTest::addColumn<QList<QPoint>>("lit");
        QTest::addColumn<QRectF>("part");
        QTest::newRow("nothing shows") << false << QList<QPoint>{} << QRectF();
        // Parts are fractions of the image, here 10 px wide. Pixel (3, 5) with one more on each
        // side covers x 2 to 5 and y 4 to 7, hence 0.2, 0.4 and a size of 0.3.
        QTest::newRow("one pixel") << false << QList<QPoint>{{3, 5}} << QRectF(0.2, 0.4, 0.3, 0.3);
        // The extra pixel would fall outside the image here, so the part is clamped to the whole.
        QTest::newRow("two corners")
            << false << QList<QPoint>{{0, 0}, {9, 9}} << QRectF(0, 0, 1, 1);
        // x runs from 5 to 9 and y from 0 to 4. The image is opaque throughout, so judging by
        // alpha would return all of it.
        QTest::newRow("added light: colour counts, not coverage")
            << true << QList<QPoint>{{6, 1}, {7, 2}} << QRectF(0.5, 0.0, 0.4, 0.4);
    }
    void shownPartHoldsEveryShownPixel()
    {
        QFETCH(bool, additive);
        QFETCH(QList<QPoint>, lit);
        QFETCH(QRectF, part);
        // Added light is opaque everywhere and black where it adds nothing.
        QImage image(10, 10,
                     additive ? QImage::Format_RGBA8888 : QImage::Format_ARGB32_Premultiplied);
        image.fill(additive ? Qt::black : Qt::transparent);
        // The faintest pixel that can be stored, one level of blue or of alpha: whatever is not
        // zero counts as shown.
        for (const QPoint &at : lit)
            image.setPixelColor(at, additive ? QColor(0, 0, 1) : QColor(0, 0, 0, 1));
        const QRectF got = shownPart(image, additive);
        QVERIFY2(std::abs(got.x() - part.x()) < 1e-9 && std::abs(got.y() - part.y()) < 1e-9 &&
                     std::abs(got.width() - part.width()) < 1e-9 &&
                     std::abs(got.height() - part.height()) < 1e-9,
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(got.x())
                                .arg(got.y())
                                .arg(got.width())
                                .arg(got.height())));
    }
};

QTEST_MAIN(TestLedDialPainter)
#include "test_led_dial_painter.moc"
