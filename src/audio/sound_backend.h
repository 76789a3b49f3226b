#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace taktora {

// The few operations the engine needs from a sound library. One implementation plays through
// OpenAL Soft (openal_backend.h); tests may supply their own.
class SoundBackend
{
public:
    using SourceId = std::uint32_t;
    using VoiceId = std::uint32_t;

    // Where a voice is in its sound, as the device reports it.
    struct VoicePosition
    {
        double offsetSeconds = 0.0;  // position in the sound being mixed now
        double latencySeconds = 0.0; // time until that position reaches the speaker
        bool latencyKnown = false;
        bool playing = false; // false once a one-shot voice has ended
    };

    virtual ~SoundBackend() = default;

    // Opens the output with default settings; false when no device could be opened.
    virtual bool init() = 0;
    virtual bool isInitialized() const = 0;
    // 0…1, scales every voice at once, also one already sounding.
    virtual void setGlobalVolume(double volume) = 0;
    // Copies a WAV image into a new sound source; none when the image cannot be loaded.
    virtual std::optional<SourceId> loadMem(std::string_view name,
                                            std::span<const std::uint8_t> wav) = 0;
    // Starts a voice of the source at once (full volume, centre, looping or not).
    virtual std::optional<VoiceId> play(SourceId source, bool looping) = 0;
    // Ends a voice; false when there was no such voice.
    virtual bool stop(VoiceId voice) = 0;
    // Frees a source and ends its voices; false when there was no such source.
    virtual bool dispose(SourceId source) = 0;
    // None when the voice is unknown.
    virtual std::optional<VoicePosition> position(VoiceId voice) const = 0;
};

} // namespace taktora
