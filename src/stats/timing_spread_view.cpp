// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/timing_spread_view.h"

#include "coach/timing_log.h"

namespace taktora {

TimingSpreadView::TimingSpreadView(QObject *parent) : QObject(parent)
{
    m_worker.setMaxThreadCount(1);
}

TimingSpreadView::~TimingSpreadView()
{
    m_worker.waitForDone();
}

void TimingSpreadView::showYear(const QString &directory, int year)
{
    const int request = ++m_request;
    m_worker.start([this, files = TimingLogFiles(directory), year, request] {
        auto days = stats::spreadByDay(files.loadYear(year), year);
        // The destructor waits for this worker, so `this` is alive here; a call still queued when
        // it goes is dropped with it.
        QMetaObject::invokeMethod(
            this,
            [this, request, days = std::move(days)]() mutable {
                if (!m_closed && request == m_request)
                    apply(std::move(days));
            },
            Qt::QueuedConnection);
    });
}

void TimingSpreadView::apply(std::vector<stats::SpreadDay> days)
{
    const Status status = days.empty() ? Status::Empty : Status::Shown;
    if (status == m_status && days == m_days)
        return;
    m_status = status;
    m_days = std::move(days);
    emit daysChanged();
}

} // namespace taktora
