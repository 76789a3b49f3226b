/*
 * Puts a Qt timer behind the page-timer interface. createTimer gives its caller sole ownership,
 * and every timeout looks up the callback stored at that moment, so setCallback may be called
 * before or after start.
 */
#include "tuner_services.h"

#include <QTimer>

namespace taktora {

namespace {

class QtPageTimer : public PageTimer
{
public:
    QtPageTimer()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Without a stored callback the timer still ticks, to no effect.
            if (m_callback)
                m_callback();
        });
    }
    void setCallback(std::function<void()> callback) override { m_callback = std::move(callback); }
    void start(int intervalMs, bool repeating) override
    {
        m_timer.setSingleShot(!repeating);
        m_timer.start(intervalMs);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_callback;
};

} // namespace

std::unique_ptr<PageTimer> QtTimerSource::createTimer()
{
    return std::make_unique<QtPageTimer>();
}

} // namespace taktora
