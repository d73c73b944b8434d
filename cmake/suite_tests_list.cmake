# Run by qx_suite_tests (suite_tests.cmake) after a build: lists the tests TEST_EXECUTABLE has
# that TEST_FILTER takes, and writes to OUT one test of CTest a suite that has an enabled one,
# running the suite's tests that the filter takes.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${TEST_EXECUTABLE} --gtest_list_tests "--gtest_filter=${TEST_FILTER}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed: ${result}")
endif()
# The filter's own exclusions, after its first '-', hold for every suite's run.
string(FIND "${TEST_FILTER}" "-" dash)
set(excluded "")
if(dash GREATER_EQUAL 0)
  string(SUBSTRING "${TEST_FILTER}" ${dash} -1 excluded)
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.")  # "Suite." or "Prefix/Suite/0.  # TypeParam = ..."
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)" AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_" AND
         NOT suite MATCHES "^DISABLED_" AND NOT suite IN_LIST suites)
    list(APPEND suites "${suite}")
  endif()
endforeach()
set(script "")
foreach(suite IN LISTS suites)
  string(APPEND script
         "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] "
         "[==[--gtest_filter=${suite}.*${excluded}]==])\n"
         "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_DIR}]==] "
         "TIMEOUT 300 LABELS fast)\n")
endforeach()
file(WRITE "${OUT}" "${script}")
