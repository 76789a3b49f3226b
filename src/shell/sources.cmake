# The text catalog: pure C++ with ICU's plural rules, so its tests link it alone.
add_library(taktora_l10n STATIC
  ${CMAKE_CURRENT_LIST_DIR}/l10n/app_localizations.h
  ${CMAKE_CURRENT_LIST_DIR}/l10n/app_localizations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/l10n/app_localizations_de.cpp
  ${CMAKE_CURRENT_LIST_DIR}/l10n/app_localizations_en.cpp
  ${CMAKE_CURRENT_LIST_DIR}/l10n/app_localizations_es.cpp
  ${CMAKE_CURRENT_LIST_DIR}/l10n/app_localizations_fr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/l10n/app_localizations_id.cpp
  ${CMAKE_CURRENT_LIST_DIR}/l10n/app_localizations_it.cpp
  ${CMAKE_CURRENT_LIST_DIR}/l10n/app_localizations_ja.cpp
  ${CMAKE_CURRENT_LIST_DIR}/l10n/app_localizations_ko.cpp
  ${CMAKE_CURRENT_LIST_DIR}/l10n/app_localizations_pt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/l10n/app_localizations_ru.cpp
  ${CMAKE_CURRENT_LIST_DIR}/l10n/app_localizations_zh.cpp)
target_include_directories(taktora_l10n PUBLIC ${CMAKE_CURRENT_LIST_DIR}/l10n)
target_link_libraries(taktora_l10n PUBLIC Qt6::Core PRIVATE ICU::uc ICU::i18n)
taktora_warnings(taktora_l10n)

list(APPEND APP_SOURCES
  shell/app_main.h shell/app_main.cpp
  shell/locale_controller.h shell/locale_controller.cpp
  shell/localizer.h shell/localizer.cpp
  shell/practice_log_notice.h shell/practice_log_notice.cpp)
list(APPEND APP_QML_FILES shell/TaktoraApp.qml shell/PracticeLogNoticeDialog.qml)
list(APPEND APP_QML_SINGLETONS shell/Theme.qml)
list(APPEND APP_LIBS taktora_l10n)
