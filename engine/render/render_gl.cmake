# The OpenGL ES 2 renderer and its surfaces: headless through EGL (Mesa's surfaceless platform) and
# a desktop window through SDL2. Included from engine/CMakeLists.txt.
# GLOBAL: the static library's link line reaches its users in other directories.
pkg_check_modules(IDLE_EGL REQUIRED IMPORTED_TARGET GLOBAL egl)
pkg_check_modules(IDLE_GLES2 REQUIRED IMPORTED_TARGET GLOBAL glesv2)
pkg_check_modules(IDLE_SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)

idle_engine_module(engine_render_gl
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GLRenderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SurfaceHeadless.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SurfaceWindow.cpp
  DEPS engine_core
  PRIVATE_DEPS PkgConfig::IDLE_EGL PkgConfig::IDLE_GLES2 PkgConfig::IDLE_SDL2)
target_link_libraries(engine INTERFACE engine_render_gl)
