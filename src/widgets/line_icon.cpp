// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/line_icon.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace taktora {

// Two painted Quick items: one centres a named line icon in its area, the other computes a radial
// glow pixel by pixel. Their setters return early on an equal value; otherwise they store it, emit
// the signal and ask for a repaint, so a handler of the signal already reads the new value.
LineIcon::LineIcon(QQuickItem *parent, IconSet set) : QQuickPaintedItem(parent), m_set(set)
{
    setAntialiasing(true);
    setImplicitSize(24, 24);
}

void LineIcon::paint(QPainter *painter)
{
    // The shorter side sets the icon's size: in a 40 × 24 item it is 24 wide and moved 8 to the
    // right.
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
    if (m_strength <= 0 || m_blur <= 0 || width() <= 0 || height() <= 0)
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage image(QSize(qCeil(width() * ratio), qCeil(height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    // The fade starts just inside the rim, under the button's border: full strength there, a
    // third at 35 % of the way out, nothing at the end.
    const qreal inner = std::max<qreal>(0, m_diameter / 2 + m_spread - 2) * ratio;
    // The 2 taken off the inner radius is added back here, so the fade ends exactly `blur` beyond
    // the grown rim. Diameter 100, spread 4 and blur 20 give 52 + 22 = 74.
    const qreal span = (m_blur + 2) * ratio;
    const QPointF mid(image.width() / 2.0, image.height() / 2.0);
    // A 4 × 4 ordered dither: the eight-bit steps of a dim fade fall apart into fine grain.
    static constexpr int bayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const double red = m_color.redF(), green = m_color.greenF(), blue = m_color.blueF();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const qreal t = std::clamp(
                (std::hypot(x + 0.5 - mid.x(), y + 0.5 - mid.y()) - inner) / span, 0.0, 1.0);
            // Two straight slopes that meet at 0.35 when t is 0.35, so the fade has no jump.
            const double alpha =
                m_strength * (t < 0.35 ? 1.0 - 0.65 * t / 0.35 : 0.35 * (1.0 - t) / 0.65);
            // The threshold takes the place of the usual 0.5 for rounding. A value of 10.25
            // becomes 11 in 4 of 16 pixels and 10 in the rest, which keeps the average.
            const double threshold = (bayer[y & 3][x & 3] + 0.5) / 16.0;
            const auto level = [&](double v) {
                return std::clamp(int(v * 255.0 + threshold), 0, 255);
            };
            const int a = level(alpha);
            // A premultiplied channel must not exceed its alpha, hence the cap at a.
            line[x] = qRgba(std::min(a, level(red * alpha)), std::min(a, level(green * alpha)),
                            std::min(a, level(blue * alpha)), a);
        }
    }
    // The image is sized in device pixels; without the ratio it would be drawn too large on a
    // scaled screen.
    image.setDevicePixelRatio(ratio);
    painter->drawImage(QPointF(0, 0), image);
}

void RimGlow::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit changed();
    update();
}

// The numeric setters pass their own member by reference, so the comparison, the shared signal and
// the repaint are written once.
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

void RimGlow::setSpread(qreal spread)
{
    set(m_spread, spread);
}

} // namespace taktora
