// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/sound_file.h"
#include "listen/onset_detector.h"
#include "listen/pitch_detector.h"

#include <memory>
#include <string>

namespace taktora {

// The detectors live in their own library, loaded when the tuner or the coach first listens:
// aubio brings about a hundred libraries (codecs, image loaders, TLS) that the window would
// otherwise map at every start. The sound-file reader lives here too: libsndfile and its codecs
// are among those libraries.
struct ListenModule
{
    int version = 0;
    std::unique_ptr<PitchDetector> (*makePitchDetector)() = nullptr;
    std::unique_ptr<OnsetDetector> (*makeOnsetDetector)() = nullptr;
    SoundFileResult (*loadSoundFile)(const std::string &path) = nullptr;
};

// Changes whenever ListenModule or the detectors' virtual members change.
inline constexpr int kListenModuleVersion = 2;
inline constexpr const char *kListenLibrary = "libtaktora_listen.so";
inline constexpr const char *kListenEntry = "taktora_listen_module";

// The listening library beside the one holding this code (libApp.so in the program), else
// found as the dynamic loader finds libraries. Loaded once, on the first call, from any thread;
// nullptr (and a warning, once) when it cannot be.
const ListenModule *listenModule();

// Loads the listening library from `path`: nullptr and the reason in `error` when it is not
// there or not a listening library of this version. Never unloaded.
const ListenModule *loadListenModule(const std::string &path, std::string &error);

} // namespace taktora
