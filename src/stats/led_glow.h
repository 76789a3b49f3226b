// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <functional>

class QPainter;

namespace taktora {

// The LED halo of the charts: whatever `draw` strokes (in item coordinates, on a transparent
// canvas the size of the item) blurred by a Gaussian of `sigma` item pixels. Draw it under the
// sharp strokes.
QImage ledGlow(QSize size, qreal devicePixelRatio, double sigma,
               const std::function<void(QPainter &)> &draw);

} // namespace taktora
