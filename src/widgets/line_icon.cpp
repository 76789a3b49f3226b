// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/line_icon.h"

#include <QPainter>
#include <QRadialGradient>

namespace taktora {

LineIcon::LineIcon(QQuickItem *parent, IconSet set) : QQuickPaintedItem(parent), m_set(set)
{
    setAntialiasing(true);
    setImplicitSize(24, 24);
}

void LineIcon::paint(QPainter *painter)
{
    const qreal side = std::min(width(), height());
    painter->translate((width() - side) / 2, (height() - side) / 2);
    drawLineIcon(*painter, m_set, m_name, m_color, m_filled, side);
}

void LineIcon::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged();
    update();
}

void LineIcon::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void LineIcon::setFilled(bool filled)
{
    if (m_filled == filled)
        return;
    m_filled = filled;
    emit filledChanged();
    update();
}

RimGlow::RimGlow(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RimGlow::paint(QPainter *painter)
{
    if (m_strength <= 0 || m_blur <= 0)
        return;
    const QPointF mid(width() / 2, height() / 2);
    const qreal rim = m_diameter / 2;
    // Focal radius just inside the rim, as the glow starts under the button's border.
    QRadialGradient gradient(mid, rim + m_blur, mid, std::max<qreal>(0, rim - 2));
    QColor c = m_color;
    c.setAlphaF(static_cast<float>(m_strength));
    gradient.setColorAt(0, c);
    c.setAlphaF(static_cast<float>(m_strength * 0.35));
    gradient.setColorAt(0.35, c);
    c.setAlphaF(0);
    gradient.setColorAt(1, c);
    painter->fillRect(boundingRect(), gradient);
}

void RimGlow::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit changed();
    update();
}

void RimGlow::set(qreal &field, qreal value)
{
    if (qFuzzyCompare(field, value))
        return;
    field = value;
    emit changed();
    update();
}

void RimGlow::setDiameter(qreal diameter)
{
    set(m_diameter, diameter);
}

void RimGlow::setBlur(qreal blur)
{
    set(m_blur, blur);
}

void RimGlow::setStrength(qreal strength)
{
    set(m_strength, strength);
}

} // namespace taktora
