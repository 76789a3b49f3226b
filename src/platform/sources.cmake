# SPDX-License-Identifier: GPL-3.0-or-later
# The preference store interface: QtCore only, so the practice store links it without App.
add_library(taktora_preferences STATIC platform/preference_store.h platform/preference_store.cpp
  platform/device_id.h platform/device_id.cpp)
set_target_properties(taktora_preferences PROPERTIES AUTOMOC OFF)
target_include_directories(taktora_preferences PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(taktora_preferences PUBLIC Qt6::Core)
taktora_warnings(taktora_preferences)
list(APPEND APP_LIBS taktora_preferences)

list(APPEND APP_SOURCES
  platform/settings_preference_store.h platform/settings_preference_store.cpp
  platform/app_data_directory.h platform/app_data_directory.cpp
  platform/timer.h
  platform/sleep_inhibitor.h
  platform/dbus_sleep_inhibitor.h platform/dbus_sleep_inhibitor.cpp
  platform/file_chooser.h
  platform/portal_file_chooser.h platform/portal_file_chooser.cpp
  platform/window_controller.h
  platform/quick_window_controller.h platform/quick_window_controller.cpp
  platform/platform_services.h platform/platform_services.cpp
  platform/single_instance.h platform/single_instance.cpp
  platform/unix_signals.h platform/unix_signals.cpp)
