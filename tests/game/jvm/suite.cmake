# The screenshot panel against the real JVM running the desktop Java part (host/java, built
# first). Built like the bridge's own JVM suite (tests/engine/jvm): the JVM takes SIGSEGV and
# SIGBUS for itself, so this program takes that suite's AddressSanitizer defaults, and it links
# libjvm at start-up so that LeakSanitizer can scan the JVM's threads.
file(GLOB_RECURSE game_jvm_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(game_jvm_tests ${game_jvm_test_sources} ${PROJECT_SOURCE_DIR}/tests/engine/jvm/SanitizerOptions.cpp)
target_link_libraries(game_jvm_tests PRIVATE lunavelle_test_support lunavelle_game GTest::gtest_main ${LUNAVELLE_LIBJVM})
set_target_properties(game_jvm_tests PROPERTIES BUILD_RPATH ${LUNAVELLE_JAVA_HOME}/lib/server)
target_compile_definitions(game_jvm_tests PRIVATE "LUNAVELLE_JAVA_JAR_DEFAULT=\"${LUNAVELLE_JAVA_JAR}\"")
add_dependencies(game_jvm_tests lunavelle_java assets)
gtest_discover_tests(game_jvm_tests DISCOVERY_TIMEOUT 60)
