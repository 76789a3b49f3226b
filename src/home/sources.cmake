list(APPEND APP_QML_FILES home/HomePage.qml)
include(home/trainer/sources.cmake)
