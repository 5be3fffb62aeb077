# The asset tree: the layout checker over every layout under assets/ with the pictures'
# captions, the checker's own failure on bad fixtures, and the generated run-time tree
# (pictures, sounds, copies).
add_test(NAME assets.layouts_pass_the_checker
  COMMAND check_layouts --pictures ${LUNAVELLE_PICTURE_MANIFEST} --captions ${LUNAVELLE_CAPTIONS}
          ${PROJECT_SOURCE_DIR}/assets)
add_test(NAME assets.checker_rejects_uncaptioned_pictures
  COMMAND ${CMAKE_COMMAND} -DCHECKER=$<TARGET_FILE:check_layouts> -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/check_captions.cmake)
add_test(NAME assets.checker_rejects_a_bad_layout
  COMMAND ${CMAKE_COMMAND} -DCHECKER=$<TARGET_FILE:check_layouts> -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/check_bad_layout.cmake)

lunavelle_test_suite(asset_tests assets lunavelle_game)
add_dependencies(asset_tests assets make_pictures)
# The screenshot test draws pictures without their captions to compare with.
target_compile_definitions(asset_tests PRIVATE LUNAVELLE_MAKE_PICTURES="$<TARGET_FILE:make_pictures>")
# Every test program reads the generated asset root.
add_dependencies(engine_tests assets)
