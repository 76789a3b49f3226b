# Files of this subsystem: APP_SOURCES, APP_QML_FILES, APP_LIBS (pure-logic libraries).

# The tuning table, note names and row geometry: plain C++, testable alone.
add_library(tuner_core STATIC tuner/tunings.h tuner/tunings.cpp)
target_include_directories(tuner_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/tuner)
taktora_warnings(tuner_core)
list(APPEND APP_LIBS tuner_core)

list(APPEND APP_SOURCES
  tuner/tuner_services.h tuner/tuner_services.cpp
  tuner/tuner_page_state.h tuner/tuner_page_state.cpp
  tuner/engine_tone_player.cpp)
list(APPEND APP_SOURCES tuner/headstock_icon_painter.h tuner/headstock_icon_painter.cpp)
list(APPEND APP_QML_FILES tuner/TunerPage.qml)
