// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/click_synth.h"

#include <cstdint>
#include <span>
#include <vector>

namespace taktora {

// One bar as it sounds after the bar before it: its own clicks and the tails of the previous
// bar's, given which beats of each are silenced (all, for no bar before). A player that queues
// bar after bar, deciding each with barMutes, hands over exactly what buildTrackWav renders.
std::vector<std::int16_t> renderBar(const MeasureSound &sound, std::span<const BeatLevel> levels,
                                    const BarMutes &previous, const BarMutes &current);

} // namespace taktora
