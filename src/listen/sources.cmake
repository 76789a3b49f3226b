# SPDX-License-Identifier: GPL-3.0-or-later
# Files of this subsystem: APP_SOURCES, APP_QML_FILES, APP_LIBS (pure-logic libraries).

# The detectors that call aubio, in a library of their own that the program loads when the tuner
# or the coach first listens. Tests of the detectors link it directly.
find_package(PkgConfig REQUIRED)
pkg_check_modules(AUBIO REQUIRED IMPORTED_TARGET aubio)
add_library(taktora_listen SHARED
  listen/listen_entry.cpp
  listen/pitch_detector.h listen/pitch_detector.cpp
  listen/onset_detector.h listen/onset_detector.cpp)
set_target_properties(taktora_listen PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_include_directories(taktora_listen PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(taktora_listen PUBLIC taktora_audio_synth PRIVATE PkgConfig::AUBIO
  taktora_audio_sound_file)
taktora_warnings(taktora_listen)

# Finds and loads it (QtCore for the warning only).
add_library(taktora_listen_loader STATIC listen/listen_module.h listen/listen_module.cpp)
set_target_properties(taktora_listen_loader PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_include_directories(taktora_listen_loader PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(taktora_listen_loader PUBLIC Qt6::Core taktora_audio_synth
  PRIVATE ${CMAKE_DL_LIBS})
taktora_warnings(taktora_listen_loader)
list(APPEND APP_LIBS taktora_listen_loader)
