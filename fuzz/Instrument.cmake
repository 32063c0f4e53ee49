# The fuzz build: every library the harnesses link carries libFuzzer's coverage hooks and the address
# and undefined-behaviour checks, so a fault anywhere in our code stops the run; only the harnesses
# link libFuzzer's own main (fuzz/CMakeLists.txt).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "IDLE_FUZZ needs clang: configure with CC=clang CXX=clang++ (scripts/fuzz does)")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
  -fno-omit-frame-pointer -fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/ubsan-ignore.txt)
add_link_options(-fsanitize=address,undefined)
