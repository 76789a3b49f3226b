// taktora: the host program. Creates the main window, registers the platform services the
// application library calls, and hands over to the library.
#include "platform/app_data_directory.h"
#include "platform/dbus_sleep_inhibitor.h"
#include "platform/platform_services.h"
#include "platform/quick_window_controller.h"
#include "platform/settings_preference_store.h"
#include "shell/app_main.h"

#include <QGuiApplication>
#include <QQuickView>
#include <cstdio>
#include <exception>
#include <functional>

namespace {

// Each service is registered on its own; one that fails is reported and the start goes on.
void tryRegister(const char *service, const std::function<void()> &registration)
{
    try {
        registration();
    } catch (const std::exception &error) {
        std::fprintf(stderr,
                     "Taktora: could not register the %s service (%s); the application may not "
                     "work as expected.\n",
                     service, error.what());
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication::setOrganizationName(QStringLiteral("Taktora"));
    QGuiApplication::setApplicationName(QStringLiteral("Taktora"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.taktora.Taktora"));
    QGuiApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(true);

    QQuickView window;
    auto &services = taktora::PlatformServices::instance();

    tryRegister("screen information",
                [&] { services.setScreenInfo(std::make_unique<taktora::PrimaryScreenInfo>()); });
    tryRegister("preference store", [&] {
        services.setPreferences(std::make_unique<taktora::SettingsPreferenceStore>());
    });
    tryRegister("application data directory", [&] {
        services.setAppData(std::make_unique<taktora::StandardAppDataDirectory>());
    });
    tryRegister("display-sleep inhibitor", [&] {
        services.setSleepInhibitor(std::make_unique<taktora::DBusSleepInhibitor>());
    });
    tryRegister("window controller", [&] {
        services.setWindowController(
            std::make_unique<taktora::QuickWindowController>(&window, services.screenInfo()));
    });

    taktora::appMain(window);
    const int status = QGuiApplication::exec();
    services.reset();
    return status;
}
