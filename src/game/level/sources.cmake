list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/register_level.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/helpmanager.cpp
)
