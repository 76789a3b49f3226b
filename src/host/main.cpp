// SPDX-License-Identifier: GPL-3.0-or-later
// taktora: the host program. Creates the main window, registers the platform services the
// application library calls, and hands over to the library.
#include "audio/sound_devices.h"
#include "platform/app_data_directory.h"
#include "platform/dbus_sleep_inhibitor.h"
#include "platform/platform_services.h"
#include "platform/portal_file_chooser.h"
#include "platform/quick_window_controller.h"
#include "platform/settings_preference_store.h"
#include "platform/single_instance.h"
#include "platform/unix_signals.h"
#include "shell/app_main.h"
#include "stats/stats_page_state.h"

#include <QGuiApplication>
#include <QQuickView>
#include <QSessionManager>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <string_view>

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
    // What the program sees of the sound devices, for choosing a name or a bug report: printed
    // without a window, a lock or a settings file.
    if (argc == 2 && std::string_view(argv[1]) == "--list-devices") {
        std::fputs(taktora::deviceListText(taktora::listOpenAlDevices()).c_str(), stdout);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--export-log") == 0) {
        // No window and no lock: it only reads, so it may run beside the program.
        QCoreApplication::setOrganizationName(QStringLiteral("Taktora"));
        QCoreApplication::setApplicationName(QStringLiteral("Taktora"));
        QCoreApplication app(argc, argv);
        if (argc != 3) {
            std::fprintf(stderr, "usage: taktora --export-log FILE.csv|-\n");
            return 2;
        }
        auto &services = taktora::PlatformServices::instance();
        services.setPreferences(std::make_unique<taktora::SettingsPreferenceStore>());
        services.setAppData(std::make_unique<taktora::ChosenAppDataDirectory>());
        const int status = taktora::exportLogCommand(QString::fromLocal8Bit(argv[2]));
        taktora::PlatformServices::instance().reset();
        return status;
    }

    const auto watched = {SIGTERM, SIGHUP, SIGINT, SIGUSR1};
    taktora::UnixSignals::blockUntilWatched(watched);
    // Another Taktora runs: it comes to the front, and this start ends before it opens a window
    // or writes anything.
    const QString busName = QStringLiteral("org.taktora.Taktora");
    taktora::SingleInstance instance(busName, taktora::SingleInstance::defaultLockPath());
    const auto lock = instance.takeLock();
    if (lock == taktora::SingleInstance::Lock::held) {
        QCoreApplication handOver(argc, argv);
        instance.activateOther();
        return 0;
    }

    QGuiApplication::setOrganizationName(QStringLiteral("Taktora"));
    QGuiApplication::setApplicationName(QStringLiteral("Taktora"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.taktora.Taktora"));
    QGuiApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(true);

    taktora::UnixSignals unixSignals(watched);
    if (instance.takeBusName() == taktora::SingleInstance::BusName::elsewhere) {
        // The lock file decides: holding it, this is the only Taktora, whoever owns the name.
        if (lock == taktora::SingleInstance::Lock::taken) {
            std::fprintf(stderr,
                         "Taktora: another program owns the name %s on the session bus; starting "
                         "anyway, since no other Taktora holds the lock file.\n",
                         qPrintable(busName));
        } else {
            // Without a lock file the name is all there is to go by.
            std::fprintf(stderr,
                         "Taktora: %s on the session bus is taken, so another Taktora runs; it "
                         "was asked to come to the front.\n",
                         qPrintable(busName));
            instance.activateOther();
            return 0;
        }
    }

    QQuickView window;
    auto &services = taktora::PlatformServices::instance();

    tryRegister("screen information",
                [&] { services.setScreenInfo(std::make_unique<taktora::PrimaryScreenInfo>()); });
    tryRegister("preference store", [&] {
        services.setPreferences(std::make_unique<taktora::SettingsPreferenceStore>());
    });
    tryRegister("application data directory",
                [&] { services.setAppData(std::make_unique<taktora::ChosenAppDataDirectory>()); });
    tryRegister("display-sleep inhibitor", [&] {
        services.setSleepInhibitor(std::make_unique<taktora::DBusSleepInhibitor>());
    });
    tryRegister("file dialog",
                [&] { services.setFileChooser(std::make_unique<taktora::PortalFileChooser>()); });
    tryRegister("window controller", [&] {
        services.setWindowController(
            std::make_unique<taktora::QuickWindowController>(&window, services.screenInfo()));
    });

    // A later start brings this window back, un-minimized, to the front.
    auto activate = [&] {
        if (taktora::WindowController *controller = services.windowController())
            controller->show();
        else
            window.show();
        window.raise();
        window.requestActivate();
    };
    QObject::connect(&instance, &taktora::SingleInstance::activationRequested, &window, activate);
    // Termination, hang-up, interrupt and the end of the session close the window as the user
    // would, so the practice log and the settings are saved first.
    auto endAsIfClosed = [&] {
        window.close();
        // A window never shown does not end the program by closing.
        if (!window.isVisible())
            QCoreApplication::quit();
    };
    QObject::connect(&unixSignals, &taktora::UnixSignals::received, &window,
                     [=](int number) { number == SIGUSR1 ? activate() : endAsIfClosed(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [=](QSessionManager &) { endAsIfClosed(); });

    taktora::appMain(window);
    const int status = QGuiApplication::exec();
    services.reset();
    return status;
}
