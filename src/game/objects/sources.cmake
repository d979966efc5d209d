list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/register_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bridge_generator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/collision_converter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rotator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scale_obj.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_design.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_profile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/track_theme.cpp
)
