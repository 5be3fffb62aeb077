# Picture and renderer tests: their own program, since some write JPEG files with libjpeg and
# check pixels against pixman.
pkg_check_modules(LUNAVELLE_TEST_LIBS REQUIRED IMPORTED_TARGET libjpeg pixman-1)
lunavelle_test_suite(render_tests engine/render PkgConfig::LUNAVELLE_TEST_LIBS)
