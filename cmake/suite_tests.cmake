# qx_suite_tests(<target> <filter>): the GoogleTest tests of <target> that <filter> takes, as one
# test of CTest a GoogleTest suite, every test of a suite run by one process. The sanitizer
# build's quick tests are run so: a sanitized process takes some 0.13 s to start and end, which
# a thousand processes a test made the larger part of that suite's processor time. Found, as
# gtest_discover_tests finds tests, by listing them after each build of <target>.
function(qx_suite_tests target filter)
  set(listed ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DTEST_EXECUTABLE=$<TARGET_FILE:${target}> "-DTEST_FILTER=${filter}"
            -DTEST_DIR=${CMAKE_CURRENT_BINARY_DIR} -DOUT=${listed}
            -P ${PROJECT_SOURCE_DIR}/cmake/suite_tests_list.cmake
    BYPRODUCTS ${listed}
    VERBATIM)
  file(WRITE ${include}
       "if(EXISTS \"${listed}\")\n  include(\"${listed}\")\nelse()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
