// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace taktora {

// The yearly practice chart: grid, month marks and the minutes of every day as a glowing line
// over a faded area. Repaints only when its minutes or its year change.
class YearChartPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> minutes READ minutes WRITE setMinutes NOTIFY minutesChanged)
    Q_PROPERTY(int year READ year WRITE setYear NOTIFY yearChanged)

public:
    explicit YearChartPainter(QQuickItem *parent = nullptr);

    QList<double> minutes() const { return m_minutes; }
    void setMinutes(const QList<double> &minutes);
    int year() const { return m_year; }
    void setYear(int year);

    void paint(QPainter *painter) override;

signals:
    void minutesChanged();
    void yearChanged();

private:
    QList<double> m_minutes;
    int m_year = 2000;
};

} // namespace taktora
