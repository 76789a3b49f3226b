// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The click formulas written out plainly, one exp and one sin per sample of every partial, with
// their own encoder: the yardstick for the optimized renderer.

#include "audio/click_synth.h"

#include <cstdint>
#include <string>
#include <vector>

namespace taktora::reference {

std::vector<double> renderStep(ClickTimbre accentTimbre, int beats, int bpm, int clicks,
                               int measures, ClickTimbre normalTimbre, double accentVolume,
                               double normalVolume, double subVolume, ClickTimbre subTimbre);
// Bars with a level letter per beat (A accent sound, N normal, S normal 12 dB down, M nothing)
// and, per bar, the beats that start nothing ('x' in `silenced[bar]`, '.' otherwise).
std::vector<double> renderLevels(ClickTimbre accentTimbre, ClickTimbre normalTimbre,
                                 ClickTimbre subTimbre, int bpm, int clicks,
                                 const std::string &levels, double accentVolume,
                                 double normalVolume, double subVolume,
                                 const std::vector<std::string> &silenced);
// The celebration's cheer before encoding: seeded applause and the C-major fanfare, limited.
std::vector<double> renderCheer();
std::vector<std::uint8_t> encode(const std::vector<double> &buffer);
void addTimbre(std::vector<double> &buffer, std::int64_t start, ClickTimbre timbre, double gain);

} // namespace taktora::reference
