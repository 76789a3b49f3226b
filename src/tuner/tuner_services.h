// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/timer.h"
#include "tuner/tunings.h"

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

} // namespace taktora
