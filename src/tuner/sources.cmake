# SPDX-License-Identifier: GPL-3.0-or-later
# Files of this subsystem: APP_SOURCES, APP_QML_FILES, APP_LIBS (pure-logic libraries).

# The tuning table, note names and row geometry: plain C++, testable alone.
add_library(tuner_core STATIC tuner/tunings.h tuner/tunings.cpp)
target_include_directories(tuner_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
taktora_warnings(tuner_core)
list(APPEND APP_LIBS tuner_core)

list(APPEND APP_SOURCES
  tuner/tuner_services.h
  tuner/tuner_page_state.h tuner/tuner_page_state.cpp
  tuner/engine_tone_player.cpp)
list(APPEND APP_SOURCES tuner/headstock_icon_painter.h tuner/headstock_icon_painter.cpp)
list(APPEND APP_QML_FILES tuner/TunerPage.qml)

# Listening: the detected pitch steadied, plain C++ without Qt (the detector itself is in
# taktora_listen, see listen/sources.cmake).
add_library(tuner_listen STATIC listen/pitch_detector.h tuner/heard_pitch.h tuner/heard_pitch.cpp)
set_target_properties(tuner_listen PROPERTIES AUTOMOC OFF)
target_include_directories(tuner_listen PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tuner_listen PUBLIC tuner_core)
taktora_warnings(tuner_listen)
list(APPEND APP_LIBS tuner_listen)

list(APPEND APP_SOURCES
  tuner/pitch_listener.h tuner/pitch_listener.cpp
  tuner/tuner_listen_view.h tuner/tuner_listen_view.cpp)
