# Scene nodes that draw through the renderer's clipping, render targets and read-back; they work
# with any renderer, the null one included. Included from engine/CMakeLists.txt.
idle_engine_module(engine_scene_extras
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ClippingNode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgressBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RenderTexture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenCapture.cpp
  DEPS engine_core)
target_link_libraries(engine INTERFACE engine_scene_extras)
