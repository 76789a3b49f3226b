// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/year_chart_painter.h"

#include "stats/chart_grid.h"
#include "stats/led_glow.h"
#include "stats/year_chart.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <vector>

namespace taktora {

namespace {

// Paints a year of daily minutes as a line with a glow over a fading area. The setters store a
// changed list or year, emit the matching signal and request a repaint. paint() gets its geometry
// from layoutChart and stops if that is not drawable; otherwise it builds one path and uses it
// three times: closed into the area, stroked into the glow image and stroked sharply on top.
const QColor kAccent(0x3E, 0xE7, 0xF2);
constexpr double kGlowSigma = 5.0;

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

} // namespace

YearChartPainter::YearChartPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void YearChartPainter::setMinutes(const QList<double> &minutes)
{
    if (minutes == m_minutes)
        return;
    m_minutes = minutes;
    emit minutesChanged();
    update();
}

void YearChartPainter::setYear(int year)
{
    if (year == m_year)
        return;
    m_year = year;
    emit yearChanged();
    update();
}

void YearChartPainter::paint(QPainter *painter)
{
    const std::vector<double> minutes(m_minutes.begin(), m_minutes.end());
    const stats::ChartLayout layout = stats::layoutChart(width(), height(), minutes, m_year);
    if (!layout.drawable)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);

    const double left = layout.plotLeft;
    const double top = layout.plotTop;
    const double bottom = top + layout.plotHeight;
    drawChartGrid(*painter, QRectF(left, top, layout.plotWidth, layout.plotHeight),
                  stats::kGridLabelRight, layout.monthLabelTop, layout.gridLines, layout.months);

    QPainterPath curve;
    // front() is valid because a drawable layout has at least one day.
    curve.moveTo(layout.curve.front().x, layout.curve.front().y);
    for (std::size_t i = 1; i < layout.curve.size(); ++i)
        curve.lineTo(layout.curve[i].x, layout.curve[i].y);

    // A copy is closed along the base line, so the strokes of the curve itself do not run down the
    // sides or along the bottom. The first point lies on the left edge, which makes the closing
    // side vertical.
    QPainterPath area = curve;
    area.lineTo(layout.curve.back().x, bottom);
    area.lineTo(left, bottom);
    area.closeSubpath();
    // The fade spans the whole plot, not the height of the curve, so low days get a fainter fill:
    // halfway up the opacity is about 0.15.
    QLinearGradient fade(0, top, 0, bottom);
    fade.setColorAt(0, withOpacity(kAccent, 0.28));
    fade.setColorAt(1, withOpacity(kAccent, 0.02));
    painter->fillPath(area, fade);

    // Until the item is in a scene there is no window to ask, so the ratio falls back to 1.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->drawImage(QPointF(0, 0),
                       ledGlow(size().toSize(), dpr, kGlowSigma, [&curve](QPainter &p) {
                           p.setPen(QPen(withOpacity(kAccent, 0.7), 2.5, Qt::SolidLine,
                                         Qt::RoundCap, Qt::RoundJoin));
                           p.drawPath(curve);
                       }));

    // The sharp line comes after the glow, so the blurred image does not veil it.
    painter->setPen(QPen(kAccent, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Any brush still set would make drawPath fill the space between the curve and a straight line
    // joining its ends.
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(curve);
}

} // namespace taktora
