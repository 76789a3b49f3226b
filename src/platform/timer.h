// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <functional>
#include <memory>

namespace taktora {

// A one-shot or periodic timer on the interface thread; starting a running timer starts it
// anew. Whether it repeats is fixed when it is made.
class Timer
{
public:
    virtual ~Timer() = default;
    virtual void start(int milliseconds) = 0;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

// Where timers come from; tests hand in timers on a clock they move by hand.
class TimerSource
{
public:
    virtual ~TimerSource() = default;
    virtual std::unique_ptr<Timer> createTimer(std::function<void()> onTimeout,
                                               bool periodic = false) = 0;
};

// A Qt timer on the event loop, precise to the millisecond.
class QtTimer : public Timer
{
public:
    QtTimer(std::function<void()> onTimeout, bool periodic)
    {
        m_timer.setSingleShot(!periodic);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(onTimeout));
    }
    void start(int milliseconds) override { m_timer.start(milliseconds); }
    void cancel() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class QtTimerSource : public TimerSource
{
public:
    std::unique_ptr<Timer> createTimer(std::function<void()> onTimeout, bool periodic) override
    {
        return std::make_unique<QtTimer>(std::move(onTimeout), periodic);
    }
};

} // namespace taktora
