// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/openal_backend.h"

#include "audio/click_synth.h"
#include "audio/sound_devices.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace taktora {

namespace {

void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}

// Without a sound card the ALSA library, which OpenAL Soft tries, reports the missing card on
// the console; the program runs silently instead. ALSA is reached the way OpenAL Soft reaches
// it, at run time, so nothing here depends on it being installed.
void silenceAlsa()
{
    static const bool done = [] {
        using Handler = void (*)(const char *, int, const char *, int, const char *, ...);
        void *alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!alsa)
            return false;
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(ignoreAlsaError);
        return true; // the library stays loaded with its handler
    }();
    (void)done;
}

// OpenAL has one current context per process, and the interface thread owns it. A worker makes
// its context current for itself alone (ALC_EXT_thread_local_context), so the two never need
// a lock; without the extension the upload stays on the owning thread.
struct ThreadContextApi
{
    PFNALCSETTHREADCONTEXTPROC set = nullptr;
    PFNALCGETTHREADCONTEXTPROC get = nullptr;
};

const ThreadContextApi *threadContextApi()
{
    static const ThreadContextApi api = [] {
        ThreadContextApi found;
        if (alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context")) {
            found.set = reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(
                alcGetProcAddress(nullptr, "alcSetThreadContext"));
            found.get = reinterpret_cast<PFNALCGETTHREADCONTEXTPROC>(
                alcGetProcAddress(nullptr, "alcGetThreadContext"));
        }
        return found;
    }();
    return api.set && api.get ? &api : nullptr;
}

// While alive, `context` is current on the calling thread only.
class ThreadContextScope
{
public:
    ThreadContextScope(const ThreadContextApi &api, ALCcontext *context)
        : m_api(api), m_previous(api.get())
    {
        m_api.set(context);
        alGetError();
    }
    ~ThreadContextScope() { m_api.set(m_previous); }
    ThreadContextScope(const ThreadContextScope &) = delete;
    ThreadContextScope &operator=(const ThreadContextScope &) = delete;

private:
    const ThreadContextApi &m_api;
    ALCcontext *m_previous;
};

// A buffer filled off the owning thread (deleted unless a source adopts it), or, without
// thread-local contexts, the decoded samples still to be uploaded.
class PreparedWav : public SoundBackend::PreparedSound
{
public:
    PreparedWav(ALCcontext *context, DecodedWav decoded)
        : context(context), decoded(std::move(decoded))
    {
    }
    ~PreparedWav() override
    {
        if (!buffer)
            return;
        const ThreadContextScope scope(*threadContextApi(), context);
        alDeleteBuffers(1, &buffer);
    }
    PreparedWav(const PreparedWav &) = delete;
    PreparedWav &operator=(const PreparedWav &) = delete;

    ALCcontext *const context;
    DecodedWav decoded;
    ALuint buffer = 0;
};

// A new buffer holding the samples, in the context current on this thread; 0 on failure.
ALuint uploadBuffer(const DecodedWav &decoded)
{
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    alBufferData(buffer, AL_FORMAT_MONO16, decoded.samples.data(),
                 static_cast<ALsizei>(decoded.samples.size() * sizeof(std::int16_t)),
                 decoded.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

} // namespace

struct OpenAlBackend::Impl
{
    struct Source
    {
        std::string name;
        std::set<ALuint> voices;
    };

    struct Stream
    {
        std::deque<std::pair<ALuint, std::int64_t>> queued; // buffer, samples
        std::vector<ALuint> spare;
        std::int64_t playedSamples = 0; // of the buffers already taken back
    };

    // The interface thread and the engine's feeder both call in.
    mutable std::recursive_mutex lock;
    Output output;
    ALCdevice *device = nullptr;
    ALCcontext *context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    LPALGETSOURCEDVSOFT getSourcedv = nullptr;
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;
    bool asleep = false;
    std::string chosen;               // the output asked for; empty: the system default
    bool onChosen = true;             // the open device is the one asked for
    std::map<ALuint, Source> sources; // by buffer id
    std::map<ALuint, ALuint> voices;  // source id → buffer id
    std::map<ALuint, Stream> streams; // by source id

    // OpenAL keeps one current context per process; another backend may have taken it.
    bool makeCurrent() const
    {
        if (!context)
            return false;
        if (alcGetCurrentContext() != context)
            alcMakeContextCurrent(context);
        alGetError();
        return true;
    }

    // Only a real device can go away (ALC_EXT_disconnect).
    bool disconnected() const
    {
        if (output != Output::defaultDevice || !device ||
            !alcIsExtensionPresent(device, "ALC_EXT_disconnect"))
            return false;
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
        return connected == ALC_FALSE;
    }

    void deleteVoice(ALuint voice)
    {
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, 0);
        alDeleteSources(1, &voice);
        voices.erase(voice);
    }

    // Takes back the buffers the stream has played, for reuse.
    void reclaim(ALuint id, Stream &stream)
    {
        ALint processed = 0;
        alGetSourcei(id, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed && !stream.queued.empty(); ++i) {
            ALuint buffer = stream.queued.front().first;
            alSourceUnqueueBuffers(id, 1, &buffer);
            if (alGetError() != AL_NO_ERROR)
                break;
            stream.playedSamples += stream.queued.front().second;
            stream.queued.pop_front();
            stream.spare.push_back(buffer);
        }
    }

    // A stream holding unplayed buffers that is not playing (it ran dry, or a start failed)
    // goes on with them; one that has played all it holds gave them back in reclaim().
    void resume(ALuint id, const Stream &stream)
    {
        if (stream.queued.empty())
            return;
        ALint state = AL_STOPPED;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING)
            alSourcePlay(id);
        alGetError(); // a start that failed is tried again at the next call
    }

    void deleteStream(ALuint id)
    {
        const auto it = streams.find(id);
        if (it == streams.end())
            return;
        alSourceStop(id);
        alSourcei(id, AL_BUFFER, 0);
        alDeleteSources(1, &id);
        for (const auto &[buffer, samples] : it->second.queued)
            alDeleteBuffers(1, &buffer);
        if (!it->second.spare.empty())
            alDeleteBuffers(static_cast<ALsizei>(it->second.spare.size()), it->second.spare.data());
        streams.erase(it);
    }

    void close()
    {
        if (makeCurrent()) {
            while (!streams.empty())
                deleteStream(streams.begin()->first);
            while (!voices.empty())
                deleteVoice(voices.begin()->first);
            for (auto &[buffer, source] : sources) {
                ALuint id = buffer;
                alDeleteBuffers(1, &id);
            }
            sources.clear();
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device)
            alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
        pauseDevice = nullptr;
        resumeDevice = nullptr;
        asleep = false;
    }
};

OpenAlBackend::OpenAlBackend(Output output) : d(std::make_unique<Impl>())
{
    d->output = output;
}

OpenAlBackend::~OpenAlBackend()
{
    d->close();
}

void OpenAlBackend::shutdown()
{
    const std::lock_guard guard(d->lock);
    d->close();
}

bool OpenAlBackend::init()
{
    const std::lock_guard guard(d->lock);
    if (d->context)
        return true;
    // Without a sound card OpenAL Soft would report its failure on the console; the program
    // runs silently instead.
    if (!std::getenv("ALSOFT_LOGLEVEL"))
        setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (d->output == Output::defaultDevice)
        silenceAlsa();

    if (d->output == Output::loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
            return false;
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        d->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !d->renderSamples)
            return false;
        d->device = openLoopback(nullptr);
        if (!d->device)
            return false;
        const ALCint attributes[] = {ALC_FREQUENCY,
                                     ClickSynth::sampleRate,
                                     ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_MONO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     0};
        d->context = alcCreateContext(d->device, attributes);
    } else {
        // A chosen output that is not connected: the default plays instead.
        if (!d->chosen.empty())
            d->device = alcOpenDevice(d->chosen.c_str());
        d->onChosen = d->device != nullptr || d->chosen.empty();
        if (!d->device)
            d->device = alcOpenDevice(nullptr);
        if (!d->device)
            return false;
        d->context = alcCreateContext(d->device, nullptr);
        // A loopback device mixes only when asked, so only a real one is put to sleep. The wave
        // writer (which tests record with) is left running: it has no power to save, and a
        // recording is compared against a render without breaks.
        const char *drivers = std::getenv("ALSOFT_DRIVERS");
        const bool waveWriter = drivers && std::string_view(drivers).starts_with("wave");
        if (!waveWriter && alcIsExtensionPresent(d->device, "ALC_SOFT_pause_device")) {
            d->pauseDevice = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
                alcGetProcAddress(d->device, "alcDevicePauseSOFT"));
            d->resumeDevice = reinterpret_cast<LPALCDEVICERESUMESOFT>(
                alcGetProcAddress(d->device, "alcDeviceResumeSOFT"));
        }
    }
    if (!d->context) {
        alcCloseDevice(d->device);
        d->device = nullptr;
        return false;
    }
    d->makeCurrent();
    if (alIsExtensionPresent("AL_SOFT_source_latency"))
        d->getSourcedv =
            reinterpret_cast<LPALGETSOURCEDVSOFT>(alGetProcAddress("alGetSourcedvSOFT"));
    return true;
}

void OpenAlBackend::chooseOutput(const std::string &name)
{
    const std::lock_guard guard(d->lock);
    d->chosen = name;
}

bool OpenAlBackend::onChosenOutput() const
{
    const std::lock_guard guard(d->lock);
    return d->onChosen;
}

bool OpenAlBackend::outputListed(const std::string &name) const
{
    // The library's own list, not the device: no lock, nothing of this backend is touched.
    const auto outputs = listOpenAlOutputs();
    return std::find(outputs.begin(), outputs.end(), name) != outputs.end();
}

std::optional<double> OpenAlBackend::outputLatencySeconds() const
{
    const std::lock_guard guard(d->lock);
    if (!d->device || !alcIsExtensionPresent(d->device, "ALC_SOFT_device_clock"))
        return std::nullopt;
    auto getInteger64 = reinterpret_cast<LPALCGETINTEGER64VSOFT>(
        alcGetProcAddress(d->device, "alcGetInteger64vSOFT"));
    if (!getInteger64)
        return std::nullopt;
    ALCint64SOFT latencyNs = 0;
    getInteger64(d->device, ALC_DEVICE_LATENCY_SOFT, 1, &latencyNs);
    if (alcGetError(d->device) != ALC_NO_ERROR || latencyNs < 0)
        return std::nullopt;
    return static_cast<double>(latencyNs) / 1e9;
}

void OpenAlBackend::setDeviceAwake(bool awake)
{
    const std::lock_guard guard(d->lock);
    if (!d->device || !d->pauseDevice || !d->resumeDevice || d->asleep == !awake)
        return;
    if (awake)
        d->resumeDevice(d->device);
    else
        d->pauseDevice(d->device);
    d->asleep = !awake;
}

bool OpenAlBackend::deviceLost() const
{
    const std::lock_guard guard(d->lock);
    return d->disconnected();
}

bool OpenAlBackend::isInitialized() const
{
    const std::lock_guard guard(d->lock);
    return d->context != nullptr;
}

void OpenAlBackend::setGlobalVolume(double volume)
{
    const std::lock_guard guard(d->lock);
    if (d->makeCurrent())
        alListenerf(AL_GAIN, static_cast<ALfloat>(volume));
}

std::unique_ptr<SoundBackend::PreparedSound>
OpenAlBackend::prepare(std::vector<std::uint8_t> wav) const
{
    // Only the context pointer is read here: it changes in init() and on destruction, never
    // while a prepare() may run.
    ALCcontext *const context = d->context;
    if (!context)
        return nullptr;
    auto decoded = decodeWav(wav);
    wav = {}; // the image is not kept once decoded
    if (!decoded)
        return nullptr;
    auto prepared = std::make_unique<PreparedWav>(context, std::move(*decoded));
    if (const ThreadContextApi *api = threadContextApi()) {
        const ThreadContextScope scope(*api, context);
        prepared->buffer = uploadBuffer(prepared->decoded);
        if (!prepared->buffer)
            return nullptr;
        prepared->decoded = {};
    }
    return prepared;
}

std::optional<SoundBackend::SourceId>
OpenAlBackend::loadPrepared(std::string_view name, std::unique_ptr<PreparedSound> sound)
{
    const std::lock_guard guard(d->lock);
    auto *prepared = dynamic_cast<PreparedWav *>(sound.get());
    // A buffer of another device cannot be played here; dropping it frees it.
    if (!prepared || !d->context || prepared->context != d->context || !d->makeCurrent())
        return std::nullopt;
    ALuint buffer = std::exchange(prepared->buffer, 0);
    if (!buffer)
        buffer = uploadBuffer(prepared->decoded);
    if (!buffer)
        return std::nullopt;
    d->sources[buffer] = Impl::Source{std::string(name), {}};
    return buffer;
}

std::optional<SoundBackend::VoiceId> OpenAlBackend::play(SourceId source, bool looping)
{
    const std::lock_guard guard(d->lock);
    if (!d->makeCurrent())
        return std::nullopt;
    const auto it = d->sources.find(source);
    if (it == d->sources.end())
        return std::nullopt;
    ALuint voice = 0;
    alGenSources(1, &voice);
    if (alGetError() != AL_NO_ERROR)
        return std::nullopt;
    // Centred and unattenuated: the listener's gain is the only volume.
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(source));
    alSourcei(voice, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    alSourcePlay(voice);
    if (alGetError() != AL_NO_ERROR) {
        alSourcei(voice, AL_BUFFER, 0);
        alDeleteSources(1, &voice);
        return std::nullopt;
    }
    it->second.voices.insert(voice);
    d->voices[voice] = source;
    return voice;
}

bool OpenAlBackend::stop(VoiceId voice)
{
    const std::lock_guard guard(d->lock);
    if (!d->makeCurrent())
        return false;
    const auto it = d->voices.find(voice);
    if (it == d->voices.end())
        return false;
    d->sources[it->second].voices.erase(voice);
    d->deleteVoice(voice);
    return true;
}

bool OpenAlBackend::dispose(SourceId source)
{
    const std::lock_guard guard(d->lock);
    if (!d->makeCurrent())
        return false;
    const auto it = d->sources.find(source);
    if (it == d->sources.end())
        return false;
    for (ALuint voice : it->second.voices)
        d->deleteVoice(voice);
    d->sources.erase(it);
    ALuint buffer = source;
    alDeleteBuffers(1, &buffer);
    return true;
}

std::optional<SoundBackend::VoicePosition> OpenAlBackend::position(VoiceId voice) const
{
    const std::lock_guard guard(d->lock);
    if (!d->makeCurrent() || !d->voices.contains(voice))
        return std::nullopt;
    VoicePosition position;
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    position.playing = state == AL_PLAYING;
    if (d->getSourcedv) {
        ALdouble values[2] = {0.0, 0.0};
        d->getSourcedv(voice, AL_SEC_OFFSET_LATENCY_SOFT, values);
        if (alGetError() == AL_NO_ERROR) {
            position.offsetSeconds = values[0];
            position.latencySeconds = values[1];
            position.latencyKnown = true;
            return position;
        }
    }
    ALfloat offset = 0.0f;
    alGetSourcef(voice, AL_SEC_OFFSET, &offset);
    position.offsetSeconds = offset;
    return position;
}

bool OpenAlBackend::render(std::span<float> out)
{
    const std::lock_guard guard(d->lock);
    if (d->output != Output::loopback || !d->makeCurrent() || !d->renderSamples)
        return false;
    d->renderSamples(d->device, out.data(), static_cast<ALCsizei>(out.size()));
    return true;
}

int OpenAlBackend::loadedSourceCount() const
{
    const std::lock_guard guard(d->lock);
    return static_cast<int>(d->sources.size());
}

int OpenAlBackend::streamBufferCount() const
{
    const std::lock_guard guard(d->lock);
    int count = 0;
    for (const auto &[id, stream] : d->streams)
        count += static_cast<int>(stream.queued.size() + stream.spare.size());
    return count;
}

std::optional<SoundBackend::VoiceId> OpenAlBackend::openStream()
{
    const std::lock_guard guard(d->lock);
    if (!d->makeCurrent())
        return std::nullopt;
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR)
        return std::nullopt;
    // Centred and unattenuated: the listener's gain is the only volume.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcei(id, AL_LOOPING, AL_FALSE);
    d->streams[id] = {};
    return id;
}

bool OpenAlBackend::queueSamples(VoiceId id, std::span<const std::int16_t> samples)
{
    const std::lock_guard guard(d->lock);
    const auto it = d->streams.find(id);
    if (samples.empty() || it == d->streams.end() || !d->makeCurrent())
        return false;
    Impl::Stream &stream = it->second;
    d->reclaim(id, stream);
    ALuint buffer = 0;
    if (!stream.spare.empty()) {
        buffer = stream.spare.back();
        stream.spare.pop_back();
    } else {
        alGenBuffers(1, &buffer);
        if (buffer == 0)
            return false;
    }
    // The error state is the context's, which another thread's calls share: whether the piece
    // went on the queue is read from the queue itself, so the answer is true exactly when it
    // did (a false one is queued again, and twice would shift the stream).
    ALint before = 0;
    ALint after = 0;
    alGetSourcei(id, AL_BUFFERS_QUEUED, &before);
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
                 ClickSynth::sampleRate);
    ALint size = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    if (size == static_cast<ALint>(samples.size() * sizeof(std::int16_t)))
        alSourceQueueBuffers(id, 1, &buffer);
    alGetSourcei(id, AL_BUFFERS_QUEUED, &after);
    if (after <= before) {
        alGetError();
        stream.spare.push_back(buffer);
        return false;
    }
    stream.queued.emplace_back(buffer, static_cast<std::int64_t>(samples.size()));
    d->resume(id, stream);
    return true;
}

std::optional<SoundBackend::StreamStatus> OpenAlBackend::streamStatus(VoiceId id)
{
    const std::lock_guard guard(d->lock);
    const auto it = d->streams.find(id);
    if (it == d->streams.end() || !d->makeCurrent())
        return std::nullopt;
    Impl::Stream &stream = it->second;
    d->reclaim(id, stream);
    d->resume(id, stream);
    StreamStatus status;
    ALint state = AL_STOPPED;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    status.playing = state == AL_PLAYING;
    double offsetSeconds = 0.0;
    if (status.playing) {
        ALdouble values[2] = {0.0, 0.0};
        if (d->getSourcedv) {
            d->getSourcedv(id, AL_SEC_OFFSET_LATENCY_SOFT, values);
            if (alGetError() == AL_NO_ERROR) {
                status.latencySeconds = values[1];
                status.latencyKnown = true;
            } else {
                values[0] = 0.0;
            }
        }
        if (!status.latencyKnown) {
            ALfloat offset = 0.0f;
            alGetSourcef(id, AL_SEC_OFFSET, &offset);
            values[0] = offset;
        }
        offsetSeconds = values[0];
    }
    // The offset counts from the first buffer still queued.
    status.playedSamples =
        stream.playedSamples + std::llround(offsetSeconds * ClickSynth::sampleRate);
    status.deviceLost = d->disconnected();
    return status;
}

bool OpenAlBackend::closeStream(VoiceId id)
{
    const std::lock_guard guard(d->lock);
    if (!d->makeCurrent() || !d->streams.contains(id))
        return false;
    d->deleteStream(id);
    return true;
}

} // namespace taktora
