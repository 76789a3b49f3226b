// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/timing_chart_painter.h"

#include "stats/chart_grid.h"
#include "stats/led_glow.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

namespace taktora {

namespace {

// Draws each tempo range's days as a glowing line with dots, plus a grid and a legend. The two
// setters store a changed value, emit its signal and ask for a repaint; paint() then has
// layoutSpreadChart work out the positions afresh from m_days, so no geometry is kept between
// paints. It draws back to front: grid, blurred glow image, sharp lines with dots, legend. colorOf
// picks the colour at each stage, so a range's glow, line and legend entry match.
const QColor kAccent(0x3E, 0xE7, 0xF2);
constexpr double kGlowSigma = 4.0;
constexpr double kDotRadius = 2.2;
constexpr double kLegendDot = 3.5;
constexpr double kLegendGap = 14;

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

// Needs at least one point, since front() on an empty vector is undefined; paint() passes only
// series from the layout, which holds just ranges with playing. A single point gives a path with
// no segment, so a range played on one day shows by its dot rather than by a line.
QPainterPath lineThrough(const std::vector<stats::Point> &points)
{
    QPainterPath path;
    path.moveTo(points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i].x, points[i].y);
    return path;
}

} // namespace

TimingChartPainter::TimingChartPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QVariant TimingChartPainter::days() const
{
    return QVariant::fromValue(m_days);
}

void TimingChartPainter::setDays(const QVariant &days)
{
    auto value = days.canConvert<std::vector<stats::SpreadDay>>()
                     ? days.value<std::vector<stats::SpreadDay>>()
                     : std::vector<stats::SpreadDay>{};
    // The comparison is exact, down to each optional spread, so handing over an equal list neither
    // emits nor repaints.
    if (value == m_days)
        return;
    m_days = std::move(value);
    emit daysChanged();
    update();
}

void TimingChartPainter::setColors(const QVariantList &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    emit colorsChanged();
    update();
}

QColor TimingChartPainter::colorOf(int range) const
{
    if (range >= 0 && range < m_colors.size()) {
        const QColor color = m_colors[range].value<QColor>();
        if (color.isValid())
            return color;
    }
    return kAccent;
}

void TimingChartPainter::paint(QPainter *painter)
{
    const stats::SpreadChartLayout layout = stats::layoutSpreadChart(width(), height(), m_days);
    if (!layout.drawable)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);

    const double right = layout.plotLeft + layout.plotWidth;
    const double top = layout.plotTop;
    drawChartGrid(*painter, QRectF(layout.plotLeft, top, layout.plotWidth, layout.plotHeight),
                  stats::kSpreadGridLabelRight, layout.monthLabelTop, layout.gridLines,
                  layout.months);

    // An item has no window until it is placed in a scene, hence the fallback ratio of 1.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->drawImage(
        QPointF(0, 0), ledGlow(size().toSize(), dpr, kGlowSigma, [&](QPainter &p) {
            for (const stats::SpreadSeries &series : layout.series) {
                const QColor color = withOpacity(colorOf(series.range), 0.7);
                // The glow strokes are wider than the sharp ones, 2.5 against 1.4, so light shows
                // on both sides of the line. This pen also outlines the dots below, which
                // therefore reach 3.2 + 1.25 = 4.45 from their centre, against 2.2 for the sharp
                // dot.
                p.setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawPath(lineThrough(series.points));
                p.setBrush(color);
                for (const stats::Point &point : series.points)
                    p.drawEllipse(QPointF(point.x, point.y), kDotRadius + 1, kDotRadius + 1);
            }
        }));

    for (const stats::SpreadSeries &series : layout.series) {
        const QColor color = colorOf(series.range);
        painter->setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // drawPath fills an open path as if it were closed, so the brush left by the previous
        // series' dots has to be cleared first.
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(lineThrough(series.points));
        // Without a pen the dots keep their exact radius; the 1.4 pen would add 0.7 all round.
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        for (const stats::Point &point : series.points)
            painter->drawEllipse(QPointF(point.x, point.y), kDotRadius, kDotRadius);
    }

    // The legend, right-aligned above the plot: a lit dot and the tempo range of each line.
    QFont legendFont = painter->font();
    legendFont.setPixelSize(11);
    painter->setFont(legendFont);
    const QFontMetricsF metrics(legendFont);
    double x = right;
    // x starts at the right edge and moves left, so the series are taken last to first to read
    // slowest first from left to right. The test comes before the decrement, so the unsigned index
    // runs from size - 1 down to 0 without wrapping inside the body.
    for (std::size_t n = layout.series.size(); n-- > 0;) {
        const stats::SpreadSeries &series = layout.series[n];
        const QString label = QString::fromStdString(series.label);
        const double textWidth = metrics.horizontalAdvance(label);
        x -= textWidth;
        painter->setPen(QColor(0xD9, 0xDE, 0xE5));
        painter->drawText(QRectF(x, 0, textWidth + 1, top - 4), Qt::AlignLeft | Qt::AlignVCenter,
                          label);
        // Moves x from the text's left edge to the dot's centre, 8.5 away; the halo's radius is
        // 5.5, which leaves 3 pixels before the text.
        x -= kLegendDot + 5;
        const QColor color = colorOf(series.range);
        painter->setPen(Qt::NoPen);
        painter->setBrush(withOpacity(color, 0.35));
        painter->drawEllipse(QPointF(x, (top - 4) / 2), kLegendDot + 2, kLegendDot + 2);
        painter->setBrush(color);
        painter->drawEllipse(QPointF(x, (top - 4) / 2), kLegendDot, kLegendDot);
        // From the dot's centre to the right edge of the next label is 17.5, or 12 pixels clear of
        // the halo.
        x -= kLegendDot + kLegendGap;
    }
}

} // namespace taktora
