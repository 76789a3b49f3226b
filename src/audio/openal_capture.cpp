// SPDX-License-Identifier: GPL-3.0-or-later
// The only file that calls OpenAL Soft's capture functions.

#include "audio/sound_capture.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <cstdint>
#include <string>
#include <utility>

namespace taktora {

namespace {

// Records mono 16-bit sound from one OpenAL Soft device and hands it out as floats. start() opens
// the device and sets it recording, read() drains what has gathered without waiting for more, and
// stop() or the destructor closes it. A null m_device means closed, and read() and stop() check it
// first.
class OpenAlCapture : public SoundCapture
{
public:
    explicit OpenAlCapture(std::string device) : m_name(std::move(device)) {}
    ~OpenAlCapture() override { stop(); }

    bool start(int sampleRate) override
    {
        // Closes a device still open from an earlier start(), whose handle would otherwise be
        // overwritten; the null tests below rely on it.
        stop();
        // Room for a quarter second: the worker reads far more often than that.
        const ALCsizei ring = sampleRate / 4;
        // A chosen input that is not connected: the default one listens instead.
        if (!m_name.empty())
            m_device = alcCaptureOpenDevice(m_name.c_str(), static_cast<ALCuint>(sampleRate),
                                            AL_FORMAT_MONO16, ring);
        // Reached with an empty name too, as m_device is then still null.
        if (!m_device)
            m_device = alcCaptureOpenDevice(nullptr, static_cast<ALCuint>(sampleRate),
                                            AL_FORMAT_MONO16, ring);
        if (!m_device)
            return false;
        m_canTellConnection = alcIsExtensionPresent(m_device, "ALC_EXT_disconnect") == ALC_TRUE;
        alcCaptureStart(m_device);
        // alcCaptureStart returns nothing, so the error state is the only sign of a refusal.
        if (alcGetError(m_device) != ALC_NO_ERROR) {
            stop();
            return false;
        }
        return true;
    }

    bool read(std::vector<float> &out) override
    {
        if (!m_device)
            return false;
        if (m_canTellConnection) {
            ALCint connected = ALC_TRUE;
            alcGetIntegerv(m_device, ALC_CONNECTED, 1, &connected);
            if (connected == ALC_FALSE)
                return false;
        }
        ALCint available = 0;
        alcGetIntegerv(m_device, ALC_CAPTURE_SAMPLES, 1, &available);
        if (alcGetError(m_device) != ALC_NO_ERROR)
            return false;
        // Nothing new yet is still success: `out` stays as it was.
        if (available <= 0)
            return true;
        // Mono, so one frame is one element; asking for more than `available` would be an error.
        m_buffer.resize(static_cast<std::size_t>(available));
        alcCaptureSamples(m_device, m_buffer.data(), available);
        out.reserve(out.size() + m_buffer.size());
        // -32768 becomes exactly -1, 32767 just under 1.
        for (std::int16_t sample : m_buffer)
            out.push_back(static_cast<float>(sample) / 32768.0F);
        return true;
    }

    void stop() override
    {
        if (!m_device)
            return;
        alcCaptureStop(m_device);
        alcCaptureCloseDevice(m_device);
        m_device = nullptr;
    }

private:
    std::string m_name;
    ALCdevice *m_device = nullptr;
    bool m_canTellConnection = false;
    // Kept between reads to reuse its storage.
    std::vector<std::int16_t> m_buffer;
};

} // namespace

std::unique_ptr<SoundCapture> makeOpenAlCaptureOn(std::string device)
{
    return std::make_unique<OpenAlCapture>(std::move(device));
}

std::unique_ptr<SoundCapture> makeOpenAlCapture()
{
    return makeOpenAlCaptureOn({});
}

} // namespace taktora
