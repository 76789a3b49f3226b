# SPDX-License-Identifier: GPL-3.0-or-later
# Files of this subsystem: APP_SOURCES, APP_QML_FILES, APP_LIBS (pure-logic libraries).

# The timing coach's analysis: the click grid, latency and figures over the note starts of an
# onset detector (taktora_listen). Plain C++ without Qt, tested on generated audio alone.
add_library(taktora_coach STATIC
  listen/onset_detector.h
  coach/timing_stats.h coach/timing_stats.cpp
  coach/click_tone_filter.h coach/click_tone_filter.cpp
  coach/timing_coach.h coach/timing_coach.cpp
  coach/latency_calibration.h coach/latency_calibration.cpp)
set_target_properties(taktora_coach PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_include_directories(taktora_coach PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
taktora_warnings(taktora_coach)
list(APPEND APP_LIBS taktora_coach)

# The timing log on disk, beside the practice log and written the same way.
add_library(taktora_coach_log STATIC coach/timing_log.h coach/timing_log.cpp)
set_target_properties(taktora_coach_log PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_include_directories(taktora_coach_log PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(taktora_coach_log PUBLIC Qt6::Core taktora_practice_store PRIVATE
  nlohmann_json::nlohmann_json)
taktora_warnings(taktora_coach_log)
list(APPEND APP_LIBS taktora_coach_log)

# The listening worker (QtCore only), so the thread tests run without the whole program.
add_library(taktora_coach_listen STATIC coach/coach_listener.h coach/coach_listener.cpp)
target_include_directories(taktora_coach_listen PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(taktora_coach_listen PUBLIC taktora_coach Qt6::Core
  PRIVATE taktora_audio_capture taktora_listen_loader)
taktora_warnings(taktora_coach_listen)
list(APPEND APP_LIBS taktora_coach_listen)
