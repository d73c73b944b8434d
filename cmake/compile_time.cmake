# What makes the presets' builds compile in less time, without changing what they compile.
#
# The library and the programs (in the presets' builds, QX_PCH): the standard headers most
# sources include are compiled once a target into a precompiled header. Builds outside the
# presets (a user's, a packager's, a project that builds this one inside its own) compile each
# source alone, and scripts/check-tidy parses each without the header, so a source that misses
# an include of its own still fails there.
option(QX_PCH "Precompile the standard headers the sources share" OFF)
set(QX_PCH_TARGETS qx_platform qx_frontends qx_frontend_window qx_frontend_factory qx_toolkit
    qx_program qx_demo quorvantix-paint-core quorvantix-windows)
set(QX_PCH_HEADERS <algorithm> <array> <chrono> <cstddef> <cstdint> <cstdio> <cstring>
    <filesystem> <functional> <memory> <optional> <span> <string> <string_view> <utility>
    <vector>)

# The test program is compiled in batches: each batch is one translation unit that includes up
# to QX_TEST_UNITY_BATCH sources of one folder of tests/, so that GoogleTest's, the standard
# library's and the toolkit's headers are compiled once a batch instead of once a file (some
# two fifths of the tests' compile time less). A batch holds files of one folder only, so a
# new file shares its batch with its neighbours alone: file-local names (in an anonymous
# namespace) must differ from theirs. A file whose local names clash with a neighbour's is
# listed in QX_TEST_UNITY_ALONE and compiled on its own. scripts/check-tidy checks every file on
# its own all the same (it finds each one's command through its batch).
# QX_TEST_UNITY=OFF compiles each test file on its own (a change to one file then compiles that
# file alone).
#   qx_test_unity(<target> <sources>...)
option(QX_TEST_UNITY "Compile the tests in batches of a folder's files" ON)
set(QX_TEST_UNITY_BATCH 8)
set(QX_TEST_UNITY_ALONE
  tests/docs/guide_examples_test.cpp
  tests/demo/golden_run_test.cpp
  tests/demo/graphics_scene_test.cpp
  tests/frontends/terminal/sixel_encoder_test.cpp
  tests/frontends/terminal/tmux_test.cpp
  tests/painter/painter_mouse_test.cpp
  tests/painter/painter_screen_test.cpp
  tests/painter/painter_test.cpp
  tests/painter/painter_windows_test.cpp
  tests/sound/speaker_audio_test.cpp
  tests/windows/image_refusal_test.cpp
  tests/windows/window_source_writer_test.cpp)
foreach(alone IN LISTS QX_TEST_UNITY_ALONE)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${alone})
    message(FATAL_ERROR "compile_time.cmake: ${alone} of QX_TEST_UNITY_ALONE is no file (moved?)")
  endif()
endforeach()

function(qx_test_unity target)
  if(NOT QX_TEST_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    return()
  endif()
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

# Once every target is there (at the end of the top folder).
function(qx_compile_time_setup)
  if(QX_PCH)
    foreach(target IN LISTS QX_PCH_TARGETS)
      if(TARGET ${target})
        target_precompile_headers(${target} PRIVATE ${QX_PCH_HEADERS})
      endif()
    endforeach()
  endif()
  if(TARGET quorvantix-tests)
    get_target_property(sources quorvantix-tests SOURCES)
    qx_test_unity(quorvantix-tests ${sources})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL qx_compile_time_setup)
