# The key-value store keeps its file as JSON (RapidJSON is header-only).
find_package(RapidJSON REQUIRED)
target_include_directories(lunavelle_engine PRIVATE ${RapidJSON_INCLUDE_DIRS} ${RAPIDJSON_INCLUDE_DIRS})
