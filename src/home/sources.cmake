# SPDX-License-Identifier: GPL-3.0-or-later
# The main screen. Tap tempo and the beat shown per frame are pure logic in taktora_home_logic.
add_library(taktora_home_logic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/tap_tempo.h ${CMAKE_CURRENT_LIST_DIR}/tap_tempo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/beat_frame.h ${CMAKE_CURRENT_LIST_DIR}/beat_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mini_look.h ${CMAKE_CURRENT_LIST_DIR}/mini_look.cpp)
target_include_directories(taktora_home_logic PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(taktora_home_logic PUBLIC taktora_audio_synth)
set_target_properties(taktora_home_logic PROPERTIES AUTOMOC OFF)
taktora_warnings(taktora_home_logic)

list(APPEND APP_SOURCES
  home/home_services.h home/home_default_services.cpp
  home/home_page_state.h home/home_page_state.cpp
  home/main_settings.h home/main_settings.cpp
  home/home_settings.cpp home/transport.h home/transport.cpp home/meter.h home/meter.cpp home/dial_glow.h home/compact_window.h
  home/compact_window.cpp
  home/preset_slots.h home/preset_slots.cpp home/home_controls.cpp home/settings_access.h
  home/sound_options.h home/sound_options.cpp
  home/sound_file_library.h home/sound_file_library.cpp
  home/practice_tools.h home/practice_tools.cpp
  home/practice_tracker.h home/practice_tracker.cpp
  home/activity_area.h home/activity_area.cpp
  home/key_router.h home/key_router.cpp
  home/spoken_tempo.h home/spoken_tempo.cpp
  home/drawer_state.h home/drawer_state.cpp
  home/sound_devices_view.h home/sound_devices_view.cpp
  home/coach_part.h home/coach_part.cpp
  home/data_folder.h home/data_folder.cpp)
list(APPEND APP_QML_FILES
  home/HomePage.qml home/TopBar.qml home/MetronomeTab.qml home/DialCenter.qml
  home/PlayButton.qml home/BottomBar.qml home/QuickBar.qml home/QuickItem.qml
  home/PracticeTimeChip.qml home/ChoiceMenu.qml
  home/PresetsPanel.qml home/VolumePanel.qml home/OptionsDrawer.qml
  home/PracticeStatsPanel.qml home/StillThereDialog.qml home/CongratsDialog.qml
  home/MiniBody.qml home/MiniBeatLamps.qml home/MiniPlayButton.qml home/GlowDisc.qml
  home/TrackSlider.qml home/CoachStrip.qml
  home/drawer/FoldingSection.qml home/drawer/SoundsSection.qml home/drawer/RhythmSection.qml
  home/drawer/PracticeToolsSection.qml home/drawer/TimingCoachSection.qml
  home/drawer/DisplaySection.qml home/drawer/LanguageSection.qml home/drawer/DevicesSection.qml home/drawer/ResetButton.qml
  home/drawer/ResetDialog.qml home/drawer/SwitchRow.qml home/drawer/CountRow.qml
  home/drawer/StepButton.qml home/drawer/ChoiceChip.qml home/drawer/TimbreSelector.qml
  home/drawer/LightOffsetRow.qml home/drawer/CoachLatencyRow.qml
  home/drawer/CoachMeasureRow.qml
  home/drawer/DataFolderSection.qml)
list(APPEND APP_LIBS taktora_home_logic)
include(home/trainer/sources.cmake)
