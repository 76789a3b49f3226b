# SPDX-License-Identifier: GPL-3.0-or-later
list(APPEND APP_SOURCES guide/guide_model.h guide/guide_model.cpp)
list(APPEND APP_QML_FILES guide/GuideTab.qml guide/GuideCard.qml)
