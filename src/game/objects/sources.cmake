list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/register_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/collision_converter.cpp
)
