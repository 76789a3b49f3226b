// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/sound_backend.h"

#include <memory>
#include <span>

namespace taktora {

// SoundBackend on OpenAL Soft. The only place that talks to OpenAL.
class OpenAlBackend : public SoundBackend
{
public:
    enum class Output
    {
        defaultDevice, // the system's default output
        loopback,      // rendered on demand into memory (float32 mono, 44100 Hz) by render()
    };

    explicit OpenAlBackend(Output output = Output::defaultDevice);
    ~OpenAlBackend() override;

    bool init() override;
    void chooseOutput(const std::string &name) override;
    bool onChosenOutput() const override;
    bool outputListed(const std::string &name) const override;
    std::optional<double> outputLatencySeconds() const override;
    bool isInitialized() const override;
    void setGlobalVolume(double volume) override;
    std::unique_ptr<PreparedSound> prepare(std::vector<std::uint8_t> wav) const override;
    std::optional<SourceId> loadPrepared(std::string_view name,
                                         std::unique_ptr<PreparedSound> sound) override;
    std::optional<VoiceId> play(SourceId source, bool looping) override;
    bool stop(VoiceId voice) override;
    bool dispose(SourceId source) override;
    std::optional<VoicePosition> position(VoiceId voice) const override;
    std::optional<VoiceId> openStream() override;
    bool queueSamples(VoiceId stream, std::span<const std::int16_t> samples) override;
    std::optional<StreamStatus> streamStatus(VoiceId stream) override;
    bool closeStream(VoiceId stream) override;
    void shutdown() override;
    void setDeviceAwake(bool awake) override;
    bool deviceLost() const override;

    // Loopback output only: mixes the next frames into out. False when not a loopback output
    // or not initialized.
    bool render(std::span<float> out);

    // Sources currently loaded (for checks that nothing leaks).
    int loadedSourceCount() const;
    // Buffers held by streams, queued or kept for reuse.
    int streamBufferCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace taktora
