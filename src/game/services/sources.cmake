list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/register_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ad_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/show_rewarded_ad_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rate_pop_handler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xml_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/promo_app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notification_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analytics_init.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dont_destroy_on_load.cpp
)
