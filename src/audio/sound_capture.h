// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

namespace taktora {

// The default sound input: mono, 16-bit, read in whatever pieces have arrived. Used from one
// thread at a time (the tuner's listening worker).
class SoundCapture
{
public:
    virtual ~SoundCapture() = default;
    // Opens and starts the default input at `sampleRate`; false when there is none or it refuses.
    virtual bool start(int sampleRate) = 0;
    // Appends the samples captured since the last call, scaled to −1…1. False once the device is
    // gone (unplugged, server lost); nothing more will arrive.
    virtual bool read(std::vector<float> &out) = 0;
    // Stops and releases the device; start may be called again.
    virtual void stop() = 0;
};

// The default input through OpenAL Soft's capture extension.
std::unique_ptr<SoundCapture> makeOpenAlCapture();

} // namespace taktora
