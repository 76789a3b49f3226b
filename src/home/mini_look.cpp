// SPDX-License-Identifier: GPL-3.0-or-later
#include "home/mini_look.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace taktora::mini {

namespace {
// Works out lamp sizes, colours and glows, a progress fraction and a time text from the arguments
// alone, keeping no state. lampLook starts from a base diameter such as lampRow picks, enlarges it
// for the lit beat and blends its colours with mix.
constexpr std::uint32_t lampBase = 0xFF1E262C;
constexpr std::uint32_t lampSecondary = 0xFF49525E;
constexpr std::uint32_t lampOther = 0xFF39414B;
constexpr std::uint32_t white = 0xFFFFFFFF;
} // namespace

LampRow lampRow(int beats)
{
    const double diameter = beats <= 6 ? 22 : beats <= 9 ? 17 : 14;
    // The cell leaves room for the lit lamp's growth: at 22 it is 28.6 wide, and the lamp reaches
    // at most 1.28 × 22 = 28.16.
    return {diameter, beats <= 6 ? 10.0 : 5.0, 1.3 * diameter};
}

LampLook lampLook(int index, int currentBeat, bool secondaryAccent, double diameter, double level)
{
    level = std::clamp(level, 0.0, 1.0);
    LampLook look;
    look.diameter = diameter;
    if (index == currentBeat) {
        // The first beat stays whiter than the others: at full level it goes 0.70 of the way to
        // white, another beat 0.25.
        const double towardWhite = index == 0 ? 0.45 + 0.25 * level : 0.25 * level;
        look.color = mix(cyan, white, towardWhite);
        look.diameter = (1.18 + 0.1 * level) * diameter;
        look.glowCount = 2;
        look.glows[0] = {cyan, 0.9, 2 + 2 * level, 16 * (1 + level)};
        look.glows[1] = {cyan, 0.35 + 0.2 * level, 8 + 4 * level, 32 * (1 + level)};
    } else if (index == 0) {
        look.color = mix(cyan, lampBase, 0.5);
        look.glowCount = 1;
        look.glows[0] = {look.color, 0.55, 1, 9};
    } else {
        look.color = secondaryAccent ? lampSecondary : lampOther;
    }
    return look;
}

std::uint32_t mix(std::uint32_t from, std::uint32_t to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double a = (from >> shift) & 0xFF;
        const double b = (to >> shift) & 0xFF;
        // Doubles let b - a go negative: from 62 to 30 at t = 0.5 gives 46. Alpha is blended like
        // the colours.
        const auto channel = static_cast<std::uint32_t>(std::lround(a + (b - a) * t));
        out |= (channel & 0xFF) << shift;
    }
    return out;
}

double trainerProgress(long long remainingSeconds, long long totalSeconds)
{
    if (totalSeconds <= 0)
        return 0;
    const double value =
        1.0 - static_cast<double>(remainingSeconds) / static_cast<double>(totalSeconds);
    // More time remaining than the total would give a negative value, shown as 0.
    return std::clamp(value, 0.0, 1.0);
}

std::string formatSeconds(long long seconds)
{
    seconds = std::max(0LL, seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

} // namespace taktora::mini
