// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/monotonic_clock.h"

#include <chrono>

namespace taktora {

namespace {

class SteadyClock : public MonotonicClock
{
public:
    std::int64_t nowNs() const override
    {
        // The epoch of steady_clock is unspecified, so only the difference between two readings
        // has meaning.
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

} // namespace

std::shared_ptr<const MonotonicClock> MonotonicClock::system()
{
    // Built once, on the first call, even if threads race to it; later calls share the same clock.
    static const auto clock = std::make_shared<const SteadyClock>();
    return clock;
}

Stopwatch::Stopwatch(std::shared_ptr<const MonotonicClock> clock) : m_clock(std::move(clock)) {}

void Stopwatch::restart()
{
    m_startNs = m_clock->nowNs();
    m_running = true;
}

void Stopwatch::reset()
{
    m_running = false;
    m_startNs = 0;
}

std::int64_t Stopwatch::elapsedNs() const
{
    // Started at 5000 and read at 12000, this gives 7000; when stopped, the clock is not read.
    return m_running ? m_clock->nowNs() - m_startNs : 0;
}

} // namespace taktora
