list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/register_bike.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rbike.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rbike_drive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rbike_crash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rbike_contacts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rcollision_tester.cpp
  ${CMAKE_CURRENT_LIST_DIR}/collision_tester2d.cpp
  ${CMAKE_CURRENT_LIST_DIR}/switch_handler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ai_rider.cpp
)
