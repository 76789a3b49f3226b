// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/timing_chart.h"

#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace taktora {

// The timing chart: the spread of each coached day as one glowing line per tempo range, with a
// millisecond grid, month marks and a legend. Repaints only when its days or colours change.
class TimingChartPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // The days to show: a QVariant holding a std::vector<stats::SpreadDay> (anything else is no
    // days), as TimingSpreadView::days gives it.
    Q_PROPERTY(QVariant days READ days WRITE setDays NOTIFY daysChanged)
    // One colour per tempo range, slowest first; a missing or unreadable entry draws in the
    // accent.
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY colorsChanged)

public:
    explicit TimingChartPainter(QQuickItem *parent = nullptr);

    QVariant days() const;
    void setDays(const QVariant &days);
    QVariantList colors() const { return m_colors; }
    void setColors(const QVariantList &colors);

    void paint(QPainter *painter) override;

signals:
    void daysChanged();
    void colorsChanged();

private:
    QColor colorOf(int range) const;

    std::vector<stats::SpreadDay> m_days;
    QVariantList m_colors;
};

} // namespace taktora
