// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QStringView>

class QPainter;

namespace taktora {

// The two families of line icons: the main screen's (play, stop, arrows, lock…) and the
// slightly smaller strokes of the presets, volume and options panels.
enum class IconSet
{
    Main,
    Panel
};

// Draws icon `name` of `set`, designed on a 24 × 24 grid, scaled to a square of `side` at the
// painter's origin. `filled` selects the solid variant where one exists (the pin).
// Returns false, drawing nothing, for a name the set does not have.
bool drawLineIcon(QPainter &painter, IconSet set, QStringView name, const QColor &color,
                  bool filled, qreal side);

} // namespace taktora
