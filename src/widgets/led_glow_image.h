// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/led_dial_geometry.h"

#include <QImage>
#include <QRectF>

namespace taktora::dial {

// The light is stored divided by this, so the breath can still lift a full light above full
// before the screen clips it, as the program does.
inline constexpr double kGlowHeadroom = 1.07;

// The glow program's picture of one bloom (led_glow.frag, breath left out: it only scales the
// light), computed once on the CPU so the dial can show it as a texture instead of running the
// program on every frame. `pixels` square pixels cover the bloom's square; the start angle is
// ignored (the caller turns the square). Opaque pixels whose colour is the light to add, divided
// by kGlowHeadroom.
QImage glowImage(const Bloom &bloom, int pixels);

// The part of `image` that shows, in texture coordinates (0…1), one pixel wider on every side
// for the filtering: every pixel with any colour for light added onto what lies below
// (`additive`, RGBA8888), every pixel with any coverage otherwise (premultiplied ARGB32). Empty
// when nothing shows.
QRectF shownPart(const QImage &image, bool additive);

// The breath the program multiplies every light by, at `seconds` since the sound started.
double glowBreath(double seconds);

} // namespace taktora::dial
