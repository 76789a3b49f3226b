// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/chart_grid.h"

#include <QColor>
#include <QFont>
#include <QPainter>

namespace taktora {

namespace {

// Paints the value lines with their labels, then the month separators with their numbers, at
// coordinates the caller has already worked out. The pen is switched between grid and label colour
// for each item, since lines and text both use the painter's current pen.
const QColor kGrid(0x32, 0x39, 0x42);
const QColor kLabel(0x6A, 0x74, 0x80);

} // namespace

void drawChartGrid(QPainter &painter, const QRectF &plot, double labelRight, double monthLabelTop,
                   const std::vector<stats::GridLine> &lines,
                   const std::vector<stats::MonthMark> &months)
{
    QFont labelFont = painter.font();
    labelFont.setPixelSize(9);
    painter.setFont(labelFont);
    const QPen gridPen(kGrid, 1);

    for (const stats::GridLine &line : lines) {
        painter.setPen(gridPen);
        painter.drawLine(QPointF(plot.left(), line.y), QPointF(plot.right(), line.y));
        painter.setPen(kLabel);
        // The 16-pixel box is centred on the line, so AlignVCenter puts the text level with it:
        // for y = 100 it spans 92 to 108.
        painter.drawText(QRectF(0, line.y - 8, labelRight, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(line.label));
    }
    for (std::size_t i = 0; i < months.size(); ++i) {
        const stats::MonthMark &month = months[i];
        if (i > 0) {
            painter.setPen(gridPen);
            painter.drawLine(QPointF(month.x, plot.top()), QPointF(month.x, plot.bottom()));
        }
        painter.setPen(kLabel);
        painter.drawText(QRectF(month.labelCenterX - 20, monthLabelTop, 40, 12),
                         Qt::AlignHCenter | Qt::AlignTop, QString::number(month.month));
    }
}

} // namespace taktora
