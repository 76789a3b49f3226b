// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/timing_chart.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace taktora {

// The statistics page's timing chart: one year of the timing log, read on a worker and grouped
// into days and tempo ranges for the painter.
class TimingSpreadView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by StatsPageState")
    Q_PROPERTY(Status status READ status NOTIFY daysChanged)
    // A std::vector<stats::SpreadDay> for TimingChartPainter::days.
    Q_PROPERTY(QVariant days READ days NOTIFY daysChanged)

public:
    enum class Status
    {
        Loading,
        Empty, // no coached playing in the year
        Shown
    };
    Q_ENUM(Status)

    explicit TimingSpreadView(QObject *parent = nullptr);
    // Waits for a read in progress.
    ~TimingSpreadView() override;

    Status status() const { return m_status; }
    QVariant days() const { return QVariant::fromValue(m_days); }
    const std::vector<stats::SpreadDay> &spreadDays() const { return m_days; }

    // Reads that year's timing log from `directory`; the year asked for last is the one shown.
    void showYear(const QString &directory, int year);
    // Reads that finish later change nothing.
    void close() { m_closed = true; }

signals:
    void daysChanged();

private:
    void apply(std::vector<stats::SpreadDay> days);

    Status m_status = Status::Loading;
    std::vector<stats::SpreadDay> m_days;
    int m_request = 0;
    bool m_closed = false;
    QThreadPool m_worker;
};

} // namespace taktora
