// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/line_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <numbers>

namespace taktora {

namespace {

// Draws line icons by name from shapes given in coordinates of a 24 × 24 grid. drawLineIcon scales
// the painter to the wanted side, wraps it with the colour in a Pen and passes that to drawMain or
// drawPanel, depending on the set. These compare the name, build paths with polyline, circle and
// arc, and stroke or fill them. An unknown name falls through to the last branch before anything
// is painted, and its false travels back to the caller.
constexpr qreal kPi = std::numbers::pi;

// A polyline through the given grid points.
QPainterPath polyline(std::initializer_list<QPointF> points, bool closed = false)
{
    QPainterPath path;
    // The first point is read unchecked, so the list must hold at least one.
    auto it = points.begin();
    path.moveTo(*it);
    for (++it; it != points.end(); ++it)
        path.lineTo(*it);
    if (closed)
        path.closeSubpath();
    return path;
}

QPainterPath circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// An arc of the circle at `centre`, angles in radians clockwise from 3 o'clock as on a canvas.
QPainterPath arc(QPointF centre, qreal radius, qreal from, qreal to)
{
    QPainterPath path;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Qt counts arc angles in degrees anticlockwise, so both values change sign. From -π/3 to π/3
    // becomes a start at 60° and a sweep of -120°, which passes through 3 o'clock.
    const qreal startDeg = -from * 180 / kPi;
    const qreal sweepDeg = -(to - from) * 180 / kPi;
    // Moving to the arc's start first keeps arcTo from drawing a line to it from the path's
    // origin.
    path.arcMoveTo(box, startDeg);
    path.arcTo(box, startDeg, sweepDeg);
    return path;
}

// Holds the painter by reference and one colour for a single icon; the painter must outlive it.
class Pen
{
public:
    Pen(QPainter &painter, const QColor &color) : m_painter(painter), m_color(color) {}

    void stroke(const QPainterPath &path, qreal width = 2.0)
    {
        // The width is in grid units and grows with the painter's scale: the default 2 becomes 4
        // pixels at a side of 48. Round caps reach half the width beyond each end point.
        QPen pen(m_color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        m_painter.strokePath(path, pen);
    }
    void fill(const QPainterPath &path, const QColor &color) { m_painter.fillPath(path, color); }
    void fill(const QPainterPath &path) { fill(path, m_color); }

private:
    QPainter &m_painter;
    QColor m_color;
};

// Shapes of the main set. Only the pin looks at `filled`; the other names draw the same either
// way.
bool drawMain(Pen &pen, QStringView n, bool filled)
{
    if (n == u"play") {
        pen.fill(polyline({{8, 5}, {19, 12}, {8, 19}}, true));
    } else if (n == u"stop") {
        QPainterPath p;
        p.addRect(6.5, 6.5, 11, 11);
        pen.fill(p);
    } else if (n == u"plus") {
        QPainterPath p = polyline({{5, 12}, {19, 12}});
        // Both bars go into one path and one stroke; two strokes in a translucent colour would
        // darken the crossing.
        p.addPath(polyline({{12, 5}, {12, 19}}));
        pen.stroke(p);
    } else if (n == u"minus") {
        pen.stroke(polyline({{5, 12}, {19, 12}}));
    } else if (n == u"up") {
        pen.stroke(polyline({{6, 15}, {12, 9}, {18, 15}}));
    } else if (n == u"down") {
        pen.stroke(polyline({{6, 9}, {12, 15}, {18, 9}}));
    } else if (n == u"menu") {
        QPainterPath p = polyline({{4, 7}, {20, 7}});
        p.addPath(polyline({{4, 12}, {20, 12}}));
        p.addPath(polyline({{4, 17}, {20, 17}}));
        pen.stroke(p);
    } else if (n == u"pip") {
        QPainterPath frame;
        frame.addRect(3, 5, 18, 14);
        pen.stroke(frame, 1.8);
        QPainterPath inset;
        inset.addRect(11.5, 11.5, 7, 5);
        pen.fill(inset);
    } else if (n == u"pin") {
        const QPainterPath head = polyline(
            {{9, 3.5}, {15, 3.5}, {14, 5}, {14, 10}, {17.5, 14}, {6.5, 14}, {10, 10}, {10, 5}},
            true);
        if (filled)
            pen.fill(head);
        else
            pen.stroke(head, 1.8);
        // The needle is a line without area, so it is stroked in both variants of the pin.
        pen.stroke(polyline({{12, 14}, {12, 21}}), 1.8);
    } else if (n == u"timer") {
        pen.stroke(circle({12, 13.5}, 7.5), 1.8);
        QPainterPath hands = polyline({{12, 13.5}, {12, 9}});
        hands.addPath(polyline({{9.5, 3}, {14.5, 3}}));
        pen.stroke(hands, 1.8);
    } else if (n == u"speaker" || n == u"speakerMuted") {
        pen.fill(polyline({{4, 9.5}, {8, 9.5}, {13, 5}, {13, 19}, {8, 14.5}, {4, 14.5}}, true));
        if (n == u"speaker") {
            // Both waves are centred on the speaker's front edge at x = 13 and open 60° to either
            // side of 3 o'clock.
            pen.stroke(arc({13, 12}, 4, -kPi / 3, kPi / 3));
            pen.stroke(arc({13, 12}, 7.5, -kPi / 3, kPi / 3));
        } else {
            QPainterPath cross = polyline({{16, 9}, {21, 15}});
            cross.addPath(polyline({{21, 9}, {16, 15}}));
            pen.stroke(cross);
        }
    } else if (n == u"list") {
        QPainterPath lines = polyline({{9, 7}, {20, 7}});
        lines.addPath(polyline({{9, 12}, {20, 12}}));
        lines.addPath(polyline({{9, 17}, {20, 17}}));
        pen.stroke(lines);
        QPainterPath dots = circle({5, 7}, 1.3);
        dots.addPath(circle({5, 12}, 1.3));
        dots.addPath(circle({5, 17}, 1.3));
        pen.fill(dots);
    } else if (n == u"expand") {
        QPainterPath p = polyline({{14, 4}, {20, 4}, {20, 10}});
        p.addPath(polyline({{20, 4}, {13.5, 10.5}}));
        p.addPath(polyline({{10, 20}, {4, 20}, {4, 14}}));
        p.addPath(polyline({{4, 20}, {10.5, 13.5}}));
        pen.stroke(p);
    } else if (n == u"lock") {
        QPainterPath body;
        body.addRect(5, 11, 14, 10);
        pen.fill(body);
        // Going clockwise from π to 2π leads over the top, from (7.5, 10) to (16.5, 10). The round
        // caps reach down to y = 11, where the body begins.
        pen.stroke(arc({12, 10}, 4.5, kPi, 2 * kPi));
    } else if (n == u"radioOn" || n == u"radioOff") {
        pen.stroke(circle({12, 12}, 8));
        if (n == u"radioOn")
            pen.fill(circle({12, 12}, 4));
    } else if (n == u"mic") {
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(9, 3, 6, 11), 3, 3);
        pen.stroke(capsule, 1.8);
        // From 0 to π the arc runs through the bottom and reaches (12, 17), where the stem starts.
        QPainterPath stand = arc({12, 11}, 6, 0, kPi);
        stand.addPath(polyline({{12, 17}, {12, 21}}));
        stand.addPath(polyline({{8.5, 21}, {15.5, 21}}));
        pen.stroke(stand, 1.8);
    } else {
        return false;
    }
    return true;
}

// Shapes of the panel set. "plus" and "minus" exist in both sets: their bars are 12 units long
// here and 14 in drawMain, so the set must be chosen before the name.
bool drawPanel(Pen &pen, QStringView n)
{
    if (n == u"save" || n == u"saveFilled") {
        const QPainterPath body = polyline({{4, 4}, {16, 4}, {20, 8}, {20, 20}, {4, 20}}, true);
        QPainterPath shutter;
        if (n == u"saveFilled") {
            // The label and the hub are cut out in the surface colour.
            static const QColor kSurface(0x1B, 0x1F, 0x25);
            // The body has to be painted first, as the label and hub are laid over it. They are
            // opaque paint, not holes, and keep their fixed colour whatever lies behind the icon.
            pen.fill(body);
            shutter.addRect(7, 6, 8, 4);
            pen.fill(shutter, kSurface);
            pen.fill(circle({12, 15}, 2.5), kSurface);
        } else {
            pen.stroke(body);
            shutter.addRect(8, 4, 7, 5);
            pen.stroke(shutter);
            pen.stroke(circle({12, 15}, 2.5));
        }
    } else if (n == u"delete") {
        QPainterPath lid = polyline({{4, 7}, {20, 7}});
        lid.addPath(polyline({{9, 7}, {9, 4}, {15, 4}, {15, 7}}));
        pen.stroke(lid);
        pen.stroke(polyline({{6, 7}, {7, 20}, {17, 20}, {18, 7}}));
        QPainterPath grooves = polyline({{10, 11}, {10, 16}});
        grooves.addPath(polyline({{14, 11}, {14, 16}}));
        pen.stroke(grooves);
    } else if (n == u"sliders") {
        QPainterPath rails = polyline({{4, 7}, {20, 7}});
        rails.addPath(polyline({{4, 17}, {20, 17}}));
        pen.stroke(rails);
        pen.fill(circle({9, 7}, 2.5));
        pen.fill(circle({15, 17}, 2.5));
    } else if (n == u"equalizer") {
        QPainterPath p = polyline({{6, 20}, {6, 12}});
        p.addPath(polyline({{12, 20}, {12, 5}}));
        p.addPath(polyline({{18, 20}, {18, 9}}));
        pen.stroke(p);
    } else if (n == u"restart") {
        // The arc runs from -117° to 198°, which is 315° clockwise. The 45° left open at the upper
        // left make room for the arrowhead filled next.
        pen.stroke(arc({12, 13}, 7, -kPi * 0.65, kPi * 1.1));
        pen.fill(polyline({{5, 3.5}, {8.5, 7.5}, {3.5, 8.5}}, true));
    } else if (n == u"chevron") {
        // Points down; turned to point right for a folded section.
        pen.stroke(polyline({{7, 9.5}, {12, 14.5}, {17, 9.5}}));
    } else if (n == u"minus") {
        pen.stroke(polyline({{6, 12}, {18, 12}}));
    } else if (n == u"plus") {
        QPainterPath p = polyline({{6, 12}, {18, 12}});
        p.addPath(polyline({{12, 6}, {12, 18}}));
        pen.stroke(p);
    } else if (n == u"globe") {
        pen.stroke(circle({12, 12}, 8.5), 1.7);
        QPainterPath meridian;
        // The ellipse spans y 3.5 to 20.5, the same as the circle of radius 8.5, so the two touch
        // at the poles.
        meridian.addEllipse(QRectF(8, 3.5, 8, 17));
        pen.stroke(meridian, 1.7);
        pen.stroke(polyline({{3.5, 12}, {20.5, 12}}), 1.7);
    } else if (n == u"barChart") {
        // Drawn small (14 px) beside a label, so designed on a 14-unit grid.
        constexpr qreal k = 24.0 / 14.0;
        QPainterPath bars;
        // At a side of 14 the painter's scale of 14/24 cancels k, and this bar covers x 1 to 4 and
        // y 8 to 14 in whole pixels. The three bars share the base at 14.
        bars.addRect(1 * k, 8 * k, 3 * k, 6 * k);
        bars.addRect(5.5 * k, 3 * k, 3 * k, 11 * k);
        bars.addRect(10 * k, 6 * k, 3 * k, 8 * k);
        pen.fill(bars);
    } else {
        return false;
    }
    return true;
}

} // namespace

bool drawLineIcon(QPainter &painter, IconSet set, QStringView name, const QColor &color,
                  bool filled, qreal side)
{
    // The scale and the render hint set below are undone by restore(), so the caller's painter
    // comes back as it was, for an unknown name too.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 24.0, side / 24.0);
    Pen pen(painter, color);
    const bool known = set == IconSet::Main ? drawMain(pen, name, filled) : drawPanel(pen, name);
    painter.restore();
    return known;
}

} // namespace taktora
