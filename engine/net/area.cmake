# The HTTP client runs on libcurl's multi interface.
pkg_check_modules(LUNAVELLE_CURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(lunavelle_engine PUBLIC PkgConfig::LUNAVELLE_CURL)
