// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sound_devices.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace taktora {

namespace {

// OpenAL Soft's device lists are names separated by NUL and ended by two.
std::vector<std::string> splitList(const ALCchar *list)
{
    std::vector<std::string> names;
    while (list && *list) {
        names.emplace_back(list);
        list += std::strlen(list) + 1;
    }
    return names;
}

// The default first, then the others in the library's order, each once.
std::vector<std::string> defaultFirst(const ALCchar *defaultName, std::vector<std::string> names)
{
    std::vector<std::string> ordered;
    if (defaultName && *defaultName)
        ordered.emplace_back(defaultName);
    for (auto &name : names) {
        if (std::find(ordered.begin(), ordered.end(), name) == ordered.end())
            ordered.push_back(std::move(name));
    }
    return ordered;
}

} // namespace

std::vector<std::string> listOpenAlOutputs()
{
    // Without a sound card OpenAL Soft would report its failures on the console.
    if (!std::getenv("ALSOFT_LOGLEVEL"))
        setenv("ALSOFT_LOGLEVEL", "0", 0);
    const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
    const ALCenum listName = all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER;
    const ALCenum defaultName =
        all ? ALC_DEFAULT_ALL_DEVICES_SPECIFIER : ALC_DEFAULT_DEVICE_SPECIFIER;
    // The default is asked after the list: OpenAL Soft fills it while enumerating.
    auto outputs = splitList(alcGetString(nullptr, listName));
    return defaultFirst(alcGetString(nullptr, defaultName), std::move(outputs));
}

SoundDeviceList listOpenAlDevices()
{
    SoundDeviceList devices;
    devices.outputs = listOpenAlOutputs();
    auto inputs = splitList(alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER));
    devices.inputs = defaultFirst(alcGetString(nullptr, ALC_CAPTURE_DEFAULT_DEVICE_SPECIFIER),
                                  std::move(inputs));
    return devices;
}

std::string deviceListText(const SoundDeviceList &devices)
{
    std::string text;
    for (const auto &name : devices.outputs)
        text += "output: " + name + "\n";
    for (const auto &name : devices.inputs)
        text += "input: " + name + "\n";
    return text;
}

} // namespace taktora
