# SPDX-License-Identifier: GPL-3.0-or-later
# Files of this subsystem: APP_SOURCES, APP_QML_FILES, APP_LIBS (pure-logic libraries).

# Synthesis: plain C++, shared by the program, taktora-render, tests and benchmarks.
add_library(taktora_audio_synth STATIC audio/click_synth.h audio/click_synth.cpp
  audio/beat_pattern.h audio/beat_pattern.cpp audio/gap_training.h audio/gap_training.cpp audio/bar_feed.h
  audio/sound_request.h)
set_target_properties(taktora_audio_synth PROPERTIES AUTOMOC OFF)
target_include_directories(taktora_audio_synth PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
taktora_warnings(taktora_audio_synth)

# The engine and its OpenAL Soft adapter (QtCore only).
add_library(taktora_audio_engine STATIC
  audio/monotonic_clock.h audio/monotonic_clock.cpp
  audio/sound_backend.h
  audio/openal_backend.h audio/openal_backend.cpp
  audio/sound_devices.h audio/openal_devices.cpp
  audio/metronome_engine.h audio/metronome_engine.cpp)
target_include_directories(taktora_audio_engine PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_include_directories(taktora_audio_engine SYSTEM PRIVATE ${OPENAL_INCLUDE_DIR})
target_link_libraries(taktora_audio_engine PUBLIC taktora_audio_synth Qt6::Core
  PRIVATE ${OPENAL_LIBRARY} ${CMAKE_DL_LIBS})
taktora_warnings(taktora_audio_engine)

list(APPEND APP_LIBS taktora_audio_engine taktora_audio_synth)

# Sound files read as clicks (libsndfile, libsamplerate): pure C++, linked by taktora-render and
# by the listening library, which the program loads only when it needs them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET GLOBAL sndfile)
pkg_check_modules(SAMPLERATE REQUIRED IMPORTED_TARGET samplerate)
add_library(taktora_audio_sound_file STATIC audio/sound_file.h audio/sound_file.cpp)
set_target_properties(taktora_audio_sound_file PROPERTIES AUTOMOC OFF)
target_include_directories(taktora_audio_sound_file PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(taktora_audio_sound_file PUBLIC taktora_audio_synth
  PRIVATE PkgConfig::SNDFILE PkgConfig::SAMPLERATE)
taktora_warnings(taktora_audio_sound_file)

# The default sound input (OpenAL Soft's capture extension), used by the tuner's listening mode.
add_library(taktora_audio_capture STATIC audio/sound_capture.h audio/openal_capture.cpp)
set_target_properties(taktora_audio_capture PROPERTIES AUTOMOC OFF)
target_include_directories(taktora_audio_capture PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_include_directories(taktora_audio_capture SYSTEM PRIVATE ${OPENAL_INCLUDE_DIR})
target_link_libraries(taktora_audio_capture PRIVATE ${OPENAL_LIBRARY})
taktora_warnings(taktora_audio_capture)
list(APPEND APP_LIBS taktora_audio_capture)
