# Text: FreeType faces with fontconfig fallback, glyph atlases, and the Label node; included from
# engine/CMakeLists.txt.
idle_engine_module(engine_label
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FontAtlas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FontFace.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FontLocator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Label.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LabelLayout.cpp
  DEPS engine_core
  PRIVATE_DEPS Freetype::Freetype Fontconfig::Fontconfig)
target_link_libraries(engine INTERFACE engine_label)
