// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/confetti_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace taktora::confetti {

namespace {

constexpr double kPi = std::numbers::pi;

// Advances the caller's seed on every call, so repeated calls give different words. Different
// seeds always mix to different results, so at most one of the four state words can be zero, and
// the generator above all must not start with all of them zero.
unsigned long long splitMix(unsigned long long &x)
{
    unsigned long long z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must lie between 1 and 63, because a shift by the full 64 bits is undefined.
unsigned long long rotl(unsigned long long x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

SystemUniformSource::SystemUniformSource()
{
    std::random_device device;
    unsigned long long seed = (static_cast<unsigned long long>(device()) << 32) ^ device();
    for (auto &s : m_state)
        s = splitMix(seed);
}

// xoshiro256**: fast, and plenty for scattering paper strips.
double SystemUniformSource::nextReal()
{
    const unsigned long long result = rotl(m_state[1] * 5, 7) * 9;
    const unsigned long long t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The
    // largest result is therefore just below 1.
    return double(result >> 11) * 0x1.0p-53;
}

int SystemUniformSource::nextInt(int bound)
{
    // A bound of 1 or less uses up no draw.
    if (bound <= 1)
        return 0;
    return std::min(bound - 1, int(nextReal() * bound));
}

const std::vector<QColor> &palette()
{
    static const std::vector<QColor> colours{
        QColor(0xFF3EE7F2u), QColor(0xFFFF5FA2u), QColor(0xFFFFD166u), QColor(0xFF7CFFB2u),
        QColor(0xFFFFA742u), QColor(0xFF7A6CF2u), QColor(0xFFFFFFFFu)};
    return colours;
}

// Each strip takes its draws in the same sequence: angle, speed, colour, width, length, spin,
// rotation. Reordering these lines changes the burst that a given source produces.
std::vector<Strip> launch(UniformSource &random)
{
    const auto &colours = palette();
    std::vector<Strip> strips;
    strips.reserve(kStripCount);
    for (int i = 0; i < kStripCount; ++i) {
        Strip s;
        s.fromLeft = i % 2 == 0;
        const double u1 = random.nextReal();
        // With y pointing down, -pi/2 is straight up. Left strips lean 0.38 radians to the right
        // and right strips the same to the left, each spread by up to 0.55 either way.
        const double angle = (s.fromLeft ? 0.38 : -0.38) - kPi / 2.0 + (u1 - 0.5) * 1.1;
        const double speed = random.nextReal() * 620.0 + 420.0;
        s.velocity = QPointF(std::cos(angle) * speed, std::sin(angle) * speed);
        const int c = random.nextInt(int(colours.size()));
        // The clamp protects the lookup from another UniformSource that returns an index outside
        // the palette.
        s.color = colours[size_t(std::clamp(c, 0, int(colours.size()) - 1))];
        s.width = random.nextReal() * 3.4 + 3.2;
        s.length = random.nextReal() * 9.0 + 9.0;
        s.spin = (random.nextReal() - 0.5) * 22.0;
        s.rotation = random.nextReal() * 2.0 * kPi;
        strips.push_back(s);
    }
    return strips;
}

// This is the integral of exp(-1.15 t). It starts at 0 and levels off near 0.87, so a launch speed
// of 1000 pixels per second carries a strip at most about 870 pixels.
double dragFactor(double t)
{
    return (1.0 - std::exp(-1.15 * t)) / 1.15;
}

double opacityAt(double t)
{
    // The fade lasts from 2.3 to 3.2 seconds and so ends exactly at kDurationSeconds; change them
    // together. At 2.75 seconds the opacity is 0.5.
    if (t < 2.3)
        return 1.0;
    return std::clamp(1.0 - (t - 2.3) / 0.9, 0.0, 1.0);
}

std::vector<PlacedStrip> place(const std::vector<Strip> &strips, double t, double width,
                               double height)
{
    std::vector<PlacedStrip> placed;
    if (strips.empty() || t <= 0.0)
        return placed;
    placed.reserve(strips.size());
    const double e = dragFactor(t);
    // The fall is not slowed by drag: it is 253 pixels after one second and 1012 after two.
    const double fall = 460.0 * 0.55 * t * t;
    for (const Strip &s : strips) {
        const double y = height - 20.0 + s.velocity.y() * e + fall;
        // Only strips below the bottom edge are dropped. One that has flown above the top is kept,
        // because it can still fall back into view.
        if (y > height + 20.0)
            continue;
        const double x = (s.fromLeft ? 36.0 : width - 36.0) + s.velocity.x() * e;
        placed.push_back({QPointF(x, y), s.rotation + s.spin * t, &s});
    }
    return placed;
}

} // namespace taktora::confetti
