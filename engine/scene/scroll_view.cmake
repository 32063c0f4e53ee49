# The scroll view: a window onto a larger container, dragged by touch. Included from
# engine/CMakeLists.txt.
idle_engine_module(engine_scroll_view
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScrollView.cpp
  DEPS engine_core engine_actions engine_scene_extras)
target_link_libraries(engine INTERFACE engine_scroll_view)
