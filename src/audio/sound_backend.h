#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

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

    // A decoded image, already handed to the device where it can be, not yet a source. Frees
    // what it holds when dropped; must not outlive its backend.
    class PreparedSound
    {
    public:
        virtual ~PreparedSound() = default;
    };

    virtual ~SoundBackend() = default;

    // Opens the output with default settings; false when no device could be opened.
    virtual bool init() = 0;
    virtual bool isInitialized() const = 0;
    // 0…1, scales every voice at once, also one already sounding.
    virtual void setGlobalVolume(double volume) = 0;
    // Loading from memory, in two halves. prepare() is the slow half (decoding and the copy to
    // the device) and may run on any one worker thread while the owning thread makes the other
    // calls, provided the backend is initialized. It takes the image over, so a big one is
    // never copied. Null when the image cannot be loaded.
    virtual std::unique_ptr<PreparedSound> prepare(std::vector<std::uint8_t> wav) const = 0;
    // The cheap half, on the owning thread: the prepared sound becomes a named source. None when
    // there is nothing to load (null, or prepared by another backend) or it cannot be loaded.
    virtual std::optional<SourceId> loadPrepared(std::string_view name,
                                                 std::unique_ptr<PreparedSound> sound) = 0;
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
