list(APPEND APP_SOURCES
  platform/preference_store.h platform/preference_store.cpp
  platform/settings_preference_store.h platform/settings_preference_store.cpp
  platform/app_data_directory.h platform/app_data_directory.cpp
  platform/timer.h
  platform/sleep_inhibitor.h
  platform/dbus_sleep_inhibitor.h platform/dbus_sleep_inhibitor.cpp
  platform/window_controller.h
  platform/quick_window_controller.h platform/quick_window_controller.cpp
  platform/platform_services.h platform/platform_services.cpp
  platform/single_instance.h platform/single_instance.cpp
  platform/unix_signals.h platform/unix_signals.cpp)
