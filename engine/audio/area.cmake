# Sound through SDL2_mixer (used only when a host asks for it).
pkg_check_modules(LUNAVELLE_SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer sdl2)
target_link_libraries(lunavelle_engine PUBLIC PkgConfig::LUNAVELLE_SDL2_MIXER)
