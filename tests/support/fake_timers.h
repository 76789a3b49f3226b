// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/timer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace taktora::test {

// Time that moves only when the test says so: advance() fires every timer that falls due on
// the way, in deadline order, and runs `settle` after each.
class FakeClock
{
public:
    long long nowMs = 0;
    std::function<void()> settle = [] {
    };

    FakeClock() = default;
    FakeClock(const FakeClock &) = delete;
    FakeClock &operator=(const FakeClock &) = delete;

    std::unique_ptr<Timer> createTimer(std::function<void()> onTimeout, bool periodic = false)
    {
        return std::make_unique<FakeTimer>(*this, std::move(onTimeout), periodic);
    }

    void advance(long long ms) { advanceTo(nowMs + ms); }
    void advanceTo(long long target)
    {
        for (;;) {
            FakeTimer *next = nullptr;
            for (FakeTimer *t : m_timers)
                if (t->active && t->dueMs <= target && (!next || t->dueMs < next->dueMs))
                    next = t;
            if (!next)
                break;
            nowMs = next->dueMs;
            if (next->periodic)
                next->dueMs += next->periodMs;
            else
                next->active = false;
            next->onTimeout();
            settle();
        }
        nowMs = target;
    }

private:
    struct FakeTimer : Timer
    {
        FakeTimer(FakeClock &clock, std::function<void()> fire, bool repeats)
            : owner(clock), onTimeout(std::move(fire)), periodic(repeats)
        {
            owner.m_timers.push_back(this);
        }
        ~FakeTimer() override { std::erase(owner.m_timers, this); }
        void start(int ms) override
        {
            active = true;
            // A periodic timer of 0 ms would fire forever at one instant.
            periodMs = periodic ? std::max(ms, 1) : ms;
            dueMs = owner.nowMs + periodMs;
        }
        void cancel() override { active = false; }
        bool isActive() const override { return active; }

        FakeClock &owner;
        std::function<void()> onTimeout;
        bool periodic = false;
        bool active = false;
        long long dueMs = 0;
        int periodMs = 0;
    };

    std::vector<FakeTimer *> m_timers;
};

// A timer source on a shared fake clock, for code that takes ownership of its source.
class FakeTimerSource : public TimerSource
{
public:
    FakeTimerSource() : m_clock(std::make_shared<FakeClock>()) {}
    std::shared_ptr<FakeClock> clock() const { return m_clock; }
    std::unique_ptr<Timer> createTimer(std::function<void()> onTimeout, bool periodic) override
    {
        return m_clock->createTimer(std::move(onTimeout), periodic);
    }

private:
    std::shared_ptr<FakeClock> m_clock;
};

} // namespace taktora::test
