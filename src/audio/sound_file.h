// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/click_synth.h"

#include <memory>
#include <string>

namespace taktora {

// Why a sound file gave no click.
enum class SoundFileError
{
    none,
    unreadable, // missing, not a plain file, or no permission
    notAudio,   // no format libsndfile reads, or a sample rate no converter takes
    empty,      // no samples, or only silence
};

struct SoundFileResult
{
    std::shared_ptr<const SoundSample> sample; // set when error is none
    SoundFileError error = SoundFileError::none;
};

// Anything quieter than −60 dBFS before the first louder sample counts as leading silence.
inline constexpr float soundFileSilence = 0.001F;
// The longest click a file gives: one second.
inline constexpr int maxSoundFileSamples = ClickSynth::sampleRate;

// Reads a WAV, FLAC or Ogg Vorbis file (anything libsndfile reads) as a click: channels mixed
// down to mono, converted to 44100 Hz, cut to begin at its attack (the first sample at or above
// soundFileSilence) and to last at most a second. The sample is named after the file.
SoundFileResult loadSoundFile(const std::string &path);

// "'kick.wav' is not a sound file…": one English line naming the file, for the render tool.
std::string describeSoundFileError(SoundFileError error, const std::string &path);

} // namespace taktora
