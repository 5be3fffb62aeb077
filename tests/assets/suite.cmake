# The asset tree: the layout checker over every layout under assets/, the checker's own
# failure on a bad fixture, and the generated run-time tree (pictures, sounds, copies).
add_test(NAME assets.layouts_pass_the_checker
  COMMAND check_layouts --pictures ${LUNAVELLE_PICTURE_MANIFEST} ${PROJECT_SOURCE_DIR}/assets)
add_test(NAME assets.checker_rejects_a_bad_layout
  COMMAND ${CMAKE_COMMAND} -DCHECKER=$<TARGET_FILE:check_layouts> -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/check_bad_layout.cmake)

lunavelle_test_suite(asset_tests assets)
add_dependencies(asset_tests assets)
# Every test program reads the generated asset root.
add_dependencies(engine_tests assets)
