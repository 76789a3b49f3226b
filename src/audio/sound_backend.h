// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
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

    // Where a stream is, as the device reports it.
    struct StreamStatus
    {
        std::int64_t playedSamples = 0; // samples of the stream mixed so far
        double latencySeconds = 0.0;    // time until the sample being mixed reaches the speaker
        bool latencyKnown = false;
        bool playing = false;    // false once it has run out of queued samples
        bool deviceLost = false; // the output device went away; nothing more is heard
    };

    virtual ~SoundBackend() = default;

    // Opens the output with default settings; false when no device could be opened.
    virtual bool init() = 0;
    // The output init() opens from now on: the device of that name as the library lists it, or
    // the system default when the name is empty or no such device opens.
    virtual void chooseOutput(const std::string & /*name*/) {}
    // False while a chosen output could not be opened and the default plays in its place.
    virtual bool onChosenOutput() const { return true; }
    // Whether the library lists an output of that name now. Asks it, which may take a while;
    // may run on a worker thread while the owning thread makes the other calls.
    virtual bool outputListed(const std::string & /*name*/) const { return false; }
    // Time from mixing to the speaker on the open device; none when it cannot tell.
    virtual std::optional<double> outputLatencySeconds() const { return std::nullopt; }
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

    // The main voice: one stream of samples (mono, 16-bit, 44100 Hz) queued piece by piece and
    // played back to back, so consecutive pieces touch sample to sample. Stream calls may come
    // from the engine's feeder thread, never two at a time.
    virtual std::optional<VoiceId> openStream() = 0;
    // Appends behind what is queued; a stream that is not playing starts at once.
    virtual bool queueSamples(VoiceId stream, std::span<const std::int16_t> samples) = 0;
    // Also frees the pieces already played. None when the stream is unknown.
    virtual std::optional<StreamStatus> streamStatus(VoiceId stream) = 0;
    // Silences the stream and drops what is queued.
    virtual bool closeStream(VoiceId stream) = 0;
    // Gives the device up (after it was lost), so that init() can open the default one again.
    virtual void shutdown() = 0;
    // While nothing can sound the device may stop mixing (its thread would otherwise wake tens
    // of times a second in a stopped program); it must be awake again before anything plays.
    virtual void setDeviceAwake(bool /*awake*/) {}
    // True once the open device has gone away (unplugged); asked while no stream tells it.
    virtual bool deviceLost() const { return false; }
};

} // namespace taktora
