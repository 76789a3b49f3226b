// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace taktora {

// The sound devices the audio library can open, by the names it gives them, each list with the
// system's default device first. Asking may take a while (a sound server is asked): not on the
// interface thread.
struct SoundDeviceList
{
    std::vector<std::string> outputs;
    std::vector<std::string> inputs;
};

// Through OpenAL Soft's enumeration extensions.
SoundDeviceList listOpenAlDevices();
// The outputs alone (asked while playing, to see whether a chosen device is back).
std::vector<std::string> listOpenAlOutputs();

// One line per device, "output: NAME" then "input: NAME" (what `taktora --list-devices` prints).
std::string deviceListText(const SoundDeviceList &devices);

} // namespace taktora
