#include "openal_backend.h"

namespace taktora {

struct OpenAlBackend::Impl
{
    Output output;
};

OpenAlBackend::OpenAlBackend(Output output) : d(std::make_unique<Impl>(Impl{output})) {}
OpenAlBackend::~OpenAlBackend() = default;
bool OpenAlBackend::init()
{
    return false;
}
bool OpenAlBackend::isInitialized() const
{
    return false;
}
void OpenAlBackend::setGlobalVolume(double) {}
std::optional<SoundBackend::SourceId> OpenAlBackend::loadMem(std::string_view,
                                                             std::span<const std::uint8_t>)
{
    return std::nullopt;
}
std::optional<SoundBackend::VoiceId> OpenAlBackend::play(SourceId, bool)
{
    return std::nullopt;
}
bool OpenAlBackend::stop(VoiceId)
{
    return false;
}
bool OpenAlBackend::dispose(SourceId)
{
    return false;
}
std::optional<SoundBackend::VoicePosition> OpenAlBackend::position(VoiceId) const
{
    return std::nullopt;
}
bool OpenAlBackend::render(std::span<float>)
{
    return false;
}
int OpenAlBackend::loadedSourceCount() const
{
    return 0;
}

} // namespace taktora
