// The main window's close request.
#include "home_page_state.h"
#include "platform/platform_services.h"

namespace taktora {

void HomePageState::onWindowClose()
{
    _saveTimer->cancel();
    // The window closes even when writing fails.
    try {
        _saveNow(true);
    } catch (...) {
    }
    if (WindowController *window = PlatformServices::instance().windowController()) {
        window->setPreventClose(false);
        window->close();
    }
}

} // namespace taktora
