# End-to-end tests of the hosts: the built headless host run as a process on scripts, its
# dumps read back; plus the script reader and runner, the tree dump and the desktop host's
# finger ids in process.
find_package(RapidJSON REQUIRED)
pkg_check_modules(LUNAVELLE_E2E_SQLITE REQUIRED IMPORTED_TARGET sqlite3)  # reading the promotion server's reports
file(GLOB E2E_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(e2e_tests ${E2E_SOURCES} ${PROJECT_SOURCE_DIR}/host/desktop/FingerMap.cpp
  ${PROJECT_SOURCE_DIR}/host/desktop/FrameFit.cpp)
target_link_libraries(e2e_tests PRIVATE lunavelle_headless_script lunavelle_test_support GTest::gtest_main
                      PkgConfig::LUNAVELLE_E2E_SQLITE)
target_include_directories(e2e_tests PRIVATE ${RapidJSON_INCLUDE_DIRS} ${RAPIDJSON_INCLUDE_DIRS})
target_compile_definitions(e2e_tests PRIVATE
  LUNAVELLE_HEADLESS_BIN="$<TARGET_FILE:lunavelle-headless>"
  LUNAVELLE_DESKTOP_BIN="$<TARGET_FILE:lunavelle>"
  LUNAVELLE_SERVER_BIN="$<TARGET_FILE:lunavelle-server>")
add_dependencies(e2e_tests lunavelle-headless lunavelle lunavelle-server server_sample)
gtest_discover_tests(e2e_tests DISCOVERY_TIMEOUT 60)
