// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace taktora {

// Keeps the display awake while sound plays. Failures are ignored by design.
class SleepInhibitor
{
public:
    virtual ~SleepInhibitor() = default;
    virtual void enable() = 0;
    virtual void disable() = 0;
};

class NullSleepInhibitor : public SleepInhibitor
{
public:
    void enable() override {}
    void disable() override {}
};

} // namespace taktora
