# SPDX-License-Identifier: GPL-3.0-or-later
# The tempo trainer: the run (plain QtCore, tested with fake timers, engine and renderer) and
# the trainer tab's view-models and screens.
add_library(taktora_trainer STATIC
  ${CMAKE_CURRENT_LIST_DIR}/trainer_settings.h ${CMAKE_CURRENT_LIST_DIR}/trainer_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stage_sound.h ${CMAKE_CURRENT_LIST_DIR}/stage_sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trainer_track.h ${CMAKE_CURRENT_LIST_DIR}/trainer_track.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stage_tightness.h ${CMAKE_CURRENT_LIST_DIR}/stage_tightness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trainer_run.h ${CMAKE_CURRENT_LIST_DIR}/trainer_run.cpp)
target_include_directories(taktora_trainer PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(taktora_trainer PUBLIC taktora_practice taktora_audio_synth Qt6::Core)
taktora_warnings(taktora_trainer)

list(APPEND APP_SOURCES
  home/trainer/trainer_view.h home/trainer/trainer_view.cpp
  home/trainer/trainer_controller.h home/trainer/trainer_controller.cpp
  home/trainer/range_picker.h home/trainer/range_picker.cpp)
list(APPEND APP_QML_FILES
  home/trainer/TrainerSettings.qml
  home/trainer/RangePickerSheet.qml
  home/trainer/TrainerActiveView.qml
  home/trainer/LedActionButton.qml
  home/trainer/TrainerTab.qml)
list(APPEND APP_LIBS taktora_trainer)
