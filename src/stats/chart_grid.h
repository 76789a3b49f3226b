// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/year_chart.h"

#include <QRectF>
#include <vector>

class QPainter;

namespace taktora {

// The grid both charts share: a labelled line across the plot at each grid line, a line down it
// at every month mark but the first, and the month numbers below it. Leaves the painter's font
// at the labels' size.
void drawChartGrid(QPainter &painter, const QRectF &plot, double labelRight, double monthLabelTop,
                   const std::vector<stats::GridLine> &lines,
                   const std::vector<stats::MonthMark> &months);

} // namespace taktora
