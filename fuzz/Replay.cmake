# Replays the committed fuzz regression inputs (fuzz/regressions/TARGET/)
# through each fuzz target built as a plain test program. Included from
# tests/CMakeLists.txt, so every build and the sanitizer build check them.
include(${CMAKE_CURRENT_LIST_DIR}/Targets.cmake)
foreach(target ${TARKELC_FUZZ_TARGETS})
  tarkelc_fuzz_target_ready(${target} ${PROJECT_SOURCE_DIR}/src ready)
  file(GLOB inputs ${CMAKE_CURRENT_LIST_DIR}/regressions/${target}/*)
  if(ready AND inputs)
    add_executable(tarkelc_replay_${target}
      ${CMAKE_CURRENT_LIST_DIR}/${target}.cpp ${CMAKE_CURRENT_LIST_DIR}/ReplayMain.cpp)
    target_link_libraries(tarkelc_replay_${target} PRIVATE tarkelc_testlib)
    add_test(NAME fuzz_regressions_${target}
      COMMAND tarkelc_replay_${target} ${CMAKE_CURRENT_LIST_DIR}/regressions/${target})
    set_tests_properties(fuzz_regressions_${target} PROPERTIES LABELS unit TIMEOUT 300)
  endif()
endforeach()
