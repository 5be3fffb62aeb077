# Drawing: Cairo for the frame, Pango for text, libpng and libjpeg for pictures. Linked
# privately: no public engine header includes them, so the game never sees them.
pkg_check_modules(LUNAVELLE_DRAWING REQUIRED IMPORTED_TARGET cairo pixman-1 pangocairo pango pangoft2 fontconfig libpng libjpeg)
target_link_libraries(lunavelle_engine PRIVATE PkgConfig::LUNAVELLE_DRAWING)
