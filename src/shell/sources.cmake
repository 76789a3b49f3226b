# SPDX-License-Identifier: GPL-3.0-or-later
# The text catalog: pure C++ with ICU's plural rules, so its tests link it alone. Each
# language's texts are an ARB file, built into the resources and read when first shown.
add_library(taktora_l10n STATIC
  ${CMAKE_CURRENT_LIST_DIR}/l10n/app_localizations.h
  ${CMAKE_CURRENT_LIST_DIR}/l10n/app_localizations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/l10n/arb_catalog.h
  ${CMAKE_CURRENT_LIST_DIR}/l10n/arb_catalog.cpp)
target_include_directories(taktora_l10n PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(taktora_l10n PUBLIC Qt6::Core PRIVATE ICU::uc ICU::i18n)
taktora_warnings(taktora_l10n)
set(TAKTORA_ARB_DIR ${PROJECT_SOURCE_DIR}/data/l10n CACHE INTERNAL "")
file(GLOB TAKTORA_ARB_FILES CONFIGURE_DEPENDS ${TAKTORA_ARB_DIR}/*.arb)
qt_add_resources(taktora_l10n taktora_l10n_texts PREFIX /l10n BASE ${TAKTORA_ARB_DIR}
  FILES ${TAKTORA_ARB_FILES})

list(APPEND APP_SOURCES
  shell/app_main.h shell/app_main.cpp
  shell/locale_controller.h shell/locale_controller.cpp
  shell/localizer.h shell/localizer.cpp
  shell/practice_log_notice.h shell/practice_log_notice.cpp)
list(APPEND APP_QML_FILES shell/TaktoraApp.qml shell/PracticeLogNoticeDialog.qml)
list(APPEND APP_QML_SINGLETONS shell/Theme.qml)
list(APPEND APP_LIBS taktora_l10n)
