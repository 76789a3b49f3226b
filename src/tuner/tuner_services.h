#pragma once

#include "tunings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace taktora {

// A complete WAV image in memory.
using ToneImage = std::vector<std::uint8_t>;

// Plays a rendered WAV image once, replacing whatever sounded before.
class TonePlayer
{
public:
    virtual ~TonePlayer() = default;
    virtual void playOnce(ToneImage wav) = 0;
};

// Renders the reference tone of one open string.
using PluckRenderer = std::function<ToneImage(const PluckVoice &voice, double frequency)>;

// A timer of the page; the page never reads the wall clock, so tests can drive time.
class PageTimer
{
public:
    virtual ~PageTimer() = default;
    virtual void setCallback(std::function<void()> callback) = 0;
    // Restarts the timer; a running one is cancelled first.
    virtual void start(int intervalMs, bool repeating) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class TimerSource
{
public:
    virtual ~TimerSource() = default;
    virtual std::unique_ptr<PageTimer> createTimer() = 0;
};

// Timers on the interface thread's event loop.
class QtTimerSource : public TimerSource
{
public:
    std::unique_ptr<PageTimer> createTimer() override;
};

} // namespace taktora
