list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/register_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_manger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tween_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/info_text.cpp
)
