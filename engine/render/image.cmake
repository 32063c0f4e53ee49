# Image decode/encode over stb; included from engine/render/CMakeLists.txt.
idle_engine_module(engine_image SOURCES ${CMAKE_CURRENT_LIST_DIR}/Image.cpp DEPS engine_base)
target_link_libraries(engine INTERFACE engine_image)
