include_guard(GLOBAL)

# A suite that runs the bridge's recording Java double (tests/java) in a real JVM, through the
# suite-wide JVM set-up of tests/java/JvmSupport.cpp. The double's jar is declared later in the
# tree walk, so the suite is tied to it once the whole tree has been read; without javac the
# suite's JVM tests skip.
function(idle_use_java_doubles suite)
  target_sources(${suite} PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/java/JvmSupport.cpp
    ${PROJECT_SOURCE_DIR}/tests/java/JvmUnderSanitizer.cpp)
  # A deferred call reads its arguments when it runs, so the suite's name is written in now.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL idle_tie_java_doubles [[${suite}]])")
endfunction()

function(idle_tie_java_doubles suite)
  if(TARGET bridge_java_doubles)
    add_dependencies(${suite} bridge_java_doubles)
    target_compile_definitions(${suite} PRIVATE
      IDLE_BRIDGE_DOUBLES_JAR="$<TARGET_PROPERTY:bridge_java_doubles,JAR_FILE>")
  endif()
endfunction()
