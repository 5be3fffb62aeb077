# The HTTP client's tests run against a loopback server of their own (cpp-httplib).
pkg_check_modules(LUNAVELLE_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
lunavelle_test_suite(net_tests engine/net PkgConfig::LUNAVELLE_HTTPLIB)
