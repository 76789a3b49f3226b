/*
 * Simulated time moves only when a test calls advanceTo, which runs the callbacks on the caller's
 * stack. Each timer handed out shares one entry with the common state, so starting or stopping it
 * changes what the next scan finds. A test takes the state pointer before giving the source away
 * and keeps driving the clock through it.
 */
#pragma once

#include "tuner/tuner_services.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace taktora::test {

// Timers driven by a manual clock: advance() fires every due timer in deadline order.
class FakeTimerSource : public TimerSource
{
public:
    struct State
    {
        long long now = 0;
        struct Entry
        {
            bool active = false;
            bool repeating = false;
            int interval = 0;
            long long deadline = 0;
            std::function<void()> callback;
        };
        // Entries stay here after their timer is destroyed, but inactive, so scans pass over them.
        std::vector<std::shared_ptr<Entry>> timers;
    };

    FakeTimerSource() : m_state(std::make_shared<State>()) {}
    // Shares the clock with the source handed over to the code under test.
    std::shared_ptr<State> state() const { return m_state; }

    std::unique_ptr<PageTimer> createTimer() override
    {
        auto entry = std::make_shared<State::Entry>();
        m_state->timers.push_back(entry);
        return std::make_unique<Timer>(m_state, entry);
    }

    static void advanceTo(State &state, long long target)
    {
        for (;;) {
            // Rescanned after every callback, since callbacks may start, stop or create timers. On
            // equal deadlines the strict comparison picks the timer created first.
            std::shared_ptr<State::Entry> next;
            for (const auto &t : state.timers) {
                if (t->active && t->deadline <= target && (!next || t->deadline < next->deadline))
                    next = t;
            }
            if (!next)
                break;
            // The clock stands at the deadline during the callback, so a 500 ms timer started at
            // 1000 is due at 1500.
            state.now = next->deadline;
            // Rearming before the callback lets a stop or restart made inside it prevail.
            if (next->repeating)
                next->deadline += next->interval;
            else
                next->active = false;
            if (next->callback)
                next->callback();
        }
        state.now = target;
    }

private:
    class Timer : public PageTimer
    {
    public:
        Timer(std::shared_ptr<State> state, std::shared_ptr<State::Entry> entry)
            : m_state(std::move(state)), m_entry(std::move(entry))
        {
        }
        ~Timer() override
        {
            m_entry->active = false;
            m_entry->callback = nullptr;
        }
        void setCallback(std::function<void()> callback) override
        {
            m_entry->callback = std::move(callback);
        }
        void start(int intervalMs, bool repeating) override
        {
            m_entry->active = true;
            m_entry->repeating = repeating;
            // At least 1 ms, because a repeating timer with interval 0 would keep advanceTo
            // looping forever.
            m_entry->interval = std::max(intervalMs, 1);
            m_entry->deadline = m_state->now + m_entry->interval;
        }
        void stop() override { m_entry->active = false; }
        bool isActive() const override { return m_entry->active; }

    private:
        std::shared_ptr<State> m_state;
        std::shared_ptr<State::Entry> m_entry;
    };

    std::shared_ptr<State> m_state;
};

} // namespace taktora::test
