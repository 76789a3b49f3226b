#include "stats/year_chart_painter.h"

#include "stats/year_chart.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <cmath>
#include <vector>

namespace taktora {

namespace {

const QColor kAccent(0x3E, 0xE7, 0xF2);
const QColor kGrid(0x32, 0x39, 0x42);
const QColor kLabel(0x6A, 0x74, 0x80);
constexpr double kGlowSigma = 5.0;

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

// Separable Gaussian blur of an 8-bit coverage mask, in place.
void blurMask(QImage &mask, double sigma)
{
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const auto weight = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
        const int index = i + radius;
        kernel[static_cast<std::size_t>(index)] = weight;
        sum += weight;
    }
    for (float &weight : kernel)
        weight /= sum;

    const int w = mask.width();
    const int h = mask.height();
    std::vector<float> line(static_cast<std::size_t>(std::max(w, h)));
    const auto pass = [&](int count, int length, auto at) {
        for (int c = 0; c < count; ++c) {
            for (int i = 0; i < length; ++i) {
                float acc = 0;
                for (int k = -radius; k <= radius; ++k) {
                    const int j = i + k;
                    const int tap = k + radius;
                    if (j >= 0 && j < length)
                        acc += kernel[static_cast<std::size_t>(tap)] * at(c, j);
                }
                line[static_cast<std::size_t>(i)] = acc;
            }
            for (int i = 0; i < length; ++i)
                at(c, i) = static_cast<uchar>(
                    std::lround(std::min(255.0f, line[static_cast<std::size_t>(i)])));
        }
    };
    pass(h, w, [&](int row, int x) -> uchar & { return mask.scanLine(row)[x]; });
    pass(w, h, [&](int column, int y) -> uchar & { return mask.scanLine(y)[column]; });
}

// The curve stroked wide and blurred, as a translucent image the size of the item.
QImage glowImage(const QPainterPath &curve, QSize size, qreal dpr)
{
    QImage mask((QSizeF(size) * dpr).toSize(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.setPen(QPen(Qt::black, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(curve);
    }
    blurMask(mask, kGlowSigma * dpr);

    QImage glow(mask.size(), QImage::Format_ARGB32_Premultiplied);
    glow.fill(withOpacity(kAccent, 0.7));
    QPainter p(&glow);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, mask);
    p.end();
    glow.setDevicePixelRatio(dpr);
    return glow;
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
    const double right = left + layout.plotWidth;
    const double top = layout.plotTop;
    const double bottom = top + layout.plotHeight;
    QFont labelFont = painter->font();
    labelFont.setPixelSize(9);
    painter->setFont(labelFont);
    const QPen gridPen(kGrid, 1);

    for (const stats::GridLine &line : layout.gridLines) {
        painter->setPen(gridPen);
        painter->drawLine(QPointF(left, line.y), QPointF(right, line.y));
        painter->setPen(kLabel);
        painter->drawText(QRectF(0, line.y - 8, stats::kGridLabelRight, 16),
                          Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(line.label));
    }
    for (const stats::MonthMark &month : layout.months) {
        if (month.month >= 2) {
            painter->setPen(gridPen);
            painter->drawLine(QPointF(month.x, top), QPointF(month.x, bottom));
        }
        painter->setPen(kLabel);
        painter->drawText(QRectF(month.labelCenterX - 20, layout.monthLabelTop, 40, 12),
                          Qt::AlignHCenter | Qt::AlignTop, QString::number(month.month));
    }

    QPainterPath curve;
    curve.moveTo(layout.curve.front().x, layout.curve.front().y);
    for (std::size_t i = 1; i < layout.curve.size(); ++i)
        curve.lineTo(layout.curve[i].x, layout.curve[i].y);

    QPainterPath area = curve;
    area.lineTo(layout.curve.back().x, bottom);
    area.lineTo(left, bottom);
    area.closeSubpath();
    QLinearGradient fade(0, top, 0, bottom);
    fade.setColorAt(0, withOpacity(kAccent, 0.28));
    fade.setColorAt(1, withOpacity(kAccent, 0.02));
    painter->fillPath(area, fade);

    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->drawImage(QPointF(0, 0), glowImage(curve, size().toSize(), dpr));

    painter->setPen(QPen(kAccent, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(curve);
}

} // namespace taktora
