// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointF>
#include <vector>

// The confetti burst as pure maths: launching the strips and placing them at any moment.
namespace taktora::confetti {

inline constexpr int kStripCount = 190;
inline constexpr double kDurationSeconds = 3.2;

// Uniform draws of one burst, taken in a fixed order.
class UniformSource
{
public:
    virtual ~UniformSource() = default;
    virtual double nextReal() = 0;      // [0, 1)
    virtual int nextInt(int bound) = 0; // 0 … bound − 1
};

// An unseeded generator (seeded from the system's entropy).
class SystemUniformSource : public UniformSource
{
public:
    SystemUniformSource();
    double nextReal() override;
    int nextInt(int bound) override;

private:
    unsigned long long m_state[4];
};

struct Strip
{
    bool fromLeft = true;
    QPointF velocity; // pixels per second, y down
    QColor color;
    double width = 0.0;
    double length = 0.0;
    double spin = 0.0;     // radians per second
    double rotation = 0.0; // radians at launch
};

// One strip to draw: centre, turn and opacity at a moment.
struct PlacedStrip
{
    QPointF centre;
    double rotation = 0.0;
    const Strip *strip = nullptr;
};

const std::vector<QColor> &palette();

std::vector<Strip> launch(UniformSource &random);

// Fraction of the velocity integral reached after t seconds of exponential drag.
double dragFactor(double t);
double opacityAt(double t);
// Strips still inside the window at t seconds, in launch order; empty when t ≤ 0.
std::vector<PlacedStrip> place(const std::vector<Strip> &strips, double t, double width,
                               double height);

} // namespace taktora::confetti
