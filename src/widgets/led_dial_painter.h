// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/led_dial_geometry.h"

#include <QImage>

class QPainter;
class QPainterPath;
class QColor;

namespace taktora::dial {

// Draws one frame of the dial body with QPainter: beat ring, wheel, knob and, when the glow
// program is not in use, the stroked fallback glow. `origin` is the top-left of the dial's square
// in the painter's coordinates; glows reach up to `margin(size)` beyond that square.
void paintDial(QPainter &painter, const Frame &frame, QPointF origin);

// The same picture as paintDial, keeping the wheel and the knob cap as ready layers between
// frames: during a beat flash only the ring and the glows are drawn anew.
class DialPainter
{
public:
    void paint(QPainter &painter, const Frame &frame, QPointF origin);

private:
    struct LayerKey
    {
        double size = -1.0;
        double angle = 0.0;
        QRgb colour = 0;
        qreal dpr = 0.0;
        QPointF offset;
        bool operator==(const LayerKey &) const = default;
    };
    LayerKey m_wheelKey;
    QImage m_wheel;
    LayerKey m_capKey;
    QImage m_cap;
};

// How far the painting may reach outside the dial's square.
double margin(double size);

// A stroke softened by a Gaussian blur of the given sigma, drawn onto the painter.
void strokeBlurred(QPainter &painter, const QPainterPath &path, const QColor &colour, double width,
                   double sigma);

// Blurs a premultiplied ARGB image in place (three box passes approximating a Gaussian).
void blurImage(QImage &image, double sigma);

} // namespace taktora::dial
