// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/listen_module.h"

#include <QtGlobal>
#include <dlfcn.h>
#include <mutex>

namespace taktora {

// Finds the library that holds the detectors and hands out its table of functions. listenModule()
// runs the search once and keeps the outcome, even a failed one. findListenModule() tries the file
// beside this code first, then the bare library name. Both attempts go through loadListenModule(),
// which opens the library, asks its entry function for the table and checks it before returning
// it.
const ListenModule *loadListenModule(const std::string &path, std::string &error)
{
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char *reason = dlerror();
        error = reason ? reason : path + ": cannot be loaded";
        return nullptr;
    }
    using Entry = const ListenModule *(*)();
    auto entry = reinterpret_cast<Entry>(dlsym(library, kListenEntry));
    const ListenModule *module = entry ? entry() : nullptr;
    // The version is compared before the pointers are read, since a table of another version may
    // be laid out differently.
    if (!module || module->version != kListenModuleVersion || !module->makePitchDetector ||
        !module->makeOnsetDetector || !module->loadSoundFile) {
        error = path + ": not a listening library of this version";
        dlclose(library);
        return nullptr;
    }
    // The library handle is dropped without dlclose(): the table and the functions it points to
    // live in that library.
    return module;
}

namespace {

std::string besideThisCode()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&loadListenModule), &info) || !info.dli_fname)
        return {};
    const std::string self = info.dli_fname;
    const auto slash = self.rfind('/');
    if (slash == std::string::npos)
        return {};
    return self.substr(0, slash + 1) + kListenLibrary;
}

const ListenModule *findListenModule()
{
    std::string error;
    const std::string beside = besideThisCode();
    if (!beside.empty()) {
        if (const ListenModule *module = loadListenModule(beside, error))
            return module;
    }
    // Already linked in (the detectors' tests), or on the program's library path.
    std::string byName;
    if (const ListenModule *module = loadListenModule(kListenLibrary, byName))
        return module;
    qWarning("Listening is unavailable: %s", (error.empty() ? byName : error).c_str());
    return nullptr;
}

} // namespace

const ListenModule *listenModule()
{
    static std::once_flag once;
    static const ListenModule *module = nullptr;
    std::call_once(once, [] { module = findListenModule(); });
    return module;
}

} // namespace taktora
