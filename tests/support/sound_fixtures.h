// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small sound files written with libsndfile, for the tests of sound-file clicks (header only).

#include <cmath>
#include <numbers>
#include <sndfile.h>
#include <string>
#include <vector>

namespace taktora::test {

// Writes interleaved frames as a sound file (format: SF_FORMAT_WAV | SF_FORMAT_FLOAT, …).
inline bool writeSoundFile(const std::string &path, int format, int rate, int channels,
                           const std::vector<float> &interleaved)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE *file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const auto frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    const bool written = sf_writef_float(file, interleaved.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

// `silence` zero samples, then a decaying tone that starts at full height (a sharp attack),
// `length` samples in all after the silence.
inline std::vector<float> struckTone(int silence, int length, int rate, double frequency = 700)
{
    std::vector<float> samples(static_cast<std::size_t>(silence + length), 0.0F);
    for (int i = 0; i < length; ++i) {
        const double t = double(i) / rate;
        samples[static_cast<std::size_t>(silence + i)] = static_cast<float>(
            0.8 * std::exp(-6 * t) * std::cos(2 * std::numbers::pi * frequency * t));
    }
    return samples;
}

} // namespace taktora::test
