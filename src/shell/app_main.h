// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QQmlEngine;
class QQuickView;
class QString;

namespace taktora {

// The library's entry: loads the pinned language, prepares the window and starts the root.
// The host has registered the platform services before.
void appMain(QQuickView &view);
// The controls' style for `engine`'s windows, Qt's built-in dialogs (the fallback file dialog)
// included.
void useControlsStyle(QQmlEngine &engine);
// Adds the small font of note symbols and arrows as the fallback tried first after the
// interface font. Needs the application object.
void useSymbolFont();

} // namespace taktora
