// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sound_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <samplerate.h>
#include <sndfile.h>
#include <system_error>

namespace taktora {

namespace {

struct SndFileCloser
{
    void operator()(SNDFILE *file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

std::string fileName(const std::string &path)
{
    return std::filesystem::path(path).filename().string();
}

// Mono from the attack on, `keep` source frames at most. Only the block being mixed is held,
// so a long file costs reading time, never memory.
std::vector<float> monoFromAttack(SNDFILE *file, int channels, std::int64_t keep)
{
    constexpr sf_count_t blockFrames = 4096;
    std::vector<float> block(static_cast<std::size_t>(blockFrames) *
                             static_cast<std::size_t>(channels));
    std::vector<float> mono;
    bool heard = false;
    while (static_cast<std::int64_t>(mono.size()) < keep) {
        const sf_count_t got = sf_readf_float(file, block.data(), blockFrames);
        if (got <= 0)
            break;
        for (sf_count_t f = 0; f < got; ++f) {
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += block[static_cast<std::size_t>(f * channels + c)];
            float x = sum / static_cast<float>(channels);
            if (!std::isfinite(x)) // a float file may hold anything
                x = 0;
            heard = heard || std::abs(x) >= soundFileSilence;
            if (heard && static_cast<std::int64_t>(mono.size()) < keep)
                mono.push_back(x);
        }
    }
    return mono;
}

} // namespace

SoundFileResult loadSoundFile(const std::string &path)
{
    std::error_code error;
    const std::filesystem::path file(path);
    if (!std::filesystem::is_regular_file(file, error) || !std::ifstream(file, std::ios::binary))
        return {nullptr, SoundFileError::unreadable};
    if (std::filesystem::file_size(file, error) == 0 || error)
        return {nullptr, error ? SoundFileError::unreadable : SoundFileError::empty};

    SF_INFO info{};
    const SndFilePtr sound(sf_open(path.c_str(), SFM_READ, &info));
    if (!sound)
        return {nullptr, SoundFileError::notAudio};
    if (info.channels < 1 || info.samplerate < 1)
        return {nullptr, SoundFileError::notAudio};
    const double ratio = double(ClickSynth::sampleRate) / info.samplerate;
    if (src_is_valid_ratio(ratio) == 0)
        return {nullptr, SoundFileError::notAudio};
    if (info.frames == 0)
        return {nullptr, SoundFileError::empty};

    // A second of the file's own frames, and a few more for the converter to settle on.
    const std::int64_t keep = std::int64_t(info.samplerate) + 64;
    std::vector<float> mono = monoFromAttack(sound.get(), info.channels, keep);
    if (mono.empty())
        return {nullptr, SoundFileError::empty};

    std::vector<float> converted;
    if (info.samplerate == ClickSynth::sampleRate) {
        converted = std::move(mono);
    } else {
        converted.resize(static_cast<std::size_t>(std::ceil(double(mono.size()) * ratio)) + 16);
        SRC_DATA data{};
        data.data_in = mono.data();
        data.input_frames = static_cast<long>(mono.size());
        data.data_out = converted.data();
        data.output_frames = static_cast<long>(converted.size());
        data.src_ratio = ratio;
        if (src_simple(&data, SRC_SINC_MEDIUM_QUALITY, 1) != 0)
            return {nullptr, SoundFileError::notAudio};
        converted.resize(static_cast<std::size_t>(data.output_frames_gen));
    }
    if (converted.empty()) // a click too short to last one sample at 44100 Hz
        return {nullptr, SoundFileError::empty};
    // The conversion starts at the attack, so its first sample is the attack's time: what
    // little the converter rings before it falls before the grid and is left out.
    auto sample = std::make_shared<SoundSample>();
    sample->name = fileName(path);
    converted.resize(std::min<std::size_t>(converted.size(), maxSoundFileSamples));
    sample->samples = std::move(converted);
    return {std::move(sample), SoundFileError::none};
}

std::string describeSoundFileError(SoundFileError error, const std::string &path)
{
    const std::string quoted = "'" + path + "'";
    switch (error) {
    case SoundFileError::none:
        break;
    case SoundFileError::unreadable:
        return quoted + " cannot be read";
    case SoundFileError::notAudio:
        return quoted + " is not a sound file (WAV, FLAC or Ogg Vorbis)";
    case SoundFileError::empty:
        return quoted + " holds no sound";
    }
    return {};
}

} // namespace taktora
