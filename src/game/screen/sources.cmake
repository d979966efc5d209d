list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/register_screen.cpp
)
