// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/led_dial_geometry.h"

#include <algorithm>
#include <cmath>

namespace taktora::dial {

namespace {

// Works out what the dial shows and how input changes it, from arguments alone and without keeping
// state. Wheel events become a step in wheelStep() and then an outcome in scroll(), while drags go
// through drag(); both outcomes carry a value to report and a turn for the wheel. For display,
// knobBloom() and beatBloom() derive glow data from a Frame, and redrawFor() compares two frames
// to choose what to redraw. Segment arcs and polyrhythm marks use canvas angles, but blooms count
// from 12 o'clock.
double degrees(double d)
{
    return d * kPi / 180.0;
}

// Limits given the wrong way round still make a range instead of undefined clamping.
std::pair<double, double> limits(int min, int max)
{
    return {double(std::min(min, max)), double(std::max(min, max))};
}

} // namespace

QColor mix(const QColor &a, const QColor &b, double t)
{
    const auto lerp = [t](double x, double y) {
        return x + (y - x) * t;
    };
    return QColor::fromRgbF(float(lerp(a.redF(), b.redF())), float(lerp(a.greenF(), b.greenF())),
                            float(lerp(a.blueF(), b.blueF())), float(lerp(a.alphaF(), b.alphaF())));
}

QColor withOpacity(const QColor &c, double opacity)
{
    QColor out = c;
    // The factor scales the colour's own alpha, so 0.5 on a half-transparent colour gives 0.25.
    out.setAlphaF(float(std::clamp(c.alphaF() * opacity, 0.0, 1.0)));
    return out;
}

double segmentGap(int beats)
{
    // From nine beats on the narrower gap saves segment length: 12 beats have 30° each and keep
    // 26° instead of 23°.
    return beats <= 8 ? degrees(7.0) : degrees(4.0);
}

Arc segmentArc(int index, int beats)
{
    if (beats <= 0)
        return {};
    const double span = 2.0 * kPi / beats;
    const double gap = segmentGap(beats);
    // Half the gap goes on each side. With 4 beats the span is 90° and the gap 7°, so beat 0
    // starts at −86.5° and sweeps 83°.
    return {index * span - kPi / 2.0 + gap / 2.0, span - gap};
}

std::optional<int> beatAtPoint(QPointF fromCentre, double radius, int beats)
{
    if (beats <= 0 || radius <= 0.0)
        return std::nullopt;
    // At radius 170 the ring's line lies at 162.35, and hits count up to 18.7 to either side of
    // it.
    const double d = std::hypot(fromCentre.x(), fromCentre.y());
    // Wider than the drawn ring: a finger or a quick click need not hit a thin line.
    if (std::abs(d - kRingRadius * radius) > 2.0 * kRingWidth * radius)
        return std::nullopt;
    // The quarter turn moves zero to 12 o'clock, which leaves the upper left quadrant negative
    // until a full turn is added. A point straight left gives 3π/2, beat 3 of 4.
    double a = std::atan2(fromCentre.y(), fromCentre.x()) + kPi / 2.0;
    if (a < 0.0)
        a += 2.0 * kPi;
    const int index = static_cast<int>(a / (2.0 * kPi / beats));
    // Rounding just short of a full turn could yield an index equal to `beats`.
    return std::clamp(index, 0, beats - 1);
}

double polyMarkAngle(int index, int count)
{
    return -kPi / 2.0 + 2.0 * kPi * index / std::max(count, 1);
}

QChar levelOf(const QString &levels, int index, int beats)
{
    // A string whose length does not match the beats is ignored as a whole, so the default pattern
    // shows while the two disagree.
    if (levels.size() == beats && index >= 0 && index < beats)
        return levels.at(index).toUpper();
    return index == 0 ? QLatin1Char('A') : QLatin1Char('N');
}

int roundHalfAway(double v)
{
    return int(std::round(v));
}

ScrollOutcome scroll(int value, int min, int max, int step)
{
    const auto [lo, hi] = limits(min, max);
    // The sum is made in double so that it cannot overflow int. At 400 with a maximum of 400, a
    // step up changes nothing and the wheel stays still.
    const int next = int(std::clamp(double(value) + step, lo, hi));
    if (next == value)
        return {};
    return {next, step * kRadiansPerStep};
}

std::optional<int> wheelStep(QPoint angleDelta, QPoint pixelDelta, Qt::ScrollPhase phase)
{
    // Pixel deltas count only when the angle delta is zero on both axes.
    const int up = angleDelta.isNull() ? pixelDelta.y() : angleDelta.y();
    if (up == 0 && angleDelta.x() == 0 && (phase == Qt::ScrollBegin || phase == Qt::ScrollEnd))
        return std::nullopt;
    return up > 0 ? 1 : -1;
}

DragOutcome drag(double dragValue, double dy, int value, int min, int max)
{
    const auto [lo, hi] = limits(min, max);
    DragOutcome out;
    // Moving up is negative, hence the subtraction. From 120, a move of −10 pixels gives about
    // 121.43 and reports 121; passing the unrounded result into the next move lets small moves add
    // up.
    out.dragValue = std::clamp(dragValue - dy / kPixelsPerStep, lo, hi);
    // Measured after clamping, so the wheel stops turning at a limit.
    const double delta = out.dragValue - dragValue;
    if (delta != 0.0)
        out.angleDelta = delta * kRadiansPerStep;
    const int rounded = roundHalfAway(out.dragValue);
    if (rounded != value)
        out.report = rounded;
    return out;
}

QColor exposed(const QColor &c, double exposure)
{
    return exposure != 0.0 ? mix(c, Qt::white, 0.1 * exposure) : c;
}

std::array<float, 11> Bloom::uniforms(double time, double dialSide) const
{
    return {float(dialSide),  float(dialSide), float(radius), float(time),
            float(intensity), float(start),    float(sweep),  color.redF(),
            color.greenF(),   color.blueF(),   1.0f};
}

Bloom Bloom::atFlash(double level) const
{
    // Position, arc and colour carry over; intensity has to follow the flash, since uniforms()
    // passes only intensity on.
    Bloom b = *this;
    b.flash = level;
    b.intensity = rest + perFlash * level;
    return b;
}

namespace {

QColor glowColour(const Frame &f)
{
    return f.warning ? kAmber : f.color;
}

} // namespace

std::optional<Bloom> knobBloom(const Frame &f)
{
    if (!f.knobShader)
        return std::nullopt;
    const double r = f.size / 2.0;
    Bloom b;
    b.centre = {r, r};
    b.radius = kKnobRadius * r;
    b.rest = 0.2 * f.exposure;
    b.perFlash = 1.0;
    b.flash = f.boost;
    // Exposure 0.5 with boost 0.3 gives 0.1 + 0.3 = 0.4.
    b.intensity = b.rest + b.perFlash * b.flash;
    b.start = 0.0;
    // Progress 0.25 lights a quarter circle; without progress the whole ring glows.
    b.sweep = f.progress ? std::clamp(*f.progress, 0.0, 1.0) * 2.0 * kPi : 2.0 * kPi;
    b.color = glowColour(f);
    return b;
}

std::optional<Bloom> beatBloom(const Frame &f)
{
    // A beat outside the ring lights no segment, so it gets no bloom either.
    if (!f.knobShader || !f.beatShader || f.exposure <= 0.0 || f.currentBeat < 0 ||
        f.currentBeat >= f.beats)
        return std::nullopt;
    const double r = f.size / 2.0;
    const double span = 2.0 * kPi / f.beats;
    const double gap = segmentGap(f.beats);
    Bloom b;
    b.centre = {r, r};
    b.radius = kRingRadius * r;
    b.perFlash = 2.2;
    b.flash = f.boost;
    // `rest` keeps its default of 0 here, so this bloom has light only while boost is above 0: 0.5
    // gives 1.1.
    b.intensity = b.rest + b.perFlash * b.flash;
    b.start = f.currentBeat * span + gap / 2.0;
    b.sweep = span - gap;
    b.color = glowColour(f);
    // The downbeat's light is white, as its segment.
    if (!f.warning && levelOf(f.levels, f.currentBeat, f.beats) == QLatin1Char('A'))
        b.color = mix(b.color, Qt::white, 0.6);
    return b;
}

Redraw redrawFor(const Frame &a, const Frame &b)
{
    Redraw out;
    // `shaderTime` and `beatShader` are left out because they concern the glow alone. A new Frame
    // field that the painting uses must be added here, or its changes will not repaint the body.
    out.body = a.size != b.size || a.angle != b.angle || a.beats != b.beats ||
               a.currentBeat != b.currentBeat || a.secondaryAccents != b.secondaryAccents ||
               a.levels != b.levels || a.selectedBeat != b.selectedBeat || a.warning != b.warning ||
               a.polyClicks != b.polyClicks || a.currentPolyClick != b.currentPolyClick ||
               a.progress != b.progress || a.color != b.color || a.exposure != b.exposure ||
               a.boost != b.boost || a.knobShader != b.knobShader;
    const auto bloomsDiffer = [](const std::optional<Bloom> &x, const std::optional<Bloom> &y) {
        if (x.has_value() != y.has_value())
            return true;
        // Past the first test both blooms exist or neither does, so checking x also covers y.
        return x &&
               (x->centre != y->centre || x->radius != y->radius || x->intensity != y->intensity ||
                x->start != y->start || x->sweep != y->sweep || x->color != y->color);
    };
    const auto ka = knobBloom(a), kb = knobBloom(b);
    const auto ba = beatBloom(a), bb = beatBloom(b);
    // Time matters only while the new frame has a bloom to animate.
    out.glow = bloomsDiffer(ka, kb) || bloomsDiffer(ba, bb) ||
               ((kb || bb) && a.shaderTime != b.shaderTime);
    return out;
}

} // namespace taktora::dial
