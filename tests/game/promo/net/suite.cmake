# The promotion client against servers on loopback ports: a scripted cpp-httplib fake and the
# real promotion server in process, seeded from the built sample data.
pkg_check_modules(LUNAVELLE_PROMO_TEST_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
file(GLOB PROMO_NET_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(promo_net_tests ${PROMO_NET_SOURCES})
target_link_libraries(promo_net_tests PRIVATE lunavelle_test_support lunavelle_game lunavelle_server_core
                      PkgConfig::LUNAVELLE_PROMO_TEST_HTTPLIB GTest::gtest_main)
target_compile_definitions(promo_net_tests PRIVATE LUNAVELLE_SERVER_SAMPLE_DIR="${LUNAVELLE_SERVER_SAMPLE}")
add_dependencies(promo_net_tests assets server_sample)
gtest_discover_tests(promo_net_tests DISCOVERY_TIMEOUT 60)
