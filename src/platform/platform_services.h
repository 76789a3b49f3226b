// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_data_directory.h"
#include "platform/file_chooser.h"
#include "platform/preference_store.h"
#include "platform/sleep_inhibitor.h"
#include "platform/window_controller.h"

#include <memory>

namespace taktora {

// The platform services the host registers before the application starts. Any service left
// unregistered is replaced by a harmless stand-in, so the program still runs.
class PlatformServices
{
public:
    static PlatformServices &instance();

    PreferenceStore &preferences();
    AppDataDirectory &appData();
    SleepInhibitor &sleepInhibitor();
    SaveFileChooser &fileChooser();
    // May be null when no window is attached (tests of non-window behaviour).
    WindowController *windowController() const { return m_window.get(); }
    ScreenInfo *screenInfo() const { return m_screens.get(); }

    void setPreferences(std::unique_ptr<PreferenceStore> store)
    {
        m_preferences = std::move(store);
    }
    void setAppData(std::unique_ptr<AppDataDirectory> dir) { m_appData = std::move(dir); }
    void setSleepInhibitor(std::unique_ptr<SleepInhibitor> s) { m_inhibitor = std::move(s); }
    void setFileChooser(std::unique_ptr<SaveFileChooser> c) { m_fileChooser = std::move(c); }
    void setWindowController(std::unique_ptr<WindowController> w) { m_window = std::move(w); }
    void setScreenInfo(std::unique_ptr<ScreenInfo> s) { m_screens = std::move(s); }
    // Drops every service (tests start each case from a clean slate).
    void reset();

private:
    std::unique_ptr<PreferenceStore> m_preferences;
    std::unique_ptr<AppDataDirectory> m_appData;
    std::unique_ptr<SleepInhibitor> m_inhibitor;
    std::unique_ptr<SaveFileChooser> m_fileChooser;
    std::unique_ptr<ScreenInfo> m_screens;
    std::unique_ptr<WindowController> m_window;
};

} // namespace taktora
