list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/register_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_sampling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/joy_stick_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common_controls.cpp
)
