# SPDX-License-Identifier: GPL-3.0-or-later
# Practice model: the trainer's stage plan, the practice clock and the practice log on disk.
# taktora_practice is plain C++ (no Qt) so the render tool, the fuzzer and tests link it alone;
# taktora_practice_store adds the files and the asynchronous store (QtCore only).
add_library(taktora_practice STATIC
  ${CMAKE_CURRENT_LIST_DIR}/practice_plan.h ${CMAKE_CURRENT_LIST_DIR}/practice_plan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/practice_seconds_map.h ${CMAKE_CURRENT_LIST_DIR}/practice_seconds_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/practice_clock.h ${CMAKE_CURRENT_LIST_DIR}/practice_clock.cpp)
target_include_directories(taktora_practice PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(taktora_practice PRIVATE nlohmann_json::nlohmann_json)
set_target_properties(taktora_practice PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
taktora_warnings(taktora_practice)

add_library(taktora_practice_store STATIC
  ${CMAKE_CURRENT_LIST_DIR}/year_file_family.h ${CMAKE_CURRENT_LIST_DIR}/year_file_family.cpp
  ${CMAKE_CURRENT_LIST_DIR}/practice_log_files.h ${CMAKE_CURRENT_LIST_DIR}/practice_log_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/practice_store.h ${CMAKE_CURRENT_LIST_DIR}/practice_store.cpp)
target_include_directories(taktora_practice_store PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(taktora_practice_store PUBLIC taktora_practice taktora_preferences Qt6::Core)
taktora_warnings(taktora_practice_store)

list(APPEND APP_LIBS taktora_practice_store taktora_practice)
