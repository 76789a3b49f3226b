# SPDX-License-Identifier: GPL-3.0-or-later
# Custom controls: the LED tempo dial with its glow program, the confetti burst and line icons.
# Their maths and QPainter drawing build as a small library that tests and benchmarks link alone.
add_library(taktora_widgets_logic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/led_dial_geometry.h ${CMAKE_CURRENT_LIST_DIR}/led_dial_geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/led_dial_painter.h ${CMAKE_CURRENT_LIST_DIR}/led_dial_painter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/led_glow_image.h ${CMAKE_CURRENT_LIST_DIR}/led_glow_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/confetti_model.h ${CMAKE_CURRENT_LIST_DIR}/confetti_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_icons.h ${CMAKE_CURRENT_LIST_DIR}/line_icons.cpp)
target_include_directories(taktora_widgets_logic PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(taktora_widgets_logic PUBLIC Qt6::Gui)
taktora_warnings(taktora_widgets_logic)

list(APPEND APP_SOURCES
  widgets/led_dial.h widgets/led_dial.cpp
  widgets/led_dial_accessible.h widgets/led_dial_accessible.cpp
  widgets/led_dial_items.h widgets/led_dial_items.cpp
  widgets/led_glow_shader.h widgets/led_glow_shader.cpp
  widgets/confetti_burst.h widgets/confetti_burst.cpp
  widgets/line_icon.h widgets/line_icon.cpp
  widgets/made_on_demand.h widgets/made_on_demand.cpp)
list(APPEND APP_LIBS taktora_widgets_logic)
list(APPEND APP_QML_FILES widgets/TextGlow.qml widgets/FocusRing.qml widgets/ThemeButton.qml)
