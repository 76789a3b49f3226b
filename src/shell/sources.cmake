list(APPEND APP_SOURCES
  shell/app_main.h shell/app_main.cpp
  shell/localizer.h shell/localizer.cpp)
list(APPEND APP_QML_FILES shell/TaktoraApp.qml)
list(APPEND APP_QML_SINGLETONS shell/Theme.qml)
