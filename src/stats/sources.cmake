# SPDX-License-Identifier: GPL-3.0-or-later
# Files of this subsystem: APP_SOURCES, APP_QML_FILES, APP_LIBS (pure-logic libraries).

# Chart arithmetic, year figures and the CSV table: plain C++, tested without a window.
add_library(taktora_stats STATIC
  ${CMAKE_CURRENT_LIST_DIR}/year_chart.h ${CMAKE_CURRENT_LIST_DIR}/year_chart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/year_summary.h ${CMAKE_CURRENT_LIST_DIR}/year_summary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/history_csv.h ${CMAKE_CURRENT_LIST_DIR}/history_csv.cpp)
target_include_directories(taktora_stats PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
taktora_warnings(taktora_stats)
list(APPEND APP_LIBS taktora_stats)

# The timing chart's grouping and layout over the coach's timing log.
add_library(taktora_stats_timing STATIC
  ${CMAKE_CURRENT_LIST_DIR}/timing_chart.h ${CMAKE_CURRENT_LIST_DIR}/timing_chart.cpp)
set_target_properties(taktora_stats_timing PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(taktora_stats_timing PUBLIC taktora_stats taktora_coach_log)
taktora_warnings(taktora_stats_timing)
list(APPEND APP_LIBS taktora_stats_timing)

# The charts' LED glow, stroked and blurred on the CPU (QtGui only, so it is measured alone).
add_library(taktora_stats_glow STATIC
  ${CMAKE_CURRENT_LIST_DIR}/led_glow.h ${CMAKE_CURRENT_LIST_DIR}/led_glow.cpp)
set_target_properties(taktora_stats_glow PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_include_directories(taktora_stats_glow PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(taktora_stats_glow PUBLIC Qt6::Gui)
taktora_warnings(taktora_stats_glow)
list(APPEND APP_LIBS taktora_stats_glow)

list(APPEND APP_SOURCES
  stats/stats_page_state.h stats/stats_page_state.cpp
  stats/chart_grid.h stats/chart_grid.cpp
  stats/year_chart_painter.h stats/year_chart_painter.cpp
  stats/timing_spread_view.h stats/timing_spread_view.cpp
  stats/timing_chart_painter.h stats/timing_chart_painter.cpp)
list(APPEND APP_QML_FILES stats/StatsPage.qml)
