list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/register_level.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_handler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_buttons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_registration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/helpmanager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ride_log.cpp
)
