# Particle definitions are XML property lists read with pugixml.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
target_link_libraries(lunavelle_engine PUBLIC PkgConfig::PUGIXML)
