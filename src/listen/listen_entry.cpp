// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/listen_module.h"

// The one name the program looks up after loading this library.
extern "C" __attribute__((visibility("default"))) const taktora::ListenModule *
taktora_listen_module()
{
    static const taktora::ListenModule module{taktora::kListenModuleVersion,
                                              &taktora::makePitchDetector,
                                              &taktora::makeOnsetDetector, &taktora::loadSoundFile};
    return &module;
}
