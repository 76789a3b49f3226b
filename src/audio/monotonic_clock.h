// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

namespace taktora {

// A source of monotonic time, injected so tests can drive time by hand.
class MonotonicClock
{
public:
    virtual ~MonotonicClock() = default;
    virtual std::int64_t nowNs() const = 0;

    // The steady clock of the operating system.
    static std::shared_ptr<const MonotonicClock> system();
};

// A stopwatch on a MonotonicClock: stopped at 0 until started.
class Stopwatch
{
public:
    explicit Stopwatch(std::shared_ptr<const MonotonicClock> clock);

    void restart(); // reset to 0 and run
    void reset();   // stop and reset to 0
    bool isRunning() const { return m_running; }
    std::int64_t elapsedNs() const;
    std::int64_t elapsedUs() const { return elapsedNs() / 1000; }
    std::int64_t elapsedMs() const { return elapsedNs() / 1000000; }

private:
    std::shared_ptr<const MonotonicClock> m_clock;
    std::int64_t m_startNs = 0;
    bool m_running = false;
};

} // namespace taktora
