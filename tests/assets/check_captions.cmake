# Runs the asset checker on the caption fixtures: a tray layout whose tools, and the pictures of
# the manifest whose roles are tool, item, cell or button, must all be captioned. The good
# captions pass; the bad ones fail, each fault named with its picture or its place.
set(fixtures ${SOURCE_DIR}/tests/assets/fixtures/captions)
function(check captions)
  execute_process(
    COMMAND ${CHECKER} --pictures ${fixtures}/pictures.json --captions ${fixtures}/${captions} --root ${fixtures}
            ${fixtures}/tray.csb
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(rc ${rc} PARENT_SCOPE)
  set(out "${out}${err}" PARENT_SCOPE)
endfunction()

check(good.captions.json)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the checker failed good captions:\n${out}")
endif()

check(bad.captions.json)
if(rc EQUAL 0)
  message(FATAL_ERROR "the checker passed pictures without captions:\n${out}")
endif()
set(expected
  "bad.captions.json: fix/tweezers_held.png: a tool picture needs a caption"
  "bad.captions.json: fix/colour1.png: a cell picture needs a caption"
  "bad.captions.json: fix/nowhere.png: not a picture of the picture manifest"
  "bad.captions.json: fix/colour2.png: only a tool or a guide hand has points"
  "bad.captions.json: fix/hand.png: a guide hand has one point, its fingertip"
  "bad.captions.json: fix/tray_bg.png: unknown role \"backdrop\""
  "tray.csb: /root/children/0/children/0/children/2/picture: tray tool \"niezi\" shows \"fix/tweezers.png\", which has no caption as a tool"
  "checked 1 layout: 7 errors")
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the checker's report: ${line}\n--- report:\n${out}")
  endif()
endforeach()
