# Runs the layout checker on fixtures/bad.csb: it must fail and name every fault with its place.
execute_process(
  COMMAND ${CHECKER} --pictures ${SOURCE_DIR}/assets/pictures.json --root ${SOURCE_DIR}/assets
          ${SOURCE_DIR}/tests/assets/fixtures/bad.csb
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the checker passed a bad layout:\n${out}${err}")
endif()
set(expected
  "bad.csb: /root/children/0/postion: unknown key \"postion\" in a sprite node"
  "bad.csb: /root/children/1/type: unknown node type \"button\""
  "bad.csb: /root/children/2/fontSize: expected a number, found a string"
  "bad.csb: /timeline/tracks/0/keys/0/frame: value 20 outside 0..10"
  "bad.csb: /timeline/tracks/0/keys/0/value: value 300 outside 0..255"
  "bad.csb: /timeline/tracks/0/node: no node at path \"villain\""
  "bad.csb: /root/anchor: the root's anchor must be \\[0, 0\\]"
  "bad.csb: /root/size: the root's size must be the design size \\[768, 1024\\]"
  "bad.csb: /root/children/0/picture: picture \"sample/nowhere.png\" is neither in the picture manifest"
  "checked 1 layout: 9 errors")
foreach(line IN LISTS expected)
  if(NOT out MATCHES "${line}")
    message(FATAL_ERROR "missing from the checker's report: ${line}\n--- report:\n${out}${err}")
  endif()
endforeach()
