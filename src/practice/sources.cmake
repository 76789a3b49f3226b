# Files of this subsystem: APP_SOURCES, APP_QML_FILES, APP_LIBS (pure-logic libraries).
