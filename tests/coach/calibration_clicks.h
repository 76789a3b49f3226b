// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/click_synth.h"
#include "coach/latency_calibration.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace taktora::test {

// The calibration's clicks as the engine plays them: two bars of 4/4 quarters, as samples.
inline std::vector<float> calibrationClicks()
{
    const WavImage wav = ClickSynth::buildStepWav(
        ClickTimbre::beepHigh, 4, LatencyCalibration::kBpm, 1, LatencyCalibration::kClicks / 4,
        ClickTimbre::beepMid, 1, 1, 1, ClickTimbre::beepLow);
    std::vector<float> samples((wav.size() - ClickSynth::headerSize) / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::int16_t s = 0;
        std::memcpy(&s, wav.data() + ClickSynth::headerSize + 2 * i, 2);
        samples[i] = float(s) / 32768.0F;
    }
    return samples;
}

} // namespace taktora::test
