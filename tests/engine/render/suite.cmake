# Picture and renderer tests: their own program, since some write JPEG files with libjpeg.
pkg_check_modules(LUNAVELLE_TEST_JPEG REQUIRED IMPORTED_TARGET libjpeg)
lunavelle_test_suite(render_tests engine/render PkgConfig::LUNAVELLE_TEST_JPEG)
