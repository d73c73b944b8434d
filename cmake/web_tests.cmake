# The browser test: the web site is built (emscripten, from this build's generated sources), then
# headless Chromium runs the page against a headless run of the demo. Both come from
# scripts/setup's packages; a missing one makes the tests fail, never skip. They test the page,
# not the C++ code, so the sanitizer build does not run them again.
if(QX_SANITIZE)
  return()
endif()
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME WebSiteBuild
         COMMAND ${CMAKE_SOURCE_DIR}/run-web --build-only --host-build ${CMAKE_BINARY_DIR})
set_tests_properties(WebSiteBuild PROPERTIES FIXTURES_SETUP qx_web_site TIMEOUT 900 LABELS slow)
add_test(NAME WebBrowser
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/frontends/web/browser_test.py
                 --site ${CMAKE_SOURCE_DIR}/build/web
                 --demo $<TARGET_FILE:quorvantix-demo>
                 --fonts ${CMAKE_BINARY_DIR}/generated/pc_fonts_data.cpp)
set_tests_properties(WebBrowser PROPERTIES FIXTURES_REQUIRED qx_web_site TIMEOUT 300 LABELS slow)
add_test(NAME WebPainter
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/frontends/web/painter_test.py
                 --site ${CMAKE_SOURCE_DIR}/build/web
                 --paint $<TARGET_FILE:quorvantix-paint>
                 --fixtures ${CMAKE_SOURCE_DIR}/tests/windows/fixtures)
set_tests_properties(WebPainter PROPERTIES FIXTURES_REQUIRED qx_web_site TIMEOUT 300 LABELS slow)
