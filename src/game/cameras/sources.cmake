list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/register_cameras.cpp
  ${CMAKE_CURRENT_LIST_DIR}/smooth_follow_cs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/move_camera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/countdown_cue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tap_to_skip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/introcam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera_follow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenario_cam_trigger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tagged_camera.cpp
)
