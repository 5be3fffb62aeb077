# The promotion server: its HTTP side in process on a free loopback port with a temporary
# database seeded from the built sample data, and the built program for its command line.
# The tests speak to it through cpp-httplib's client.
find_package(RapidJSON REQUIRED)
pkg_check_modules(LUNAVELLE_SERVER_TEST_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
file(GLOB SERVER_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(server_tests ${SERVER_TEST_SOURCES})
target_link_libraries(server_tests PRIVATE lunavelle_server_core PkgConfig::LUNAVELLE_SERVER_TEST_HTTPLIB GTest::gtest_main)
target_include_directories(server_tests PRIVATE ${PROJECT_SOURCE_DIR} ${RapidJSON_INCLUDE_DIRS} ${RAPIDJSON_INCLUDE_DIRS})
target_compile_definitions(server_tests PRIVATE
  LUNAVELLE_SERVER_BIN="$<TARGET_FILE:lunavelle-server>"
  LUNAVELLE_SERVER_SAMPLE_DIR="${LUNAVELLE_SERVER_SAMPLE}")
add_dependencies(server_tests lunavelle-server server_sample)
gtest_discover_tests(server_tests DISCOVERY_TIMEOUT 60)
