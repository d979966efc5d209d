list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/register_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/collision_converter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lever_object.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loop_gate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_design.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_levers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_profile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_theme.cpp
)
