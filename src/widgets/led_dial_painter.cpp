// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/led_dial_painter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

namespace taktora::dial {

namespace {

// Greys of the hardware look.
const QColor kWheelFill{0xFF14181Du};
// The remaining greys serve the wheel's rim and ticks, then the knob cap and its dimple.
const QColor kWheelRim{0xFF2C333Cu};
const QColor kMinorTick{0xFF4A535Eu};
const QColor kCapLight{0xFF3C444Fu};
const QColor kCapDark{0xFF15191Eu};
const QColor kCapRim{0xFF0D1013u};
const QColor kDimple{0xFF0B0D10u};

constexpr double radToDeg(double r)
{
    return r * 180.0 / kPi;
}

// An open arc on the circle of `radius` around `centre`, in canvas radians.
QPainterPath arcPath(QPointF centre, double radius, double start, double sweep)
{
    // QPainterPath takes an arc by the square around its full circle.
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    // QPainter counts degrees counter-clockwise with y up; the canvas turns clockwise.
    path.arcMoveTo(box, -radToDeg(start));
    // Both signs are flipped: a canvas start of -pi/2 becomes 90 degrees, the top in either
    // system, and a positive sweep becomes negative, which Qt draws clockwise.
    path.arcTo(box, -radToDeg(start), -radToDeg(sweep));
    return path;
}

QPainterPath circlePath(QPointF centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// Round caps extend the stroke by half its width past each end of an open arc. The painter's own
// pen is left alone.
void strokeFlat(QPainter &p, const QPainterPath &path, const QColor &colour, double width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap);
    p.strokePath(path, pen);
}

// A stroke of `colour` at `opacity`, blurred when blur > 0.
void stroke(QPainter &p, const QPainterPath &path, const QColor &colour, double width,
            double opacity, double blur)
{
    const QColor c = withOpacity(colour, opacity);
    // Fully transparent or zero-width strokes end here, before a blur layer is allocated.
    if (c.alpha() == 0 || width <= 0.0)
        return;
    if (blur > 0.0)
        strokeBlurred(p, path, c, width, blur);
    else
        strokeFlat(p, path, c, width);
}

// Goes round the segments, choosing a colour first and then stacking strokes: selection mark,
// glow, white core, and the sharp segment on top. A currentBeat outside the range lights nothing.
void paintBeatRing(QPainter &p, const Frame &f, QPointF o, double r)
{
    if (f.beats <= 0)
        return;
    const double ringR = kRingRadius * r;
    const double w0 = kRingWidth * r;
    const double b = f.boost;
    const QColor lit = exposed(f.color, f.exposure);
    const QColor downbeat = exposed(mix(f.color, kDim, 0.5), f.exposure);
    for (int i = 0; i < f.beats; ++i) {
        const Arc arc = segmentArc(i, f.beats);
        // A segment with no sweep left would still show its round caps, so it is skipped.
        if (arc.sweep <= 0.0)
            continue;
        const bool isLit = i == f.currentBeat;
        const QChar level = levelOf(f.levels, i, f.beats);
        const bool accent = level == QLatin1Char('A');
        // A soft beat is a thinner, darker segment; a muted one barely shows.
        const double levelWidth = level == QLatin1Char('S')   ? 0.6
                                  : level == QLatin1Char('M') ? 0.35
                                                              : 1.0;
        // The order of the cases matters. A warning overrides levels and accents, a lit accent is
        // tested before other lit beats, and the unlit greys come last.
        QColor source;
        if (f.warning) {
            source = isLit ? kAmber : withOpacity(kAmber, 0.25);
        } else if (isLit && accent) {
            // The downbeat flashes white: where the measure starts.
            source = mix(lit, Qt::white, 0.6 + 0.3 * b);
        } else if (isLit && level == QLatin1Char('S')) {
            // A soft beat lights dimmer than a normal one.
            source = mix(lit, kDim, 0.45);
        } else if (isLit) {
            source = lit;
        } else if (accent) {
            source = downbeat;
        } else if (level == QLatin1Char('M')) {
            source = withOpacity(kUnlitGrey, 0.45);
        } else {
            // An unlit normal or soft beat starts from a grey, lighter for a secondary accent. A
            // soft one is then darkened, and any exposure tints it a tenth towards the dial's
            // colour.
            source = f.secondaryAccents.contains(i) ? kSecondaryGrey : kUnlitGrey;
            if (level == QLatin1Char('S'))
                source = mix(source, kDim, 0.4);
            if (f.exposure > 0.0)
                source = mix(source, f.color, 0.1);
        }
        const QPainterPath path = arcPath(o, ringR, arc.start, arc.sweep);
        if (i == f.selectedBeat) {
            // The mark runs parallel to the segment, 1.3 ring widths further out, so the segment's
            // own strokes do not hide its centre line.
            const QPainterPath mark = arcPath(o, ringR + 1.3 * w0, arc.start, arc.sweep);
            stroke(p, mark, Qt::white, 0.3 * w0, 0.85, 0.0);
        }
        if (isLit) {
            const bool first = accent;
            // The boost widens and softens the glow together. An accent goes from 1.4 ring widths
            // with a blur of 12 at rest to 2.1 widths with a blur of 28.8 at a boost of 1.
            const double width = (first ? 1.4 : 1.1) * w0 * (1.0 + 0.5 * b);
            const double opacity = first ? 0.9 : level == QLatin1Char('S') ? 0.4 : 0.75;
            const double blur = (first ? 12.0 : 8.0) * (1.0 + 1.4 * b);
            stroke(p, path, source, width, opacity, blur);
            if (first && !f.warning)
                stroke(p, path, Qt::white, 0.7 * w0, 0.45 + 0.3 * b + 0.1 * f.exposure, 4.0);
        } else if (accent && !f.warning) {
            // An unlit accent keeps a faint fixed glow, so the start of the measure can be found
            // between flashes.
            stroke(p, path, source, w0, 0.55, 5.0);
        }
        // The level narrows only unlit segments: a lit soft beat is drawn at the full ring width.
        const double width = isLit && accent ? 1.15 * w0 : isLit ? w0 : levelWidth * w0;
        stroke(p, path, source, width, 1.0, 0.0);
    }
}

// The polyrhythm's marks: small dots, the one last struck lit like a beat.
void paintPolyRing(QPainter &p, const Frame &f, QPointF o, double r)
{
    if (f.polyClicks <= 0)
        return;
    const double ringR = kPolyRadius * r;
    const double dot = kPolyMarkRadius * r;
    const QColor lit = exposed(f.color, f.exposure);
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < f.polyClicks; ++i) {
        // The index is turned into an angle from the total number of clicks, so a different count
        // moves the marks.
        const double angle = polyMarkAngle(i, f.polyClicks);
        const QPointF at = o + QPointF(ringR * std::cos(angle), ringR * std::sin(angle));
        // During a warning no mark is lit, but the dots are still drawn in their greys.
        const bool isLit = i == f.currentPolyClick && !f.warning;
        if (isLit) {
            // The halo is a flat translucent disc, not a blur, and has to be drawn before the dot
            // that covers its middle.
            QColor halo = lit;
            halo.setAlphaF(0.35);
            p.setBrush(halo);
            p.drawEllipse(at, 2.2 * dot, 2.2 * dot);
        }
        // The first mark is a lighter grey than the others, so the start of the cycle stands out
        // when it is not lit.
        p.setBrush(isLit ? mix(lit, Qt::white, 0.3) : i == 0 ? kSecondaryGrey : kUnlitGrey);
        p.drawEllipse(at, isLit ? 1.3 * dot : dot, isLit ? 1.3 * dot : dot);
    }
    p.restore();
}

// Draws a filled disc with ticks that turn with the frame's angle. It leaves its last pen set, so
// callers must restore the painter or use one of their own.
void paintWheel(QPainter &p, const Frame &f, QPointF o, double r)
{
    const double w = kWheelRadius * r;
    p.setPen(QPen(kWheelRim, 1.5));
    p.setBrush(kWheelFill);
    p.drawEllipse(o, w, w);
    p.setBrush(Qt::NoBrush);

    const QColor accent = f.warning ? kAmber : f.color;
    QPen major(mix(accent, kDim, 0.5), 3.0, Qt::SolidLine, Qt::RoundCap);
    QPen minor(kMinorTick, 1.5, Qt::SolidLine, Qt::RoundCap);
    // 36 ticks stand 10 degrees apart, and each sixth is major, which gives six of them 60 degrees
    // apart. Ticks start at 0.94 of the wheel's radius and run inwards, to 0.80 for a major and
    // 0.86 for a minor one.
    for (int k = 0; k < 36; ++k) {
        const double theta = k * 2.0 * kPi / 36.0 + f.angle;
        const QPointF dir(std::cos(theta), std::sin(theta));
        const bool isMajor = k % 6 == 0;
        p.setPen(isMajor ? major : minor);
        p.drawLine(o + 0.94 * w * dir, o + (isMajor ? 0.80 : 0.86) * w * dir);
    }
}

// Without progress this is a full ring; with progress it is a track and an arc. When knobShader is
// set the coloured strokes are left out, while the track is still drawn.
void paintKnobRing(QPainter &p, const Frame &f, QPointF o, double r)
{
    const double k = kKnobRadius * r;
    const double b = f.boost;
    // Amber is a flat colour; the accent acts as a gradient source, which ignores the white push.
    const QColor source = f.warning ? kAmber : exposed(f.color, f.exposure);
    const auto pushed = [&](double whitePush) {
        return f.warning ? mix(source, Qt::white, whitePush) : source;
    };
    if (!f.progress) {
        if (!f.knobShader) {
            const QPainterPath ring = circlePath(o, k);
            // The boost drives three values at once. At 0 the glow is 0.05 r wide with opacity
            // 0.65 and a blur of 10; at 1 it is 0.08 r, 0.95 and 26.
            stroke(p, ring, source, 0.05 * r * (1.0 + 0.6 * b), 0.65 + 0.3 * b,
                   10.0 * (1.0 + 1.6 * b));
            stroke(p, ring, pushed(0.3 * b), 2.5 + 1.5 * b, 0.95, 0.0);
            if (b > 0.0)
                stroke(p, ring, Qt::white, 2.0 + 2.0 * b, 0.5 * b, 6.0);
        }
    } else {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kTrack, 0.04 * r));
        p.drawEllipse(o, k, k);
        // Progress outside 0 to 1 is clamped, so the arc makes at most one turn.
        const double done = std::clamp(*f.progress, 0.0, 1.0);
        if (done > 0.0 && !f.knobShader) {
            // The arc starts at the top and grows clockwise: a progress of 0.25 sweeps pi/2 and
            // ends at the right.
            const QPainterPath arc = arcPath(o, k, -kPi / 2.0, done * 2.0 * kPi);
            stroke(p, arc, source, 0.05 * r * (1.0 + 0.5 * b), 0.6 + 0.3 * b,
                   8.0 * (1.0 + 1.5 * b));
            stroke(p, arc, source, 0.035 * r, 0.95, 0.0);
        }
    }
}

// The knob cap with its dimple; it does not turn.
void paintCap(QPainter &p, QPointF o, double r)
{
    const double c = kCapRadius * r;
    // The light sits up and to the left of the cap's centre. The cap's farthest edge is about 1.43
    // c from it while the gradient spans 2.2 c, so the shading stops about two thirds of the way
    // to the dark colour.
    QRadialGradient shade(o + QPointF(-0.25 * c, -0.35 * c), 1.1 * 2.0 * c);
    shade.setColorAt(0.0, kCapLight);
    shade.setColorAt(1.0, kCapDark);
    p.setPen(QPen(kCapRim, 2.0));
    p.setBrush(shade);
    p.drawEllipse(o, c, c);
    // About -50 degrees, which is up and to the right because y points down. The dimple's centre
    // lies roughly 0.46 c right of the cap's centre and 0.55 c above it.
    const double dimpleAngle = -0.28 * kPi;
    p.setPen(Qt::NoPen);
    p.setBrush(kDimple);
    p.drawEllipse(o + 0.72 * c * QPointF(std::cos(dimpleAngle), std::sin(dimpleAngle)), 0.035 * r,
                  0.035 * r);
    p.setBrush(Qt::NoBrush);
}

// Box sizes for three passes approximating a Gaussian of sigma.
std::array<int, 3> boxRadii(double sigma)
{
    // Picks two neighbouring odd widths and uses the smaller for m of the passes. For a sigma of 2
    // the ideal is 4.12, so the widths are 3 and 5; mIdeal is 1.5 and rounds to 2, giving radii 1,
    // 1 and 2.
    constexpr int n = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int lower = int(std::floor(ideal));
    // Widths must be odd so that a box has a centre pixel; an even one would shift the picture.
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double mIdeal = (12.0 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n) /
                          (-4.0 * lower - 4.0);
    const int m = int(std::round(mIdeal));
    std::array<int, 3> radii{};
    // A small sigma can end with no blur: 0.5 gives a width of 1 in all three passes, so each
    // radius is 0.
    for (int i = 0; i < n; ++i)
        radii[size_t(i)] = ((i < m ? lower : upper) - 1) / 2;
    return radii;
}

// One box pass along rows (or columns), `count` lines of `length` pixels.
void boxPass(quint32 *data, int length, int count, qsizetype step, qsizetype lineStep, int radius,
             std::vector<quint32> &line)
{
    if (radius <= 0)
        return;
    // The pass writes its result in place, so each line is read from this copy; otherwise already
    // averaged pixels would enter the sums.
    line.resize(size_t(length));
    const int window = 2 * radius + 1;
    for (int l = 0; l < count; ++l) {
        quint32 *px = data + l * lineStep;
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = px[i * step];
        int sum[4] = {0, 0, 0, 0};
        const auto add = [&](int i, int sign) {
            // Pixels beyond the ends count as transparent, yet the sum is still divided by the
            // full window. Strokes too close to the image edge would therefore fade out there.
            if (i < 0 || i >= length)
                return;
            const quint32 v = line[size_t(i)];
            sum[0] += sign * int(v & 0xFF);
            sum[1] += sign * int((v >> 8) & 0xFF);
            sum[2] += sign * int((v >> 16) & 0xFF);
            sum[3] += sign * int(v >> 24);
        };
        // Fills the window with all but its last pixel for position 0. The loop then adds the
        // leading pixel, writes the average and drops the trailing one, so the work per pixel does
        // not grow with the radius.
        for (int i = -radius; i < radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            add(i + radius, 1);
            // Each average is at most 255 and fits its byte. Rounding down in all four channels
            // also keeps colour from exceeding alpha, as premultiplied pixels require.
            const quint32 v = quint32(sum[0] / window) | quint32(sum[1] / window) << 8 |
                              quint32(sum[2] / window) << 16 | quint32(sum[3] / window) << 24;
            px[i * step] = v;
            add(i - radius, -1);
        }
    }
}

} // namespace

double margin(double size)
{
    // The distance from the dial's centre to the far edge of the bloom, less the half side of the
    // dial's square. It is zero when the glow ends inside the square.
    return std::max(0.0, kRingRadius * size / 2.0 + kBloomReach - size / 2.0);
}

// Blurs in place. The pixels are handled as packed 32-bit values and must be premultiplied, or
// colour from transparent pixels would bleed into the average; the assertion checks this only in
// builds that keep assertions.
void blurImage(QImage &image, double sigma)
{
    if (sigma <= 0.0 || image.isNull())
        return;
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);
    auto *data = reinterpret_cast<quint32 *>(image.bits());
    // Counted in pixels, since the pointer steps over 32-bit values. Image lines can be longer
    // than the visible width, so width() could not replace it.
    const qsizetype stride = image.bytesPerLine() / 4;
    std::vector<quint32> line;
    for (int radius : boxRadii(sigma)) {
        // The same routine does rows and then columns: swapping the two step arguments and the two
        // sizes turns it round.
        boxPass(data, image.width(), image.height(), 1, stride, radius, line);
        boxPass(data, image.height(), image.width(), stride, 1, radius, line);
    }
}

void strokeBlurred(QPainter &painter, const QPainterPath &path, const QColor &colour, double width,
                   double sigma)
{
    // Blurring at reduced resolution keeps wide glows cheap; the result is smooth anyway.
    const double scale = std::clamp(std::floor(sigma / 2.0), 1.0, 8.0);
    // Three sigma beyond the stroke's edge hold nearly all of the blur, so the layer's border does
    // not show. As for the scale, a sigma of 3 gives 1, 12 gives 6, and 16 or more gives 8.
    const double reach = width / 2.0 + 3.0 * sigma;
    const QRectF area = path.boundingRect().adjusted(-reach, -reach, reach, reach);
    const QSize pixels(int(std::ceil(area.width() / scale)), int(std::ceil(area.height() / scale)));
    if (pixels.isEmpty())
        return;
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before blurImage works on the pixels directly.
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        // The transform set last applies first: a point is moved to the layer's origin and then
        // shrunk.
        lp.scale(1.0 / scale, 1.0 / scale);
        lp.translate(-area.topLeft());
        strokeFlat(lp, path, colour, width);
    }
    // The blur runs on the reduced layer, so sigma has to shrink by the same factor.
    blurImage(layer, sigma / scale);
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target size comes from the rounded pixel count, not from the area. An area 100 wide at
    // scale 6 takes 17 pixels and is drawn 102 wide; drawing it 100 wide would squeeze the stroke.
    painter.drawImage(QRectF(area.topLeft(), QSizeF(pixels) * scale), layer);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

// Paints the layers from back to front without a cache. Later parts cover earlier ones, so the
// order is part of the look: the wheel hides glow that reaches inwards from the rings.
void paintDial(QPainter &painter, const Frame &frame, QPointF origin)
{
    if (frame.size <= 0.0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double r = frame.size / 2.0;
    // The origin is the top left corner of the dial's square, so the centre lies one radius
    // further in both directions.
    const QPointF o = origin + QPointF(r, r);
    paintBeatRing(painter, frame, o, r);
    paintPolyRing(painter, frame, o, r);
    paintWheel(painter, frame, o, r);
    paintKnobRing(painter, frame, o, r);
    paintCap(painter, o, r);
    painter.restore();
}

namespace {

// Where a layer of `side` around `centre` starts, on whole device pixels so that drawing it back
// copies pixels one to one.
QPointF layerOrigin(QPointF centre, double side, qreal dpr)
{
    // At a ratio of 2 a left edge of 10.3 becomes 20.6 device pixels, is floored to 20 and returns
    // as 10.
    return QPointF(std::floor((centre.x() - side / 2.0) * dpr) / dpr,
                   std::floor((centre.y() - side / 2.0) * dpr) / dpr);
}

template <typename Draw>
QImage renderLayer(QPointF origin, double side, qreal dpr, QPointF centre, Draw draw)
{
    // Flooring the origin can move the layer by almost a pixel, so the two extra pixels keep the
    // far edge from being cut off.
    const int pixels = int(std::ceil(side * dpr)) + 2;
    QImage layer(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing code gets the centre relative to the layer, which keeps its fraction of a pixel.
    draw(p, centre - origin);
    return layer;
}

} // namespace

// Keeps the same order as paintDial, but takes the wheel and cap from cached images. A change in
// the stacking has to be made in both functions.
void DialPainter::paint(QPainter &painter, const Frame &frame, QPointF origin)
{
    if (frame.size <= 0.0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double r = frame.size / 2.0;
    const QPointF o = origin + QPointF(r, r);
    // The layers are rendered at the target's pixel ratio, so they stay sharp and are not rescaled
    // when drawn.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;

    paintBeatRing(painter, frame, o, r);
    paintPolyRing(painter, frame, o, r);

    // The wheel and the cap change only with the wheel's turn and the colours: reuse them between
    // the frames of a beat flash.
    const double wheelSide = 2.0 * kWheelRadius * r + 4.0;
    const QPointF wheelAt = layerOrigin(o, wheelSide, dpr);
    // The key has to contain everything the wheel's picture depends on, or an old picture would
    // stay on screen. The last entry is the centre's place within the layer: another fraction of a
    // pixel changes the smoothed edges.
    const LayerKey wheel{frame.size, frame.angle,
                         frame.warning ? kAmber.rgba() : frame.color.rgba(), dpr, o - wheelAt};
    // The null test covers the first call, when no picture has been rendered yet.
    if (!(wheel == m_wheelKey) || m_wheel.isNull()) {
        m_wheelKey = wheel;
        m_wheel = renderLayer(wheelAt, wheelSide, dpr, o,
                              [&](QPainter &p, QPointF c) { paintWheel(p, frame, c, r); });
    }
    painter.drawImage(wheelAt, m_wheel);

    // The knob ring follows boost and progress, so it is painted afresh each time, and it must
    // come between the wheel below and the cap above.
    paintKnobRing(painter, frame, o, r);

    const double capSide = 2.0 * kCapRadius * r + 4.0;
    const QPointF capAt = layerOrigin(o, capSide, dpr);
    // The cap uses neither the angle nor a frame colour, so those entries stay constant and a
    // turning wheel does not render it again.
    const LayerKey cap{frame.size, 0.0, 0, dpr, o - capAt};
    if (!(cap == m_capKey) || m_cap.isNull()) {
        m_capKey = cap;
        m_cap =
            renderLayer(capAt, capSide, dpr, o, [&](QPainter &p, QPointF c) { paintCap(p, c, r); });
    }
    painter.drawImage(capAt, m_cap);
    painter.restore();
}

} // namespace taktora::dial
