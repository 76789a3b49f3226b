// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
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

// An input through OpenAL Soft's capture extension: the one of that name (as the library lists
// it), or the default when the name is empty or no such device opens.
std::unique_ptr<SoundCapture> makeOpenAlCaptureOn(std::string device);
// The default input.
std::unique_ptr<SoundCapture> makeOpenAlCapture();

} // namespace taktora
