// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "home/main_settings.h"

#include <functional>

namespace taktora {

// The main settings as one part of the screen reaches them; the screen owns the one copy and
// announces every change.
struct SettingsAccess
{
    using Change = std::function<void(MainSettings &)>;
    std::function<const MainSettings &()> read;
    // Stored after a short delay.
    std::function<void(const Change &)> update;
    // Stored, and heard: the sounding measure or stage restarts on the change.
    std::function<void(const Change &)> apply;
    // Writes a pending save at once (a slider was released).
    std::function<void()> flushSave;
    // Whether the metronome or a trainer run sounds.
    std::function<bool()> sounding;
};

} // namespace taktora
