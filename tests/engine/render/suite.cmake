# Picture and renderer tests: their own program, since some write PNG and JPEG files with
# libpng, zlib and libjpeg, check pixels against pixman and cairo, and draw the game's own scenes.
pkg_check_modules(LUNAVELLE_TEST_LIBS REQUIRED IMPORTED_TARGET libjpeg libpng zlib pixman-1 cairo)
lunavelle_test_suite(render_tests engine/render PkgConfig::LUNAVELLE_TEST_LIBS lunavelle_game)
add_dependencies(render_tests assets)
