// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace taktora {

// Geometry, colours and glows of the compact window, kept apart from Qt so they test alone.
// Colours are 0xAARRGGBB.
namespace mini {

inline constexpr std::uint32_t cyan = 0xFF3EE7F2;
inline constexpr std::uint32_t amber = 0xFFFFA742;

// The row of beat lamps for a measure of `beats` beats.
struct LampRow
{
    double diameter = 22;
    double gap = 10;
    double cell = 28.6; // each lamp stands centred in a square of this side
};
LampRow lampRow(int beats);

struct Glow
{
    std::uint32_t color = 0;
    double opacity = 0;
    double spread = 0;
    double blur = 0;
};

struct LampLook
{
    std::uint32_t color = 0;
    double diameter = 0;
    int glowCount = 0;
    std::array<Glow, 2> glows{};
};

// Lamp `index` of the measure while beat `currentBeat` is lit (-1: none) at flash `level` 0…1.
LampLook lampLook(int index, int currentBeat, bool secondaryAccent, double diameter, double level);

// `from` moved toward `to` by t (0…1), channel by channel, rounded.
std::uint32_t mix(std::uint32_t from, std::uint32_t to, double t);

// 1 − remaining / total, clamped to 0…1; 0 when the plan lasts no whole second.
double trainerProgress(long long remainingSeconds, long long totalSeconds);

// Minutes (not limited to 59), a colon and two-digit seconds: 304 → "5:04".
std::string formatSeconds(long long seconds);

} // namespace mini
} // namespace taktora
