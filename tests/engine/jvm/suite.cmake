# The Java bridge: in-process tests and tests against the real JVM running the desktop Java
# part (host/java, built first). The JVM takes SIGSEGV and SIGBUS for itself, so this program
# sets its own AddressSanitizer defaults (SanitizerOptions.cpp); the JVM's own memory is
# suppressed in tests/lsan.supp, and leaks of our code are reported as in every suite.
# The program links libjvm at start-up (the engine would dlopen it): LeakSanitizer cannot scan
# the thread-local storage of a JVM loaded later, while this way it scans everything.
file(GLOB_RECURSE jvm_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(jvm_tests ${jvm_test_sources})
target_link_libraries(jvm_tests PRIVATE lunavelle_test_support GTest::gtest_main ${LUNAVELLE_LIBJVM})
set_target_properties(jvm_tests PROPERTIES BUILD_RPATH ${LUNAVELLE_JAVA_HOME}/lib/server)
target_compile_definitions(jvm_tests PRIVATE "LUNAVELLE_JAVA_JAR_DEFAULT=\"${LUNAVELLE_JAVA_JAR}\"")
add_dependencies(jvm_tests lunavelle_java)
gtest_discover_tests(jvm_tests DISCOVERY_TIMEOUT 60)
