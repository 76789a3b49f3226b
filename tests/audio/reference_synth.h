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
// Bars of the default levels with swing and a polyrhythm, each click placed by its formula:
// the k-th click of beat j at round((k / clicks + j) × beat length), the second of a swung pair
// at the first's place plus round(percent / 100 × pair length), and polyrhythm click k of M at
// round(k × bar length / M) from its bar line, heard at 0.7 times its volume after the beats.
std::vector<double> renderRhythm(const ClickVoices &voices, int beats, int bpm, int clicks,
                                 int measures, int poly, double swingPercent);
// The celebration's cheer before encoding: seeded applause and the C-major fanfare, limited.
std::vector<double> renderCheer();
std::vector<std::uint8_t> encode(const std::vector<double> &buffer);
void addTimbre(std::vector<double> &buffer, std::int64_t start, ClickTimbre timbre, double gain);

} // namespace taktora::reference
