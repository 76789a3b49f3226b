// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <array>
#include <numbers>
#include <optional>

// The dial's maths without any item: arcs of the beat ring, input rules, colours, the blooms
// handed to the glow program and the decision what a change has to redraw.
namespace taktora::dial {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kRadiansPerStep = kPi / 18.0; // the wheel turns 10° per BPM
inline constexpr double kPixelsPerStep = 7.0;         // vertical drag per BPM
inline constexpr double kDisabledOpacity = 0.55;
// The glow program draws over a square reaching this far beyond its ring.
inline constexpr double kBloomReach = 125.0;
// Seconds between steps of the glow's breath while no flash is drawn (at most 3.4 % of the
// light per step).
inline constexpr double kBreathStep = 0.2;

inline const QColor kAccent{0xFF3EE7F2u};
inline const QColor kAmber{0xFFFFA742u};
inline const QColor kUnlitGrey{0xFF39414Bu};
inline const QColor kSecondaryGrey{0xFF49525Eu};
inline const QColor kDim{0xFF1E262Cu};
inline const QColor kTrack{0xFF2A303Au};

// Radii as fractions of the dial radius R.
inline constexpr double kRingRadius = 0.955;
inline constexpr double kRingWidth = 0.055;
inline constexpr double kWheelRadius = 0.8;
// The polyrhythm's marks: a second ring inside the beat ring.
inline constexpr double kPolyRadius = 0.878;
inline constexpr double kPolyMarkRadius = 0.019;
inline constexpr double kKnobRadius = 0.6;
inline constexpr double kCapRadius = 0.565;

// Linear blend of every channel, alpha included; t = 0 gives a.
QColor mix(const QColor &a, const QColor &b, double t);
QColor withOpacity(const QColor &c, double opacity);

// An open arc in canvas radians: y points down, angles turn clockwise, 12 o'clock is −π/2.
struct Arc
{
    double start = 0.0;
    double sweep = 0.0;
};

double segmentGap(int beats);
Arc segmentArc(int index, int beats);
// Where polyrhythm mark `index` of `count` sits, clockwise from 12 o'clock, in canvas radians.
double polyMarkAngle(int index, int count);
// The beat whose ring segment (with the gaps beside it) lies under `fromCentre`, for a dial of
// radius `radius`; none off the ring.
std::optional<int> beatAtPoint(QPointF fromCentre, double radius, int beats);
// The level letter of beat `index`.
QChar levelOf(const QString &levels, int index, int beats);

// Rounds halves away from zero.
int roundHalfAway(double v);

// The outcome of one scroll event: step +1 when the wheel rolled up, −1 otherwise.
struct ScrollOutcome
{
    std::optional<int> report; // the new value, when it differs
    double angleDelta = 0.0;
};
ScrollOutcome scroll(int value, int min, int max, int step);

// The tempo step of one wheel event in Qt's terms (a positive vertical delta rolls up): +1 up,
// −1 for any other scroll, nothing for a touchpad gesture's empty begin or end.
std::optional<int> wheelStep(QPoint angleDelta, QPoint pixelDelta, Qt::ScrollPhase phase);

// One move of a vertical drag; dy in logical pixels since the previous move (up is negative).
struct DragOutcome
{
    double dragValue = 0.0; // the clamped, unrounded accumulator after the move
    double angleDelta = 0.0;
    std::optional<int> report;
};
DragOutcome drag(double dragValue, double dy, int value, int min, int max);

// Everything a frame of the dial depends on.
struct Frame
{
    double size = 340.0;
    double angle = 0.0;
    int beats = 4;
    int currentBeat = -1;
    QList<int> secondaryAccents;
    // One letter per beat (A accent, N normal, S soft, M muted); otherwise beat 0 is accented.
    QString levels;
    int selectedBeat = -1; // marked for the level key
    int polyClicks = 0;    // marks of the polyrhythm's ring (0: none)
    int currentPolyClick = -1;
    bool warning = false;
    std::optional<double> progress;
    QColor color = kAccent;
    double exposure = 0.0;
    double boost = 0.0;
    double shaderTime = 0.0;
    bool knobShader = false; // the knob bloom is drawn by the glow program
    bool beatShader = false; // a beat bloom may be drawn by the glow program
};

// The colour of the "exposed" display: mixed toward white by 10 % of the exposure.
QColor exposed(const QColor &c, double exposure);

// One call of the glow program, in dial coordinates.
struct Bloom
{
    QPointF centre;
    double radius = 0.0;
    double intensity = 0.0;
    double start = 0.0; // clockwise from 12 o'clock
    double sweep = 0.0;
    QColor color;
    // intensity = rest + perFlash × flash, the flash being the frame's boost.
    double rest = 0.0;
    double perFlash = 0.0;
    double flash = 0.0;

    // The same bloom at another flash level.
    Bloom atFlash(double level) const;

    // The eleven float uniforms, in the program's order.
    std::array<float, 11> uniforms(double time, double dialSide) const;
    // The square the program draws over.
    double halfSide() const { return radius + kBloomReach; }
};

std::optional<Bloom> knobBloom(const Frame &f);
std::optional<Bloom> beatBloom(const Frame &f);

// What a change from one frame to the next has to redraw: the painted body (QPainter) and the
// glow program's uniforms. A change of time alone never repaints the body.
struct Redraw
{
    bool body = false;
    bool glow = false;
    bool operator==(const Redraw &) const = default;
};
Redraw redrawFor(const Frame &before, const Frame &after);

} // namespace taktora::dial
