# The test program is compiled in batches: each batch is one translation unit that includes up
# to QX_TEST_UNITY_BATCH sources of one folder of tests/, so that GoogleTest's, the standard
# library's and the toolkit's headers are compiled once a batch instead of once a file (that
# takes the tests' compile time to less than half). A batch holds files of one folder only, so a
# new file shares its batch with its neighbours alone: file-local names (in an anonymous
# namespace) must differ from theirs. A file whose local names clash with a neighbour's is
# listed in QX_TEST_UNITY_ALONE and compiled on its own. scripts/check-tidy checks every file on
# its own all the same (it finds each one's command through its batch).
#   qx_test_unity(<target> <sources>...)
set(QX_TEST_UNITY_BATCH 8)
set(QX_TEST_UNITY_ALONE
  tests/docs/guide_examples_test.cpp
  tests/demo/golden_run_test.cpp
  tests/demo/graphics_scene_test.cpp
  tests/frontends/terminal/sixel_encoder_test.cpp
  tests/painter/painter_mouse_test.cpp
  tests/painter/painter_screen_test.cpp
  tests/painter/painter_test.cpp
  tests/painter/painter_windows_test.cpp
  tests/platform/speaker_audio_test.cpp
  tests/windows/image_refusal_test.cpp
  tests/windows/window_source_writer_test.cpp)

function(qx_test_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  set(folder "")
  set(count 0)
  set(batch 0)
  set(sources ${ARGN})
  list(SORT sources)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    if(NOT relative MATCHES "^tests/.*\\.cpp$" OR relative IN_LIST QX_TEST_UNITY_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      continue()
    endif()
    get_filename_component(dir ${relative} DIRECTORY)
    if(NOT dir STREQUAL folder OR count EQUAL QX_TEST_UNITY_BATCH)
      set(folder ${dir})
      set(count 0)
      math(EXPR batch "${batch} + 1")
    endif()
    math(EXPR count "${count} + 1")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP batch${batch})
  endforeach()
endfunction()
