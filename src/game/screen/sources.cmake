list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/register_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_resolution_set.cpp
  ${CMAKE_CURRENT_LIST_DIR}/adjust_to_screen.cpp
)
