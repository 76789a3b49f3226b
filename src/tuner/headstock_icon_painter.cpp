// SPDX-License-Identifier: GPL-3.0-or-later
#include "tuner/headstock_icon_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace taktora {

// Draws two independent items: a fixed headstock icon and an adjustable halo around a rounded
// tile. The icon is drawn by a static function in grid units, so it can go to any painter at any
// scale. The halo's setters store a changed value, emit its signal and request a repaint, and its
// paint() builds the glow from concentric outlines.
HeadstockIconPainter::HeadstockIconPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void HeadstockIconPainter::paint(QPainter *painter)
{
    // Only the width sets the scale: a 48-pixel-wide item draws at twice the grid size, whatever
    // its height.
    drawIcon(*painter, width() / 24.0);
}

void HeadstockIconPainter::drawIcon(QPainter &painter, qreal scale)
{
    // Paired with restore() at the end, so the scale, pen and brush set here do not leak into the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    const QColor grey = QColor::fromRgba(kColor);

    QPen outline(grey, 1.8);
    outline.setJoinStyle(Qt::RoundJoin);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    // Symmetric about x = 12 and widening downwards, from 6 units at the top to 9 at the bottom.
    const QPointF corners[] = {{9, 3}, {15, 3}, {16.5, 21}, {7.5, 21}};
    painter.drawPolygon(corners, 4);

    painter.setPen(QPen(grey, 1.2));
    for (qreal y : {7.0, 12.0, 17.0}) {
        painter.drawLine(QPointF(6, y), QPointF(8.2, y));
        painter.drawLine(QPointF(15.8, y), QPointF(18, y));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey);
    for (qreal y : {7.0, 12.0, 17.0}) {
        // With a radius of 1.5 the left knob reaches x = 6.1, just over the start of its stem at
        // 6; the right side mirrors this.
        painter.drawEllipse(QPointF(4.6, y), 1.5, 1.5);
        painter.drawEllipse(QPointF(19.4, y), 1.5, 1.5);
    }
    painter.restore();
}

TileGlow::TileGlow(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void TileGlow::paint(QPainter *painter)
{
    if (m_blur <= 0 || m_strength <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    // Rings of falling opacity outside the tile approximate a Gaussian halo.
    const QRectF tile = boundingRect().adjusted(m_blur, m_blur, -m_blur, -m_blur);
    // Ring centres lie at 0.5, 1.5 and so on, so strokes one pixel wide sit edge to edge. With a
    // blur of 10, sigma is 4: the innermost ring gets about 0.45 of the strength, the outermost,
    // at 9.5, about 0.03.
    const int rings = static_cast<int>(std::ceil(m_blur));
    const qreal sigma = m_blur / 2.5;
    for (int i = 0; i < rings; ++i) {
        const qreal d = i + 0.5;
        QColor c = m_color;
        c.setAlphaF(
            static_cast<float>(m_strength * 0.45 * std::exp(-(d * d) / (2 * sigma * sigma))));
        painter->setPen(QPen(c, 1.0));
        // The radius grows with the distance, which keeps the rounded corners concentric with the
        // tile's.
        painter->drawRoundedRect(tile.adjusted(-d, -d, d, d), m_cornerRadius + d,
                                 m_cornerRadius + d);
    }
}

void TileGlow::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void TileGlow::setCornerRadius(qreal radius)
{
    // The comparison is relative: two zeros match, but any other value differs from zero.
    if (qFuzzyCompare(m_cornerRadius, radius))
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
    update();
}

void TileGlow::setBlur(qreal blur)
{
    // The tile is the item's rectangle inset by the blur, so changing the blur without resizing
    // the item also moves the edge where the glow begins.
    if (qFuzzyCompare(m_blur, blur))
        return;
    m_blur = blur;
    emit blurChanged();
    update();
}

void TileGlow::setStrength(qreal strength)
{
    if (qFuzzyCompare(m_strength, strength))
        return;
    m_strength = strength;
    emit strengthChanged();
    update();
}

} // namespace taktora
