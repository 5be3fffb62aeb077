# Seeded random play of the headless host (tools/monkey.py, see its --help): from the title and
# from each scene's entry, a few hundred events at two window sizes, under the build's
# sanitizers. A failing case names the script that replays it (in build/monkey/).
# A new starting point is a script here that leads to it, and one line below.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(LUNAVELLE_MONKEY_DIR ${CMAKE_CURRENT_LIST_DIR})
set(LUNAVELLE_MONKEY_RUN --seed 1 --events 300 --size 768x1024 --size 1080x2340 --out ${PROJECT_BINARY_DIR}/monkey)

function(lunavelle_monkey_case name start)
  if(NOT start STREQUAL "title")
    set(start ${LUNAVELLE_MONKEY_DIR}/${start})
  endif()
  add_test(NAME Monkey.${name}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/monkey.py run --start ${start} ${LUNAVELLE_MONKEY_RUN}
            --host $<TARGET_FILE:lunavelle-headless>)
  set_tests_properties(Monkey.${name} PROPERTIES TIMEOUT 900 LABELS monkey)
endfunction()

lunavelle_monkey_case(Title title)
lunavelle_monkey_case(Treatment treatment.txt)
lunavelle_monkey_case(Palace palace.txt)
lunavelle_monkey_case(Challenge challenge.txt)
lunavelle_monkey_case(MakeUp makeup.txt)
lunavelle_monkey_case(DressUp dressup.txt)
lunavelle_monkey_case(PhotoShow photoshow.txt)

# The player itself, against a stand-in host with planted faults.
add_test(NAME Monkey.FindsReplaysAndShrinksFaults COMMAND ${Python3_EXECUTABLE} ${LUNAVELLE_MONKEY_DIR}/monkey_test.py)
